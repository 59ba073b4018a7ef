// The payment form choice driven offscreen: its preselection in each case, the refusal of
// another form while documents or cheques are linked, and the form written to the sale.

#include "confirmation/confirmacao_regras.h"
#include "confirmation/registro_confirmacao.h"
#include "confirmation/tfpapgto.h"
#include "core/registro_servicos.h"
#include "sales/test_vendas_comum.h"

#include <QListWidget>
#include <QPushButton>

using namespace vx;

// Checks which payment form is preselected and what confirming a choice does to the sale. The rule
// itself, PreselecaoPgto, is tested alone on a table of cases; the other tests reach the dialog
// through confirmacao::GeraRecVinc, which needs the forms registered first. In the list, rows 1, 2
// and 3 are Cheque, Documento and Outros. The abreDocumentos and abreCheques callbacks are
// replaced by lambdas, so no second dialog opens and their result decides whether the form is
// stored.
TEST(PreselecaoPgto, Casos)
{
    // The cases run in order of precedence: linked rows, then the stored text, then the
    // instalments. The count matters only when nothing is stored: "Boleto" with 3 instalments
    // gives 0, an empty text with 3 gives 2.
    struct Caso {
        bool rec, rch;
        const char *guardada;
        int qtParc, esperado;
    } const casos[] = {
        {true, false, "À Vista", 0, 2},    // linked receivables win over what is stored
        {false, true, "Outros", 3, 1},     // linked cheques
        {false, false, "Outros", 3, 3},    // the stored form
        {false, false, "Cheque", 0, 1},
        {false, false, "Boleto", 3, 0},    // a stored text that names no item
        {false, false, "", 3, 2},          // none stored, a condition with instalments
        {false, false, "", 0, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PreselecaoPgto(c.rec, c.rch, QString::fromUtf8(c.guardada), c.qtParc), c.esperado)
            << c.rec << c.rch << c.guardada << c.qtParc;
}

namespace {

class FormaPgto : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        pedido("1520", false);
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "FLAG"}, {1, "02", "1520", QDate(2008, 3, 10), 1});
        RegistraFormulariosConfirmacao();
    }
    void TearDown() override
    {
        // The registered forms are held outside the fixture, so they are cleared here and do not
        // carry over into the next test.
        servicos::LimpaServicos();
        Vendas::TearDown();
    }
    // A null form reads as an empty string.
    QString forma() { return valorNoBanco("select FormaPgto from PAPedC where Codigo = '02'").toString(); }
    teste::DialogosTeste dialogos;
};


TEST_F(FormaPgto, CondicaoComParcelasAbreEmDocumento)
{
    insere("FPGTO", {"CODIGO", "DESCR", "QTPARC", "FLAG"}, {9, "3X", 3, 1});
    // No form is stored on the confirmation, so the preselection falls to this condition and its 3
    // instalments.
    executa("update PAPed set CodPgto = 9 where Codigo = '1520'");
    int linha = -1;
    dialogos.espera<TFPAPgto>([&](TFPAPgto &f) {
        // Kept in a local so that it can be checked after the dialog has closed.
        linha = f.LBoxPgto->currentRow();
        f.LBoxPgto->setCurrentRow(3);
        f.BtnConf->click();
    });
    EXPECT_TRUE(confirmacao::GeraRecVinc("02", "1520", false).feito());
    EXPECT_EQ(linha, 2);
    EXPECT_EQ(forma(), QStringLiteral("Outros"));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(FormaPgto, AVistaRecusadoComDocumentosVinculados)
{
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "VALOR", "VRCONTA", "BAIXA", "FLAG"}, {"1520/02", "1520-02", "BOLETO", "10", "0", "Não", 1});
    // Stored form and linked document disagree on purpose: opening on row 2 shows that the link
    // wins.
    executa("update PAPedC set FormaPgto = 'À Vista' where Codigo = '02'");
    int linha = -1, depois = -1;
    bool documentosAbertos = false;
    dialogos.espera<TFPAPgto>([&](TFPAPgto &f) {
        // Stands in for the documents dialog: notes that it was asked for and returns true, as if
        // it had been settled.
        f.abreDocumentos = [&](TFPAPgto &) { return documentosAbertos = true; };
        linha = f.LBoxPgto->currentRow();
        f.LBoxPgto->setCurrentRow(0);
        f.BtnConf->click();
        // The refusal moves the selection back to row 2, which is why the second click confirms
        // Documento and not the refused form.
        depois = f.LBoxPgto->currentRow();
        EXPECT_TRUE(f.isVisible());   // stays open
        f.BtnConf->click();           // "Documento" now: its dialog, then closed
    });
    confirmacao::GeraRecVinc("02", "1520", false);
    EXPECT_EQ(linha, 2);
    EXPECT_EQ(depois, 2);
    EXPECT_TRUE(documentosAbertos);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Existe(m) documento(s) vinculado(s) ao pagamento, para gerar nova forma de "
                                           "pagamento, o(s) mesmo(s) deve(m) ser excluido(s) !"));
    EXPECT_EQ(forma(), QStringLiteral("Documento"));
}

TEST_F(FormaPgto, ChequeNaoConfirmadoNadaGravado)
{
    executa("update PAPedC set FormaPgto = 'Cheque' where Codigo = '02'");
    dialogos.espera<TFPAPgto>([&](TFPAPgto &f) {
        EXPECT_EQ(f.LBoxPgto->currentRow(), 1);
        // False means the cheques were not settled, so the dialog must stay open.
        f.abreCheques = [](TFPAPgto &) { return false; };
        f.LBoxPgto->setCurrentRow(1);
        // Cleared once the preselection has been read, so the "Cheque" found at the end can only
        // have been written by the confirmation.
        executa("update PAPedC set FormaPgto = null where Codigo = '02'");
        f.BtnConf->click();
        EXPECT_TRUE(f.isVisible());
        f.abreCheques = [](TFPAPgto &) { return true; };
        f.BtnConf->click();
    });
    confirmacao::GeraRecVinc("02", "1520", false);
    EXPECT_EQ(forma(), QStringLiteral("Cheque"));
}

TEST_F(FormaPgto, ChequesVinculadosRecusamOutraForma)
{
    insere("RCH", {"CODVINC", "CODBANCO", "CONTA", "CHEQUE", "VALOR", "FLAG"}, {"1520-02", "001", "1", "000.001", "5", 1});
    dialogos.espera<TFPAPgto>([&](TFPAPgto &f) {
        EXPECT_EQ(f.LBoxPgto->currentRow(), 1);
        f.LBoxPgto->setCurrentRow(3);
        f.BtnConf->click();
        EXPECT_EQ(f.LBoxPgto->currentRow(), 1);
        // Closes without a choice; the refused click must have left the form empty.
        f.done(0);
    });
    confirmacao::GeraRecVinc("02", "1520", false);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Existe(m) cheque(s) vinculado(s) ao pagamento, para gerar nova forma de "
                                           "pagamento, o(s) mesmo(s) deve(m) ser excluido(s) !"));
    EXPECT_TRUE(forma().isEmpty());
}

} // namespace
