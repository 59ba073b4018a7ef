// The settlement of a receivable through its form on the test server, the server killed at a
// chosen statement: the program goes on with the lost-connection message (the click runs as
// the event loop runs it, through the program's error handler), the database holds the
// settlement whole or not at all, and after a reconnection the same form settles it.
//
// Two ways of settling: in full ("Gravar": the receivable settled with the amount paid) and
// by a payment on account of the whole net value, settling it ("Acrescentar", answered
// "Sim": the payment row and the settled receivable, both or neither).

#include "core/db/erro_banco.h"
#include "core/principal/aplicacao.h"
#include "finance/tfrecbaixa.h"
#include "sales/test_vendas_comum.h"
#include "support/servidor_caido.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vx::teste {
namespace {

class RecBaixaServidorCaido : public NoServidor<Vendas> {
protected:
    // A receivable of 1000,00 (net 950,00) due 10/05/24, open.
    void documento(const QString &codigo)
    {
        insere(QStringLiteral("REC"),
               {"CODIGO", "TIPO", "DTDOC", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC", "VALOR", "JRMES", "VRJURO", "MULTA",
                "VRMULTA", "DESCONT", "VRDESC", "VRLIQ", "VRCONTA", "BAIXA", "UDHUM", "FLAG"},
               {codigo, "Duplicata", QDate(2024, 4, 10), "Sim", 7, "CLIENTE SETE", QDate(2024, 5, 10), "1000", "3", "1", "2",
                "20", "5", "50", "950", "0", "Não", "S1", 1});
    }

    struct Modo {
        const char *nome;
        // Settles the loaded document on the form (the click and its answers).
        void (*baixa)(TFRecBaixa &f, GravadorMensagens &msgs);
        int pagamentos;   // payment rows a whole settlement leaves
    };

    // Loads the document by its number and settles it as modo does, the click delivered by
    // the event loop.
    bool baixa(TFRecBaixa &f, const QString &codigo, const Modo &m)
    {
        msgs.limpa();
        return ExecutaProtegido([&] {
            f.FormShow();
            QTest::keyClicks(f.EdCodigo, codigo);
            if (!f.EdCodigoExit())
                return false;
            m.baixa(f, msgs);
            return true;
        });
    }
    // "nada" (open, no payment), "tudo" (settled, with the payment rows of the way), or
    // what the rows hold.
    QString estado(const QString &codigo, int pagamentos)
    {
        const auto l = outra().linhas(QStringLiteral("select Baixa, VrPgto, (select count(*) from RecPC p where p.Flag <> 3 "
                                                     "and p.CodDoc = r.Codigo) from Rec r where r.Flag <> 3 and r.Codigo = ?"),
                                      {codigo});
        if (l.size() != 1)
            return QStringLiteral("%1 linhas").arg(l.size());
        const QString baixa = l[0][0].toString().trimmed();
        const int pcs = l[0][2].toInt();
        if (baixa == QStringLiteral("Não") && pcs == 0 && FixoDe(l[0][1]).ehZero())
            return QStringLiteral("nada");
        if (baixa == QLatin1String("Sim") && pcs == pagamentos && !FixoDe(l[0][1]).ehZero())
            return QStringLiteral("tudo");
        return QStringLiteral("baixa %1, pago %2, %3 pagamentos").arg(baixa, l[0][1].toString()).arg(pcs);
    }
};

void gravaInteira(TFRecBaixa &f, GravadorMensagens &)
{
    f.MEdDtPgtoExit();   // the amount proposed for today
    f.BtnGravar->click();
}

void pagaPorConta(TFRecBaixa &f, GravadorMensagens &msgs)
{
    f.RBtnConta->click();
    f.EdVrConta->selectAll();
    QTest::keyClicks(f.EdVrConta, QStringLiteral("950,00"));
    f.CBoxFormaPgto->setCurrentText(QStringLiteral("Dinheiro"));
    msgs.responde(BotaoMsg::Sim);   // "Deseja dá baixa no documento ?"
    f.BtnAcrescentar->click();
}

TEST_F(RecBaixaServidorCaido, ServidorMortoNoMeioDaBaixaTudoOuNada)
{
    const Modo modos[] = {{"baixa inteira", gravaInteira, 0}, {"pagamento por conta que baixa", pagaPorConta, 1}};
    int rodada = 0;
    for (int m = 0; m < 2; ++m) {
        const Modo &modo = modos[m];
        SCOPED_TRACE(modo.nome);
        // How many statements a whole settlement sends, with a healthy server.
        const QString primeiro = QStringLiteral("S%1").arg(++rodada);
        documento(primeiro);
        int total = 0;
        {
            TFRecBaixa f;
            f.show();
            MataNoComando conta(0);
            ASSERT_TRUE(baixa(f, primeiro, modo));
            total = conta.contados();
        }
        ASSERT_EQ(estado(primeiro, modo.pagamentos), QStringLiteral("tudo")) << msgs.textos().join('|').toStdString();
        ASSERT_GT(total, 2);

        ContaMortes figura{m == 0 ? "baixa inteira de um recebimento" : "pagamento por conta que baixa o recebimento"};
        for (const int momento : MomentosDeMorte({1, total / 2, total}, total)) {
            SCOPED_TRACE(momento);
            const QString cod = QStringLiteral("S%1").arg(++rodada);
            documento(cod);
            TFRecBaixa f;
            f.show();
            bool vivo = false;
            {
                MataNoComando mata(momento);
                vivo = !baixa(f, cod, modo);   // here again, the click ended by the failure
                EXPECT_TRUE(mata.matou());
            }
            figura.conta(vivo, msgs.textos());   // and told why

            reergue();
            const QString depois = estado(cod, modo.pagamentos);
            const bool inteiro = depois == QLatin1String("nada") || depois == QLatin1String("tudo");
            EXPECT_TRUE(inteiro) << depois.toStdString();
            figura.tudoOuNada += inteiro;
            if (depois == QLatin1String("nada")) {
                // The same form settles it now.
                EXPECT_TRUE(baixa(f, cod, modo));
                EXPECT_EQ(estado(cod, modo.pagamentos), QStringLiteral("tudo")) << msgs.textos().join('|').toStdString();
            }
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
} // namespace vx::teste
