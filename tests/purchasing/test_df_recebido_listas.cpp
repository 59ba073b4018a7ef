// The received-document forms' lookups and field checks, driven offscreen: the supplier
// list when the CNPJ names no supplier, the product, colour and type codes with their
// names, the CFOP list, the carrier's city from the municipalities, the dates, hour,
// digit fields and carrier identifier, the quantity panel and the unit list.

#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/tfcfop.h"
#include "parties/fornecloc.h"
#include "parties/loc/tfcidadeloc.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/tfdfrecebido.h"
#include "sales/test_vendas_comum.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "support/escolha_lista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Only this supplier is registered for all the tests. The second number belongs to a supplier that
// the first test adds for itself.
const QString CnpjListas = QStringLiteral("11.222.333/0001-81");
const QString CnpjOutro = QStringLiteral("12.345.678/0001-95");

// The form's handlers open list dialogs of their own, so tests chain one expectation for the form
// and then one for each list, in the order the lambda triggers them. Moving a step in a lambda
// means moving its list expectation as well.
class DFRecListas : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        recebido::InstalaCalculados();
        // The same settings as in the forms tests, with the regime stored without its leading
        // zero.
        executa("update CONTROLE set DFEDEC = 2, DIEFREGIME = '7'");
        insere("FORNEC", {"CODIGO", "NOME", "ENDER", "BAIRRO", "CIDADE", "UF", "CEP", "CNPJ", "CGF", "SUFRAMA", "PJ", "FLAG"},
               {7, "CURTUME BOA VISTA", "RUA A, 10", "CENTRO", "FORTALEZA", "CE", "60.000-000", CnpjListas, "0601", "S-7",
                "Sim", 1});
        // The colour is stored as the number 1, while the form shows it padded as "01". The type
        // code 3 is shown without padding.
        insere("MPCOR", {"CODIGO", "TIPO", "FLAG"}, {1, "PRETO", 1});
        insere("MPCOR", {"CODIGO", "TIPO", "FLAG"}, {2, "BRANCO", 1});
        insere("MPTIPO", {"CODIGO", "TIPO", "FLAG"}, {3, "LISO", 1});
        // Leather in one colour; sole in two colours.
        insere("MPESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "VRCOMPRA", "CODICMS", "CFOP", "FLAG"},
               {"COURO", "COURO NAPA", 1, 3, "M2", "12.5", "01", "1.101", 1});
        // The two rows of this product differ in colour and price, so the code alone cannot decide
        // between them.
        insere("MPESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "VRCOMPRA", "CODICMS", "FLAG"},
               {"SOLA", "SOLA PU", 1, 3, "PR", "4", "01", 1});
        insere("MPESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "VRCOMPRA", "CODICMS", "FLAG"},
               {"SOLA", "SOLA PU", 2, 3, "PR", "4.5", "01", 1});
        // Both codes are in use. The second can be typed and accepted as it is, and the first is
        // the one picked from the list.
        insere("CFOP", {"CODIGO", "UTIL", "ALIQPJ", "ALIQPF", "FLAG"}, {"1.101", "Sim", "17", "12", 1});
        insere("CFOP", {"CODIGO", "UTIL", "ALIQPJ", "ALIQPF", "FLAG"}, {"2.101", "Sim", "12", "12", 1});
    }
    void identifica(TFDFRecebido &f, const QString &numero)
    {
        // Only the raw-material form needs a model before its panel can be left, so this helper
        // selects it and serves both kinds of form.
        if (f.tipo() == recebido::Tipo::MateriaPrima)
            f.CBoxModelo->setCurrentIndex(1);
        f.EdCodigo->setText(numero);
        EXPECT_TRUE(f.EdCodigoExit());
        f.MEdCNPJ_CPF->setText(CnpjListas);
        EXPECT_TRUE(f.MEdCNPJ_CPFExit());
        // On failure this returns from the helper only, and the test lambda continues without an
        // identified document.
        ASSERT_TRUE(f.PnlDFExit()) << msgs.textos().join('|').toStdString();
        f.PnQtDecExit();
    }
    int vivos(const char *sql) { return valorNoBanco(QString::fromUtf8(sql)).toInt(); }
    // Returns the entries in display order, so that a comparison checks sorting and duplicates as
    // well as content.
    static QStringList itensCombo(const QComboBox *c)
    {
        QStringList r;
        for (int k = 0; k < c->count(); ++k)
            r << c->itemText(k);
        return r;
    }
};


