// The purchase-order forms driven offscreen as a user would: the order entry (number
// without zeros, net price from the discounts, the refusals, the last number panel, items
// added through the form), the deletion form and the print with its copies question.

#include "reporting/saida_impressao.h"
#include "purchasing/test_pedido_mp_comum.h"

#include "core/menus/registro_formularios.h"
#include "purchasing/pedido_mp_impressao.h"
#include "purchasing/pedido_mp_inc.h"
#include "purchasing/registro_compras.h"
#include "support/confere_pagina.h"
#include "support/dialogos_teste.h"
#include "support/linhas_lista.h"
#include "support/pressao_botao.h"


#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace vx;
using namespace vx::pedidomp;

namespace {

// Replaces the order's print output with a recorder, so a test can check what would be printed
// without a printer. The messages raised by the forms collect in msgs, which also holds the
// answers a test has queued for coming questions.
class PedidoMPForms : public teste::CompraMP {
protected:
    void SetUp() override
    {
        CompraMP::SetUp();
        InstalaSaidaPedidoMP([this](rel::Relatorio &r) {
            // The cast gives null for a report of another type; it then leaves "?" in the list, so
            // a comparison with the expected counts fails instead of the test crashing.
            auto *p = qobject_cast<RelPedidoMP *>(&r);
            impressos << (p ? QString::number(p->itens()->recordCount()) : QStringLiteral("?"));
        });
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture's pointer, so it is taken out before the fixture
        // goes away; left in place, a later print would write into a destroyed object.
        InstalaSaidaPedidoMP({});
        CompraMP::TearDown();
    }
    // The form as shown, the supplier typed and left.
    void fornecedor(TFMPPedInc &f, const char *cod)
    {
        // setText moves no focus, so the exit step is called by hand here and in the other tests
        // that skip real key presses. The fatal assertion below returns from this helper only, not
        // from the test that called it.
        teste::WidgetMP<QLineEdit>(f, "EdCodFornec")->setText(QString::fromLatin1(cod));
        ASSERT_TRUE(f.EdCodFornecExit());
    }
    // One entry for each report sent to the output, in order: the number of item records it had at
    // that moment, as text.
    QStringList impressos;
};


// Orders 7 and 12 both belong to supplier 1. The panel must show 12, which needs a comparison by
// value, because as text "7" comes after "12".
TEST_F(PedidoMPForms, NumeroSemZerosEUltimoCodigo)
{
    pedidoMP("7", 1, false);
    pedidoMP("12", 1, false);
    TFMPPedInc f;
    f.FormShow();
    fornecedor(f, "2");
    // Supplier 2 has no order yet, and the panel says 0 rather than staying blank.
    EXPECT_EQ(teste::WidgetMP<QLabel>(f, "PnlUltCod")->text(), QStringLiteral("Últ. Cód. : 0"));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdFornec")->text(), QStringLiteral("CURTUME B"));
    fornecedor(f, "1");
    EXPECT_EQ(teste::WidgetMP<QLabel>(f, "PnlUltCod")->text(), QStringLiteral("Últ. Cód. : 12"));
    teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->setText("007");
    EXPECT_TRUE(f.EdCodPedidoExit());
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->text(), QStringLiteral("7"));
    // The date comes from the stored order, which shows that "007" was looked up as 7 and loaded.
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "MEdDtPedido")->text(), QStringLiteral("10/05/24"));
    // An unknown number would have raised the question about including a new order, so an empty
    // list also proves that the order was found.
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// The discounts apply one after the other, not as a sum: 100 less 10 % is 90, and 90 less 5 % is
// 85,50, where a sum of 15 % would give 85,00.
TEST_F(PedidoMPForms, DescontosDaoPrecoLiquido)
{
    TFMPPedInc f;
    f.FormShow();
    teste::WidgetMP<QLineEdit>(f, "REdDesc1")->setText("10");
    EXPECT_TRUE(f.REdDescExit(teste::WidgetMP<QLineEdit>(f, "REdDesc1")));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdDesc1")->text(), QStringLiteral("10,00"));
    // The second discount's panel is open once the first discount has been accepted.
    EXPECT_TRUE(teste::WidgetMP<QWidget>(f, "PnlDesc2")->isEnabled());
    teste::WidgetMP<QLineEdit>(f, "REdDesc2")->setText("5");
    EXPECT_TRUE(f.REdDescExit(teste::WidgetMP<QLineEdit>(f, "REdDesc2")));
    teste::WidgetMP<QLineEdit>(f, "REdVrUnit")->setText("100");
    EXPECT_TRUE(f.REdVrUnitExit(teste::WidgetMP<QLineEdit>(f, "REdVrUnit")));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdVrliq")->text(), QStringLiteral("85,50"));
    // A discount outside 0..100 is refused at the box.
    teste::WidgetMP<QLineEdit>(f, "REdDesc2")->setText("1000");
    // The refusal has two parts: the exit step returns false and the range message is raised.
    EXPECT_FALSE(f.REdDescExit(teste::WidgetMP<QLineEdit>(f, "REdDesc2")));
    EXPECT_EQ(msgs.unica(), QString::fromUtf8(MsgDescontoFaixa));
}

