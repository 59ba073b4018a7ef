// The order print reached through each of its callers, as the user reaches it: "Listar" in
// order entry, "Deseja listar pedido ?" after a copy, and the questions of the order entry's
// total-confirmation and linked-document guards.  Whatever another form left in the shared
// order datasets (another order, or nothing open), the page is the order asked for: its
// number, its client and its items, nothing of the other order.

#include "confirmation/registro_confirmacao.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/relatorio.h"
#include "sales/lista_pedido.h"
#include "sales/pedido_copia.h"
#include "sales/pedido_inc.h"
#include "test_pedido_entrada_comum.h"
#include "sales/servicos_vendas.h"

#include <QPushButton>

#include <functional>

using namespace vx;

namespace {

const QString PerguntaValoresChamador = QStringLiteral("Deseja mostrar o valores de venda?");

class ListaPeloChamador : public vx::teste::PedidoEntrada {
protected:
    void SetUp() override
    {
        PedidoEntrada::SetUp();
        RegistraFormulariosConfirmacao();
        servicos::RegistraVerificaPgtoVinc([](const QString &, const QString &, bool) { return false; });
        InstalaSaidaPedido({[](rel::Relatorio &) { return true; },
                            [this](rel::Relatorio &r) {
                                ASSERT_TRUE(r.prepara());
                                doc = r.documento();
                                ++impressos;
                            }});
        // The other order: another client, another product.
        insere("CLIENTE", {"NOME", "PJ", "FLAG"}, {"OUTRA LOJA", "Sim", 1});
        pedido("1", false, 1, QStringLiteral("OBS DO OUTRO"), cliente + 1);
        executa("update PAPED set CLIENTE = 'OUTRA LOJA' where CODIGO = '1'");
        item("1", "PX", "007", tipo, "", {"9"}, "99");
    }
    void TearDown() override
    {
        InstalaSaidaPedido({});
        servicos::LimpaServicos();
        PedidoEntrada::TearDown();
    }
    // The order asked for, of the main client, with one item of P1.
    void pedidoAlvo(const QString &codigo)
    {
        pedido(codigo, false, 1, QStringLiteral("OBS DO ALVO"), cliente);
        executa("update PAPED set CLIENTE = 'LOJA CENTRAL' where CODIGO = ?", {codigo});
        item(codigo, "P1", "007", tipo, "", {"2"}, "10");
    }
    // What another form left in the shared order datasets.
    void deixaDatasets(bool outroPedido)
    {
        if (outroPedido) {
            abrePedido("1");
        } else {
            FModulePA->IBDSPAPed->close();
            FModulePA->IBDSPAPedItem->close();
        }
    }
    QStringList textosDe(const QString &origem) const
    {
        QStringList r;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }
    QStringList textos() const
    {
        QStringList r;
        for (const rel::Pagina &p : doc.paginas)
            r << p.textos();
        return r;
    }

    // The caller driven with the shared datasets on another order, then closed: each time
    // one page, of the order the caller names.
    void confere(const std::function<QString(bool outroPedido)> &imprime)
    {
        for (const bool outro : {true, false}) {
            SCOPED_TRACE(outro ? "datasets on another order" : "datasets closed");
            executa("delete from PAPEDITEM where CODPED <> '1'");
            executa("delete from PAPEDC");
            executa("delete from REC");
            executa("delete from PAPED where CODIGO <> '1'");
            msgs.limpa();
            impressos = 0;
            doc = rel::Documento();
            const QString numero = imprime(outro);
            ASSERT_EQ(impressos, 1) << msgs.textos().join('|').toStdString();
            EXPECT_TRUE(msgs.textos().contains(PerguntaValoresChamador));
            EXPECT_EQ(textosDe("QRDBTxtPedCodigo"), QStringList{numero});
            const QStringList t = textos();
            EXPECT_TRUE(t.contains("LOJA CENTRAL"));
            EXPECT_TRUE(t.contains("OBS DO ALVO"));
            EXPECT_TRUE(t.contains("PRODUTO P1")) << t.join('|').toStdString();
            for (const char *alheio : {"OUTRA LOJA", "OBS DO OUTRO", "PRODUTO PX"})
                EXPECT_FALSE(t.contains(QString::fromLatin1(alheio))) << alheio;
        }
    }

    rel::Documento doc;
    int impressos = 0;
};


// "Listar" in order entry, after loading the order.
TEST_F(ListaPeloChamador, ListarNaEntradaDePedido)
{
    confere([this](bool outro) {
        pedidoAlvo("2");
        novoPedido(false, [&](TFPAPedInc &f) {
            digita(campo(&f, "EdCodPedido"), "2");
            vai(campo(&f, "EdCodTabela"));
            deixaDatasets(outro);
            campo<QPushButton>(&f, "BtnListar")->click();
        });
        return QStringLiteral("2");
    });
}

// "Deseja listar pedido ?" after a copy: the new order.
TEST_F(ListaPeloChamador, PerguntaDepoisDaCopia)
{
    confere([this](bool outro) {
        pedidoAlvo("3");
        TFPAPedCopia f;
        f.ComGrade = false;
        abre(f, [&] {
            digita(campo(&f, "EdCodPedido"), "3");
            vai(campo(&f, "EdCodTabela"));
            deixaDatasets(outro);
            msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});   // list it; show the values
            campo<QPushButton>(&f, "BtnCopiar")->click();
        });
        const QString feito = QStringLiteral("Rotina concluída!\r\rNúmero do Pedido criado : ");
        for (const QString &m : msgs.textos())
            if (m.startsWith(feito))
                return m.mid(feito.size());
        return QString();
    });
}

// Loading a totally confirmed order: "Deseja lista pedido ?".
TEST_F(ListaPeloChamador, GuardaDaConfirmacaoTotal)
{
    confere([this](bool outro) {
        pedidoAlvo("4");
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "FLAG"}, {4, "CT", "4", 1});
        TFPAPedInc f;
        f.ComGrade = false;
        abre(f, [&] {
            deixaDatasets(outro);
            msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});   // "Deseja lista pedido ?"; the values
            digita(campo(&f, "EdCodPedido"), "4");
            vai(campo(&f, "EdCodTabela"));
        });
        return QStringLiteral("4");
    });
}

// Loading an order whose receivable got an amount on account: the guard's question.
TEST_F(ListaPeloChamador, GuardaDoDocumentoVinculado)
{
    confere([this](bool outro) {
        Controle::GravaNoControle("PAPedGerarDoc", "Sim");
        pedidoAlvo("5");
        receber("5", "D5", "Não", "5");
        TFPAPedInc f;
        f.ComGrade = false;
        abre(f, [&] {
            deixaDatasets(outro);
            msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});   // the guard's question; the values
            digita(campo(&f, "EdCodPedido"), "5");
            vai(campo(&f, "EdCodTabela"));
        });
        Controle::GravaNoControle("PAPedGerarDoc", "Não");
        return QStringLiteral("5");
    });
}

} // namespace
