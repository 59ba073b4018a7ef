// The order report dialog and its three layouts on the page model: order numbers compared
// as numbers, the confirmation state, the display stands, each item's confirmations and
// what is left to confirm per slot, lotted orders, and the items grouped by variant.

#include "core/controle.h"
#include "core/ui/modal.h"
#include "sales/rel_pedidos_dialogo.h"
#include "reporting/base/TFRPadraoRel.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "test_rel_comum.h"
#include "test_vendas_comum.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>
#include "support/valores_longos.h"

using namespace vx;
using vx::teste::CapturaPrevia;
using vx::teste::DialogosTeste;

namespace {

// Drives the order report dialog through its widgets and compares the texts on the captured
// preview pages with values worked out from known rows. SetUp fills the tables; a test may add
// rows, hands the dialog's steps to espera and only then calls ExecutaModal, and the steps end
// with a click on BtnAband. Each click on BtnRel that finds orders adds a document to the capture,
// so document indexes follow the order of the runs. The page assertions come after the modal call,
// once the documents exist. The last test watches the preview window itself instead of using the
// capture.
class RelPedidosDialogo : public teste::Vendas, protected teste::RelDialogoTeste {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
        // Order 50 lies outside the 5 to 12 range that roda asks for, and order 6 lies inside it
        // but has no grid, so a run with ComGrade set has to leave out both.
        for (const char *p : {"5", "7", "12", "50"})
            pedido(QString::fromLatin1(p), true);
        pedido(QStringLiteral("6"), false);
        // The lot on order 12 decides where its items come from: the layout with items then reads
        // the PAPEDITEML row C, while the grouped layout still reads the ordered item D. Both rows
        // are needed to tell the two sources apart.
        executa(QStringLiteral("update PAPed set Lote = 3 where Codigo = '12'"));
        item(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"6", "4"},
             QStringLiteral("10"));
        item(QStringLiteral("7"), QStringLiteral("B"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"1"},
             QStringLiteral("10"));
        item(QStringLiteral("12"), QStringLiteral("D"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"1"},
             QStringLiteral("10"));
        insere(QStringLiteral("PAPEDITEML"), {"CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "UNID", "FLAG"},
               {"12", "C", "PRODUTO C", "G1", "001", "1", 8, "PR", 1});
        // This header gives order 7 showcases of 2 x 5.50 = 11.00 and a final value of 11.00 +
        // 100.00 = 111.00. ID_CONF in the item row below repeats its ID, and tests that add
        // confirmations use other ids.
        insere(QStringLiteral("PAPEDC"), {"ID", "CODIGO", "CODPED", "DTCONF", "QTEXP", "VREXP", "VRLIQ", "FLAG"},
               {1, "01", "7", QDate(2024, 5, 17), 2, 5.5, "100", 1});
        // Slot 2 confirmed beyond the order: what is left there is negative.
        insere(QStringLiteral("PAPEDITEMC"),
               {"CODCONF", "ID_CONF", "CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "QT2", "FLAG"},
               {"01", 1, "7", "A", "PRODUTO A", "G1", "001", "1", 2, 5, 1});
    }
    // One run of the dialog: numbers 5 to 12, the state, the boxes ticked.
    static void roda(TFRelPAPed &f, int status, bool agrupa, bool comItens)
    {
        // Both bounds and the options are set on every call because the dialog resets its entries
        // after a preview; a second run that relied on the earlier values would ask for another
        // range.
        digita(w<QLineEdit>(f, "EdInicial"), "5");
        digita(w<QLineEdit>(f, "EdFinal"), "12");
        f.RGrpTipo2[status]->setChecked(true);
        w<QCheckBox>(f, "ChBoxComItens")->setChecked(comItens);
        // Ticking this box disables ChBoxComItens, but setChecked also works on a disabled box, so
        // a test can pass both as true; the grouped layout is then the one printed.
        w<QCheckBox>(f, "ChBoxGroupItem")->setChecked(agrupa);
        w<QPushButton>(f, "BtnRel")->click();
    }
};

TEST_F(RelPedidosDialogo, ListaDePedidosPorNumeroEStatus)
{
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    // The steps are handed over first because ExecutaModal does not return until the dialog
    // closes, which the click on BtnAband brings about.
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Pedido"));
        EXPECT_TRUE(f.RGrpTipo2[1]->isChecked());   // "Não Confirmados"
        roda(f, 1, false, false);
        EXPECT_TRUE(w<QLineEdit>(f, "EdInicial")->text().isEmpty());   // reset after the preview
        roda(f, 0, false, false);
        roda(f, 2, false, false);
        // An order range with no order.
        digita(w<QLineEdit>(f, "EdInicial"), "13");
        digita(w<QLineEdit>(f, "EdFinal"), "49");
        // No order falls in 13 to 49 whichever state is ticked, so this click gives one message
        // and no preview, and the number of documents stays at 3.
        w<QPushButton>(f, "BtnRel")->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    ASSERT_EQ(captura.documentos.size(), 3);
    EXPECT_EQ(captura.textos("QRDBTxtCodigo", 0), (QStringList{"5", "12"}));   // never nothing, as text would give
    EXPECT_EQ(captura.textos("QRDBTxtCodigo", 1), (QStringList{"5", "7", "12"}));
    EXPECT_EQ(captura.textos("QRExprQtPed", 1), QStringList{"Qt. Pedidos : 3"});
    EXPECT_EQ(captura.textos("QRDBTxtVrBruto", 1), (QStringList{"123,45", "123,45", "123,45"}));
    EXPECT_EQ(captura.textos("QRDBTxtVrLiq", 1), (QStringList{"120,00", "120,00", "120,00"}));
    EXPECT_EQ(captura.textos("QRExprTtlVrLiq", 1), QStringList{"360,00"});
    // The final value is built from the confirmations alone. The order's own net of 120,00 does
    // not enter it, so orders 5 and 12, with no confirmation, print 0,00.
    EXPECT_EQ(captura.textos("QRExprVrExpTtl", 1), (QStringList{"0,00", "11,00", "0,00"}));
    EXPECT_EQ(captura.textos("QRExprVrFinal", 1), (QStringList{"0,00", "111,00", "0,00"}));
    EXPECT_EQ(captura.textos("QRExprTtlVrFinal", 1), QStringList{"111,00"});
    EXPECT_EQ(captura.textos("QRDBTxtCodigo", 2), QStringList{"7"});
}

// Each order's showcases are the sums over its confirmations not deleted: quantity times
// price exactly, the net value of each confirmation added to the final value, an empty
// quantity counting nothing; an order without confirmations shows zeros.
TEST_F(RelPedidosDialogo, ExpositoresSomadosDasConfirmacoesDoPedido)
{
    // Order 12 gets three confirmations: one worth 3 x 1.2345 = 3.7035 plus a net of 50, one with
    // an empty quantity, whose price of 9 adds nothing while its net of 20 still counts, and one
    // with flag 3 that would add 1100 if it were summed. The ids start at 2 because the fixture
    // already uses 1.
    const struct {
        int id;
        const char *codigo;
        QVariant qtExp;
        const char *vrExp, *vrLiq;
        int flag;
    } confs[] = {{2, "01", 3, "1.2345", "50", 1}, {3, "02", QVariant(), "9", "20", 1}, {4, "03", 100, "1", "1000", 3}};
    for (const auto &c : confs)
        insere(QStringLiteral("PAPEDC"), {"ID", "CODIGO", "CODPED", "DTCONF", "QTEXP", "VREXP", "VRLIQ", "FLAG"},
               {c.id, c.codigo, "12", QDate(2024, 5, 18), c.qtExp, c.vrExp, c.vrLiq, c.flag});
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        roda(f, 0, false, false);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRDBTxtCodigo"), (QStringList{"5", "7", "12"}));
    EXPECT_EQ(captura.textos("QRExprQtExp"), (QStringList{"0", "2", "3"}));
    EXPECT_EQ(captura.textos("QRExprVrExpTtl"), (QStringList{"0,00", "11,00", "3,70"}));       // 3 x 1,2345
    EXPECT_EQ(captura.textos("QRExprVrFinal"), (QStringList{"0,00", "111,00", "73,70"}));      // 50 + 3,7035 + 20
    // The quantities 0 + 2 + 3 give 5. The showcases 11 + 3.7035 = 14.7035 print as 14,70, and the
    // final values 111 + 73.7035 = 184.7035 print as 184,70.
    EXPECT_EQ(captura.textos("QRExprTtlQtExp"), QStringList{"5"});
    EXPECT_EQ(captura.textos("QRExprTtlVrExpTtl"), QStringList{"14,70"});
    EXPECT_EQ(captura.textos("QRExprTtlVrFinal"), QStringList{"184,70"});
}

// More orders than the report reads at a time: each order's showcases are still the sums
// over its own confirmations not deleted (none, one, two with an empty quantity, a deleted
// one), in every block, and the totals over all of them.
TEST_F(RelPedidosDialogo, ExpositoresDeMuitosPedidosLidosAosBlocos)
{
    // The range holds 1200 orders and crosses from three digits to four, so the expected list also
    // fixes the numeric order: sorted as text, 1000 would come before 101. The fixture's orders
    // all lie below 100 and stay out.
    constexpr int De = 100, Ate = 1299;
    // The confirmations depend on the order number, so the different cases are mixed throughout
    // the range: two for multiples of 3, one for multiples of 4, a deleted one for multiples of
    // 11. Their ids count up from 5000, away from the fixture's id 1.
    executa(QStringLiteral(
                "execute block as declare i integer = %1; declare n integer = 5000; begin while (i <= %2) do begin "
                "insert into PAPed (Codigo, DtPedido, Grade, CodCliente, Cliente, VrBruto, VrLiq, Pgto, Flag) "
                "values (:i, date '2024-05-17', 'Sim', 1, 'CLIENTE', :i, :i, 'À VISTA', 1); "
                "if (mod(:i, 3) = 0) then begin "
                "insert into PAPedC (Id, Codigo, CodPed, DtConf, QtExp, VrExp, VrLiq, Flag) "
                "values (:n, '01', :i, date '2024-05-18', mod(:i, 7), mod(:i, 5) + 0.25, :i, 1); n = n + 1; "
                "insert into PAPedC (Id, Codigo, CodPed, DtConf, QtExp, VrExp, VrLiq, Flag) "
                "values (:n, '02', :i, date '2024-05-18', null, 2, 10, 1); n = n + 1; end "
                "if (mod(:i, 4) = 0) then begin "
                "insert into PAPedC (Id, Codigo, CodPed, DtConf, QtExp, VrExp, VrLiq, Flag) "
                "values (:n, '03', :i, date '2024-05-18', 1, 1.5, 1, 1); n = n + 1; end "
                "if (mod(:i, 11) = 0) then begin "
                "insert into PAPedC (Id, Codigo, CodPed, DtConf, QtExp, VrExp, VrLiq, Flag) "
                "values (:n, '04', :i, date '2024-05-18', 100, 100, 1000, 3); n = n + 1; end "
                "i = i + 1; end end")
                .arg(De)
                .arg(Ate));
    QStringList codigos, qts, ttls, finais;
    Fixo somaQt, somaTtl, somaFin;
    const QString moeda = QStringLiteral("###,###,##0.00");
    // Mirrors the inserts above, so a change there needs the same change here. Order 132 divides
    // by 3, 4 and 11: its quantity is 6 + 1 = 7, its showcases 6 x 2.25 + 1.50 = 15.00 and its
    // final value 132 + 13.50 + 10 + 1 + 1.50 = 158.00. The deleted confirmation has no branch
    // here because it must add nothing.
    for (int i = De; i <= Ate; ++i) {
        Fixo qt, ttl, fin;
        if (i % 3 == 0) {
            qt += Fixo(i % 7);
            // deBruto takes ten-thousandths, so the price mod(i, 5) + 0.25 becomes (i % 5) * 10000
            // + 2500. Multiplying that by a whole quantity in qint64 keeps the product exact, with
            // no floating-point rounding to differ from the report.
            ttl += Fixo::deBruto(qint64(i % 7) * (qint64(i % 5) * 10000 + 2500));
            fin += Fixo(i) + Fixo::deBruto(qint64(i % 7) * (qint64(i % 5) * 10000 + 2500)) + Fixo(10);
        }
        if (i % 4 == 0) {
            qt += Fixo(1);
            ttl += Fixo::deBruto(15000);
            fin += Fixo(1) + Fixo::deBruto(15000);
        }
        codigos << QString::number(i);
        qts << qt.paraTexto();
        ttls << ttl.formata(moeda);
        finais << fin.formata(moeda);
        somaQt += qt;
        somaTtl += ttl;
        somaFin += fin;
    }
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        digita(w<QLineEdit>(f, "EdInicial"), QString::number(De));
        digita(w<QLineEdit>(f, "EdFinal"), QString::number(Ate));
        f.RGrpTipo2[0]->setChecked(true);
        w<QPushButton>(f, "BtnRel")->click();
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRDBTxtCodigo"), codigos);
    EXPECT_EQ(captura.textos("QRExprQtExp"), qts);
    EXPECT_EQ(captura.textos("QRExprVrExpTtl"), ttls);
    EXPECT_EQ(captura.textos("QRExprVrFinal"), finais);
    EXPECT_EQ(captura.textos("QRExprTtlQtExp"), QStringList{somaQt.paraTexto()});
    EXPECT_EQ(captura.textos("QRExprTtlVrExpTtl"), QStringList{somaTtl.formata(moeda)});
    EXPECT_EQ(captura.textos("QRExprTtlVrFinal"), QStringList{somaFin.formata(moeda)});
}

TEST_F(RelPedidosDialogo, PedidosComItensConfirmacoesERestante)
{
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        // Starting a new page per order is offered only when items are listed, so the enabled
        // state of this box has to follow ChBoxComItens.
        EXPECT_FALSE(w<QCheckBox>(f, "ChBoxNewPage")->isEnabled());
        w<QCheckBox>(f, "ChBoxComItens")->setChecked(true);
        EXPECT_TRUE(w<QCheckBox>(f, "ChBoxNewPage")->isEnabled());
        roda(f, 0, false, true);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    ASSERT_EQ(captura.documentos.size(), 1);
    // Order 12 has a lot: its lotted item C, not its ordered item D.
    EXPECT_EQ(captura.textos("QRDBTxtItCodProd"), (QStringList{"A", "B", "C"}));
    // The totals run over the slots: item A has 6 + 4 = 10. Order 5 has no item and adds no line
    // here, yet it is still printed, as the first 0,00 of QRExprVrExp shows.
    EXPECT_EQ(captura.textos("QRExprItQtTotal"), (QStringList{"10", "1", "8"}));
    // Only item A has a confirmation: one confirmation line and one remaining line.
    EXPECT_EQ(captura.textos("QRDBTxtCfCodConf"), QStringList{"01"});
    EXPECT_EQ(captura.textos("QRExprCfQtTotal"), QStringList{"7"});
    // What is left is ordered minus confirmed, slot by slot: 6 - 2 = 4 and 4 - 5 = -1. The
    // negative slot is neither hidden nor raised to zero, so the total is 4 - 1 = 3.
    EXPECT_EQ(captura.textos("QRExprRestQt1"), QStringList{"4"});
    EXPECT_EQ(captura.textos("QRExprRestQt2"), QStringList{"-1"});
    EXPECT_EQ(captura.textos("QRExprRestTotal"), QStringList{"3"});
    EXPECT_EQ(captura.textos("QRExprVrExp"), (QStringList{"0,00", "11,00", "0,00"}));
}

TEST_F(RelPedidosDialogo, ItensAgrupadosPorVariante)
{
    // A second order for variant A, with its first slot empty, makes the grouping add across
    // orders and count an empty quantity as nothing.
    item(QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"", "3"},
         QStringLiteral("10"));
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        w<QCheckBox>(f, "ChBoxGroupItem")->setChecked(true);
        EXPECT_FALSE(w<QCheckBox>(f, "ChBoxComItens")->isEnabled());
        EXPECT_FALSE(w<QCheckBox>(f, "ChBoxNewPage")->isEnabled());
        // The items are asked for as well, although their box is disabled; the grouped layout has
        // to come out all the same.
        roda(f, 0, true, true);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    ASSERT_EQ(captura.documentos.size(), 1);
    // The ordered items (D of the lotted order 12, not its lotted C), per variant.
    EXPECT_EQ(captura.textos("QRDBTxtGCodProd"), (QStringList{"A", "B", "D"}));
    EXPECT_EQ(captura.textos("QRDBTxtCodPed"), (QStringList{"5", "7", "7", "12"}));
    // Variant A adds orders 5 and 7: slot 1 is 6 alone, slot 2 is 3 + 4 = 7, and together they
    // make 13. A slot with no quantity in a variant prints as empty text, not as 0.
    EXPECT_EQ(captura.textos("QRExprTotalGeral"), (QStringList{"Total Geral : 13", "Total Geral : 1", "Total Geral : 1"}));
    EXPECT_EQ(captura.textos("QRExprTotQt1"), (QStringList{"6", "1", "1"}));
    EXPECT_EQ(captura.textos("QRExprTotQt2"), (QStringList{"7", "", ""}));
}

