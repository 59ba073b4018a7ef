// The exchange forms driven offscreen: new receivables numbered on the first add and the
// running totals, the pickers' refusals and warnings, the restore by the Delete key, a form
// refusing an exchange of another kind, and the Delete key doing nothing in the list of new
// cheques.

#include "finance/troca_forms.h"

#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vx;

namespace {

// Drives the exchange forms through their own widgets and then reads the database to see what they
// left there. A test queues a handler with dialogos.espera, opens the form with ExecutaModal, and
// the handler works inside the modal loop until it clicks BtnAband. A picker opened from a form
// needs its handler queued before the click that opens it. SetUp leaves a settled receivable, one
// of another client and two returned cheques, and the tests tell them apart by code or number.
class FormsTroca : public teste::Vendas {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the rows below are inserted through its helpers.
        Vendas::SetUp();
        // PAGO is there to be refused. OUTRO belongs to client 9 while the header names client 7,
        // so it is taken with a warning.
        rec("PAGO", 7, "Sim");
        rec("OUTRO", 9, "Não");
        cheque("000.001", "Sim", "Sim", "Não");   // returned and cleared
        cheque("000.002", "Não", "Sim", "Sim");   // returned and repassed
    }
    // Value and net value are 400 with nothing on account, so taking one in adds 400,00 to the
    // exchanged total. The state goes through fromUtf8 because of the accent in "Não".
    void rec(const char *codigo, int cliente, const char *baixa)
    {
        insere(QStringLiteral("REC"),
               {"CODIGO", "CODVINC", "TIPO", "DTDOC", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "DTVENC", "VALOR", "VRLIQ",
                "VRCONTA", "BAIXA", "UDHUM", "FLAG"},
               {QString::fromLatin1(codigo), "PD1", "DUPLICATA", QDate(2024, 4, 1), cliente,
                QStringLiteral("CLIENTE %1").arg(cliente), 3, "VEND", QDate(2024, 6, 1), "400", "400", "0",
                QString::fromUtf8(baixa), "S1", 1});
    }
    // Bank, account, client and the value of 250 are fixed, so cheques from here differ just in
    // number and in the three state columns.
    void cheque(const char *numero, const char *baixa, const char *devol, const char *rep)
    {
        insere(QStringLiteral("RCH"),
               {"CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CODCLIENTE", "CLIENTE", "BAIXA", "DEVOL",
                "REP", "DTCOMP1", "UDHUM", "FLAG"},
               {"001", "BANCO UM", "C1", QString::fromLatin1(numero), QDate(2024, 5, 1), "250", "TITULAR", 7, "CLIENTE 7",
                QString::fromUtf8(baixa), QString::fromUtf8(devol), QString::fromUtf8(rep), QDate(2024, 5, 3), "S1", 1});
    }
    // setText does not emit editingFinished, so the header is filled without client or salesperson
    // rows in the database.
    static void cabecalho(FormTroca &f)
    {
        f.EdCodClienteTr->setText(QStringLiteral("7"));
        f.EdClienteTr->setText(QStringLiteral("CLIENTE 7"));
        f.EdCodVendTr->setText(QStringLiteral("3"));
        f.EdVendTr->setText(QStringLiteral("VEND"));
    }
    // The button is enabled by hand because click() does nothing on a disabled button.
    static void acrescenta(TFRecTroca &f, const char *valor)
    {
        f.doc->REdValor->setText(QString::fromLatin1(valor));
        f.doc->BtnAcresc->setEnabled(true);
        f.doc->BtnAcresc->click();
    }
    int conta(const QString &sql) { return valorNoBanco(sql).toInt(); }
    teste::DialogosTeste dialogos;
};

