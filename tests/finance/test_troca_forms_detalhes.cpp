// The exchange forms' field rules driven offscreen: a past due date or cheque date taken
// only after confirmation, the cheque key leaving with its refusals or the load for
// alteration, the client and salesperson demanded when entering the pages, entering the
// exchange number starting over, and the header written only when it changed.

#include "finance/troca_forms.h"

#include "core/relogio.h"
#include "sales/test_vendas_comum.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace vx;

namespace {

class FormsTrocaDetalhes : public teste::Vendas {
protected:
    static void cabecalho(FormTroca &f)
    {
        f.EdCodClienteTr->setText(QStringLiteral("7"));
        f.EdClienteTr->setText(QStringLiteral("CLIENTE 7"));
        f.EdCodVendTr->setText(QStringLiteral("3"));
        f.EdVendTr->setText(QStringLiteral("VEND"));
    }
    void chequeNoBanco(const char *numero, int cliente, const QString &vinc, const char *devol = "Não")
    {
        insere(QStringLiteral("RCH"),
               {"CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CODCLIENTE", "CLIENTE", "CODVINC",
                "BAIXA", "DEVOL", "REP", "FLAG"},
               {"001", "BANCO UM", "C1", QString::fromLatin1(numero), QDate(2030, 5, 1), "250", "TITULAR", cliente,
                QStringLiteral("CLIENTE %1").arg(cliente), vinc, "Não", QString::fromUtf8(devol), "Não", 1});
    }
    // The client, salesperson and bank the fields' own rules look up when left.
    void cadastros()
    {
        insere(QStringLiteral("CLIENTE"), {"CODIGO", "NOME", "PJ", "FLAG"}, {7, "CLIENTE 7", "Sim", 1});
        insere(QStringLiteral("FUNCION"), {"CODIGO", "NOME", "CARGO", "FLAG"}, {3, "VEND", "Vendedor(a)", 1});
        insere(QStringLiteral("BANCO"), {"CODIGO", "BANCO", "FLAG"}, {"001", "BANCO UM", 1});
    }
    teste::DialogosTeste dialogos;
};

TEST_F(FormsTrocaDetalhes, DataPassadaSoComConfirmacao)
{
    dialogos.espera<TFRecRChTroca>([&](TFRecRChTroca &f) {
        // A new mixed exchange starts with a legal-person holder.
        EXPECT_TRUE(f.ch->ChBoxTPJ->isChecked());
        cabecalho(f);
        const QString pergunta = QStringLiteral("Data estar inferior a data do sistema!\r\rDeseja continuar?");
        struct Caso {
            QLineEdit *campo;
            int pagina;   // the page brought to the front when refused
        } casos[] = {{f.doc->MEdDtVenc, 0}, {f.ch->MEdData, 1}};
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.campo->objectName().toStdString());
            f.PgCtrl->setCurrentIndex(3);
            c.campo->setText(QStringLiteral("01/02/20"));
            msgs.limpa();
            msgs.responde(BotaoMsg::Nao);
            EXPECT_FALSE(f.confereRegra(c.campo));
            EXPECT_EQ(msgs.unica(), pergunta);
            EXPECT_EQ(f.PgCtrl->currentIndex(), c.pagina);
            msgs.limpa();
            msgs.responde(BotaoMsg::Sim);
            EXPECT_TRUE(f.confereRegra(c.campo));
            // Today or later asks nothing.
            msgs.limpa();
            c.campo->setText(HojeLocal().addDays(30).toString(QStringLiteral("dd/MM/yy")));
            EXPECT_TRUE(f.confereRegra(c.campo));
            EXPECT_TRUE(msgs.mensagens().isEmpty());
        }
        f.BtnAband->click();
    });
    TFRecRChTroca f;
    ExecutaModal(f);
}

