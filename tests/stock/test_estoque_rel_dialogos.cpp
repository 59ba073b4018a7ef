// The dialogs of the stock reports and inventories driven like a user: what they select,
// the messages they give and what the previews print.

#include "test_estoque_comum.h"

#include "core/menus/menus_modulos.h"
#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "stock/registro_estoque.h"
#include "core/schema/catalogo.h"
#include "core/ui/modal.h"
#include "stock/rel_estoque.h"
#include "stock/rel_estoque_dialogos.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QBrush>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace vx;
using namespace vx::estoque;
using vx::teste::CapturaPrevia;
using vx::teste::DialogosTeste;

namespace {

// Works the stock dialogs through their own widgets, found by object name, and checks messages,
// printed texts and stored rows. A typical test inserts its rows, creates the form, a
// CapturaPrevia if previews are expected, and a DialogosTeste that holds the steps. ExecutaModal
// then opens the form, the steps run inside it, and their last click on BtnAband lets it return;
// the captured previews and the tables are looked at after that. Answers are queued with
// msgs.responde before the click that asks, and msgs is cleared between steps so that old messages
// do not count.
class DialogosEstoque : public vx::teste::Estoque {
protected:
    void paEstoque(const QString &cod, const QString &prod, double qt, double vrVenda)
    {
        insere(QStringLiteral("PAESTOQUE"),
               {QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
                QStringLiteral("QT1"), QStringLiteral("VRVENDA"), QStringLiteral("VRCUSTO"), QStringLiteral("UNID"),
                QStringLiteral("GRADE"), QStringLiteral("FLAG")},
               {cod, prod, QStringLiteral("1"), QStringLiteral("1"), qt, vrVenda, vrVenda / 2, QStringLiteral("PR"),
                QStringLiteral("Não"), 1});
    }
    // Adds a row to an inventory table that is kept by colour and type; MDINVENT has a supplier
    // instead and is filled by the tests themselves. The one cor value goes to both CODCOR and
    // CODTIPO, and is a QVariant because PAINVENT is given texts and MPINVENT numbers. PERIODO is
    // year then month: 202404 is what the dialogs show as 04/2024.
    void invent(const char *tabela, const QString &periodo, const QString &cod, const QString &prod, const QVariant &cor,
                double quant, double valor)
    {
        insere(QLatin1String(tabela),
               {QStringLiteral("PERIODO"), QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"),
                QStringLiteral("CODTIPO"), QStringLiteral("UNID"), QStringLiteral("QUANT"), QStringLiteral("VALOR"),
                QStringLiteral("FLAG")},
               {periodo, cod, prod, cor, cor, QStringLiteral("PR"), quant, valor, 1});
    }
    // Types like a user, one key event for each character, so that the field's own key handling
    // runs, which setText would pass by. The old text is cleared first, since typing would
    // otherwise add to it. The character travels as the event's text with Qt::Key_unknown, so no
    // key code has to be found for a comma or an accented letter.
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        campo->clear();
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(DialogosEstoque, EstoqueProdutoAcabadoPorFaixaELayout)
{
    // Three codes around the range A to B: A10 and B20 fall inside it and C30 must stay out.
    paEstoque(QStringLiteral("A10"), QStringLiteral("BOTA"), 4, 99.9);
    paEstoque(QStringLiteral("B20"), QStringLiteral("CHINELO"), 2, 1234.5);
    paEstoque(QStringLiteral("C30"), QStringLiteral("TENIS"), 1, 10);
    TFRelPAEst form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAEst>([&](TFRelPAEst &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Estoque - Produto Acabado"));
        EXPECT_EQ(f.findChild<QGroupBox *>(QStringLiteral("GrBoxProd"))->title(), QStringLiteral("Código do Produto"));
        ASSERT_EQ(f.RGrpTipo2.size(), 6);
        EXPECT_TRUE(f.RGrpTipo2[0]->isChecked());
        // "Tabela" from A to every code that begins with B.
        f.RGrpTipo2[2]->setChecked(true);
        digita(f.findChild<QLineEdit *>(QStringLiteral("EdInicial")), QStringLiteral("a"));
        digita(f.findChild<QLineEdit *>(QStringLiteral("EdFinal")), QStringLiteral("b"));
        f.findChild<QPushButton *>(QStringLiteral("BtnRelatorio"))->click();
        // After a print the dialog starts afresh: selection by code, the first layout and an empty
        // range. The steps that follow rely on this and set only what they need.
        EXPECT_TRUE(f.findChild<QRadioButton *>(QStringLiteral("RBtnCodigo"))->isChecked());
        EXPECT_TRUE(f.RGrpTipo2[0]->isChecked());
        EXPECT_TRUE(f.findChild<QLineEdit *>(QStringLiteral("EdInicial"))->text().isEmpty());
        // By description, nothing in the range.
        f.findChild<QRadioButton *>(QStringLiteral("RBtnDescricao"))->click();
        EXPECT_EQ(f.findChild<QGroupBox *>(QStringLiteral("GrBoxProd"))->title(), QStringLiteral("Descrição do Produto"));
        digita(f.findChild<QLineEdit *>(QStringLiteral("EdInicial")), QStringLiteral("X"));
        f.findChild<QPushButton *>(QStringLiteral("BtnRelatorio"))->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        // When nothing is found the typed range is kept, unlike after a print, so the user can
        // correct it.
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("EdInicial"))->text(), QStringLiteral("X"));
        f.findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCodProd")), (QStringList{QStringLiteral("A10"), QStringLiteral("B20")}));
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtVrVenda")), (QStringList{QStringLiteral("99,90"), QStringLiteral("1.234,50")}));
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblTitulo")).value(0), QStringLiteral("Tabela de Preço"));
}

TEST_F(DialogosEstoque, EntradasDeMaterialDiversoComValoresEPeriodoEmBranco)
{
    // The price, 2,50, exists for supplier 7 only. The stock row's own quantity is 1 and the
    // entry's is 4, so a total of 10,00 shows that the entry's quantity was the one multiplied.
    insere(QStringLiteral("MDESTOQUE"),
           {QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("PJ"), QStringLiteral("CODFORNEC"),
            QStringLiteral("FORNEC"), QStringLiteral("QUANT"), QStringLiteral("VRCOMPRA"), QStringLiteral("FLAG")},
           {QStringLiteral("D1"), QStringLiteral("COLA"), QStringLiteral("Sim"), 7, QStringLiteral("F"), 1, 2.5, 1});
    const QStringList cols{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("PJ"), QStringLiteral("CODFORNEC"),
                           QStringLiteral("FORNEC"), QStringLiteral("QUANT"), QStringLiteral("DTLANC"), QStringLiteral("FLAG")};
    // Inserted first but dated a day later than the next row. By date this line would come second,
    // so finding its total first in the list shows that the launch order was followed.
    insere(QStringLiteral("MDENT"), cols, {QStringLiteral("D1"), QStringLiteral("COLA"), QStringLiteral("Sim"), 7, QStringLiteral("F"), 4, QDate(2024, 3, 2), 1});
    // The same product of another supplier has no stock row: valued at nothing.
    insere(QStringLiteral("MDENT"), cols, {QStringLiteral("D1"), QStringLiteral("COLA"), QStringLiteral("Sim"), 8, QStringLiteral("G"), 2, QDate(2024, 3, 1), 1});
    TFRelMDEnt form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelMDEnt>([&](TFRelMDEnt &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Entrada - Material Diverso"));
        // The range opens on the test's day, 17 May 2024, and the entries are from March, so the
        // first print finds nothing.
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("MEdInicial"))->text(), QStringLiteral("17/05/24"));
        EXPECT_TRUE(f.findChild<QRadioButton *>(QStringLiteral("RBtnValorNao"))->isChecked());
        // Today only: nothing.
        f.findChild<QPushButton *>(QStringLiteral("BtnRelatorio"))->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        msgs.limpa();
        // A blank date means no limit on that side, and the period line then prints Inicial and
        // Final.
        f.findChild<QLineEdit *>(QStringLiteral("MEdInicial"))->clear();
        f.findChild<QLineEdit *>(QStringLiteral("MEdFinal"))->clear();
        f.findChild<QRadioButton *>(QStringLiteral("RBtnValorSim"))->setChecked(true);
        f.findChild<QRadioButton *>(QStringLiteral("RBtnOrdemLanc"))->setChecked(true);
        f.findChild<QPushButton *>(QStringLiteral("BtnRelatorio"))->click();
        EXPECT_TRUE(f.findChild<QRadioButton *>(QStringLiteral("RBtnValorNao"))->isChecked());
        f.findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblPeriodo")).value(0), QStringLiteral("Período : Inicial à Final"));
    // In launch order: 4 x 2,50 and the line without a stock row.
    EXPECT_EQ(captura.textos(QStringLiteral("QRExprVrTotal")), (QStringList{QStringLiteral("10,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(captura.textos(QStringLiteral("QRExprVrUnit")), (QStringList{QStringLiteral("2,50"), QString()}));
}

TEST_F(DialogosEstoque, CriacaoDoInventarioPerguntaEConta)
{
    // P2 has no stock, so with only positive quantities asked for, the count of rows read (2) and
    // the count of rows created (1) come out different.
    paEstoque(QStringLiteral("P1"), QStringLiteral("BOTA"), 3, 20);
    paEstoque(QStringLiteral("P2"), QStringLiteral("CHINELO"), 0, 20);
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("VELHO"), QStringLiteral("ANTIGO"), QStringLiteral("1"), 1, 1);
    TFPAInventCria form;
    DialogosTeste d;
    d.espera<TFPAInventCria>([&](TFPAInventCria &f) {
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("MEdPeriodo"))->text(), QStringLiteral("04/2024"));
        // No to the first question: nothing changes.
        msgs.responde(BotaoMsg::Nao);
        f.findChild<QPushButton *>(QStringLiteral("BtnCriar"))->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Já existe estoque referente a competência 04/2024.\r\rDeseja criar novamente ?"));
        EXPECT_TRUE(f.findChild<QPushButton *>(QStringLiteral("BtnCriar"))->isEnabled());
        msgs.limpa();
        // Yes, Yes: replaced, the positive rows only, both rows counted as read.
        f.findChild<QRadioButton *>(QStringLiteral("RBtnPositivo"))->setChecked(true);
        // One Yes is for the question whether to create again, the other for the warning that the
        // old stock goes. The third message only reports the result, so no answer is queued for
        // it.
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
        f.findChild<QPushButton *>(QStringLiteral("BtnCriar"))->click();
        ASSERT_EQ(msgs.textos().size(), 3);
        EXPECT_EQ(msgs.textos()[1], QStringLiteral("Todo o estoque referente a competência 04/2024 será apagado.\r\rDeseja continuar ?"));
        EXPECT_EQ(msgs.mensagens()[1].tipo, TipoMsg::Cuidado);
        EXPECT_EQ(msgs.textos()[2], QStringLiteral("Total de registros no arquivo de origem : 2\rTotal de registros no arquivo "
                                                   "criado : 1\r\rCriação do estoque para inventário 04/2024 concluída"));
        EXPECT_TRUE(f.findChild<QRadioButton *>(QStringLiteral("RBtnTodo"))->isChecked());
        msgs.limpa();
        // Month 13 has to be refused with a message and create nothing; the stored rows checked at
        // the end are still those of the run before.
        digita(f.findChild<QLineEdit *>(QStringLiteral("MEdPeriodo")), QStringLiteral("132024"));
        f.findChild<QPushButton *>(QStringLiteral("BtnCriar"))->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Mês da competência inválido."));
        f.findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
    });
    ExecutaModal(form);
    // The old rows are not erased but marked: VELHO stays with FLAG 3 beside the new P1 with FLAG
    // 1. P2 is absent because its quantity is 0.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select list(CODPROD || ':' || FLAG, ' ') from "
                                          "(select CODPROD, FLAG from PAINVENT order by CODPROD)")).toString(),
              QStringLiteral("P1:1 VELHO:3"));
}

