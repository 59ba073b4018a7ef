// The confirmation forms of raw-material purchase orders driven offscreen: the total
// confirmation's refusals and its confirm with the print question, the partial
// confirmation's codes, the open quantity offered, and an item added and removed.

#include "purchasing/test_pedido_mp_comum.h"

#include "purchasing/conf_mp_forms.h"
#include "purchasing/pedido_mp_impressao.h"
#include "support/dialogos_teste.h"
#include "support/pressao_botao.h"
#include "core/ui/modal.h"


#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

using namespace vx;

namespace {

// Both confirmation forms are driven by calling their handlers directly. Each test first writes
// its orders, items and earlier confirmations to the database through the base fixture's helpers,
// then checks the messages shown, the fields and the stored rows.
class ConfMPForms : public teste::CompraMP {
protected:
    void SetUp() override
    {
        CompraMP::SetUp();
        // Reports go to a counter instead of a printer. The lambda keeps a pointer to this
        // fixture, so it must not stay installed after the test.
        InstalaSaidaPedidoMP([this](rel::Relatorio &) { ++impressos; });
    }
    void TearDown() override
    {
        // Taken out before the base fixture is torn down, so that no later test calls a lambda
        // whose fixture is gone.
        InstalaSaidaPedidoMP({});
        CompraMP::TearDown();
    }
    // A template, since the total and the partial form share these two exit handlers but are
    // separate classes. Setting the text does not run a handler, so each is called by hand, the
    // supplier's before the order's. A failed ASSERT here leaves only this helper: the calling
    // test goes on.
    template <class F>
    void pedido(F &f, const char *fornec, const char *ped)
    {
        teste::WidgetMP<QLineEdit>(f, "EdCodFornec")->setText(QString::fromLatin1(fornec));
        ASSERT_TRUE(f.EdCodFornecExit());
        teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->setText(QString::fromLatin1(ped));
        ASSERT_TRUE(f.EdCodPedidoExit());
    }
    // Reports sent to the output in this test. A test that loops over cases sets it back to 0 for
    // each one.
    int impressos = 0;
};


TEST_F(ConfMPForms, TotalRecusas)
{
    // The last argument makes order "1" one with a grid, which the total confirmation refuses.
    // Order "2" has none, but it already has the confirmation "CT" with its item.
    pedidoMP("1", 1, true);
    pedidoMP("2", 1, false);
    confMP("CT", "2", 1);
    itemMP("2", 1, "COURO", {"1"}, "10", "MPPEDITEMC", "CT");
    // Order "2" shows three messages but takes two answers, because the first only informs. Sim to
    // the listing prints once and Nao to the second copy stops there, hence one report.
    struct Caso {
        const char *ped;
        QStringList msgs;
        std::initializer_list<BotaoMsg> respostas;
        int impressos;
    } const casos[] = {
        {"1", {"Pedido lançado com grade.\r\rConfirmação cancelada."}, {}, 0},
        {"2", {"Pedido já teve confirmação total.\r\rNova confirmação total negada!", "Deseja listar a confirmação?",
               "Deseja listar uma 2ª cópia ?"},
         {BotaoMsg::Sim, BotaoMsg::Nao}, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ped);
        msgs.limpa();
        impressos = 0;
        msgs.responde(c.respostas);
        TFMPConfT f;
        f.Reinicia();
        // The refusal happens inside the order field's exit, which still returns true, so the
        // asserts in the helper pass. It shows only in the messages and in the emptied form.
        pedido(f, "1", c.ped);
        EXPECT_EQ(msgs.textos(), c.msgs);
        EXPECT_EQ(impressos, c.impressos);
        EXPECT_TRUE(teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->text().isEmpty());   // reset
        EXPECT_FALSE(teste::WidgetMP<QPushButton>(f, "BtnConf")->isEnabled());
    }
}

TEST_F(ConfMPForms, TotalConfirmaEPerguntaListar)
{
    controle("Sim");
    pedidoMP("7", 1, false, "40", "40");
    itemMP("7", 1, "COURO", {"4"});
    TFMPConfT f;
    f.Reinicia();
    // Typed with leading zeros, to show that the field is brought to the stored code "7" before
    // the order is looked up.
    pedido(f, "1", "007");
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->text(), QStringLiteral("7"));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdTLiqPed")->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(teste::WidgetMP<QPushButton>(f, "BtnConf")->isEnabled());
    // The answer is queued before the click, because the question is asked while the click is
    // still running.
    msgs.responde(BotaoMsg::Nao);
    f.BtnConfClick();
    EXPECT_EQ(msgs.textos(), QStringList{"Deseja listar a confirmação?"});
    EXPECT_EQ(teste::WidgetMP<QProgressBar>(f, "PrgBarEntrada")->value(), 0);   // reset after the confirmation
    // A total confirmation is stored under the fixed code "CT", dated with the test's day. Rows
    // with Flag 3 are not counted.
    EXPECT_EQ(conta("select count(*) from MPPedC where Flag <> 3 and Codigo = 'CT' and DtConf = '2024-05-17'"), 1);
    // The whole ordered quantity, 4, must reach both the stock row and the day's entry for the
    // supplier.
    EXPECT_EQ(num("select Qt1 from MPEstoque where CodProd = 'COURO'"), F("4"));
    EXPECT_EQ(num("select Qt1 from MPEnt where CodProd = 'COURO' and DtLanc = '2024-05-17' and CodFornec = 1"), F("4"));
}

