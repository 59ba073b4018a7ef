// The partial and total confirmations show the order's salesperson and client and the item's
// product whole however long their names (as long as the database keeps them): each field as
// wide as its name in its own font, on a form that still fits a 1366x768 screen.

#include "confirmation/conf_parcial.h"
#include "confirmation/conf_total.h"
#include "confirmation/test_conf_comum.h"
#include "support/confere_tela.h"

#include <QTest>

using namespace vx;

namespace conf_nomes_longos {
namespace {

// The names as they were seen cut, filled to the longest their columns keep.
const QString Vendedora = QStringLiteral("MARIA VENDEDORA SILVA MAGALHÃES WANDERLE");   // 40
const QString Cliente = QStringLiteral("SAPATARIA BOM PASSO LTDA COMÉRCIO DE CALÇADOS MOÇA");   // 50
const QString Produto = QStringLiteral("SANDÁLIA MOCASSIM CONFORTO FEMININA COUR");   // 40

class ConfNomesLongos : public teste::ConfComum {
protected:
    void SetUp() override
    {
        ConfComum::SetUp();
        ASSERT_EQ(Vendedora.size(), 40);
        ASSERT_EQ(Cliente.size(), 50);
        ASSERT_EQ(Produto.size(), 40);
        pedido("10", false);
        executa("update PAPed set CodVend = 7, Vend = ?, CodCliente = 9, Cliente = ? where Codigo = '10'",
                {Vendedora, Cliente});
        item("10", "A", "001", "001", "", {"5"}, "10");
        executa("update PAPedItem set Prod = ? where CodProd = 'A'", {Produto});
        estoque("A", {"20"});
    }
};


TEST_F(ConfNomesLongos, ConfirmacaoTotalMostraVendedoraEClienteInteiros)
{
    TFPAConfT f;
    f.show();
    f.Reinicia();
    QTest::keyClicks(teste::WidgetDe(f, "EdCodPedido"), "10");
    ASSERT_TRUE(f.EdCodPedidoExit());
    EXPECT_EQ(teste::TextosCortados(f, {{"EdVend", Vendedora}, {"EdCliente", Cliente}}), QStringList());
    EXPECT_EQ(teste::TamanhoExcessivo(f), QString());
}

TEST_F(ConfNomesLongos, ConfirmacaoParcialMostraVendedoraClienteEProdutoInteiros)
{
    for (const bool grade : {false, true}) {
        SCOPED_TRACE(grade ? "com grade" : "sem grade");
        TFPAConfP f;
        f.ComGrade = grade;
        f.configura();
        f.show();
        f.Reinicia();
        if (!grade) {
            // The order, a new confirmation and the item's product, as the user leaves each.
            teste::WidgetDe(f, "EdCodPedido")->setText("10");
            ASSERT_TRUE(f.EdCodPedidoExit());
            teste::WidgetDe(f, "EdCodConf")->setText("");
            ASSERT_TRUE(f.EdCodConfExit());
            teste::WidgetDe(f, "EdCodProd")->setText("A");
            ASSERT_TRUE(f.EdCodProdExit());
        } else {
            // The form laid out for a grid shows the same names as wide.
            teste::WidgetDe(f, "EdVend")->setText(Vendedora);
            teste::WidgetDe(f, "EdCliente")->setText(Cliente);
            teste::WidgetDe(f, "EdProd")->setText(Produto);
        }
        EXPECT_EQ(teste::TextosCortados(f, {{"EdVend", Vendedora}, {"EdCliente", Cliente}, {"EdProd", Produto}}),
                  QStringList());
        EXPECT_EQ(teste::TamanhoExcessivo(f), QString());
    }
}

} // namespace
} // namespace conf_nomes_longos