TEST_F(DialogosEstoque, CorrecaoDoInventario)
{
    invent("MPINVENT", QStringLiteral("202404"), QStringLiteral("M1"), QStringLiteral("COURO"), 1, 2, 3);
    invent("MPINVENT", QStringLiteral("202404"), QStringLiteral("M2"), QStringLiteral("SOLA"), 1, 5, 1);
    TFMPInventEst form;
    DialogosTeste d;
    d.espera<TFMPInventEst>([&](TFMPInventEst &f) {
        digita(f.findChild<QLineEdit *>(QStringLiteral("MEdPeriodo")), QStringLiteral("032024"));
        // PnlPeriodoExit is called directly in place of leaving the panel. It returns false and
        // gives a message for a month without rows, March here, and returns true once the lines of
        // the month can be edited.
        EXPECT_FALSE(f.PnlPeriodoExit());
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro na competência solicitada.  Tente novamente."));
        digita(f.findChild<QLineEdit *>(QStringLiteral("MEdPeriodo")), QStringLiteral("042024"));
        ASSERT_TRUE(f.PnlPeriodoExit());
        EXPECT_EQ(linhasGrade(f.findChild<QTableView *>(QStringLiteral("DBGrdInvent"))).size(), 2);
        // Two letters are enough to move the current line to SOLA, and the edit fields follow the
        // line. The quantity typed next therefore belongs to M2.
        digita(f.findChild<QLineEdit *>(QStringLiteral("EdLoc")), QStringLiteral("so"));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("DBEdProd"))->text(), QStringLiteral("SOLA"));
        digita(f.findChild<QLineEdit *>(QStringLiteral("DBEdQuant")), QStringLiteral("7,5"));
        f.findChild<QPushButton *>(QStringLiteral("BtnNavGravar"))->click();
        // A value typed, then another line chosen in the grid: the change goes to the line
        // it was typed on.
        QTableView *g = f.findChild<QTableView *>(QStringLiteral("DBGrdInvent"));
        g->setCurrentIndex(g->model()->index(0, 0));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("DBEdProd"))->text(), QStringLiteral("COURO"));
        digita(f.findChild<QLineEdit *>(QStringLiteral("DBEdValor")), QStringLiteral("4"));
        // No save button is pressed here: moving to another line has to store the 4 on COURO by
        // itself, and the field must then show SOLA's own value, 1,00.
        g->setCurrentIndex(g->model()->index(1, 0));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("DBEdProd"))->text(), QStringLiteral("SOLA"));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("DBEdValor"))->text(), QStringLiteral("1,00"));
        f.findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
    });
    ExecutaModal(form);
    // The lines changed, stamped as changed.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select list(CODPROD || ':' || QUANT || ':' || VALOR || ':' || FLAG) from "
                                          "(select * from MPINVENT order by CODPROD)")).toString(),
              QStringLiteral("M1:2.0000:4.0000:2,M2:7.5000:1.0000:2"));
}

