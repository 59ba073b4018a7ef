// The fiscal document of an order confirmation saved from its form on the test server, the
// server killed at a chosen statement of the save: the program goes on with the
// lost-connection message (the click runs as the event loop runs it, through the program's
// error handler), the document is written whole or not at all (no header without its lines
// and duplicatas, no confirmation linked to a document that is not there, no number used
// without its document), the stock is untouched, and after a reconnection the same form
// saves it under the next number.

#include "test_df_comum.h"

#include "core/db/erro_banco.h"
#include "core/principal/aplicacao.h"
#include "fiscal_issued/tfpadfconf.h"
#include "support/servidor_caido.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vx;

namespace {

class DFServidorCaido : public teste::NoServidor<teste::DocFiscal> {
protected:
    void SetUp() override
    {
        NoServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Printed forms for every save the kills may ask for.
        for (int i = 10; i <= 99; ++i)
            insere("AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "SERIENUM", "FORMULARIO", "FLAG"},
                   {QStringLiteral("0000%1").arg(i), 1, 2024, "A", QString::number(499 + i), QStringLiteral("0000%1").arg(i), 1});
    }
    // Another confirmation of order 1520, of the same three items.
    void novaConfirmacao(const QString &conf, int id)
    {
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {id, conf, "1520", QDate(2024, 5, 17), "100", "100", 1});
        const QByteArray c = conf.toLatin1();
        itemConf("P1", "001", "G1", "2", "20", c.constData());
        itemConf("P1", "001", "G2", "1", "20", c.constData());
        itemConf("P2", "002", "G1", "1", "40", c.constData());
    }
    // Fills what the user types and clicks "Gravar", as the event loop delivers the click:
    // what escapes the click goes to the program's error handler.  True when the click ended
    // normally.
    bool grava(TFPADFConf &f)
    {
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);   // "Lista Documento Fiscal ?"
        return ExecutaProtegido([&] {
            for (const auto &[nome, texto] : {std::pair{"MEdCFOP1", "5.101"}, {"EdTransp", "O MESMO"}, {"IEdQtVol", "2"},
                                              {"EdEspecie", "CAIXA"}})
                f.findChild<QLineEdit *>(QString::fromLatin1(nome))->setText(QString::fromLatin1(texto));
            f.BtnGravar->click();
            return true;
        });
    }
    // Rows of the documents, of their lines and duplicatas, and confirmations linked.
    QString retrato()
    {
        return coluna("select (select count(*) from PADF where Flag <> 3), (select count(*) from PADFItem where Flag <> 3), "
                      "(select count(*) from Rec where Flag <> 3), "
                      "(select count(*) from PAPedC where Flag <> 3 and CodDF is not null) from rdb$database")
            .value(0);
    }
    // Every document whole: its two lines, three duplicatas coded by its number and one
    // confirmation linked to it; and the numbers used are exactly 1 to the documents' count.
    bool documentosInteiros()
    {
        const QStringList inteiros = coluna(
            "select h.Codigo from PADF h where h.Flag <> 3 "
            "and (select count(*) from PADFItem i where i.Flag <> 3 and i.CodDF = h.Codigo) = 2 "
            "and (select count(*) from Rec r where r.Flag <> 3 and r.CodVinc = h.Codigo and r.Tipo = 'Duplicata' "
            "     and r.Codigo starting with trim(h.Codigo) || '/') = 3 "
            "and (select count(*) from PAPedC c where c.Flag <> 3 and c.CodDF = h.Codigo) = 1 order by h.Codigo");
        QStringList esperados;
        for (int i = 1; i <= inteiros.size(); ++i)
            esperados << df::PreencheNumero(QString::number(i));
        const QString n = QString::number(inteiros.size());
        return inteiros == esperados && retrato() == QStringList{n, QString::number(2 * inteiros.size()),
                                                                 QString::number(3 * inteiros.size()), n}
                                                         .join(QLatin1Char('|'));
    }
    QStringList estoque() { return coluna("select CodProd, CodCor, Qt1, PesoBruto, UDHUM from PAEstoque order by 1, 2"); }
};

TEST_F(DFServidorCaido, ServidorMortoNoMeioDaGravacaoTudoOuNadaEProximoNumero)
{
    // How many statements a whole save sends, with a healthy server.
    int total = 0;
    {
        TFPADFConf f(QStringLiteral("02"), QStringLiteral("1520"));
        f.show();
        teste::MataNoComando conta(0);
        ASSERT_TRUE(grava(f));
        total = conta.contados();
        ASSERT_EQ(f.numeroGravado(), "000001") << msgs.textos().join('|').toStdString();
    }
    ASSERT_TRUE(documentosInteiros()) << retrato().toStdString();
    ASSERT_GT(total, 5);
    const QStringList estoqueAntes = estoque();

    teste::ContaMortes figura{"gravação do documento fiscal da confirmação"};
    int rodada = 0;
    for (const int momento : teste::MomentosDeMorte({1, total / 2, total - 1, total}, total)) {
        SCOPED_TRACE(momento);
        const QString conf = QString::number(10 + rodada);
        novaConfirmacao(conf, 10 + rodada++);
        const int documentos = coluna("select count(*) from PADF where Flag <> 3").value(0).toInt();
        TFPADFConf f(conf, QStringLiteral("1520"));
        f.show();
        const QString proposto = df::PreencheNumero(QString::number(documentos + 1));
        EXPECT_EQ(f.EdCodigo->text(), proposto);
        bool vivo = false;
        {
            teste::MataNoComando mata(momento);
            vivo = !grava(f);   // here again, the click ended by the failure
            EXPECT_TRUE(mata.matou());
        }
        EXPECT_TRUE(vivo);
        figura.conta(vivo, msgs.textos());   // and told why

        reergue();
        // All or nothing, the stock as it was.
        const int depois = coluna("select count(*) from PADF where Flag <> 3").value(0).toInt();
        const bool inteiro = documentosInteiros() && (depois == documentos || depois == documentos + 1)
                             && estoque() == estoqueAntes;
        EXPECT_TRUE(inteiro) << retrato().toStdString();
        figura.tudoOuNada += inteiro;
        if (depois == documentos) {
            // The same form saves it now, under the number that comes next.
            EXPECT_TRUE(grava(f)) << msgs.textos().join('|').toStdString();
            EXPECT_EQ(f.numeroGravado(), proposto) << msgs.textos().join('|').toStdString();
            EXPECT_TRUE(documentosInteiros()) << retrato().toStdString();
        }
        EXPECT_EQ(df::ProximoNumero(), df::PreencheNumero(QString::number(documentos + 2)));
        if (HasFatalFailure())
            break;
    }
}

} // namespace