// Three ways an existing order is turned away as its number is left: it was made with sizes and
// the form works without, the reverse, or it is already confirmed totally.
TEST_F(PedidoMPForms, PedidoRecusadoAoCarregar)
{
    pedidoMP("1", 1, true);
    pedidoMP("2", 1, false);
    pedidoMP("3", 1, false);
    // A confirmation numbered "CT" is the total one; the tests use "01" for an ordinary
    // confirmation, which does not raise this refusal.
    confMP("CT", "3", 1);
    struct Caso {
        const char *ped;
        bool comGrade;
        const char *msg;
    } const casos[] = {{"1", false, "Pedido já lançado com grade."},
                       {"2", true, "Pedido já lançado sem grade."},
                       {"3", false, "Pedido teve confirmação total.\r\rAlteração negada!"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ped);
        // The recorder outlives each form, so it is emptied for every case; otherwise the single
        // message expected below would be mixed with the previous case's.
        msgs.limpa();
        TFMPPedInc f;
        f.ComGrade = c.comGrade;
        f.FormShow();
        fornecedor(f, "1");
        teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->setText(QString::fromLatin1(c.ped));
        // The result is not looked at here: the case is judged by the message, the emptied form
        // and the disabled button.
        f.EdCodPedidoExit();
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
        EXPECT_TRUE(teste::WidgetMP<QLineEdit>(f, "EdFornec")->text().isEmpty());   // emptied
        // With the add button off, no item can reach the order that was just refused.
        EXPECT_FALSE(teste::WidgetMP<QPushButton>(f, "BtnAcresc")->isEnabled());
    }
}

// Follows one item from a new order to its removal, checking the screen and the tables at each
// step: a zero quantity writes nothing, the first good item creates the header too, and removal
// only marks the row.
TEST_F(PedidoMPForms, ItensPeloFormularioEQuantidadeZero)
{
    TFMPPedInc f;
    f.FormShow();
    fornecedor(f, "1");
    teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->setText("9");
    // The answer is queued before the step that asks, because the question is raised inside
    // EdCodPedidoExit and needs its reply at once.
    msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo Pedido?"
    EXPECT_TRUE(f.EdCodPedidoExit());
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("COURO");
    EXPECT_TRUE(f.EdCodProdExit());
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdCodCor")->text(), QStringLiteral("05"));   // one stock row: colour and type taken
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "EdTipo")->text(), QStringLiteral("LISO"));
    // Entering the price box is what fetches the price, so this step has to run before the add; no
    // focus change triggers it here.
    EXPECT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "REdVrUnit")));
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdVrUnit")->text(), QStringLiteral("100,00"));   // the stock row's purchase price
    teste::WidgetMP<QLineEdit>(f, "IEdQt")->setText("0");
    msgs.limpa();
    f.BtnAcrescClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado quantidade"));
    // The header is written together with an item, so a refused item must not leave an empty order
    // behind.
    EXPECT_EQ(conta("select count(*) from MPPed"), 0);
    teste::WidgetMP<QLineEdit>(f, "IEdQt")->setText("3");
    msgs.limpa();
    f.BtnAcrescClick();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    ASSERT_EQ(f.itens().size(), 1u);
    // 3 units at 100,00 with no discount give 300,00, and the same figure is expected as the
    // header's net value in the next query.
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdTBrPed")->text(), QStringLiteral("300,00"));
    EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and Codigo = '9' and CodFornec = 1 and VrLiq = 300"), 1);
    EXPECT_TRUE(teste::WidgetMP<QPushButton>(f, "BtnListar")->isEnabled());
    // Removing it: the question, then the item marked deleted and the totals at 0.
    teste::WidgetMP<QTableWidget>(f, "DBGrdItem")->setCurrentCell(0, 0);
    msgs.responde(BotaoMsg::Sim);
    f.BtnEliminarClick();
    EXPECT_EQ(msgs.mensagens().last().texto,
              QStringLiteral("Produto : COURO - DESC COURO\rCor : 05 - PRETO\rTipo : 1 - LISO\r\rConfirma Exclusão ?"));
    // Flag = 3 marks a deleted row that stays in the table, which is why the queries for live rows
    // carry Flag <> 3.
    EXPECT_EQ(conta("select count(*) from MPPedItem where Flag = 3"), 1);
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdTBrPed")->text(), QStringLiteral("0,00"));
    // No live item remains, so there is nothing left to remove and the button goes off.
    EXPECT_FALSE(teste::WidgetMP<QPushButton>(f, "BtnEliminar")->isEnabled());
}