// The edit grid marks each line by its quantity: the code column of a line with quantity 0
// carries the other image, and every second line is light grey.
TEST_F(DialogosEstoque, GradeDoInventarioMarcaAsLinhasSemQuantidade)
{
    // The names begin with A, B and C so that the lines come in the same order by code or by name.
    // The 0.5 shows that a fraction counts as a quantity and is not cut to 0.
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P1"), QStringLiteral("A BOTA"), QStringLiteral("1"), 3, 1);
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P2"), QStringLiteral("B CHINELO"), QStringLiteral("1"), 0, 2);
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P3"), QStringLiteral("C SANDALIA"), QStringLiteral("1"), 0.5, 4);
    TFPAInventEst form;
    DialogosTeste d;
    d.espera<TFPAInventEst>([&](TFPAInventEst &f) {
        digita(f.findChild<QLineEdit *>(QStringLiteral("MEdPeriodo")), QStringLiteral("042024"));
        ASSERT_TRUE(f.PnlPeriodoExit());
        const QAbstractItemModel *m = f.findChild<QTableView *>(QStringLiteral("DBGrdInvent"))->model();
        ASSERT_EQ(m->rowCount(), 3);
        // QIcon has no comparison of its own, so the images are told apart by cacheKey, which
        // copies of one icon share. This needs imagemLinha to hand out the same icon on each call;
        // a newly built one would have another key.
        const qint64 cheia = DialogoInventEst::imagemLinha(false).cacheKey();
        const qint64 vazia = DialogoInventEst::imagemLinha(true).cacheKey();
        EXPECT_NE(cheia, vazia);
        const qint64 esperado[] = {cheia, vazia, cheia};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(qvariant_cast<QIcon>(m->index(i, 0).data(Qt::DecorationRole)).cacheKey(), esperado[i]);
            // The image only at the head of the line, the code beside it.
            EXPECT_FALSE(m->index(i, 1).data(Qt::DecorationRole).isValid());
            EXPECT_EQ(m->index(i, 0).data().toString(), QStringLiteral("P%1").arg(i + 1));
            // A line that is not grey gives an invalid QVariant, which leaves the view's own
            // background in place.
            const QVariant fundo = m->index(i, 2).data(Qt::BackgroundRole);
            if (i == 1)
                EXPECT_EQ(qvariant_cast<QBrush>(fundo).color(), QColor(0xC0, 0xC0, 0xC0));
            else
                EXPECT_FALSE(fundo.isValid());
        }
        // A quantity typed to 0 and saved changes the line's image.
        digita(f.findChild<QLineEdit *>(QStringLiteral("DBEdQuant")), QStringLiteral("0"));
        // The first line is the current one after loading, so the 0 goes to P1, which had 3.
        f.findChild<QPushButton *>(QStringLiteral("BtnNavGravar"))->click();
        EXPECT_EQ(qvariant_cast<QIcon>(m->index(0, 0).data(Qt::DecorationRole)).cacheKey(), vazia);
        f.findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
    });
    ExecutaModal(form);
}