TEST_F(ConfMPForms, ParcialCodigoEQuantidadeAberta)
{
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    // Confirmation "01" has taken 30 of the 100 ordered, so 70 stay open for the next one.
    confMP("01", "7", 1);
    itemMP("7", 1, "COURO", {"30"}, "10", "MPPEDITEMC", "01");
    TFMPConfP f;
    f.FormShow();
    pedido(f, "1", "7");
    EXPECT_EQ(teste::WidgetMP<QLabel>(f, "PnlUltConf")->text(), QStringLiteral("Ult. Confirmação : 01"));
    struct Caso {
        const char *digitado, *codigo;
        bool aceito;
    } const casos[] = {{"5", "05", true}, {"00", "00", false}, {"", "02", true}};
    // "5" is padded to "05", "00" is refused, and an empty field takes the number after the last
    // confirmation, 01 + 1 = "02". The empty case must stay last: the steps after the loop go on
    // with the "02" it leaves in the field.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.limpa();
        teste::WidgetMP<QLineEdit>(f, "EdCodConf")->setText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(f.EdCodConfExit(), c.aceito);
        // After a refusal the field's text is not checked, so the "00" given as that case's code
        // is never compared.
        if (c.aceito) {
            EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdCodConf")->text(), QString::fromLatin1(c.codigo));
        }
        EXPECT_EQ(msgs.textos(), c.aceito ? QStringList{} : QStringList{"Tem que ser informado o número da confirmação"});
    }
    // "02": the quantity still open is offered.
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("couro");
    // The product is typed in lower case and still found, and leaving the field fills in the
    // item's colour.
    EXPECT_TRUE(f.EdCodProdExit());
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdCodCor")->text(), QStringLiteral("05"));
    // Entering the quantity field is what fills quantity and price: 100 ordered less 30 confirmed
    // gives 70, at the order's price of 10.
    EXPECT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "IEdQt")));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "IEdQt")->text(), QStringLiteral("70"));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdVrUnit")->text(), QStringLiteral("10,00"));
    // Reopening "01" offers its own 30.
    teste::WidgetMP<QLineEdit>(f, "EdCodConf")->setText("1");
    // "1" becomes "01", which exists, so the form goes back to that confirmation instead of
    // starting a new one.
    EXPECT_TRUE(f.EdCodConfExit());
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("COURO");
    EXPECT_TRUE(f.EdCodProdExit());
    EXPECT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "IEdQt")));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "IEdQt")->text(), QStringLiteral("30"));
}

