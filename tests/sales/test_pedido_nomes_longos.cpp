// The order entry form shows the salesperson, the client and the product whole however long
// their names (as long as the database keeps them), each looked up from the code typed: the
// field as wide as the name in its own font, on a form that still fits a 1366x768 screen.

#include "confirmation/registro_confirmacao.h"
#include "sales/pedido_inc.h"
#include "sales/servicos_vendas.h"
#include "support/confere_tela.h"
#include "test_pedido_entrada_comum.h"

#include <QComboBox>

using namespace vx;

namespace pedido_nomes_longos {
namespace {

const QString Vendedora = QStringLiteral("MARIA VENDEDORA SILVA MAGALHÃES WANDERLE");   // 40
const QString Cliente = QStringLiteral("SAPATARIA BOM PASSO LTDA COMÉRCIO DE CALÇADOS MOÇA");   // 50
const QString Produto = QStringLiteral("SANDÁLIA MOCASSIM CONFORTO FEMININA COUR");   // 40

class PedidoNomesLongos : public vx::teste::PedidoEntrada {
protected:
    void SetUp() override
    {
        PedidoEntrada::SetUp();
        RegistraFormulariosConfirmacao();
        servicos::RegistraVerificaPgtoVinc([](const QString &, const QString &, bool) { return true; });
        servicos::RegistraGeraRecVinc([](const QString &, const QString &, bool) { return true; });
        ASSERT_EQ(Vendedora.size(), 40);
        ASSERT_EQ(Cliente.size(), 50);
        ASSERT_EQ(Produto.size(), 40);
        executa("update FUNCION set Nome = ? where Codigo = ?", {Vendedora, vend});
        executa("update CLIENTE set Nome = ? where Codigo = ?", {Cliente, cliente});
        executa("update PAESTOQUE set Prod = ? where CodProd = 'P1'", {Produto});
    }
    void TearDown() override
    {
        servicos::LimpaServicos();
        PedidoEntrada::TearDown();
    }
};


TEST_F(PedidoNomesLongos, VendedoraClienteEProdutoAparecemInteiros)
{
    for (const bool grade : {false, true}) {
        SCOPED_TRACE(grade ? "com grade" : "sem grade");
        novoPedido(grade, [&](TFPAPedInc &f) {
            vai(campo(&f, "EdCodTabela"));
            digita(campo(&f, "EdCodVend"), QString::number(vend));
            vai(campo(&f, "EdCodCliente"));
            digita(campo(&f, "EdCodCliente"), QString::number(cliente));
            vai(campo(&f, "EdObs"));
            QComboBox *pgto = campo<QComboBox>(&f, "DBLkupCBoxFPgto");
            pgto->setCurrentIndex(pgto->findData(pgtoVista));
            QComboBox *tipoPed = campo<QComboBox>(&f, "DBLkupCBoxPAPedTipo");
            tipoPed->setCurrentIndex(tipoPed->findData(tipoVenda));
            digita(campo(&f, "EdCodProd"), "P1");
            vai(campo(&f, "EdCodCor"));
            EXPECT_EQ(teste::TextosCortados(f, {{"EdVend", Vendedora}, {"EdCliente", Cliente}, {"EdProd", Produto}}),
                      QStringList()) << ultima().toStdString();
            EXPECT_EQ(teste::TamanhoExcessivo(f), QString());
        });
    }
}

} // namespace
} // namespace pedido_nomes_longos