// The order confirmed totally at another station after the form loaded it: the add is
// refused with the warning, nothing changes, and the form starts over.
TEST_F(PedidoMPForms, ItemRecusadoPorConfirmacaoTotalDeOutraEstacao)
{
    // The stored order holds 2 units and the form will try to write 5, so the final quantity tells
    // whether the refused add touched the row.
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"2"});
    TFMPPedInc f;
    f.FormShow();
    fornecedor(f, "1");
    teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->setText("7");
    ASSERT_TRUE(f.EdCodPedidoExit());
    teste::WidgetMP<QLineEdit>(f, "EdCodProd")->setText("COURO");
    ASSERT_TRUE(f.EdCodProdExit());
    ASSERT_TRUE(f.REdVrUnitEnter(teste::WidgetMP<QLineEdit>(f, "REdVrUnit")));
    teste::WidgetMP<QLineEdit>(f, "IEdQt")->setText("5");
    // The confirmation is inserted only after the number and the product were accepted. The checks
    // made on loading have already passed, so only a check made when the item is written can catch
    // it.
    confMP("CT", "7", 1);
    msgs.limpa();
    f.BtnAcrescClick();
    ASSERT_EQ(msgs.mensagens().size(), 1) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(msgs.mensagens()[0].texto, QString::fromUtf8(MsgAlteracaoNegada));
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Cuidado);
    // Still the 2 units stored at the start, not the 5 typed.
    EXPECT_EQ(num("select Qt1 from MPPedItem where Flag <> 3 and CodPed = '7' and CodFornec = 1"), F("2"));
    EXPECT_TRUE(teste::WidgetMP<QLineEdit>(f, "EdFornec")->text().isEmpty());
}

// The first copy is printed without a question and each further one is asked for, the number in
// the question going up by one. Yes, yes and no therefore give three questions and three prints.
TEST_F(PedidoMPForms, ListarPerguntaCopiasContando)
{
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"2"});
    TFMPPedInc f;
    f.FormShow();
    fornecedor(f, "1");
    teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->setText("7");
    ASSERT_TRUE(f.EdCodPedidoExit());
    msgs.limpa();
    // The answers are used in the order given, one per question; the "no" to the 4th copy is what
    // ends the loop.
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Nao});
    f.BtnListarClick();
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja listar uma 2ª cópia ?", "Deseja listar uma 3ª cópia ?",
                                          "Deseja listar uma 4ª cópia ?"}));
    // Each "1" is one print of the order's single item, so the later copies carry the same records
    // as the first.
    EXPECT_EQ(impressos, (QStringList{"1", "1", "1"}));
    // After printing, the form starts over with an empty order number.
    EXPECT_TRUE(teste::WidgetMP<QLineEdit>(f, "EdCodPedido")->text().isEmpty());
}

// An order without items sends nothing to the output, yet the question about a 2nd copy still
// comes, so the copy loop does not depend on something having been printed.
TEST_F(PedidoMPForms, ImpressaoSemItensNadaImprimeMasPergunta)
{
    FModuleMP->IBDSMPPedItem->close();
    // The condition 1 = 0 gives an open dataset with no records that still has the joined Cor and
    // Tipo columns.
    FModuleMP->IBDSMPPedItem->setSql(QStringList{"select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItem a",
                                                 "left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)",
                                                 "left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)",
                                                 "where 1 = 0"});
    FModuleMP->IBDSMPPedItem->open();
    TFRMPPed rel;
    msgs.responde(BotaoMsg::Nao);
    ImprimeComCopias(rel);
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_EQ(msgs.unica(), QStringLiteral("Deseja listar uma 2ª cópia ?"));
}