TEST_F(RelPedidosDialogo, SemExpositoresComPagamentoNoPedido)
{
    Controle::GravaNoControle(QStringLiteral("PAPedGerarDoc"), QStringLiteral("Sim"));
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        roda(f, 0, false, false);
        roda(f, 0, false, true);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    // Set back before the ASSERT below, which leaves the test at once when it fails and would skip
    // a later restore.
    Controle::GravaNoControle(QStringLiteral("PAPedGerarDoc"), QStringLiteral("Não"));
    ASSERT_EQ(captura.documentos.size(), 2);
    // Three order numbers prove that the report has data; without this check the empty results
    // expected below would also pass on a blank page.
    EXPECT_EQ(captura.textos("QRDBTxtCodigo", 0).size(), 3);
    for (const char *e : {"QRExprVrExpTtl", "QRExprVrFinal", "QRExprTtlVrFinal", "QRLblVrExpTtl"})
        EXPECT_TRUE(captura.textos(QLatin1String(e), 0).isEmpty()) << e;
    EXPECT_TRUE(captura.textos("QRExprVrExp", 1).isEmpty());
}

// "Nova Pág. p/ Pedido" starts every order on a page of its own.
TEST_F(RelPedidosDialogo, NovaPaginaPorPedido)
{
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        // The run without the option comes first as the baseline: with the same data and range,
        // all three orders share page 1.
        for (bool nova : {false, true}) {
            digita(w<QLineEdit>(f, "EdInicial"), "5");
            digita(w<QLineEdit>(f, "EdFinal"), "12");
            f.RGrpTipo2[0]->setChecked(true);
            w<QCheckBox>(f, "ChBoxComItens")->setChecked(true);
            // ChBoxNewPage is enabled through ChBoxComItens, so that box is ticked first.
            w<QCheckBox>(f, "ChBoxNewPage")->setChecked(nova);
            w<QPushButton>(f, "BtnRel")->click();
        }
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 2);
    // Gives the page, counted from 1, of each printed order number. There is one entry per
    // occurrence, so a number repeated on a later page would lengthen the list and fail the
    // comparison.
    auto paginas = [&](int doc) {
        QList<int> r;
        const auto &pgs = captura.documentos[doc].paginas;
        for (int k = 0; k < pgs.size(); ++k)
            for (int i = 0; i < pgs[k].itensDe(QStringLiteral("QRDBTxtCodigo")).size(); ++i)
                r << k + 1;
        return r;
    };
    EXPECT_EQ(paginas(0), (QList<int>{1, 1, 1}));
    EXPECT_EQ(paginas(1), (QList<int>{1, 2, 3}));
}

