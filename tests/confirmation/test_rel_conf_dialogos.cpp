// The dialogs and registers of the confirmation family driven like a user: a commission run
// from its dialog to the preview, a salesperson's tiers saved, replaced and deleted, the
// confirmation and returned orders dialogs, and the forms the menu items open.

#include "confirmation/metas.h"
#include "confirmation/registro_confirmacao.h"
#include "core/menus/registro_formularios.h"
#include "reporting/base/registro_relatorios.h"
#include "confirmation/rel_conf_dialogos.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/registro_servicos.h"
#include "core/ui/modal.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace vx;
using vx::teste::CapturaPrevia;
using vx::teste::DialogosTeste;

namespace {

// Salesperson ANA earns 5 % in COMISS1 and has two sales dated on the test's current day, the date
// the commission dialog opens with: 1.000,00 and 234,56, which give the 1.234,56 of the synthetic
// report.
class DialogosConf : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("FUNCION", {"CODIGO", "NOME", "CARGO", "COMISS1", "COMISS2", "FLAG"}, {1, "ANA", "Vendedor(a)", "5", "3", 1});
        insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRLIQ", "FLAG"},
               {"1", QDate(2024, 5, 17), "Não", 20, "CLIENTE B", 1, "ANA", "1000", 1});
        insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRLIQ", "FLAG"},
               {"2", QDate(2024, 5, 17), "Não", 21, "CLIENTE C", 1, "ANA", "234.56", 1});
    }
    // Types like a user: the focus change lets the previous field run what it does on leaving, and
    // the characters go in one by one so the field's own key handling sees them. Setting the text
    // directly would skip both.
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        campo->selectAll();
        campo->del();
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void TearDown() override
    {
        servicos::LimpaServicos();
        Vendas::TearDown();
    }
    // Finds a child by its object name, so the names in the tests must match those set in the
    // dialogs.
    template <class T> static T *w(QWidget &f, const char *nome) { return f.findChild<T *>(QLatin1String(nome)); }
};


TEST_F(DialogosConf, ComissaoSobreVendaSinteticaEAnalitica)
{
    TFRelFuncComiss2 form;
    form.TipoComiss = QStringLiteral("000");
    CapturaPrevia captura;
    DialogosTeste d;
    // The steps are handed over first because ExecutaModal does not return until the dialog
    // closes; they run while it is open, and the click on BtnAband at their end is what closes it.
    d.espera<TFRelFuncComiss2>([&](TFRelFuncComiss2 &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Comissão sobre Venda"));
        EXPECT_TRUE(w<QRadioButton>(f, "RBtnSintetico")->isChecked());
        EXPECT_EQ(w<QLineEdit>(f, "MEdDtInicial")->text(), QStringLiteral("17/05/24"));
        w<QPushButton>(f, "BtnRelatorio")->click();
        // Analytic: one line per order.
        w<QRadioButton>(f, "RBtnAnalitico")->setChecked(true);
        w<QPushButton>(f, "BtnRelatorio")->click();
        EXPECT_TRUE(w<QRadioButton>(f, "RBtnSintetico")->isChecked());   // reset after the preview
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 2);
    // Document 0 is the synthetic one, with both sales in one line: 61,728 rounded to 61,73.
    EXPECT_EQ(captura.textos("QRDBTxtCoPed", 0), QStringList{"61,73"});   // 1.234,56 x 5 %
    EXPECT_EQ(captura.textos("QRExprTtlCo", 0), QStringList{"61,73"});
    // Per order: 1.000,00 x 5 % = 50,00 and 234,56 x 5 % = 11,728, rounded to 11,73. The rounded
    // lines add up to the same 61,73 as the synthetic total.
    EXPECT_EQ(captura.textos("QRDBTxtCoPed", 1), (QStringList{"50,00", "11,73"}));
    EXPECT_EQ(captura.textos("QRExprTtlCoPed", 1), QStringList{"61,73"});
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
}

TEST_F(DialogosConf, FaixaDoVendedorGravadaSubstituidaEExcluida)
{
    TFMetaVend form;
    DialogosTeste d;
    d.espera<TFMetaVend>([&](TFMetaVend &f) {
        digita(f.EdCodigo, "1");
        // Moving on to the target field takes the focus off the code, and the name is filled in by
        // then.
        digita(f.EdMeta, "1000");
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("ANA"));
        digita(f.EdTaxa, "2.5");
        EXPECT_EQ(f.EdTaxa->text(), QStringLiteral("2,5"));
        msgs.responde(BotaoMsg::Sim);   // stay on the salesperson
        // The answer is set before the click, as the question comes up while the click is handled.
        f.BtnGravar->click();
        EXPECT_EQ(f.EdMeta->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("1"));
        // The same target amount replaces the tier's rate.
        digita(f.EdMeta, "1000,00");
        digita(f.EdTaxa, "3");
        msgs.responde(BotaoMsg::Nao);
        f.BtnGravar->click();
        // Answering No empties the salesperson too, so the form is ready for another one.
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        // One live row after two saves: the second one changed the rate from 2,5 to 3 instead of
        // adding a tier.
        EXPECT_EQ(valorNoBanco("select count(*) from MetaVend where Flag <> 3").toInt(), 1);
        EXPECT_EQ(valorNoBanco("select cast(Comiss as varchar(10)) from MetaVend").toString(), QStringLiteral("3.00"));
        // Back on the salesperson, Del in the grid deletes the tier after the question.
        digita(f.EdCodigo, "1");
        // Takes the focus off the code field again, so that the grid shows the salesperson's tier
        // before Del is sent to it.
        f.EdMeta->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(f.DBGrid1->model()->rowCount(), 1);
        f.DBGrid1->setFocus();
        msgs.responde(BotaoMsg::Sim);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(f.DBGrid1, &del);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
        f.BtnAband->click();
    });
    ExecutaModal(form);
    // Deleting marks the row with Flag 3 and leaves it in the table, while the grid no longer
    // shows it.
    EXPECT_EQ(valorNoBanco("select Flag from MetaVend").toInt(), 3);
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja continuar no(a) mesmo(a) vendedor(a)?", "Deseja continuar no(a) mesmo(a) vendedor(a)?",
                                          "Meta : 1.000,00\rComissão : 3,00\r\rConfirma Exclusão ?"}));
}