// The raw-material order printed without a printer: the reason, and no further copy asked.
TEST_F(PedidoMPForms, ImpressaoQueFalhaDizOMotivoENaoOfereceCopia)
{
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"2"}, "1000");
    // Reads the order's header before printing; the items come from the separate dataset set up
    // just below.
    LePedido("7", 1);
    db::DataSet *it = FModuleMP->IBDSMPPedItem;
    it->close();
    it->setSql(QStringList{"select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItem a",
                           "left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)",
                           "left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)", "where a.Flag <> 3"});
    it->open();
    // An empty printer list stands for a computer with no printer installed. The replacement is
    // global and lasts until it is taken out again.
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    // Restores the real printer list when the scope ends, also when an assertion returns early, so
    // the following tests do not run without printers.
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    // Takes out the fixture's recorder: with it in place the report would be recorded as printed
    // and the missing printer would never be noticed.
    InstalaSaidaPedidoMP({});
    TFRMPPed rel;
    ImprimeComCopias(rel);
    // The whole list is compared, so a copy question after the failure would show up as a second
    // entry.
    EXPECT_EQ(msgs.textos(), QStringList{"Falha na impressão do relatório.\r\rNenhuma impressora está instalada neste computador."});
}

// Totals over two products: COURO is 2 at 1000 and SOLA is 1 + 2 at 10,5, so the quantity is 5 and
// the value 2000,00 + 31,50 = 2.031,50.
TEST_F(PedidoMPForms, LayoutsSomamQuantidadeEValor)
{
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"2"}, "1000");
    itemMP("7", 1, "SOLA", {"1", "2"}, "10,5");
    LePedido("7", 1);
    // The report takes its rows from this shared dataset, so the query is replaced while it is
    // closed and then opened again with both products.
    db::DataSet *it = FModuleMP->IBDSMPPedItem;
    it->close();
    it->setSql(QStringList{"select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItem a",
                           "left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)",
                           "left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)", "where a.Flag <> 3"});
    it->open();
    TFRMPPed rel;
    // The captions and the page texts below are filled by prepara, so nothing can be read from the
    // report before it succeeds.
    ASSERT_TRUE(rel.prepara());
    EXPECT_EQ(rel.QRLblQtTotal->caption(), QStringLiteral("5"));
    EXPECT_EQ(rel.QRLblVrTotal->caption(), QStringLiteral("2.031,50"));
    EXPECT_EQ(rel.titulo(), QStringLiteral("Pedido"));
    const QStringList textos = rel.documento().paginas[0].textos();
    for (const char *t : {"CURTUME A", "Nº da Fatura", "7", "Vr. Total Liq.", "DESC COURO", "2.000,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << ": " << textos.join("|").toStdString();
    // Runs the page check over the finished document; an empty list means no problem was found,
    // and otherwise the problems are printed with the failure.
    teste::ConferePagina confere(rel);
    const QStringList p = confere.problemas(rel.documento());
    EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();

    // The confirmation layout: its own header, the rows of the confirmation.
    confMP("01", "7", 1);
    // The last two arguments send the row to the confirmation's item table under confirmation 01,
    // leaving the order's own items alone.
    itemMP("7", 1, "COURO", {"1"}, "1000", "MPPEDITEMC", "01");
    // Both datasets of the confirmation need their query, header and items; the pointer being
    // visited decides which one it gets.
    for (db::DataSet *ds : {FModuleMP->IBDSMPPedC, FModuleMP->IBDSMPPedItemC}) {
        ds->close();
        ds->setSql(ds == FModuleMP->IBDSMPPedC ? QStringList{"select * from MPPedC"}
                                               : QStringList{"select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItemC a",
                                                             "left outer join MPCor b on (b.Codigo = a.CodCor)",
                                                             "left outer join MPTipo c on (c.Codigo = a.CodTipo)"});
        ds->open();
    }
    TFRMPPedC relC;
    ASSERT_TRUE(relC.prepara());
    EXPECT_EQ(relC.titulo(), QStringLiteral("Pedido - Confirmação"));
    // One unit was confirmed out of the 5 ordered, so a total of 1 proves that this layout reads
    // the confirmation's rows and not the order's.
    EXPECT_EQ(relC.QRLblQtTotal->caption(), QStringLiteral("1"));
    const QStringList textosC = relC.documento().paginas[0].textos();
    for (const char *t : {"Dt. Confirmação", "Nº Confirmação", "01", "12/05/24", "1.000,00"})
        EXPECT_TRUE(textosC.contains(QString::fromUtf8(t))) << t << ": " << textosC.join("|").toStdString();
}

// Orders 7 and 8 of supplier 1 and order 8 of supplier 2 are listed, which makes three. Order 7
// can be deleted with its items, while order 8 of supplier 1 is held by its confirmation.
TEST_F(PedidoMPForms, ExclusaoPeloFormulario)
{
    pedidoMP("7", 1, false);
    for (const char *p : {"A", "B", "C"})
        itemMP("7", 1, QString::fromLatin1(p), {"1"});
    pedidoMP("8", 1, false);
    itemMP("8", 1, "A", {"1"});
    pedidoMP("8", 2, false);
    confMP("01", "8", 1);
    pedidoMP("9", 1, true);   // the other grid kind is not listed
    TFMPPedExc f;
    f.FormShow();
    EXPECT_EQ(f.pedidos().size(), 3u);
    // setChecked does not emit clicked, so the handler that rebuilds the list for the chosen
    // search kind is called by hand.
    teste::WidgetMP<QRadioButton>(f, "RGrpPedido0")->setChecked(true);
    f.RGrpPedidoClick();
    teste::WidgetMP<QLineEdit>(f, "EdExc")->setText("7");
    ASSERT_EQ(f.atual(), 0);
    // The item grid follows the current order: the three items of order 7.
    EXPECT_EQ(teste::WidgetMP<QTableWidget>(f, "DBGrdItem")->rowCount(), 3);
    msgs.responde(BotaoMsg::Sim);
    f.BtnExcluirClick();
    EXPECT_EQ(msgs.textos().first(),
              QStringLiteral("Nº Pedido : 7\rFornecedor : 1 - CURTUME A\rDt. Pedido : 10/05/2024\r\rConfirma Exclusão ?"));
    // Three items plus one header make 4 marked rows.
    EXPECT_EQ(conta("select count(*) from MPPedItem where Flag = 3") + conta("select count(*) from MPPed where Flag = 3"), 4);
    // Order 8 of supplier 1 has a confirmation: refused with the message as the users know it.
    teste::WidgetMP<QRadioButton>(f, "RGrpPedido1")->setChecked(true);
    f.RGrpPedidoClick();
    // Number 8 exists for two suppliers, so the row is looked for by number and supplier together.
    for (int i = 0; i < int(f.pedidos().size()); ++i)
        if (f.pedidos()[size_t(i)].codigo == "8" && f.pedidos()[size_t(i)].codFornec == 1)
            teste::WidgetMP<QTableWidget>(f, "DBGrdPed")->setCurrentCell(i, 0);
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.BtnExcluirClick();
    // The confirmation question is raised first and answered yes; the refusal comes after it,
    // hence the last message.
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Pedido já tem confirmação.  Exclusão cancelada."));
    // Both orders numbered 8 are still live.
    EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and Codigo = '8'"), 2);
}

TEST_F(PedidoMPForms, MenusAbremOsFormularios)
{
    // The names have to be registered before they can be looked up.
    RegistraFormulariosCompras();
    for (const char *c : {"TFMPPedInc", "TFMPPedExc", "TFMPConfT", "TFMPConfP"}) {
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(c))) << c;
        // The accepted settings are a set of bits, so the one for sizes is tested with a mask and
        // other bits may be set as well.
        EXPECT_TRUE(AjustesAceitos(QString::fromLatin1(c)) & AceitaGrade) << c;
    }
}