TEST_F(FormsTrocaDetalhes, ChaveDoChequeAoSair)
{
    cadastros();
    dialogos.espera<TFRChTroca>([&](TFRChTroca &f) {
        cabecalho(f);
        // A first new cheque makes the exchange.
        f.ch->EdCodBanco->setText(QStringLiteral("001"));
        f.ch->EdBanco->setText(QStringLiteral("BANCO UM"));
        f.ch->MEdCheque->setText(QStringLiteral("000.100"));
        f.ch->EdConta->setText(QStringLiteral("C1"));
        f.ch->REdValorCh->setText(QStringLiteral("120,00"));
        f.ch->BtnAcrescCh->setEnabled(true);
        f.ch->BtnAcrescCh->click();
        const int t = f.codTroca();
        ASSERT_GT(t, 0);
        chequeNoBanco("000.201", 8, QStringLiteral("T%1").arg(t));
        chequeNoBanco("000.202", 7, QStringLiteral("PD5"));
        chequeNoBanco("000.203", 7, QStringLiteral("T%1").arg(t), "Sim");
        struct Caso {
            const char *cheque, *msg;   // nullptr: loaded
        } casos[] = {{"000.201", "Cliente : 8 - CLIENTE 8\rValor : 250,00     Data : 01/05/2030\r\r"
                                 "Esse cheque já foi gerado para outro cliente!"},
                     {"000.202", "Cliente : 7 - CLIENTE 7\rValor : 250,00     Dt. Venc. : 01/05/2030\r\r"
                                 "Esse cheque já foi lançado mas não está vinculado a essa troca"},
                     {"000.203", "Cheque devolvido e não acertado com o cliente.  Alteração negada."},
                     {"000.999", nullptr},   // a new cheque: nothing to load
                     {"000.100", nullptr}};
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.cheque);
            msgs.limpa();
            f.ch->Limpa();
            f.ch->EdCodBanco->setText(QStringLiteral("001"));
            f.ch->MEdCheque->setText(QString::fromLatin1(c.cheque));
            f.ch->EdConta->setText(QStringLiteral("c1"));
            EXPECT_EQ(f.ch->PnlChDadosExit(), c.msg == nullptr);
            if (c.msg) {
                EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
                EXPECT_TRUE(f.ch->EdCodBanco->text().isEmpty());
            } else {
                EXPECT_TRUE(msgs.mensagens().isEmpty());
            }
        }
        // The last one, this exchange's own, was loaded for alteration.
        EXPECT_EQ(f.ch->REdValorCh->text(), QStringLiteral("120,00"));
        // The key must be whole, in order.
        msgs.limpa();
        f.ch->Limpa();
        f.ch->EdCodBanco->setText(QStringLiteral("001"));
        EXPECT_FALSE(f.ch->PnlChDadosExit());
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado o número do cheque"));
        f.BtnAband->click();
    });
    TFRChTroca f;
    ExecutaModal(f);
}

TEST_F(FormsTrocaDetalhes, PaginasPedemClienteEVendedor)
{
    cadastros();
    dialogos.espera<TFRecTroca>([&](TFRecTroca &f) {
        msgs.limpa();
        EXPECT_FALSE(f.PagCtrlEnter());
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado cliente"));
        f.EdCodClienteTr->setText(QStringLiteral("7"));
        f.EdClienteTr->setText(QStringLiteral("CLIENTE 7"));
        msgs.limpa();
        EXPECT_FALSE(f.PagCtrlEnter());
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado vendedor(a)"));
        f.EdCodVendTr->setText(QStringLiteral("3"));
        msgs.limpa();
        EXPECT_TRUE(f.PagCtrlEnter());
        EXPECT_TRUE(msgs.mensagens().isEmpty());
        f.BtnAband->click();
    });
    TFRecTroca f;
    ExecutaModal(f);
}

TEST_F(FormsTrocaDetalhes, CabecalhoSoQuandoMudaENumeroRecomeca)
{
    int t = 0;
    dialogos.espera<TFRecTroca>([&](TFRecTroca &f) {
        cabecalho(f);
        f.doc->REdValor->setText(QStringLiteral("200,00"));
        f.doc->BtnAcresc->setEnabled(true);
        f.doc->BtnAcresc->click();
        t = f.codTroca();
        ASSERT_GT(t, 0);
        executa(QStringLiteral("update Troca set UDHUM = 'MARCA' where Codigo = ?"), {t});
        // Unchanged header: the second item leaves the row as it was.
        f.doc->REdValor->setText(QStringLiteral("300,00"));
        f.doc->BtnAcresc->setEnabled(true);
        f.doc->BtnAcresc->click();
        EXPECT_EQ(valorNoBanco(QStringLiteral("select UDHUM from Troca where Codigo = %1").arg(t)).toString(),
                  QStringLiteral("MARCA"));
        // A changed header is written with the next item.
        f.EdObsTr->setText(QStringLiteral("NOVA OBS"));
        f.doc->REdValor->setText(QStringLiteral("50,00"));
        f.doc->BtnAcresc->setEnabled(true);
        f.doc->BtnAcresc->click();
        EXPECT_EQ(valorNoBanco(QStringLiteral("select Obs from Troca where Codigo = %1").arg(t)).toString(),
                  QStringLiteral("NOVA OBS"));
        EXPECT_NE(valorNoBanco(QStringLiteral("select UDHUM from Troca where Codigo = %1").arg(t)).toString(),
                  QStringLiteral("MARCA"));

        // Focus coming back to the number from elsewhere keeps the exchange; the user
        // entering it starts over.
        QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(f.EdCodTroca, &volta);
        EXPECT_EQ(f.codTroca(), t);
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.EdCodTroca, &entra);
        EXPECT_TRUE(f.EdCodTroca->text().isEmpty());
        EXPECT_TRUE(f.EdClienteTr->text().isEmpty());
        EXPECT_EQ(f.doc->DBGrdTrocaRec->rowCount(), 0);
        // Typing the number again shows what was recorded.
        f.EdCodTroca->setText(QString::number(t));
        ASSERT_TRUE(f.EdCodTrocaExit());
        EXPECT_EQ(f.doc->DBGrdTrocaRec->rowCount(), 3);
        EXPECT_EQ(f.REdVrLanc->text(), QStringLiteral("550,00"));
        f.BtnAband->click();
    });
    TFRecTroca f;
    ExecutaModal(f);
}

} // namespace