TEST_F(DialogosEstoque, LivroCombinadoPedeUmTipoEImprimeOFechamento)
{
    executa(QStringLiteral("update EMPRESA set CIDADE = 'Quixadá', UF = 'CE', RAZAOSOC = 'CALCADOS TESTE', CNPJ = '1', CGF = '2'"));
    // 3 x 1,005 is 3,015, rounded to 3,02 on each line, and 3,02 + 3,02 gives the 6,04 expected
    // below. Rounding only the sum would give 6,03, so the lines have to be rounded before they
    // are added. The two rows differ in colour and type alone and must still print as two lines.
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P1"), QStringLiteral("BOTA"), QStringLiteral("1"), 3, 1.005);
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P1"), QStringLiteral("BOTA"), QStringLiteral("2"), 3, 1.005);
    // This row must not be printed, as only finished products are ticked in the end: its 2 x 1
    // would raise the total to 8,04.
    insere(QStringLiteral("MDINVENT"),
           {QStringLiteral("PERIODO"), QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODFORNEC"),
            QStringLiteral("QUANT"), QStringLiteral("VALOR"), QStringLiteral("FLAG")},
           {QStringLiteral("202404"), QStringLiteral("D1"), QStringLiteral("COLA"), 7, 2, 1, 1});
    TFRelInvent form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelInvent>([&](TFRelInvent &f) {
        // The defaults follow the month before the test's day: its last day, 30 April, and its
        // period, 04/2024.
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("MEdDtInvent"))->text(), QStringLiteral("30/04/24"));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("MEdPeriodo"))->text(), QStringLiteral("04/2024"));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("EdCabec"))->text(), QStringLiteral("Inventário de Mercadorias"));
        for (QCheckBox *c : {f.findChild<QCheckBox *>(QStringLiteral("ChBoxPA")), f.findChild<QCheckBox *>(QStringLiteral("ChBoxMP")), f.findChild<QCheckBox *>(QStringLiteral("ChBoxMD"))})
            c->setChecked(false);
        f.findChild<QPushButton *>(QStringLiteral("BtnRel"))->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado pelo menos um tipo de estoque"));
        EXPECT_TRUE(f.findChild<QCheckBox *>(QStringLiteral("ChBoxPA"))->hasFocus());
        msgs.limpa();
        f.findChild<QCheckBox *>(QStringLiteral("ChBoxPA"))->setChecked(true);
        f.findChild<QLineEdit *>(QStringLiteral("EdResp"))->setText(QStringLiteral("Ana"));
        f.findChild<QPushButton *>(QStringLiteral("BtnRel"))->click();
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        f.findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtProd")), (QStringList{QStringLiteral("BOTA"), QStringLiteral("BOTA")}));
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblTtlGeral")), QStringList{QStringLiteral("Total Geral : 6,04")});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblCidade")), QStringList{QStringLiteral("Quixadá - CE, 30 de Abril de 2024.")});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblCabec")),
              QStringList{QStringLiteral("Inventário de Mercadorias, em 30 de Abril de 2024.")});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLbl_Resp")), QStringList{QString(23, QLatin1Char('_'))});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblResp")), QStringList{QStringLiteral("Ana")});
}

