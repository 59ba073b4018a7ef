// A month whose client, supplier, carrier, transmitter and company have CNPJs with letters:
// every state file, report and book and the NF-e request of the issued document come out as
// for the same month with numeric CNPJs, each CNPJ field carrying the new number's
// characters in its place and width.

#include "core/db/dataset.h"
#include "core/modulos/tfmodule.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/gidec.h"
#include "fiscal_files/livro_entrada.h"
#include "fiscal_files/livro_saida.h"
#include "fiscal_files/sefaz_ce.h"
#include "fiscal_files/test_sisif_comum.h"
#include "fiscal_issued/impressao_df.h"
#include "fiscal_issued/nfe_troca.h"
#include "core/modulos/tfmodulesif.h"
#include "support/captura_previa.h"
#include "support/cnpj_teste.h"

#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>

namespace vx::teste {
namespace {

// Runs one month of data through each writer twice, first with numeric CNPJs and then with
// lettered ones, and compares the two results. SetUp prepares the database, and geraTudo returns
// the files, report texts and request records as one map from name to bytes. Between the two calls
// the test rewrites the CNPJs in the tables. The first map, with the old numbers replaced, is then
// the expected value of the second, so both runs must start from emptied folders and a cleared
// message list.
class CnpjAlfanumericoNosArquivos : public BancoRetornos {
protected:
    void SetUp() override
    {
        BancoRetornos::SetUp();
        ins("update CONTROLE set DIEFIPI = 'S', DIEFSUBST = 'N', DIEFFDI = 'N', DIEFFDIPERC = 0, DIEFFDIVENC = null");
        // This must be the same text as the EMPRESA entry in the test's trocas table, because the
        // later update finds the row by this number.
        ins("update EMPRESA set CNPJ = ?", {QStringLiteral("06.990.590/0001-23")});
        FModule->IBDSControle->close();
        df::InstalaCalculados();
        fixture();
        ins("update PADF set PJ = 'Sim'");   // the client a company: its CNPJ in the request's record 1200
    }

    // The folder of one writer, emptied first.
    QString pastaDe(const char *nome)
    {
        // The folder sits under the fixture's temporary path and is reused by both runs. Emptying
        // it keeps a file that only the first run wrote from being read again as output of the
        // second.
        QDir d(pasta.path());
        d.mkpath(QString::fromLatin1(nome));
        QDir sub(d.filePath(QString::fromLatin1(nome)));
        for (const QString &f : sub.entryList(QDir::Files))
            sub.remove(f);
        return sub.path();
    }
    // A file that cannot be opened gets no entry, so it shows up as a missing key when the two
    // maps are compared. The prefix keeps equal file names from different writers apart.
    static void leArquivos(const QString &caminho, const char *prefixo, QMap<QString, QByteArray> &saida)
    {
        const QDir d(caminho);
        for (const QString &f : d.entryList(QDir::Files, QDir::Name)) {
            QFile a(d.filePath(f));
            if (a.open(QIODevice::ReadOnly))
                saida[QString::fromLatin1(prefixo) + f] = a.readAll();
        }
    }