TEST_F(FormsTroca, DocumentoDeTrocaDoPrimeiroAcrescimoARestauracao)
{
    // Lives outside the handler, which captures by reference, because the number is needed again
    // after the form is gone.
    int troca = 0;
    // This just queues the handler; it runs when ExecutaModal opens the form further down.
    dialogos.espera<TFRecTroca>([&](TFRecTroca &f) {
        EXPECT_FALSE(f.BtnRec->isEnabled());
        cabecalho(f);
        f.REdVrPCTr->setText(QStringLiteral("100,00"));
        acrescenta(f, "500,00");
        troca = f.codTroca();
        // A failed ASSERT here returns from the handler alone, not from the test.
        ASSERT_GT(troca, 0);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Documento de Troca - %1").arg(troca));
        ASSERT_EQ(f.doc->DBGrdTrocaRec->rowCount(), 1);
        EXPECT_TRUE(f.doc->DBGrdTrocaRec->item(0, 0)->text().startsWith(QStringLiteral("TR/")));
        // The same value a second time must give a second receivable, not an alteration of the
        // first.
        acrescenta(f, "500,00");
        EXPECT_EQ(f.doc->DBGrdTrocaRec->rowCount(), 2);
        // The amount on account counts as launched: 100 + 500 + 500 = 1100.
        EXPECT_EQ(f.REdVrLanc->text(), QStringLiteral("1100,00"));
        EXPECT_TRUE(f.BtnRec->isEnabled());

        // The number of a document generated for another client is refused; one of this
        // exchange's is loaded for alteration.
        executa(QStringLiteral("insert into Rec (Codigo, CodCliente, Cliente, Valor, DtVenc, DtDoc, CodVinc, Baixa, Flag) "
                               "values ('TR/X9', 8, 'CLIENTE 8', 75, '2024-06-30', '2024-05-01', 'T777', 'Não', 1)"));
        msgs.limpa();
        // Typed in lower case and without the prefix, it still has to find TR/X9.
        f.doc->EdCodDoc->setText(QStringLiteral("x9"));
        EXPECT_FALSE(teste::SaiDoCampo(f.doc->EdCodDoc));
        EXPECT_EQ(msgs.unica(), QStringLiteral("Cliente : 8 - CLIENTE 8\rValor : 75,00     Dt. Venc. : 30/06/2024\r\r"
                                               "Esse documento já foi gerado para outro cliente!"));
        EXPECT_TRUE(f.doc->EdCodDoc->text().isEmpty());
        // mid(3) drops the "TR/" prefix, since the field takes the bare number.
        f.doc->EdCodDoc->setText(f.doc->DBGrdTrocaRec->item(0, 0)->text().mid(3));
        EXPECT_TRUE(teste::SaiDoCampo(f.doc->EdCodDoc));
        EXPECT_EQ(f.doc->REdValor->text(), QStringLiteral("500,00"));
        f.doc->Limpa();
        msgs.limpa();

        // The picker: a settled document refused, another client's document warned and taken.
        dialogos.espera<TFTrocaRec>([&](TFTrocaRec &p) {
            p.EdCodigo->setText(QStringLiteral("pago"));
            EXPECT_FALSE(teste::SaiDoCampo(p.EdCodigo));
            EXPECT_EQ(msgs.unica(), QStringLiteral("Documento já foi dado baixa.  Troca cancelada."));
            EXPECT_TRUE(p.EdCodigo->text().isEmpty());
            msgs.limpa();
            p.EdCodigo->setText(QStringLiteral("outro"));
            EXPECT_TRUE(teste::SaiDoCampo(p.EdCodigo));
            // Guards first() below, which must not be called on an empty list.
            ASSERT_FALSE(msgs.mensagens().isEmpty());
            EXPECT_TRUE(msgs.mensagens().first().texto.endsWith(
                QStringLiteral("Cliente informado na troca difere do cliente do documento.")));
            // The picker shows the document's own client, not client 7 of the exchange.
            EXPECT_EQ(p.EdCliente->text(), QStringLiteral("CLIENTE 9"));
            p.BtnExportar->click();
        });
        // The click returns once the picker has closed, so the checks below see the document
        // already taken in.
        f.BtnRec->click();
        EXPECT_EQ(f.DBGrid1->rowCount(), 1);
        EXPECT_EQ(f.LblQtDoc->text(), QStringLiteral("Qt. Documentos : 1"));
        EXPECT_EQ(f.REdVrTroca->text(), QStringLiteral("400,00"));

        // Cheques: returned and cleared accepted, repassed refused.
        msgs.limpa();
        dialogos.espera<TFTrocaRCh>([&](TFTrocaRCh &p) {
            p.EdCodBanco->setText(QStringLiteral("001"));
            p.EdBanco->setText(QStringLiteral("BANCO UM"));
            p.MEdCheque->setText(QStringLiteral("000.002"));
            p.EdConta->setText(QStringLiteral("C1"));
            // This cheque is returned as well as repassed, and being repassed decides.
            EXPECT_FALSE(p.PnlChequeExit());
            EXPECT_EQ(msgs.mensagens().last().texto, QStringLiteral("Cheque foi repassado.  Troca negada."));
            p.EdCodBanco->setText(QStringLiteral("001"));
            p.MEdCheque->setText(QStringLiteral("000.001"));
            p.EdConta->setText(QStringLiteral("C1"));
            // Being cleared would normally refuse the cheque, but it was also returned, so it
            // passes with a message.
            EXPECT_TRUE(p.PnlChequeExit());
            EXPECT_EQ(msgs.mensagens().last().texto, QStringLiteral("Cheque devolvido e não acertado com o cliente."));
            p.BtnExportar->click();
        });
        f.BtnRCh->click();
        EXPECT_EQ(f.DBGrid2->rowCount(), 1);
        // 400 of the receivable plus 250 of the cheque.
        EXPECT_EQ(f.REdVrTroca->text(), QStringLiteral("650,00"));

        // Restore by the Delete key, confirmed: both come back as they were.
        msgs.responde(BotaoMsg::Sim);
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        // The second restore asks on its own, so its answer is set again.
        msgs.responde(BotaoMsg::Sim);
        QTest::keyClick(f.DBGrid2, Qt::Key_Delete);
        EXPECT_EQ(f.DBGrid1->rowCount(), 0);
        EXPECT_EQ(f.DBGrid2->rowCount(), 0);
        EXPECT_EQ(f.REdVrTroca->text(), QStringLiteral("0,00"));
        // Closes the form and lets ExecutaModal return; the items already added stay recorded, as
        // the checks after it show.
        f.BtnAband->click();
    });
    {
        // The inner scope destroys the form before the database is checked.
        TFRecTroca f;
        ExecutaModal(f);
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec where Flag <> 3 and Codigo = 'OUTRO' and CodCliente = 9")), 1);
    // Joins the three states in one comparison; a null in one of them would make the whole text
    // null and fail the check.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select Devol || Baixa || Rep from RCh where Flag <> 3 and Cheque = '000.001'")).toString(),
              QStringLiteral("SimSimNão"));
    // Both receivables added survive the abandoned form. TR/X9 is linked to T777 and stays out of
    // the count.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec where Flag <> 3 and CodVinc = 'T%1'").arg(troca)), 2);
    // A handler that never ran would skip its checks silently, so none may be left over.
    EXPECT_EQ(dialogos.pendentes(), 0);
}