TEST_F(DialogosEstoque, MenuDoEstoqueMinimoMostraALista)
{
    const char *const classes[] = {"TFRPAEstMin", "TFRMPEstMin", "TFRMDEstMin", "TFRelPAEst", "TFRelMDSaida", "TFMPInventCria",
                                   "TFMDInventEst", "TFRelInvent"};
    std::vector<std::unique_ptr<SubstituiRegistroForm>> guarda;
    for (const char *c : classes)
        guarda.push_back(std::make_unique<SubstituiRegistroForm>(QString::fromLatin1(c)));
    RegistraFormulariosEstoque();
    for (const char *c : classes)
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(c))) << c;

    // QT1 equals ESTMIN, 3 and 3: reaching the minimum is enough to be listed, no shortfall is
    // needed.
    insere(QStringLiteral("MPESTOQUE"),
           {QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
            QStringLiteral("QT1"), QStringLiteral("ESTMIN"), QStringLiteral("GRADE"), QStringLiteral("FLAG")},
           {QStringLiteral("M1"), QStringLiteral("COURO"), 1, 1, 3, 3, QStringLiteral("Não"), 1});
    // The choice goes through the main menus with the modules' hooks and full access, so the path
    // from the item's name to the registered form is tested too. No dialog is expected: the list
    // goes straight to the preview.
    MenusPrincipais menus(GanchosDosModulos());
    menus.ConfiguraMenu(ConfigMenu(), AcessoMenu::total());
    CapturaPrevia captura;
    menus.escolhe(QStringLiteral("MenuMPRelEstEstMin"));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtProd")), QStringList{QStringLiteral("COURO")});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblTotal")),
              QStringList{QStringLiteral("Foram encontados 1 ( Um ) produtos no estoque mínimo")});
    // The dataset belongs to the module and is shared, so it has to be closed again once the list
    // is done.
    EXPECT_FALSE(FModuleMP->IBDSMPEstoque->active());
}