// The CNPJ exit is called three times, but only two lists are queued. The third call must find its
// supplier directly.
TEST_F(DFRecListas, FornecedorNaoAchadoAbreAListaEEscolhaPreenche)
{
    insere("FORNEC", {"CODIGO", "NOME", "ENDER", "CIDADE", "UF", "CNPJ", "CGF", "SUFRAMA", "PJ", "FLAG"},
           {9, "OUTRO CURTUME", "RUA B", "CRATO", "CE", CnpjOutro, "0909", "S-9", "Sim", 1});
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
         // A valid CNPJ that names no supplier: the list, left without a choice, fills nothing.
         f.MEdCNPJ_CPF->setText(QStringLiteral("04.252.011/0001-10"));
         // Abandoning the list makes the exit return false and leaves the supplier fields empty.
         EXPECT_FALSE(f.MEdCNPJ_CPFExit());
         EXPECT_TRUE(f.FEdNome->text().isEmpty());
         // Again, choosing the other supplier: its register data, CNPJ included.
         EXPECT_TRUE(f.MEdCNPJ_CPFExit());
         // The field still held the unmatched number when the list opened, so the chosen
         // supplier's CNPJ has to replace it.
         EXPECT_EQ(f.MEdCNPJ_CPF->text(), CnpjOutro);
         EXPECT_EQ(f.FEdCodFornec->text(), QStringLiteral("9"));
         EXPECT_EQ(f.FEdNome->text(), QStringLiteral("OUTRO CURTUME"));
         EXPECT_EQ(f.FEdCGF->text(), QStringLiteral("0909"));
         EXPECT_EQ(f.FEdSuframa->text(), QStringLiteral("S-9"));
         // Found by its CNPJ: no list.
         f.MEdCNPJ_CPF->setText(CnpjListas);
         EXPECT_TRUE(f.MEdCNPJ_CPFExit());
         EXPECT_EQ(f.FEdNome->text(), QStringLiteral("CURTUME BOA VISTA"));
         f.done(0);
     })
        .espera<TFFornecLoc>([](TFFornecLoc &l) {
            // The form tells the list which kind of person to look for, here a legal one because a
            // CNPJ was typed.
            EXPECT_TRUE(l.PessoaJuridica);
            l.BtnAbandonar->click();
        })
        .espera<TFFornecLoc>([](TFFornecLoc &l) {
            l.EdLoc->setText(QStringLiteral("OUTRO"));
            l.BtnBusca->click();
            // Besides checking that the search found the supplier, locate places the cursor on the
            // row that the export button then hands back.
            EXPECT_TRUE(l.dataSet()->locate(QStringLiteral("NOME"), {QStringLiteral("OUTRO CURTUME")}));
            l.BtnExportar->click();
        });
    ExecutaModal(form);
}