TEST_F(PedidoMPForms, ExclusaoPosicionaPorCodigoEData)
{
    pedidoMP("120", 1, false);
    pedidoMP("5", 2, false);
    // The two orders are given different days, 10/05 for 120 and 16/05 for 5, so that the order by
    // date differs from the order by supplier code.
    executa("update MPPed set DtPedido = '2024-05-16' where Codigo = '5'");
    TFMPPedExc f;
    f.FormShow();
    teste::WidgetMP<QRadioButton>(f, "RGrpPedido0")->setChecked(true);
    f.RGrpPedidoClick();
    teste::WidgetMP<QLineEdit>(f, "EdExc")->setText("12");   // no order 12: the first beginning with it
    ASSERT_GE(f.atual(), 0);
    EXPECT_EQ(f.pedidos()[size_t(f.atual())].codigo, QStringLiteral("120"));
    teste::WidgetMP<QRadioButton>(f, "RGrpPedido2")->setChecked(true);
    f.RGrpPedidoClick();
    // Choosing the search by date starts the box at 17/05/24, the day the form takes as today;
    // that is why 18/05/24 is refused further down.
    EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "MEdDtPedido")->text(), QStringLiteral("17/05/24"));
    EXPECT_EQ(f.pedidos()[0].codigo, QStringLiteral("5"));   // newest first
    teste::WidgetMP<QLineEdit>(f, "MEdDtPedido")->setText("10/05/24");
    EXPECT_TRUE(f.MEdDtPedidoExit());
    // 10/05/24 is the day of order 120, the older of the two, so the position has moved off the
    // first row.
    EXPECT_EQ(f.pedidos()[size_t(f.atual())].codigo, QStringLiteral("120"));
    teste::WidgetMP<QLineEdit>(f, "MEdDtPedido")->setText("18/05/24");
    EXPECT_FALSE(f.MEdDtPedidoExit());   // a future date
}