// Every stock report as the user prints it: each layout of the stock lists, the entry and
// exit lists with and without values, the inventory books and the minimum-stock lists, on
// registers as long as their columns (a 60-character company, 40-character products,
// 15-character colours and types, 50-character suppliers, quantities and amounts that add
// up to 9.999.999,99, December dates): nothing is cut, runs over another text or leaves the
// page.
TEST_F(DialogosEstoque, TodosOsRelatoriosComValoresLongosCabemNaPagina)
{
    namespace longo = vx::teste::longo;
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?, CIDADE = ?, UF = 'CE', CNPJ = ?, CGF = ?"),
            {longo::EmpresaLonga(), longo::TextoLongo(40, 3), QStringLiteral("12.345.678/0001-95"), QStringLiteral("06.123.456-7")});
    // The register rows give the lists a long colour and type name to print. Their codes are the
    // ones the stock rows below carry: 999 for finished products and 9999 for raw materials.
    longo::Insere(outra(), QStringLiteral("COR"), {{"CODIGO", "999"}});
    longo::Insere(outra(), QStringLiteral("TIPCALC"), {{"CODIGO", "999"}}, 1);
    // Raw-material colours and types are numbered by the register: four digits.
    longo::Insere(outra(), QStringLiteral("MPCOR"), {{"CODIGO", 9999}});
    longo::Insere(outra(), QStringLiteral("MPTIPO"), {{"CODIGO", 9999}}, 1);
    // Two products: one unit of the dearest, and the other at no price in quantities that
    // bring every total to 9.999.999,99, spread over all fifteen sizes.
    const QString codigos[] = {QStringLiteral("SND-1234567-PRT"), QStringLiteral("SND-7654321-PRT")};
    // Gives the fifteen size quantities of product k. Product 0 has 1 in QT1 and 0 in the others.
    // Product 1 has 666674.99 + 14 x 666666 = 9999998.99, so the two together make 9999999.99. The
    // values are texts, which keeps the cents exact where a double might not.
    auto quantidades = [](int k) {
        QVariantMap q;
        for (int i = 1; i <= 15; ++i)
            q[QStringLiteral("QT%1").arg(i)] = k == 0 ? (i == 1 ? QStringLiteral("1") : QStringLiteral("0"))
                                                      : (i == 1 ? QStringLiteral("666674.99") : QStringLiteral("666666"));
        return q;
    };
    const QVariant corPA = QStringLiteral("999"), corMP = 9999;
    // Takes a by value, so the caller's map is left alone; where both maps have a key, the value
    // of b wins.
    auto junta = [](QVariantMap a, const QVariantMap &b) {
        a.insert(b);
        return a;
    };
    // The stock row's values a movement table also has.
    auto doMovimento = [](const char *tabela, const QVariantMap &estoque) {
        QVariantMap r;
        // A table that the catalogue does not know gives a null t and so an empty map. A key
        // without a column of that name is dropped, as the row could not be inserted with it.
        const schema::Tabela *t = schema::TabelaDoCatalogo(QLatin1String(tabela));
        for (auto it = estoque.constBegin(); it != estoque.constEnd(); ++it)
            if (t && t->coluna(it.key()))
                r[it.key()] = it.value();
        return r;
    };
    for (int k = 0; k < 2; ++k) {
        // Only product 0 has a price, and there is one unit of it, so the value of the stock is
        // one longo::Quantia() however large product 1's quantity is. The quant below repeats the
        // sums of the sizes, 1 and 9999998.99, for tables with a single quantity column.
        const QString preco = k == 0 ? longo::Quantia() : QStringLiteral("0");
        const QString quant = k == 0 ? QStringLiteral("1") : QStringLiteral("9999998.99");
        const QVariantMap pa = junta(quantidades(k), {{"CODPROD", codigos[k]}, {"CODCOR", corPA}, {"CODTIPO", corPA},
                                                      {"GRADE", "Sim"}, {"UNID", "METROS"}, {"VRCUSTO", preco},
                                                      {"VRVENDA", preco}, {"ESTMIN", longo::Quantia()}});
        const QVariantMap mp = junta(quantidades(k), {{"CODPROD", codigos[k]}, {"CODCOR", corMP}, {"CODTIPO", corMP},
                                                      {"GRADE", "Sim"}, {"UNID", "METROS"}, {"VRCOMPRA", preco},
                                                      {"ESTMIN", longo::Quantia()}});
        const QVariantMap md{{"CODPROD", codigos[k]}, {"PJ", "Sim"}, {"CODFORNEC", 9999999}, {"UNID", "METROS"},
                             {"QUANT", quant}, {"VRCOMPRA", preco}, {"ESTMIN", longo::Quantia()}};
        longo::Insere(outra(), QStringLiteral("PAESTOQUE"), pa, k);
        longo::Insere(outra(), QStringLiteral("MPESTOQUE"), mp, k);
        longo::Insere(outra(), QStringLiteral("MDESTOQUE"), md, k);
        for (const char *t : {"PAENT", "PASAIDA"})
            longo::Insere(outra(), QLatin1String(t), doMovimento(t, pa), k);
        for (const char *t : {"MPENT", "MPSAIDA"})
            longo::Insere(outra(), QLatin1String(t), doMovimento(t, mp), k);
        for (const char *t : {"MDENT", "MDSAIDA"})
            longo::Insere(outra(), QLatin1String(t), doMovimento(t, md), k);
        // The inventory's values: the dear unit, and the rest at a cent.
        const QVariantMap inv{{"PERIODO", "202312"}, {"CODPROD", codigos[k]}, {"UNID", "METROS"}, {"QUANT", quant},
                              {"VALOR", k == 0 ? QStringLiteral("9900000") : QStringLiteral("0.01")}};
        // 1 x 9900000 plus 9999998.99 x 0.01, which is 99999.99 when rounded, brings each book to
        // 9999999.99. The three tables share these values and differ only in their keys: colour
        // and type as text, as numbers, or a supplier.
        longo::Insere(outra(), QStringLiteral("PAINVENT"), junta(inv, {{"CODCOR", corPA}, {"CODTIPO", corPA}}), k);
        longo::Insere(outra(), QStringLiteral("MPINVENT"), junta(inv, {{"CODCOR", corMP}, {"CODTIPO", corMP}}), k);
        longo::Insere(outra(), QStringLiteral("MDINVENT"), junta(inv, {{"PJ", "Sim"}, {"CODFORNEC", 9999999}}), k);
    }

    auto botao = [](QWidget &f, const char *nome) { return f.findChild<QPushButton *>(QLatin1String(nome)); };
    auto linha = [](QWidget &f, const char *nome) { return f.findChild<QLineEdit *>(QLatin1String(nome)); };
    // Each layout of a stock list, chosen and printed in turn.
    auto estoque = [&](DialogoEstoque &f) {
        // A print puts the choice back to the first layout, so each one is ticked just before its
        // click. Each entry of RGrpTipo2 gives one preview, which is where the 6, 5 and 3 in the
        // table of cases come from.
        for (int i = 0; i < f.RGrpTipo2.size(); ++i) {
            f.RGrpTipo2[i]->setChecked(true);
            botao(f, "BtnRelatorio")->click();
        }
        botao(f, "BtnAband")->click();
    };
    // Every date, without and with values (where the dialog offers them).
    auto movimento = [&](DialogoMovimento &f) {
        // Both dates are blanked in each pass and not once before the loop, because a print resets
        // the dialog.
        for (bool valores : {false, true}) {
            linha(f, "MEdInicial")->clear();
            linha(f, "MEdFinal")->clear();
            if (valores) {
                // A dialog that does not offer values still has the button but hides it, hence the
                // test of visibility and not of existence. The second pass then prints nothing,
                // and the case expects one preview instead of two. isVisibleTo asks about the
                // button within f, whatever the state of f itself.
                if (!f.findChild<QRadioButton *>(QStringLiteral("RBtnValorSim"))->isVisibleTo(&f))
                    continue;
                f.findChild<QRadioButton *>(QStringLiteral("RBtnValorSim"))->setChecked(true);
            }
            botao(f, "BtnRelatorio")->click();
        }
        botao(f, "BtnAband")->click();
    };
    // December's book, signed by a partner of a long name.
    auto livro = [&](DialogoLivro &f) {
        // The period has to match the PERIODO 202312 of the inserted rows, or the book would find
        // nothing to print.
        linha(f, "MEdDtInvent")->setText(QStringLiteral("31/12/23"));
        linha(f, "MEdPeriodo")->setText(QStringLiteral("12/2023"));
        linha(f, "EdResp")->setText(longo::TextoLongo(60, 9));
        botao(f, "BtnRel")->click();
        botao(f, "BtnAband")->click();
    };
    struct Caso {
        const char *dialogo;
        // The number of previews the steps must produce, and also the bound of the loop that
        // checks them.
        int previas;
        std::function<void()> executa;
    };
    // Builds the Caso of a dialog class. The first argument is a null pointer that only carries
    // the type and is never read through. The form and its DialogosTeste are created inside the
    // stored function, so nothing opens while the table of cases is being built. passos is copied,
    // but it refers to botao and linha, locals of this test, so a Caso must not outlive the test.
    auto caso = [&](auto *tipo, const char *nome, int previas, auto passos) {
        using Form = std::remove_pointer_t<decltype(tipo)>;
        return Caso{nome, previas, [passos] {
                        Form form;
                        DialogosTeste d;
                        d.espera<Form>([&](Form &f) { passos(f); });
                        ExecutaModal(form);
                    }};
    };
    // A minimum-stock list has no steps to run: choosing the item prints it at once, hence the
    // fixed 1. item points to a string literal, so keeping the pointer is enough.
    auto menu = [&](const char *item) {
        return Caso{item, 1, [item] {
                        MenusPrincipais menus(GanchosDosModulos());
                        menus.ConfiguraMenu(ConfigMenu(), AcessoMenu::total());
                        menus.escolhe(QLatin1String(item));
                    }};
    };
    // The three menu cases reach their reports by class name through the form registry, so the
    // registration has to be done before the cases run.
    std::vector<std::unique_ptr<SubstituiRegistroForm>> guarda;
    for (const char *c : {"TFRPAEstMin", "TFRMPEstMin", "TFRMDEstMin"})
        guarda.push_back(std::make_unique<SubstituiRegistroForm>(QString::fromLatin1(c)));
    RegistraFormulariosEstoque();
    const Caso casos[] = {
        caso((TFRelPAEst *)nullptr, "estoque de produto acabado", 6, estoque),
        caso((TFRelMPEst *)nullptr, "estoque de matéria prima", 5, estoque),
        caso((TFRelMDEst *)nullptr, "estoque de material diverso", 3, estoque),
        caso((TFRelPAEnt *)nullptr, "entradas de produto acabado", 1, movimento),
        caso((TFRelPASaida *)nullptr, "saídas de produto acabado", 1, movimento),
        caso((TFRelMPEnt *)nullptr, "entradas de matéria prima", 2, movimento),
        caso((TFRelMPSaida *)nullptr, "saídas de matéria prima", 2, movimento),
        caso((TFRelMDEnt *)nullptr, "entradas de material diverso", 2, movimento),
        caso((TFRelMDSaida *)nullptr, "saídas de material diverso", 2, movimento),
        caso((TFRelPAInvent *)nullptr, "inventário de produto acabado", 1, livro),
        caso((TFRelMPInvent *)nullptr, "inventário de matéria prima", 1, livro),
        caso((TFRelMDInvent *)nullptr, "inventário de material diverso", 1, livro),
        caso((TFRelInvent *)nullptr, "inventário geral", 1, livro),
        menu("MenuRelEstEstMin"),
        menu("MenuMPRelEstEstMin"),
        menu("MenuMDRelEstEstMin"),
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dialogo);
        msgs.limpa();
        CapturaPrevia captura;
        c.executa();
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        // An ASSERT and not an EXPECT, because the loop below indexes documentos up to previas and
        // must not run past its end.
        ASSERT_EQ(captura.documentos.size(), c.previas);
        // This layout is created with null arguments and never printed; ConferePagina takes it as
        // the reference for the page, and the same TFRPAEst serves for the previews of all the
        // cases.
        std::unique_ptr<rel::TFRPadraoRel> margens(CriaLayout(QStringLiteral("TFRPAEst"), nullptr, nullptr));
        for (int i = 0; i < c.previas; ++i) {
            const QStringList problemas =
                vx::teste::ConferePagina(*margens).problemas(captura.documentos[i])
                + longo::Cortados(captura.documentos[i], {codigos[0], codigos[1], QStringLiteral("12.345.678/0001-95")});
            EXPECT_TRUE(problemas.isEmpty()) << "prévia " << i + 1 << ":\n" << problemas.join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace
