// The receivables dialog driven offscreen: three instalments of a final value of 1000,00
// and the question that closes the sale, a code linked to another sale refused at the
// entry, and leaving short of the value with the documents cancelled.

#include "confirmation/tfpaconfrec.h"
#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vx;

namespace {

// Each test seeds order 1520 with its confirmation 02 of 1000,00, then queues the answers in msgs
// and a step in dialogos before it calls ExecutaModal. That order matters because the modal call
// does not return until the dialog closes, so the step has to be waiting for it. Inside the step
// the test reads and presses the dialog's own fields; after the call it checks the dialog result,
// the messages shown and the rows left in the database.
class ConfRec : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        pedido("1520", false);
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {1, "02", "1520", QDate(2008, 3, 10), "1000", "1000", 1});
        insere("TIPDOC", {"TIPO", "FLAG"}, {"BOLETO", 1});
        // Three instalments with both intervals at 30 days; a test that needs another count
        // updates this row before opening the dialog.
        executa("update CONTROLE set QtParc = 3, ParcP = 30, ParcR = 30");
    }
    // The link is order, hyphen, confirmation ("1520-02"), while the document's own code uses a
    // slash ("1520/02"). Rows with Flag 3 do not count.
    int documentos() { return valorNoBanco("select count(*) from Rec where Flag <> 3 and CodVinc = '1520-02'").toInt(); }
    teste::DialogosTeste dialogos;
};


TEST_F(ConfRec, TresParcelasEFechaAVenda)
{
    msgs.responde(BotaoMsg::Sim);   // "Deseja fechar a venda ?"
    dialogos.espera<TFPAConfRec>([&](TFPAConfRec &f) {
        EXPECT_EQ(f.REdVrFinal->text(), QStringLiteral("1000,00"));
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("1520/02"));
        EXPECT_EQ(f.EdQtParc->text(), QStringLiteral("3"));
        f.CBoxTipo->setCurrentIndex(0);
        // Enabled by hand, since click() does nothing on a disabled button.
        f.BtnAcresc->setEnabled(true);
        f.BtnAcresc->click();
        EXPECT_EQ(f.DBGrid1->rowCount(), 3);
        // 1000,00 does not divide by three: 333,33 each would leave 0,01 over, and the first
        // instalment carries it.
        EXPECT_EQ(f.DBGrid1->item(0, 3)->text(), QStringLiteral("333,34"));
        // 10/03/08 plus 30 days is 09/04/08, and two more steps of 30 days pass 09/05/08 and reach
        // 08/06/08.
        EXPECT_EQ(f.DBGrid1->item(0, 2)->text(), QStringLiteral("09/04/08"));
        EXPECT_EQ(f.DBGrid1->item(2, 2)->text(), QStringLiteral("08/06/08"));
        EXPECT_EQ(f.EdVrAcert->text(), QStringLiteral("1000,00"));
        QTRY_VERIFY(!f.isVisible());   // closed by the answer
    });
    TFPAConfRec f(false, "02", "1520", "10/03/08");
    EXPECT_EQ(ExecutaModal(f), int(QDialog::Accepted));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Valor da compra : 1000,00\rValor acertado : 1000,00\rPagamento acertado !\r\r"
                                           "Deseja fechar a venda ?"));
    EXPECT_EQ(documentos(), 3);
    EXPECT_EQ(FixoDe(valorNoBanco("select VrPC from PAPedC where Codigo = '02'")), Fixo());
}

TEST_F(ConfRec, CodigoDeOutraVendaRecusadoNaEntrada)
{
    // A live document linked to sale 1519-01, so its code cannot be used again for 1520-02.
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "CLIENTE", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
           {"OUTRO/01", "1519-01", "BOLETO", "FULANO", "10", "0", "Não", 1});
    dialogos.espera<TFPAConfRec>([&](TFPAConfRec &f) {
        f.EdCodigo->setText("OUTRO/01");
        // setText does not leave the field, so the entry check is called directly.
        EXPECT_FALSE(f.EntraLancamento());
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("1520/02"));   // the entry was reset
        // Ends the modal loop; without it ExecutaModal would not return.
        f.done(QDialog::Rejected);
    });
    TFPAConfRec f(false, "02", "1520", "10/03/08");
    ExecutaModal(f);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Nº do Documento : OUTRO/01\rCliente : FULANO\rValor : 10,00\r\r"
                                           "Documento informado já tem acerto vinculado !"));
}

TEST_F(ConfRec, SairSemAcertarCancelaOsLancamentos)
{
    executa("update CONTROLE set QtParc = 1");
    // The answers are used in order, one for each Fecha below.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});   // keep it open, then cancel the documents
    dialogos.espera<TFPAConfRec>([&](TFPAConfRec &f) {
        f.CBoxTipo->setCurrentIndex(0);
        // 400,00 of 1000,00, in a single instalment, leaves the sale short and so Fecha has
        // something to ask.
        f.EdValor->setText("400,00");
        f.BtnAcresc->setEnabled(true);
        f.BtnAcresc->click();
        EXPECT_EQ(documentos(), 1);
        f.Fecha();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(documentos(), 1);
        f.Fecha();
    });
    TFPAConfRec f(false, "02", "1520", "10/03/08");
    EXPECT_EQ(ExecutaModal(f), int(QDialog::Rejected));
    EXPECT_EQ(documentos(), 0);
    // Still null: leaving without settling writes no amount on account to the sale.
    EXPECT_TRUE(valorNoBanco("select VrPC from PAPedC where Codigo = '02'").isNull());
}

TEST_F(ConfRec, ConfirmacaoNaoLocalizada)
{
    // Confirmation 09 was never inserted, so the dialog closes by itself and the step only waits
    // for that.
    dialogos.espera<TFPAConfRec>([&](TFPAConfRec &f) { QTRY_VERIFY(!f.isVisible()); });
    TFPAConfRec f(false, "09", "1520", "10/03/08");
    EXPECT_EQ(ExecutaModal(f), int(QDialog::Rejected));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Número do Pedido : 1520\rNúmero da Confirmação : 09\r\r"
                                           "Falha na localização da confirmação.  Tente novamente!"));
}

} // namespace