// The argument of EdCodProdExit is the widget about to receive the focus, and the lookup depends
// on it.
TEST_F(DFRecListas, ProdutoCorETipoComSeusNomes)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
         identifica(f, QStringLiteral("5"));
         // Leaving the code for any field but the colour does nothing.
         f.EdCodProd->setText(QStringLiteral("COURO"));
         EXPECT_TRUE(f.EdCodProdExit(f.REdQuant));
         EXPECT_TRUE(f.EdProd->text().isEmpty());
         // One stock row: its colour and type with their names.
         EXPECT_TRUE(f.EdCodProdExit(f.EdCodCor));
         EXPECT_EQ(f.EdProd->text(), QStringLiteral("COURO NAPA"));
         // Padded to two digits from the stored 1, unlike the type code below, which stays "3".
         EXPECT_EQ(f.EdCodCor->text(), QStringLiteral("01"));
         EXPECT_EQ(f.EdCor->text(), QStringLiteral("PRETO"));
         EXPECT_EQ(f.EdCodTipo->text(), QStringLiteral("3"));
         EXPECT_EQ(f.EdTipo->text(), QStringLiteral("LISO"));
         // Two colours: both codes cleared for the user.
         f.EdCodProd->setText(QStringLiteral("SOLA"));
         EXPECT_TRUE(f.EdCodProdExit(f.EdCodCor));
         // Keeping the previous product's colour 01 here would silently pick one of the two rows,
         // so the codes must come back empty.
         EXPECT_TRUE(f.EdCodCor->text().isEmpty());
         EXPECT_TRUE(f.EdCodTipo->text().isEmpty());
         // The colour typed: padded to two digits, its name shown.
         f.EdCodCor->setText(QStringLiteral("2"));
         EXPECT_TRUE(f.EdCodCorExit());
         EXPECT_EQ(f.EdCodCor->text(), QStringLiteral("02"));
         EXPECT_EQ(f.EdCor->text(), QStringLiteral("BRANCO"));
         // A colour that names nothing: the colour list, left without a choice.
         f.EdCodCor->setText(QStringLiteral("55"));
         // No colour has code 55. The false result tells the caller that the field may not be
         // left.
         EXPECT_FALSE(f.EdCodCorExit());
         // A product not in stock: the product list, left without a choice.
         f.EdCodProd->setText(QStringLiteral("NADA"));
         EXPECT_FALSE(f.EdCodProdExit(f.EdCodCor));
         f.done(0);
     })
        .espera<TFMPCorLoc>([](TFMPCorLoc &l) { l.BtnAbandonar->click(); })
        .espera<TFMPProdLoc>([](TFMPProdLoc &l) {
            // Both options are set by the form before the list opens, so they can be checked as
            // soon as the list appears.
            EXPECT_TRUE(l.TodasGrades);
            EXPECT_TRUE(l.PermiteIncluir);
            l.BtnAbandonar->click();
        });
    ExecutaModal(form);
}