TEST_F(ConfMPForms, ParcialAcrescentaEElimina)
{
    controle("Sim");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    itemMP("7", 1, "FIO", {"10"});
    TFMPConfP f;
    f.FormShow();
    pedido(f, "1", "7");
    teste::WidgetMP<QLineEdit>(f, "EdCodConf")->clear();
    ASSERT_TRUE(f.EdCodConfExit());
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdCodConf")->text(), QStringLiteral("01"));
    // An order item without a stock row cannot be confirmed.
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("FIO");
    ASSERT_TRUE(f.EdCodProdExit());
    ASSERT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "IEdQt")));
    // The product and quantity handlers accept the item. The refusal comes only with this click,
    // and the count below shows that no confirmed item was written.
    f.BtnAcrescClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Produto não localizado no estoque.  Confirmação cancelada."));
    EXPECT_EQ(conta("select count(*) from MPPedItemC"), 0);
    msgs.limpa();
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("COURO");
    ASSERT_TRUE(f.EdCodProdExit());
    ASSERT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "IEdQt")));
    // Typed over the quantity the form offered. At the order's price of 10 the gross total becomes
    // 40 x 10 = 400,00, and the stock rises from 0 to 40.
    teste::WidgetMP<QLineEdit>(f, "IEdQt")->setText("40");
    f.BtnAcrescClick();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    ASSERT_EQ(f.itensConfirmacao().size(), 1u);
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdTBrPed")->text(), QStringLiteral("400,00"));
    EXPECT_EQ(num("select Qt1 from MPEstoque where CodProd = 'COURO'"), F("40"));
    // The item to remove is made the grid's current row first, and the Sim is queued because the
    // question comes during the click.
    teste::WidgetMP<QTableWidget>(f, "DBGrdItemC")->setCurrentCell(0, 0);
    msgs.responde(BotaoMsg::Sim);
    f.BtnEliminarClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Produto : COURO - DESC COURO\rCor : 05 - PRETO\rTipo : 1 - LISO\r\rConfirma Exclusão ?"));
    EXPECT_TRUE(f.itensConfirmacao().empty());
    // Removing the item must undo both effects of adding it. The entries are summed, so what
    // counts is that the day's balance returns to 0.
    EXPECT_EQ(num("select Qt1 from MPEstoque where CodProd = 'COURO'"), F("0"));
    EXPECT_EQ(num("select sum(Qt1) from MPEnt where CodProd = 'COURO' and DtLanc = '2024-05-17'"), F("0"));
}

// The stock at its maximum after a partial confirmation: the item is written and listed,
// and the form shows the warning.
TEST_F(ConfMPForms, ParcialNoEstoqueMaximoGravaEAvisa)
{
    controle("Sim");
    // With a maximum of 0, the 3 confirmed below are enough to set off the warning.
    executa("update MPEstoque set EstMax = 0 where CodProd = 'COURO'");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    TFMPConfP f;
    f.FormShow();
    pedido(f, "1", "7");
    teste::WidgetMP<QLineEdit>(f, "EdCodConf")->clear();
    ASSERT_TRUE(f.EdCodConfExit());
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("COURO");
    ASSERT_TRUE(f.EdCodProdExit());
    ASSERT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "IEdQt")));
    teste::WidgetMP<QLineEdit>(f, "IEdQt")->setText("3");
    msgs.limpa();
    f.BtnAcrescClick();
    // An ASSERT, because the next lines read the first message and need it to exist.
    ASSERT_EQ(msgs.mensagens().size(), 1) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(msgs.mensagens()[0].texto, QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : 3\rEstoque máximo : 0"));
    // A warning and not a refusal: the item stays in the list and the stock goes up to 3.
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Cuidado);
    EXPECT_EQ(f.itensConfirmacao().size(), 1u);
    EXPECT_EQ(num("select Qt1 from MPEstoque where CodProd = 'COURO'"), F("3"));
}