// One form is reused for the three numbers. The number that loads comes last, because the refusals
// expect the title still without a number.
TEST_F(FormsTroca, FormularioRecusaTrocaDeOutroTipo)
{
    insere(QStringLiteral("TROCA"), {"CODIGO", "TIPO", "CODCLIENTE", "CLIENTE", "FLAG"}, {41, "Documento", 7, "CLIENTE 7", 1});
    insere(QStringLiteral("TROCA"), {"CODIGO", "TIPO", "CODCLIENTE", "CLIENTE", "FLAG"}, {42, "Cheque", 7, "CLIENTE 7", 1});
    struct Caso {
        const char *codigo;
        const char *msg;   // nullptr: loaded
    } casos[] = {{"41", "Essa troca não foi realizada com cheque"},
                 {"99", "Troca não localizada.  Tente novamente"},
                 {"42", nullptr}};
    dialogos.espera<TFRChTroca>([&](TFRChTroca &f) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.codigo);
            msgs.limpa();
            f.EdCodTroca->setText(QString::fromLatin1(c.codigo));
            // The field may be left exactly when the exchange was loaded.
            EXPECT_EQ(f.EdCodTrocaExit(), c.msg == nullptr);
            if (c.msg) {
                EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
                EXPECT_TRUE(f.EdCodTroca->text().isEmpty());
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Cheque de Troca"));
            } else {
                EXPECT_EQ(f.EdClienteTr->text(), QStringLiteral("CLIENTE 7"));
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Cheque de Troca - 42"));
            }
        }
        f.BtnAband->click();
    });
    {
        TFRChTroca f;
        ExecutaModal(f);
    }
}

// The mixed form holds new cheques in one list and cheques taken in in another, and Delete
// restores from the second alone.
TEST_F(FormsTroca, NovoChequeETeclaDeleteNaListaDeNovos)
{
    dialogos.espera<TFRecRChTroca>([&](TFRecRChTroca &f) {
        cabecalho(f);
        f.ch->EdCodBanco->setText(QStringLiteral("001"));
        f.ch->EdBanco->setText(QStringLiteral("BANCO UM"));
        f.ch->MEdCheque->setText(QStringLiteral("000.123"));
        f.ch->EdConta->setText(QStringLiteral("a1"));
        f.ch->REdValorCh->setText(QStringLiteral("300,00"));
        f.ch->BtnAcrescCh->setEnabled(true);
        f.ch->BtnAcrescCh->click();
        ASSERT_GT(f.codTroca(), 0);
        ASSERT_EQ(f.ch->DBGrdTrocaRCh->rowCount(), 1);
        EXPECT_EQ(f.REdVrLanc->text(), QStringLiteral("300,00"));
        // Taking a cheque in, then Delete in the list of new cheques: nothing happens.
        dialogos.espera<TFTrocaRCh>([&](TFTrocaRCh &p) {
            p.EdCodBanco->setText(QStringLiteral("001"));
            p.MEdCheque->setText(QStringLiteral("000.001"));
            p.EdConta->setText(QStringLiteral("C1"));
            EXPECT_TRUE(p.PnlChequeExit());
            p.BtnExportar->click();
        });
        f.BtnRCh->click();
        ASSERT_EQ(f.DBGrid2->rowCount(), 1);
        // Emptied so that a confirmation raised by the key would be noticed.
        msgs.limpa();
        QTest::keyClick(f.ch->DBGrdTrocaRCh, Qt::Key_Delete);
        EXPECT_TRUE(msgs.mensagens().isEmpty());
        // The cheque taken in is still there: the key pressed in one list must not restore from
        // the other.
        EXPECT_EQ(f.DBGrid2->rowCount(), 1);
        EXPECT_EQ(f.ch->DBGrdTrocaRCh->rowCount(), 1);
        f.BtnAband->click();
    });
    {
        TFRecRChTroca f;
        ExecutaModal(f);
    }
    // The query names no code, so it relies on this test having made a single exchange.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select Tipo from Troca where Flag <> 3")).toString(), QStringLiteral("Doc/Cheque"));
    // Abandoning the form does not undo the take-in.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RChTroca where Flag <> 3 and Cheque = '000.001'")), 1);
}

} // namespace