// Entering the quantity panel fills the fields from one of two sources: the stock row for a
// product not yet in the document, or the stored item when there is one. The test goes through
// both with the same product, using different values to tell them apart.
TEST_F(DFRecListas, PainelDeQuantidadeExigeETomaPadraoEItemGravado)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        identifica(f, QStringLiteral("6"));
        // Required in order: product, colour, type.
        struct Caso {
            const char *prod, *cor, *tipo, *msg;
            // A pointer to member lets the table name a field of the form before applying it to
            // this form with f.*c.foco.
            QLineEdit *TFDFRecebido::*foco;
        } const casos[] = {{"", "1", "3", "Tem que ser informado produto", &TFDFRecebido::EdCodProd},
                           {"COURO", "", "3", "Tem que ser informado cor", &TFDFRecebido::EdCodCor},
                           {"COURO", "1", "", "Tem que ser informado tipo", &TFDFRecebido::EdCodTipo}};
        for (const Caso &c : casos) {
            msgs.limpa();
            f.EdCodProd->setText(QString::fromLatin1(c.prod));
            f.EdCodCor->setText(QString::fromLatin1(c.cor));
            f.EdCodTipo->setText(QString::fromLatin1(c.tipo));
            // A refusal must return false, show a single message and put the focus on the field
            // that is missing.
            EXPECT_FALSE(f.PnlProdQtEnter());
            EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.msg)});
            EXPECT_EQ(f.window()->focusWidget(), f.*c.foco);
        }
        // The stock row's defaults.
        f.EdCodProd->setText(QStringLiteral("COURO"));
        f.EdCodCor->setText(QStringLiteral("01"));
        f.EdCodTipo->setText(QStringLiteral("3"));
        ASSERT_TRUE(f.PnlProdQtEnter());
        // The defaults come from the COURO stock row: purchase value 12.5, unit M2 and CFOP 1.101.
        EXPECT_EQ(f.REdVrLiq->text(), QStringLiteral("12,50"));
        EXPECT_EQ(f.CBoxUnid->currentText(), QStringLiteral("M2"));
        EXPECT_EQ(f.MEdCFOP->text(), QStringLiteral("1.101"));
        // Stored with other values, the item's own values replace the defaults.
        f.REdQuant->setText(QStringLiteral("3"));
        // Deliberately different from the default of 12,50, so that the later reload shows where
        // its value came from.
        f.REdVrLiq->setText(QStringLiteral("10,50"));
        f.REdVrBruto->setText(QStringLiteral("11"));
        EXPECT_TRUE(f.REdQuantExit(f.REdVrLiq));
        f.REdNICMS->setText(QStringLiteral("17"));
        EXPECT_TRUE(f.REdQuantExit(f.REdNICMS));
        // To the add page and its button, as the user goes.
        f.PagCtrl->setCurrentIndex(5);
        f.BtnPAcresc->setFocus();
        msgs.responde(BotaoMsg::Nao);   // "Lançar outro item ?"
        f.BtnPAcresc->click();
        // The fields are cleared after the add, so the values read further down can only come from
        // the stored item.
        EXPECT_EQ(f.REdQuant->text(), QStringLiteral("0,00"));
        // Typed in lower case, the code must still lead to the item stored as COURO.
        f.EdCodProd->setText(QStringLiteral("couro"));
        f.EdCodCor->setText(QStringLiteral("01"));
        f.EdCodTipo->setText(QStringLiteral("3"));
        ASSERT_TRUE(f.PnlProdQtEnter());
        EXPECT_EQ(f.REdQuant->text(), QStringLiteral("3,00"));
        // 12,50 here would mean that the stock default had won over the stored item.
        EXPECT_EQ(f.REdVrLiq->text(), QStringLiteral("10,50"));
        // 3 x 10,50, with the ICMS base equal to it because there is no discount.
        EXPECT_EQ(f.REdTotalLiq->text(), QStringLiteral("31,50"));
        EXPECT_EQ(f.REdNBaseICMS->text(), QStringLiteral("31,50"));
        // The grid shows every column of the item.
        ASSERT_EQ(f.GrdItens->rowCount(), 1);
        // Columns are found by their header text, so the test does not depend on their order. The
        // text must match the grid's header letter by letter, accents included.
        QStringList cab;
        for (int k = 0; k < f.GrdItens->columnCount(); ++k)
            cab << f.GrdItens->horizontalHeaderItem(k)->text();
        const int col = cab.indexOf(QStringLiteral("Total Liquído"));
        // indexOf gives -1 for a missing header, and the grid would then return a null item for
        // the read below.
        ASSERT_GE(col, 0);
        EXPECT_EQ(f.GrdItens->item(0, col)->text(), QStringLiteral("31,50"));
        EXPECT_EQ(f.GrdItens->item(0, cab.indexOf(QStringLiteral("Unid")))->text(), QStringLiteral("M2"));
        EXPECT_EQ(f.GrdItens->item(0, cab.indexOf(QStringLiteral("Base ICMS")))->text(), QStringLiteral("31,50"));
        EXPECT_EQ(f.REdNICMS->text(), QStringLiteral("17,00"));
        msgs.responde(BotaoMsg::Sim);   // discard the new document's item
        f.done(0);
    });
    ExecutaModal(form);
}

// One handler serves both CFOP fields, and its argument says which one is being left. An empty
// value is accepted for the item and refused for the document.
TEST_F(DFRecListas, CFOPDoDocumentoEDoItem)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
         identifica(f, QStringLiteral("8"));
         f.MEdCFOPDF->setText(QStringLiteral("2.101"));
         EXPECT_TRUE(f.MEdCFOPDFExit(f.MEdCFOPDF));
         EXPECT_EQ(f.MEdCFOPDF->text(), QStringLiteral("2.101"));
         // The item's CFOP may stay empty (the document's serves).
         f.MEdCFOP->clear();
         EXPECT_TRUE(f.MEdCFOPDFExit(f.MEdCFOP));
         // A code not in use: the list; a choice fills the field.
         f.MEdCFOP->setText(QStringLiteral("5.999"));
         EXPECT_TRUE(f.MEdCFOPDFExit(f.MEdCFOP));
         // The unregistered 5.999 is replaced by the code chosen in the list.
         EXPECT_EQ(f.MEdCFOP->text(), QStringLiteral("1.101"));
         // The document's CFOP empty: the list; left without a choice, refused.
         f.MEdCFOPDF->clear();
         EXPECT_FALSE(f.MEdCFOPDFExit(f.MEdCFOPDF));
         f.done(0);
     })
        .espera<TFCFOPLoc>([](TFCFOPLoc &l) {
            // The search runs with no term typed, and the wanted code is then located among its
            // results.
            l.BtnBusca->click();
            EXPECT_TRUE(l.dataSet()->locate(QStringLiteral("CODIGO"), {QStringLiteral("1.101")}));
            vx::teste::EscolheLinha(l);
        })
        .espera<TFCFOPLoc>([](TFCFOPLoc &l) { l.BtnAbandonar->click(); });
    ExecutaModal(form);
}

TEST_F(DFRecListas, ConferenciasDeSaidaDosCampos)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        identifica(f, QStringLiteral("9"));
        // Taken from the current date, so the case stays in the future whenever the test runs.
        const QString amanha = HojeLocal().addDays(1).toString(QStringLiteral("dd/MM/yy"));
        struct Caso {
            QLineEdit *TFDFRecebido::*campo;
            QString texto;
            bool aceito;
            // A null message on a refused case means that some message is required but its wording
            // is not checked.
            const char *msg;
        } const casos[] = {
            {&TFDFRecebido::MEdDtEmissao, QStringLiteral("31/02/24"), false, "Data inválida."},
            {&TFDFRecebido::MEdDtEnt, amanha, false, "Data não pode ser superior a data do sistema."},
            {&TFDFRecebido::MEdDtEnt, QStringLiteral("10/05/24"), true, nullptr},
            {&TFDFRecebido::MEdHsEnt, QStringLiteral("25:10"), false, "Hora inválida."},
            {&TFDFRecebido::MEdHsEnt, QStringLiteral("08:15"), true, nullptr},
            {&TFDFRecebido::IEdQtVol, QStringLiteral("1a"), false, nullptr},
            {&TFDFRecebido::IEdSerieNum, QStringLiteral("00123"), true, nullptr},
            {&TFDFRecebido::IEdSerieNum, QStringLiteral("12-3"), false, nullptr},
        };
        for (const Caso &c : casos) {
            msgs.limpa();
            QLineEdit *e = f.*c.campo;
            e->setText(c.texto);
            EXPECT_EQ(f.confereRegra(e), c.aceito) << e->objectName().toStdString() << " " << c.texto.toStdString();
            // A refusal must be explained and an accepted value must stay silent.
            EXPECT_EQ(msgs.textos().isEmpty(), c.aceito);
            if (c.msg) {
                EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.msg)});
            }
        }
        // The carrier's identifier follows its kind: caption, mask and check.
        msgs.limpa();
        // The kind is chosen before the text is set, because changing it replaces the mask and
        // clears the field.
        f.RGrpTrTipo1->click();
        EXPECT_EQ(f.MEdTrIdent->inputMask(), MascaraCNPJ());
        // The same number as the registered supplier, but ending in 00 where 81 is correct, so
        // only the check digits are wrong.
        f.MEdTrIdent->setText(QStringLiteral("11.222.333/0001-00"));
        EXPECT_FALSE(f.confereRegra(f.MEdTrIdent));
        EXPECT_FALSE(msgs.textos().isEmpty());
        msgs.limpa();
        f.MEdTrIdent->setText(CnpjListas);
        EXPECT_TRUE(f.confereRegra(f.MEdTrIdent));
        f.RGrpTrTipo2->click();
        // A masked edit still returns the separators of its mask when nothing is typed, so the
        // text has to go through VazioSeMascara before being compared with empty.
        EXPECT_TRUE(VazioSeMascara(f.MEdTrIdent->text()).isEmpty());   // cleared
        EXPECT_EQ(f.MEdTrIdent->inputMask(), QStringLiteral("999.999.999-99;_"));
        f.RGrpTrTipo0->click();
        // The first kind takes free text: letters and spaces pass without any message.
        f.MEdTrIdent->setText(QStringLiteral("06.123-4 livre"));
        EXPECT_TRUE(f.confereRegra(f.MEdTrIdent));
        EXPECT_TRUE(msgs.textos().isEmpty());
        f.done(0);
    });
    ExecutaModal(form);
}