// The order entry shown as the user has it: supplier 1 and the new order 9 typed and left
// with Tab, the product typed and left (one stock row: colour and type taken); passo then
// goes on from the colour.
void pedidoNaTela(TFMPPedInc &f, bool grade, const QString &prod, teste::GravadorMensagens &msgs,
                  const std::function<void()> &passo)
{
    f.ComGrade = grade;
    teste::DialogosTeste d;
    // ExecutaModal does not return until the form closes, so the steps are handed over beforehand
    // and run while the form is on screen.
    d.espera([&](QDialog &) {
        teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodFornec"), "1");
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodFornec")));
        teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodPedido"), "9");
        msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo Pedido?"
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodPedido")));
        teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodProd"), prod);
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodProd")));
        passo();
        // passo may already have closed the form; if not, it is closed here so that the modal run
        // ends.
        if (f.isVisible())
            f.done(0);
    });
    ExecutaModal(f);
}


// A click past the unit price, straight into the quantity or a size, still takes the stock
// row's purchase price: the item is stored at 100,00, never at 0.
TEST_F(PedidoMPForms, CliqueDiretoNaQuantidadeTrazOPrecoDeCompra)
{
    struct Caso {
        // Without sizes the quantity goes through IEdQt into QT1; with sizes, the box EdQt2 goes
        // into QT2.
        bool grade;
        const char *prod, *campo, *coluna;
    } const casos[] = {{false, "COURO", "IEdQt", "QT1"}, {true, "SOLA", "EdQt2", "QT2"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.prod);
        // The rows are really removed, not marked, so order 9 is new again in each case and the
        // same question is asked.
        executa("delete from MPPedItem");
        executa("delete from MPPed");
        msgs.limpa();
        TFMPPedInc f;
        pedidoNaTela(f, c.grade, c.prod, msgs, [&] {
            QLineEdit *q = teste::WidgetMP<QLineEdit>(f, c.campo);
            // A real click moves the focus, so the boxes' own enter and leave steps run as they do
            // for a user.
            QTest::mouseClick(q, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), q);
            // The price box was never entered, yet its price is there before the quantity is
            // typed.
            EXPECT_EQ(teste::WidgetMP<QLineEdit>(f, "REdVrUnit")->text(), QStringLiteral("100,00"));
            teste::DigitaNoCampo(q, "4");
            QTest::mouseClick(teste::WidgetMP<QPushButton>(f, "BtnAcresc"), Qt::LeftButton);
        });
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Deseja incluir novo Pedido?")});
        EXPECT_EQ(num(QStringLiteral("select %1 from MPPedItem where Flag <> 3 and CodPed = '9'").arg(c.coluna)), F("4"));
        EXPECT_EQ(num("select VrBruto from MPPedItem where Flag <> 3 and CodPed = '9'"), F("100"));
        EXPECT_EQ(num("select VrLiq from MPPedItem where Flag <> 3 and CodPed = '9'"), F("100"));
        // 4 units at 100 give a gross order total of 400.
        EXPECT_EQ(num("select VrBruto from MPPed where Flag <> 3 and Codigo = '9'"), F("400"));
    }
}