    // Everything the month gives: the files by name, the reports' texts, the request's records.
    QMap<QString, QByteArray> geraTudo()
    {
        // The company's CNPJ changes between the two calls, so the dataset is reopened to read the
        // current row.
        FModule->IBDSEmpresa->close();
        FModule->IBDSEmpresa->open();
        QMap<QString, QByteArray> r;

        sisif::Pedido ps = pedido(sisif::Remessa::Mes, true);
        ps.pasta = pastaDe("sisif");
        const ResultadoRegraCom<sisif::Gerado> rs = sisif::Gera(ps);
        // A failed writer is recorded with EXPECT and the run goes on; ASSERT would not compile
        // here, because it returns without a value.
        EXPECT_TRUE(rs.feito()) << rs.mensagem.toStdString();
        leArquivos(ps.pasta, "sisif/", r);

        dief::Pedido pd;
        pd.pasta = pastaDe("dief");
        pd.finalidade = QStringLiteral("01");
        pd.motivo = QStringLiteral("01");
        pd.remessa = sisif::Remessa::Mes;
        pd.mes = QDate(2024, 3, 1);
        pd.itens = true;
        const ResultadoRegraCom<dief::Gerado> rd = dief::Gera(pd);
        EXPECT_TRUE(rd.feito()) << rd.mensagem.toStdString();
        leArquivos(pd.pasta, "dief/", r);

        {
            TFSEFAZ_CE f;
            f.show();
            f.MEdInicial->setText(QStringLiteral("03/2024"));
            f.MEdFinal->setText(QStringLiteral("03/2024"));
            f.DirListBoxDest->setText(pastaDe("sefaz"));
            // The answer is queued before the click, since the question comes up while the click
            // is being handled.
            msgs.responde(BotaoMsg::Nao);   // no inventory
            f.BtnGerarClick();
            leArquivos(f.DirListBoxDest->text(), "sefaz/", r);
            f.close();
        }
        {
            // Declared before the form, so it is destroyed after it and is in place for the form's
            // whole life.
            CapturaPrevia previa;
            TFRelPADFGIDEC f;
            f.MEdDtInicial->setText(QStringLiteral("01/03/24"));
            f.MEdDtFinal->setText(QStringLiteral("31/03/24"));
            f.BtnRelatorioClick();
            EXPECT_EQ(previa.documentos.size(), 1);
            r[QStringLiteral("gidec")] = previa.todos().join(QLatin1Char('\n')).toUtf8();
        }
        {
            CapturaPrevia previa;
            TFRelLvSaida f;
            f.MEdCompet->setText(QStringLiteral("03/2024"));
            f.BtnPesquisarClick();
            EXPECT_EQ(previa.documentos.size(), 1);
            r[QStringLiteral("livro de saídas")] = previa.todos().join(QLatin1Char('\n')).toUtf8();
        }
        {
            CapturaPrevia previa;
            TFRelLvEnt f;
            f.MEdCompet->setText(QStringLiteral("03/2024"));
            f.BtnPesquisarClick();
            EXPECT_EQ(previa.documentos.size(), 1);
            r[QStringLiteral("livro de entradas")] = previa.todos().join(QLatin1Char('\n')).toUtf8();
        }
        {
            // The document is opened first because LinhasEmissao takes its header and items from
            // the two shared datasets passed below.
            EXPECT_TRUE(df::AbreDocumento(QStringLiteral("000010")));
            nfe::TQUELTANFe t(nfe::CNPJEmpresa());
            r[QStringLiteral("nfe")] = t.LinhasEmissao(FModuleSif->IBDSPADF, FModuleSif->IBDSPADFItem,
                                                       QStringLiteral("1389"), QString())
                                           .join(QLatin1Char('\n'))
                                           .toUtf8();
        }
        for (const MensagemGravada &m : msgs.mensagens())
            EXPECT_NE(m.tipo, TipoMsg::Erro) << m.texto.toStdString();
        // Cleared so that the second call checks only its own messages.
        msgs.limpa();
        return r;
    }
};

TEST_F(CnpjAlfanumericoNosArquivos, CadaCampoLevaOsCaracteresEORestoFicaIgual)
{
    const QMap<QString, QByteArray> numerico = geraTudo();

    struct Troca {
        const char *tabela, *coluna, *antigo;
        QString novoBase;
    } trocas[] = {
        {"MPDF", "CNPJ_CPF", "11.222.333/0001-44", QStringLiteral("FORNEC0001AB")},   // supplier
        {"PADF", "CNPJ_CPF", "22.333.444/0001-55", QStringLiteral("CL1ENTE2Z0O1")},   // client
        {"TRANSP", "CNPJ_CPF", "33.444.555/0001-66", QStringLiteral("TRANSP000001")}, // carrier
        {"TRANSMISSOR", "IDENTIFIC", "12.345.678/0001-90", QStringLiteral("ABCDEFGHIJKL")},
        {"EMPRESA", "CNPJ", "06.990.590/0001-23", QStringLiteral("12ABC34501DE")},
    };
    auto semMascara = [](QString t) { return t.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-')); };
    for (const Troca &t : trocas) {
        // The base has 12 characters and the helper completes it to a full masked number, so
        // FORNEC0001AB takes the place of 11.222.333/0001-44.
        const QString novo = CnpjTesteMascarado(t.novoBase);
        ASSERT_TRUE(ValidaCNPJ(novo, false)) << novo.toStdString();
        // The new number binds to the set and the old one to the where, so rows holding another
        // number stay as they are.
        outra().executa(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(QLatin1String(t.tabela), QLatin1String(t.coluna)),
                        {novo, QString::fromLatin1(t.antigo)});
    }
    const QMap<QString, QByteArray> alfanumerico = geraTudo();

    // Checked before the loop, because looking up a missing key in a const map would give empty
    // bytes instead of an error.
    ASSERT_EQ(alfanumerico.keys(), numerico.keys());
    // Four entries are the report, the two books and the request, so this asks for at least five
    // files and keeps the loop from passing on almost nothing.
    EXPECT_GE(numerico.size(), 9) << QStringList(numerico.keys()).join(' ').toStdString();
    for (auto it = numerico.cbegin(); it != numerico.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The numeric month's output with each number replaced by the new one, masked and bare.
        QByteArray esperado = it.value();
        for (const Troca &t : trocas) {
            const QString novo = CnpjTesteMascarado(t.novoBase);
            // Reports may carry the masked form and files the bare one, such as 11222333000144, so
            // both are replaced. Neither form contains the other, so the order of the two calls
            // does not matter.
            esperado.replace(QByteArray(t.antigo), novo.toLatin1());
            esperado.replace(semMascara(QString::fromLatin1(t.antigo)).toLatin1(), semMascara(novo).toLatin1());
        }
        const QList<QByteArray> le = esperado.split('\n'), lo = alfanumerico[it.key()].split('\n');
        // Stops the test on a different line count, since the loop indexes both lists by the same
        // i.
        ASSERT_EQ(lo.size(), le.size());
        for (int i = 0; i < le.size(); ++i)
            EXPECT_EQ(lo[i], le[i]) << "linha " << i + 1;
    }

    // Where each one must be: the files' CNPJ fields (14 characters, no mask), the books'
    // company and participants, and the request's client and company, as stored.
    const QString fornec = CnpjTeste(QStringLiteral("FORNEC0001AB")), cliente = CnpjTeste(QStringLiteral("CL1ENTE2Z0O1")),
                  transp = CnpjTeste(QStringLiteral("TRANSP000001")), transm = CnpjTeste(QStringLiteral("ABCDEFGHIJKL"));
    // The comparison above would also pass if a number appeared in neither run, so these checks
    // require its presence.
    for (const char *arquivo : {"sisif/SISIF.TXT", "dief/DIEF.TXT"}) {
        SCOPED_TRACE(arquivo);
        const QByteArray a = alfanumerico.value(QString::fromLatin1(arquivo));
        for (const QString &n : {fornec, cliente, transp, transm})
            EXPECT_TRUE(a.contains(n.toLatin1())) << n.toStdString();
    }
    const QByteArray saidas = alfanumerico.value(QStringLiteral("livro de saídas"));
    EXPECT_TRUE(saidas.contains(CnpjTesteMascarado(QStringLiteral("12ABC34501DE")).toLatin1()));
    const QByteArray entradas = alfanumerico.value(QStringLiteral("livro de entradas"));
    EXPECT_TRUE(entradas.contains(CnpjTesteMascarado(QStringLiteral("TRANSP000001")).toLatin1()));
    const QList<QByteArray> nfe = alfanumerico.value(QStringLiteral("nfe")).split('\n');
    // The list's contains compares whole records, so nothing may follow the CNPJ.
    EXPECT_TRUE(nfe.contains("1200" + CnpjTesteMascarado(QStringLiteral("CL1ENTE2Z0O1")).toLatin1()));
    EXPECT_EQ(nfe.value(0), "0000" + CnpjTesteMascarado(QStringLiteral("12ABC34501DE")).toLatin1());
    // The records were joined without a trailing newline, so the last element is the closing
    // record and not an empty string.
    EXPECT_EQ(nfe.value(nfe.size() - 1), "9999" + CnpjTesteMascarado(QStringLiteral("12ABC34501DE")).toLatin1());
}

} // namespace
} // namespace vx::teste