TEST_F(DFRecListas, CidadeDaTransportadoraDaTabelaDeMunicipios)
{
    // Each city exists in one state only, so JABOATAO with CE cannot match and must lead to the
    // list.
    insere("MUNIC", {"CODIGO", "CIDADE", "UF"}, {2304400, "FORTALEZA", "CE"});
    insere("MUNIC", {"CODIGO", "CIDADE", "UF"}, {2607901, "JABOATAO", "PE"});
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
         identifica(f, QStringLiteral("9"));
         f.EdTrCidade->setText(QStringLiteral("FORTALEZA"));
         f.EdTrUF->setText(QStringLiteral("CE"));
         // This pair is in the table, so no list may open. The single list queued below is meant
         // for the next step.
         EXPECT_TRUE(teste::SaiDoCampo(f.EdTrCidade));
         // A city the state does not have: the list; its choice fills city and state.
         f.EdTrCidade->setText(QStringLiteral("JABOATAO"));
         f.EdTrUF->setText(QStringLiteral("CE"));
         EXPECT_TRUE(teste::SaiDoCampo(f.EdTrCidade));
         // The state typed was CE, and the choice overwrites it with that of the chosen row.
         EXPECT_EQ(f.EdTrUF->text(), QStringLiteral("PE"));
         // Left empty: the state is cleared.
         f.EdTrCidade->clear();
         EXPECT_TRUE(teste::SaiDoCampo(f.EdTrCidade));
         EXPECT_TRUE(f.EdTrUF->text().isEmpty());
         f.done(0);
     })
        .espera<TFCidadeLoc>([](TFCidadeLoc &l) {
            l.EdLoc->setText(QStringLiteral("JABOATAO"));
            l.BtnBusca->click();
            // Located by state, which is the value the form is expected to take over.
            EXPECT_TRUE(l.dataSet()->locate(QStringLiteral("UF"), {QStringLiteral("PE")}));
            l.BtnExportar->click();
        });
    ExecutaModal(form);
}

TEST_F(DFRecListas, UnidadesDoCadastroEmOrdemEProdutoDiverso)
{
    // The three rows cover a unit that is new to the box, one that would be a duplicate and one
    // that must be left out.
    insere("UNID", {"UNID", "PADRAO", "FLAG"}, {"CX", "UN", 1});
    insere("UNID", {"UNID", "PADRAO", "FLAG"}, {"KG", "KG", 1});   // already in the list
    insere("UNID", {"UNID", "PADRAO", "FLAG"}, {"DZ", "UN", 3});   // deleted
    insere("MDESTOQUE", {"CODPROD", "PROD", "CODFORNEC", "UNID", "VRCOMPRA", "FLAG"}, {"LIXA", "LIXA 120", 9, "UN", "2", 1});
    TFMDDFInc form;
    DialogosTeste d;
    d.espera<TFMDDFInc>([this](TFMDDFInc &f) {
         // CX is added in alphabetical place, KG appears once and DZ is absent. The comparison is
         // exact, so a change to the form's own units must be repeated here.
         EXPECT_EQ(itensCombo(f.CBoxUnid), (QStringList{"CX", "KG", "LT", "M2", "M3", "MT", "PR", "UN"}));
         // The miscellaneous product acts on any exit but towards the buttons.
         f.EdCodProd->setText(QStringLiteral("LIXA"));
         // Moving to a navigation button looks nothing up, so the name stays empty although the
         // code is registered.
         EXPECT_TRUE(f.EdCodProdExit(f.BtnProx));
         EXPECT_TRUE(f.EdProd->text().isEmpty());
         EXPECT_TRUE(f.EdCodProdExit(f.REdQuant));
         // The name is found although no document has been identified in this test.
         EXPECT_EQ(f.EdProd->text(), QStringLiteral("LIXA 120"));
         f.EdCodProd->clear();
         // An empty code opens the list as well, and abandoning it refuses the exit.
         EXPECT_FALSE(f.EdCodProdExit(f.REdQuant));   // the list, abandoned
         f.done(0);
     })
        .espera<TFMDProdLoc>([](TFMDProdLoc &l) {
            EXPECT_TRUE(l.PermiteIncluir);
            l.BtnAbandonar->click();
        });
    ExecutaModal(form);
}