// The price typed belongs to the product it was typed for: another product chosen after it
// and added at once is refused with a message; the price step then runs for it.
TEST_F(PedidoMPForms, ProdutoTrocadoDepoisDoPrecoNaoLevaOPrecoDoOutro)
{
    estoqueMP("LONA", false, "0", "1000");
    // LONA costs 40, COURO costs 100 and the typed price is 80, so the value found at the end
    // tells which source it came from.
    executa("update MPEstoque set VrCompra = 40 where CodProd = 'LONA'");
    TFMPPedInc f;
    pedidoNaTela(f, false, "COURO", msgs, [&] {
        QLineEdit *preco = teste::WidgetMP<QLineEdit>(f, "REdVrUnit");
        teste::DigitaNoCampo(preco, "80");
        teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "IEdQt"), "3");
        teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodProd"), "LONA");
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetMP<QLineEdit>(f, "EdCodProd")));
        // Drops the question about the new order, so that only the refusal of the first click is
        // left to check.
        msgs.limpa();
        QPushButton *acresc = teste::WidgetMP<QPushButton>(f, "BtnAcresc");
        QTest::mouseClick(acresc, Qt::LeftButton);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado valor"));
        EXPECT_EQ(conta("select count(*) from MPPedItem"), 0);
        // The refusal puts the focus in the price box, and entering it brings LONA's own 40,00;
        // the second click can then succeed.
        ASSERT_EQ(QApplication::focusWidget(), preco);
        EXPECT_EQ(preco->text(), QStringLiteral("40,00"));
        QTest::mouseClick(acresc, Qt::LeftButton);
    });
    EXPECT_EQ(num("select VrBruto from MPPedItem where Flag <> 3 and CodPed = '9' and CodProd = 'LONA'"), F("40"));
    // The 3 typed before the product was changed is kept; only the price is asked for again.
    EXPECT_EQ(num("select Qt1 from MPPedItem where Flag <> 3 and CodPed = '9' and CodProd = 'LONA'"), F("3"));
    EXPECT_EQ(conta("select count(*) from MPPedItem where Flag <> 3"), 1);
}

// A price typed over the purchase price and "A&crescentar" pressed straight away, by its
// accelerator, by Enter on it or by a click: the item is stored as the screen shows it, the
// net price following the typed one through the order's discount (10 %: 120 gives 108).
TEST_F(PedidoMPForms, PrecoDigitadoEAcrescentarDeQualquerModoGravaOQueATelaMostra)
{
    for (const teste::ModoPressao &m : teste::ModosPressao) {
        SCOPED_TRACE(m.nome);
        executa("delete from MPPedItem");
        executa("delete from MPPed");
        msgs.limpa();
        TFMPPedInc f;
        QString liqNaTela;
        pedidoNaTela(f, false, "COURO", msgs, [&] {
            QLineEdit *desc = teste::WidgetMP<QLineEdit>(f, "REdDesc1");
            teste::DigitaNoCampo(desc, "10");
            teste::DigitaNoCampo(teste::WidgetMP<QLineEdit>(f, "IEdQt"), "3");
            QLineEdit *preco = teste::WidgetMP<QLineEdit>(f, "REdVrUnit");
            teste::DigitaNoCampo(preco, "120");
            // The price box still has the focus, so its exit step has not run yet when the button
            // is pressed. The net price must be recalculated as part of the press, or 120 would be
            // stored with an old net value.
            ASSERT_EQ(QApplication::focusWidget(), preco);
            teste::Pressiona(teste::WidgetMP<QPushButton>(f, "BtnAcresc"), m.modo);
            liqNaTela = teste::WidgetMP<QLineEdit>(f, "REdVrliq")->text();
        });
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Deseja incluir novo Pedido?")});
        EXPECT_EQ(num("select Qt1 from MPPedItem where Flag <> 3 and CodPed = '9'"), F("3"));
        EXPECT_EQ(num("select VrBruto from MPPedItem where Flag <> 3 and CodPed = '9'"), F("120"));
        EXPECT_EQ(num("select VrLiq from MPPedItem where Flag <> 3 and CodPed = '9'"), F("108"));
        EXPECT_EQ(num("select VrBruto from MPPed where Flag <> 3 and Codigo = '9'"), F("360"));
        // The header follows the items: 3 x 120 = 360 gross and 3 x 108 = 324 net.
        EXPECT_EQ(num("select VrLiq from MPPed where Flag <> 3 and Codigo = '9'"), F("324"));
    }
}

} // namespace