// Without grid: the orders without grid, no size names, no slot rows.
TEST_F(RelPedidosDialogo, SemGradeUmaLinhaPorItem)
{
    item(QStringLiteral("6"), QStringLiteral("E"), QStringLiteral("001"), QStringLiteral("1"), QString(), {"2", "3"},
         QStringLiteral("10"));
    TFRelPAPed form;
    form.ComGrade = false;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        // The range 5 to 12 also covers orders 5, 7 and 12, but with ComGrade false only order 6
        // answers. Its quantities 2 + 3 appear as the single total 5 in both layouts.
        roda(f, 0, false, true);
        roda(f, 0, true, false);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    ASSERT_EQ(captura.documentos.size(), 2);
    EXPECT_EQ(captura.textos("QRDBTxtCodigo"), QStringList{"6"});
    EXPECT_EQ(captura.textos("QRExprItQtTotal"), QStringList{"5"});
    EXPECT_TRUE(captura.textos("QRExprItQt1").isEmpty());
    EXPECT_TRUE(captura.textos("QRDBTxtItGrade").isEmpty());
    EXPECT_EQ(captura.textos("QRExprTotalGeral", 1), QStringList{"Total Geral : 5"});
    EXPECT_TRUE(captura.textos("QRExprTotQt1", 1).isEmpty());
}