TEST_F(DFRecListas, GravarSoDepoisDeMudarODocumento)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        // A form just opened has nothing to save.
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        identifica(f, QStringLiteral("12"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());   // the key alone changes nothing to save
        f.REdVrFrete->setText(QStringLiteral("20"));
        // Setting the text is enough to enable the button, with no exit handler called.
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.done(0);
    });
    ExecutaModal(form);
}

// Three forms are opened one after the other on the same document, so what each one shows can only
// come from the database. The first saves it, the second changes it without saving and the third
// saves a different change.
TEST_F(DFRecListas, DocumentoGravadoReabertoEGravadoDeNovo)
{
    // The delete button being enabled shows that the document was recognised as stored. The first
    // pass calls identifica directly, because there is nothing stored yet.
    auto abre = [this](TFDFRecebido &f) {
        identifica(f, QStringLiteral("15"));
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
    };
    {
        TFMPDFInc form;
        DialogosTeste d;
        d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
            identifica(f, QStringLiteral("15"));
            // The second entry of the box is stored as the code '02', which the query below looks
            // for.
            f.CBoxCondFornec->setCurrentIndex(1);
            f.MEdCFOPDF->setText(QStringLiteral("1.101"));
            f.EdRefDocIni->setText(QStringLiteral("100"));
            f.EdRefDocFim->setText(QStringLiteral("120"));
            f.REdVrFrete->setText(QStringLiteral("20"));
            // The answers are used in the order of the questions. Both are needed, because this
            // document has neither items nor instalments.
            msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});   // no item, no instalment: save anyway
            f.BtnGravarClick();
            f.done(0);
        });
        ExecutaModal(form);
    }
    EXPECT_EQ(vivos("select count(*) from MPDF where Flag <> 3 and Codigo = '0000000015' and CondFornec = '02'"
                    " and RefDocIni = '100' and RefDocFim = '120' and VrFrete = 20"),
              1);
    {
        TFMPDFInc form;
        DialogosTeste d;
        d.espera<TFMPDFInc>([&](TFMPDFInc &f) {
            abre(f);
            // Only the first two characters are compared, as the entry starts with the code that
            // is stored.
            EXPECT_EQ(f.CBoxCondFornec->currentText().left(2), QStringLiteral("02"));
            EXPECT_EQ(f.EdRefDocFim->text(), QStringLiteral("120"));
            EXPECT_EQ(f.REdVrFrete->text(), QStringLiteral("20,00"));
            // A changed freight is dropped on closing, without a question.
            f.REdVrFrete->setText(QStringLiteral("35"));
            // With the list cleared and no answer queued, the check after done(0) proves that
            // closing a stored document asks nothing.
            msgs.limpa();
            f.done(0);
            EXPECT_TRUE(msgs.textos().isEmpty());
        });
        ExecutaModal(form);
    }
    // The freight is still the saved 20 and not the 35 typed before closing.
    EXPECT_EQ(vivos("select count(*) from MPDF where Flag <> 3 and Codigo = '0000000015' and VrFrete = 20"), 1);
    {
        TFMPDFInc form;
        DialogosTeste d;
        d.espera<TFMPDFInc>([&](TFMPDFInc &f) {
            abre(f);
            f.REdVrSeguro->setText(QStringLiteral("5"));
            // The document still has no items or instalments, so the same two questions return on
            // the second save.
            msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
            f.BtnGravarClick();
            f.done(0);
        });
        ExecutaModal(form);
    }
    // Counted without the Flag filter: saving again must update the row and not add a second one
    // or leave a deleted copy.
    EXPECT_EQ(vivos("select count(*) from MPDF where Codigo = '0000000015'"), 1);
    // The insurance is the only value changed in this pass. The supplier condition, the references
    // and the freight must come through the reload and the save unaltered.
    EXPECT_EQ(vivos("select count(*) from MPDF where Flag <> 3 and Codigo = '0000000015' and CondFornec = '02'"
                    " and RefDocIni = '100' and RefDocFim = '120' and VrSeguro = 5 and Operacao = '02'"),
              1);
}

} // namespace