TEST_F(ConfMPForms, ConfirmacaoComDocumentoFiscalFechada)
{
    pedidoMP("4", 1, false);
    itemMP("4", 1, "COURO", {"1"});
    confMP("CT", "4", 1, "55");
    itemMP("4", 1, "COURO", {"1"}, "10", "MPPEDITEMC", "CT");
    TFMPConfT t;
    // Called without going through the fields. The confirmation is tied to fiscal document 55, so
    // the message comes up and nothing is printed.
    t.ImprimeConfirmacao("4", 1);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Número do Pedido : 4\rNúmero da Confirmação : CT\rNúmero do Documento Fiscal : 55"
                                           "\r\rConfirmação parcial já possui documento fiscal emitido vinculado.\r"
                                           "Alteração na confirmação parcial negada!"));
    EXPECT_EQ(impressos, 0);

    pedidoMP("5", 1, false);
    itemMP("5", 1, "COURO", {"1"});
    confMP("01", "5", 1, "56");
    msgs.limpa();
    TFMPConfP p;
    p.FormShow();
    pedido(p, "1", "5");
    teste::WidgetMP<QLineEdit>(p, "EdCodConf")->setText("1");
    // The exit returns true even though the confirmation is closed. The refusal is seen in the
    // message and in the order field, emptied along with the form.
    EXPECT_TRUE(p.EdCodConfExit());
    EXPECT_EQ(msgs.unica(), confmp::MsgConfirmacaoComDF("5", "01", "56"));
    EXPECT_TRUE(teste::WidgetMP<QLineEdit>(p, "EdCodPedido")->text().isEmpty());   // emptied
}

// The partial confirmation as the user has it: the quantity and a price typed over the
// order's, then "A&crescentar" straight away, by its accelerator, by Enter on it or by a
// click: the confirmed item is stored as the screen shows it (12 with net 12, never with the
// order's net 10).
TEST_F(ConfMPForms, ParcialPrecoDigitadoEAcrescentarDeQualquerModo)
{
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    for (const teste::ModoPressao &m : teste::ModosPressao) {
        SCOPED_TRACE(m.nome);
        // Each way of pressing starts with no confirmation, so the empty code gives "01" again and
        // the queries below find only this round's item. The stock keeps what earlier rounds
        // added, and nothing here reads it.
        executa("delete from MPPedItemC");
        executa("delete from MPPedC");
        msgs.limpa();
        TFMPConfP f;
        teste::DialogosTeste d;
        // Registered before the form is shown, since ExecutaModal returns only once the form is
        // closed. The typing therefore runs inside that call.
        d.espera([&](QDialog &) {
            // The order matters: each field is left before the next is typed, because its exit
            // loads what the next one depends on.
            for (const auto &[nome, texto] : {std::pair{"EdCodFornec", "1"}, {"EdCodPedido", "7"}, {"EdCodConf", ""},
                                               {"EdCodProd", "COURO"}}) {
                teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, nome), QString::fromLatin1(texto));
                ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetMP<QLineEdit>(f, nome))) << nome;
            }
            teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "IEdQt"), "40");
            QLineEdit *preco = teste::WidgetMP<QLineEdit>(f, "REdVrUnit");
            teste::DigitaNoCampo(preco, "12");
            // The price must still have the focus, so its exit has not yet run and the press
            // itself has to bring the 12 into the item.
            ASSERT_EQ(QApplication::focusWidget(), preco);
            teste::Pressiona(teste::WidgetMP<QPushButton>(f, "BtnAcresc"), m.modo);
            // Closes the form if the press left it open, so that ExecutaModal can return.
            if (f.isVisible())
                f.done(0);
        });
        ExecutaModal(f);
        // Only messages of a denied or cancelled action fail the test; the word stems match either
        // gender. Others may appear.
        for (const QString &t : msgs.textos())
            EXPECT_FALSE(t.contains(QStringLiteral("negad")) || t.contains(QStringLiteral("cancelad"))) << t.toStdString();
        EXPECT_EQ(num("select Qt1 from MPPedItemC where Flag <> 3 and CodPed = '7'"), F("40"));
        EXPECT_EQ(num("select VrBruto from MPPedItemC where Flag <> 3 and CodPed = '7'"), F("12"));
        EXPECT_EQ(num("select VrLiq from MPPedItemC where Flag <> 3 and CodPed = '7'"), F("12"));
    }
}

} // namespace