namespace {

// The test's own copy of an order, holding just the keys the three search kinds sort by.
struct PedidoDaLista {
    int codigo;
    QString fornec;
    QDate data;
};

// Works on its own copy of the vector, so each expected order starts from the same list, and
// returns the numbers as text, ready to compare with the grid's rows.
QStringList ordemDe(std::vector<PedidoDaLista> v, const std::function<bool(const PedidoDaLista &, const PedidoDaLista &)> &antes)
{
    std::stable_sort(v.begin(), v.end(), antes);
    QStringList r;
    for (const PedidoDaLista &p : v)
        r << QString::number(p.codigo);
    return r;
}

// 250 orders: the list shows its first page and reads on as the user goes down it (Ctrl+End);
// whole, it holds them in the order of each search kind: by supplier then number (as text),
// by number, by the newest day then number (as numbers); a search reads on to its order.
TEST_F(PedidoMPForms, ExclusaoListaLidaAosPoucos)
{
    executa("execute block as declare i integer = 1; begin while (i <= 250) do begin "
            "insert into MPPed (CODIGO, CODFORNEC, FORNEC, PJ, DTPEDIDO, GRADE, VRBRUTO, VRLIQ, UDHUM, FLAG) values (:i, mod(:i, 7) + 1, "
            "'FORNECEDOR ' || lpad(mod(:i * 37, 101), 3, '0'), 'Sim', dateadd(day, mod(:i * 7, 30), date '2024-01-01'), 'Não', 0, 0, 'U', 1); "
            "i = i + 1; end end");
    std::vector<PedidoDaLista> todos;
    // Repeats the formulas of the SQL block above, so the two must change together. Order 30, for
    // example: 30 * 37 = 1110, which leaves 100 modulo 101, so FORNECEDOR 100; 30 * 7 = 210 leaves
    // 0 modulo 30, so 2024-01-01.
    for (int i = 1; i <= 250; ++i)
        todos.push_back({i, QStringLiteral("FORNECEDOR %1").arg((i * 37) % 101, 3, 10, QLatin1Char('0')),
                         QDate(2024, 1, 1).addDays((i * 7) % 30)});
    const QStringList porFornec = ordemDe(todos, [](const PedidoDaLista &a, const PedidoDaLista &b) {
        return a.fornec != b.fornec ? a.fornec < b.fornec : QString::number(a.codigo) < QString::number(b.codigo);
    });
    const QStringList porCodigo = ordemDe(todos, [](const PedidoDaLista &a, const PedidoDaLista &b) { return a.codigo < b.codigo; });
    const QStringList porData = ordemDe(todos, [](const PedidoDaLista &a, const PedidoDaLista &b) {
        return a.data != b.data ? a.data > b.data : a.codigo < b.codigo;
    });
    TFMPPedExc f;
    f.show();
    auto *g = teste::WidgetMP<QTableWidget>(f, "DBGrdPed");
    const struct {
        const char *botao;
        QStringList esperada;
    } casos[] = {{"RGrpPedido1", porFornec}, {"RGrpPedido0", porCodigo}, {"RGrpPedido2", porData}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.botao);
        teste::WidgetMP<QRadioButton>(f, c.botao)->click();
        // Each search kind starts again with a first page of 100 rows, even after the previous one
        // was read down to all 250.
        EXPECT_EQ(g->rowCount(), 100);
        EXPECT_EQ(teste::TodasAsLinhas(g), c.esperada);
    }
    teste::WidgetMP<QRadioButton>(f, "RGrpPedido1")->click();
    teste::WidgetMP<QLineEdit>(f, "EdExc")->setText("FORNECEDOR 100");   // orders 30, 131, 232: the last supplier
    ASSERT_GE(f.atual(), 0);
    // The numbers compare as text within a supplier, so 131 comes before 232 and 30. It is row 248
    // of 250, far beyond the first page, so the search has to read on to reach it.
    EXPECT_EQ(f.pedidos()[size_t(f.atual())].codigo, QStringLiteral("131"));
    f.close();
}

} // namespace