TEST_F(DialogosConf, FormulariosRegistradosAbremOsItensDoMenu)
{
    RegistraFormulariosConfirmacao();
    // Forms are looked up by class name at run time, so a missing or misspelt registration would
    // not show up when compiling.
    for (const char *classe : {"TFRelPAPedConf", "TFRelPAPedDev", "TFRelFuncComiss", "TFRelFuncComiss2", "TFRelMetaCliente",
                               "TFMetaCliente", "TFMetaComiss", "TFMetaVend", "TFMetaVend2"})
        EXPECT_TRUE(FormRegistrado(QLatin1String(classe))) << classe;
    // The adjustments a form accepts are checked for equality, so accepting one more fails as
    // well.
    EXPECT_EQ(AjustesAceitos("TFRelPAPedConf"), unsigned(AceitaGrade));
    EXPECT_EQ(AjustesAceitos("TFRelFuncComiss"), unsigned(AceitaTipoComiss));
    for (const char *r : {"TFRPAConfP004", "TFRPAPedConfA", "TFRPAPedD2", "TFRFuncComiss_2", "TFRMetaCliente"})
        EXPECT_TRUE(rel::RelatoriosRegistrados().contains(QLatin1String(r))) << r;
}

TEST_F(DialogosConf, ConfirmacoesPorFaixaDeNumeros)
{
    // As text, 10 and 100 both come before 2, so a range of 2 to 20 would find neither; as numbers
    // it takes 10 and leaves 100 out.
    for (const char *p : {"10", "100"}) {
        insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "VRLIQ", "FLAG"},
               {p, QDate(2024, 5, 17), "Sim", 20, "CLIENTE B", "10", 1});
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "FLAG"}, {QString::fromLatin1(p).toInt(), "01", p, QDate(2024, 5, 17), 1});
    }
    TFRelPAPedConf form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPedConf>([&](TFRelPAPedConf &f) {
        EXPECT_TRUE(f.RGrpTipo[4]->isChecked());   // "Cliente"
        // Type 0 is picked before the limits are typed, which makes them order numbers.
        f.RGrpTipo[0]->click();
        digita(w<QLineEdit>(f, "EdInicial"), "2");
        digita(w<QLineEdit>(f, "EdFinal"), "20");
        w<QRadioButton>(f, "RBtnPedidos")->click();
        w<QPushButton>(f, "BtnRel")->click();
        EXPECT_TRUE(w<QRadioButton>(f, "RBtnProdutos")->isChecked());   // reset after the preview
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRDBTxtCodPed"), QStringList{"10"});   // never 100
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
}

TEST_F(DialogosConf, DevolvidosComItensESemResultado)
{
    insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "VRBRUTO", "VRLIQ", "FLAG"},
           {"7", QDate(2024, 5, 17), "Sim", 20, "CLIENTE B", "100", "90", 1});
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "FLAG"}, {7, "01", "7", QDate(2024, 5, 17), 1});
    // Three pieces returned in the second size, which QRDBTxtItQt2 prints when the items are asked
    // for.
    insere("PAPEDITEMD", {"CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "QT2", "VRLIQ", "FLAG"},
           {"01", "7", "A", "PRODUTO A", "001", "001", "G1", "3", "10", 1});
    TFRelPAPedDev form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAPedDev>([&](TFRelPAPedDev &f) {
        EXPECT_FALSE(w<QWidget>(f, "ChBoxNewPage")->isEnabled());
        // Checking this box is what enables ChBoxNewPage, so it has to come first.
        w<QCheckBox>(f, "ChBoxComItens")->setChecked(true);
        EXPECT_TRUE(w<QWidget>(f, "ChBoxNewPage")->isEnabled());
        w<QPushButton>(f, "BtnRelatorio")->click();
        // A date before the order: nothing, the message, no preview.
        digita(w<QLineEdit>(f, "MEdFinal"), "010524");
        // 010524 stands for 01/05/24 and the order is of 17/05/24, so this second click must add
        // no preview and one document remains captured.
        w<QPushButton>(f, "BtnRelatorio")->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRDBTxtCodigo"), QStringList{"7"});
    EXPECT_EQ(captura.textos("QRDBTxtItQt2"), QStringList{"3"});
    EXPECT_EQ(FModulePA2->IBDSPAPedItemD->master(), nullptr);   // detached when the dialog closes
}

} // namespace