// A seven-digit order with long real-world values in each of the three layouts and every
// state: the company's, client's, salesperson's and products' names as long as their
// columns, amounts of 9.999.999,99, a December date, a confirmation and a lot.  Nothing is
// cut, runs over another text or leaves the page.
TEST_F(RelPedidosDialogo, ValoresLongosCabemNaPagina)
{
    namespace longo = teste::longo;
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    const QString q = longo::Quantia();
    // With a lot, the layout with items prints the PAPEDITEML row added below, while the grouped
    // one prints the two PAPEDITEM rows, so long names and codes reach the page from both sources.
    insere(QStringLiteral("PAPED"),
           {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRBRUTO", "VRLIQ",
            "OBS", "PGTO", "FORMAPGTO", "LOTE", "FLAG"},
           {"1234567", longo::DataDoTeste(), "Sim", 1234567, longo::TextoLongo(50), 1234567, longo::TextoLongo(40, 9), q, q,
            longo::TextoLongo(250, 5), "À VISTA", "Duplicata", 1234567, 1});
    // The wide amount and the wide quantity go in separate rows: the first item has 1 piece at q,
    // the second has 1 + 9998 = 9999 pieces at a price of 1.
    for (int k = 0; k < 2; ++k)
        insere(QStringLiteral("PAPEDITEM"),
               {"CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "VRBRUTO", "UNID", "QTGRADE", "OBS",
                "QT1", "QT15", "FLAG"},
               {"1234567", k ? QStringLiteral("SND-7654321-PRT") : QStringLiteral("SND-1234567-PRT"), longo::TextoLongo(40, k),
                "001", "1", "G1", k ? QStringLiteral("1") : q, k ? QStringLiteral("1") : q, "PR", 1,
                longo::TextoLongo(250, k + 2), 1, k ? 9998 : 0, 1});
    insere(QStringLiteral("PAPEDITEML"), {"CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "UNID", "FLAG"},
           {"1234567", "SND-1234567-LOT", longo::TextoLongo(40, 3), "G1", "001", "1", 9999, "PR", 1});
    insere(QStringLiteral("PAPEDC"), {"ID", "CODIGO", "CODPED", "DTCONF", "QTEXP", "VREXP", "VRLIQ", "FLAG"},
           {7, "01", "1234567", longo::DataDoTeste(), 9999, "999.99", q, 1});
    insere(QStringLiteral("PAPEDITEMC"),
           {"CODCONF", "ID_CONF", "CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "QT2", "FLAG"},
           {"01", 7, "1234567", "SND-1234567-PRT", longo::TextoLongo(40), "G1", "001", "1", 1, 0, 1});
    TFRelPAPed form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    int runs = 0;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        for (int status = 0; status < 3; ++status)
            for (const auto &[agrupa, comItens] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
                // Emptied before each of the nine runs, so that a message left by an earlier
                // combination is not taken for one of this run.
                msgs.limpa();
                digita(w<QLineEdit>(f, "EdInicial"), "1234567");
                digita(w<QLineEdit>(f, "EdFinal"), "1234567");
                f.RGrpTipo2[status]->setChecked(true);
                w<QCheckBox>(f, "ChBoxComItens")->setChecked(comItens);
                w<QCheckBox>(f, "ChBoxGroupItem")->setChecked(agrupa);
                w<QPushButton>(f, "BtnRel")->click();
                // A run that ends in a message gives no preview and is not counted. The order has
                // a confirmation, so asking for the unconfirmed ones finds nothing; that is why
                // the check below sets a minimum of 3 instead of expecting 9.
                if (msgs.vazio())
                    ++runs;
            }
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    EXPECT_GE(runs, 3);
    ASSERT_EQ(captura.documentos.size(), runs);
    conferePaginas(captura);
    QStringList todos;
    for (int i = 0; i < captura.documentos.size(); ++i)
        todos << captura.todos(i);
    EXPECT_TRUE(todos.contains(QStringLiteral("1234567")));
    // The amount may stand inside a longer text, so it is searched for in the joined texts, while
    // the order number must appear as a text of its own.
    EXPECT_TRUE(todos.join(QLatin1Char('|')).contains(QStringLiteral("9.999.999,99")));
    // Codes are never cut: each product code prints whole wherever it prints.
    QStringList codigos;
    for (int i = 0; i < captura.documentos.size(); ++i)
        for (const rel::Pagina &p : captura.documentos[i].paginas)
            for (const rel::ItemPagina &it : p.itens)
                if (it.origem.contains(QLatin1String("CodProd")) && it.texto.startsWith(QLatin1String("SND-")))
                    codigos << it.texto;
    // The inserted codes all have 15 characters, as in SND-1234567-PRT, so any other length means
    // the code was not printed whole. Without this check the loop below would pass with nothing to
    // compare.
    EXPECT_FALSE(codigos.isEmpty());
    for (const QString &c : codigos)
        EXPECT_EQ(c.size(), 15) << c.toStdString();
}

// The orders are read as the report prints them: a second preparation of the same preview
// (as its print or its file makes) reads them again from the first, with their showcases,
// and prints the same pages and totals, with and without the items.
TEST_F(RelPedidosDialogo, PreviaPreparadaDeNovoLeOsPedidosOutraVez)
{
    // Sixty orders with different client names and values make the pages differ from one another,
    // so a second reading that started elsewhere would change their texts. Multiples of 3 get a
    // confirmation, which brings showcases into the comparison.
    executa(QStringLiteral(
        "execute block as declare i integer = 100; begin while (i <= 159) do begin "
        "insert into PAPed (Codigo, DtPedido, Grade, CodCliente, Cliente, VrBruto, VrLiq, Pgto, Flag) "
        "values (:i, date '2024-05-17', 'Sim', 1, 'CLIENTE ' || :i, :i, :i, 'À VISTA', 1); "
        "if (mod(:i, 3) = 0) then "
        "insert into PAPedC (Id, Codigo, CodPed, DtConf, QtExp, VrExp, VrLiq, Flag) "
        "values (:i, '01', :i, date '2024-05-18', mod(:i, 7), 1.5, 10, 1); "
        "i = i + 1; end end"));
    for (const bool comItens : {false, true}) {
        SCOPED_TRACE(comItens ? "com itens" : "sem itens");
        QList<rel::Documento> docs;
        QTimer vigia;
        // While the preview is open the test's own steps are held inside the click on BtnRel, so
        // this timer does the work from the event loop. It acts only on a visible preview that has
        // finished preparing, since its document is not complete before that.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = qobject_cast<rel::TFRPadrao *>(w);
                if (p && p->isVisible() && !p->preparando() && p->relatorio()) {
                    // The first document is stored before prepara runs, because documento is read
                    // again afterwards for the new one. Closing the preview then lets the click on
                    // BtnRel return and the dialog go on to BtnAband.
                    docs << p->relatorio()->documento();
                    EXPECT_TRUE(p->relatorio()->prepara());
                    docs << p->relatorio()->documento();
                    p->SBtnCloseClick();
                }
            }
        });
        vigia.start(2);
        TFRelPAPed form;
        form.ComGrade = true;
        DialogosTeste d;
        d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
            digita(w<QLineEdit>(f, "EdInicial"), "100");
            digita(w<QLineEdit>(f, "EdFinal"), "159");
            f.RGrpTipo2[0]->setChecked(true);
            w<QCheckBox>(f, "ChBoxComItens")->setChecked(comItens);
            w<QPushButton>(f, "BtnRel")->click();
            w<QPushButton>(f, "BtnAband")->click();
        });
        ExecutaModal(form);
        // One preview handled once gives two documents. Any other count means the timer met it
        // again or not at all, and the indexes below would not match the two preparations.
        ASSERT_EQ(docs.size(), 2);
        // At least three pages are required, so the comparison reaches well past the first page of
        // the report.
        EXPECT_GT(docs[0].quantidadePaginas(), 2);
        EXPECT_EQ(docs[1].quantidadePaginas(), docs[0].quantidadePaginas());
        for (int i = 0; i < docs[0].quantidadePaginas(); ++i)
            EXPECT_EQ(docs[1].paginas[i].textos(), docs[0].paginas[i].textos()) << "página " << i + 1;
        QStringList codigos;
        for (const rel::Pagina &p : docs[1].paginas)
            for (const rel::ItemPagina &it : p.itensDe(QStringLiteral("QRDBTxtCodigo")))
                codigos << it.texto;
        // The range gives 159 - 100 + 1 = 60 orders, counted in the second document. If its
        // reading had gone on from where the first one ended, order 100 would not be at the front.
        ASSERT_EQ(codigos.size(), 60);
        EXPECT_EQ(codigos.front(), QStringLiteral("100"));
        EXPECT_EQ(codigos.back(), QStringLiteral("159"));
    }
}

} // namespace
