// Errors that reach the application's error handler: a failure of the backup service and
// a damaged news file are written to the error log ErroSystem.GES and then shown, as every
// error nobody else catches.

#include "core/acesso/errolog.h"
#include "core/arquivoini.h"
#include "core/backup/tfbackup.h"
#include "core/noticias/trssreader.h"
#include "core/principal/aplicacao.h"
#include "core/usecundaria.h"
#include "support/log_erros.h"
#include "test_modulos_comum.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// The main form's handler (the error log) over a log file of the test's own.
class ErrosRegistrados : public vx::teste::ModulosBanco
{
protected:
    // The log path is set before the handler goes in, so an error caught by the handler already
    // has the test's own file to go to.
    void SetUp() override
    {
        ModulosBanco::SetUp();
        ASSERT_TRUE(pasta.isValid());
        log = pasta.filePath(QStringLiteral("ErroSystem.GES"));
        DefineArquivoErroLog(log);
        // The handler that was in place is returned by the installing call and kept, because
        // TearDown must put that one back for the tests that follow.
        anterior = InstalaTratadorExcecao([](const QString &mensagem, const QString &detalhe) { GravaErro(mensagem, detalhe); });
    }
    // Undone in reverse order: the test's handler comes out while its log path is still set, then
    // the path is reset, and the base fixture goes last.
    void TearDown() override
    {
        InstalaTratadorExcecao(anterior);
        DefineArquivoErroLog(QString());
        ModulosBanco::TearDown();
    }

    // Reads the log again at each call, so a list taken earlier does not grow; a test calls it
    // after the step it wants to check.
    QStringList errosNoLog() const { return vx::teste::ErrosNoLog(log); }

    // Removed with its contents when the fixture is destroyed, which is after TearDown has stopped
    // using the log inside it.
    QTemporaryDir pasta;
    QString log;
    TratadorExcecao anterior;
};


TEST_F(ErrosRegistrados, FalhaDoServicoDeBackupVaiParaOLog)
{
    // The INI is completed in this folder before the form is built on it. Its Path names the
    // test's real database, while the Backup section names a file that is not created, so the
    // backup itself is what fails.
    const QString programa = pasta.filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(programa));
    const QString inexistente = pasta.filePath(QStringLiteral("nao_existe.fdb"));
    ArquivoIni ini(QDir(programa).filePath(QStringLiteral("DatabaseName.INI")));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), banco.caminho()));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), QStringLiteral("masterkey")));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), QStringLiteral("localhost")));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), inexistente));

    TFBackup f(nullptr, programa);
    f.show();
    // The answer has to be queued before the click, since the question comes up before the backup
    // runs and the checks follow click() without waiting.
    msgs.responde(BotaoMsg::Sim);   // another database than the connection's: go on
    f.findChild<QLineEdit *>(QStringLiteral("EdPath"))->setText(QDir(programa).filePath(QStringLiteral("X.zip")));
    f.findChild<QPushButton *>(QStringLiteral("BtnGerar"))->click();

    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("PnlStatus"))->text(), QStringLiteral("Falha na criação do arquivo GBK"));
    const QStringList erros = errosNoLog();
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(erros.size(), 1) << "the service's error is not in the log";
    EXPECT_TRUE(erros[0].contains(QLatin1String("nao_existe.fdb"))) << erros[0].toStdString();
    // Then shown, as the error handler shows every error.
    ASSERT_EQ(msgs.mensagens().size(), 2);
    // Message 0 is the question answered above; message 1 is the error.
    EXPECT_EQ(msgs.mensagens()[1].tipo, TipoMsg::Simples);
    EXPECT_EQ(msgs.mensagens()[1].texto, erros[0]);
}

TEST_F(ErrosRegistrados, ArquivoDeNoticiasDanificadoVaiParaOLog)
{
    QWidget principal;
    const QString arquivo = pasta.filePath(QStringLiteral("RSSVorelix40.xml"));
    struct Caso {
        const char *descricao;
        QByteArray conteudo;
        bool erro;
    } casos[] = {
        {"well-formed", "<rss><channel><item><title>ok</title><expDate>31/12/2099</expDate></item></channel></rss>", false},
        {"cut short", "<rss><channel><item><title>danificado</title>", true},
        {"tags crossed", "<rss><channel><item></channel></item></rss>", true},
    };
    // Running total, as the log is not emptied between cases: 0 after the well-formed file, 1
    // after the one cut short, 2 after the crossed tags. The messages are cleared each turn, so
    // their count starts again from zero.
    int esperados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        {
            // The inner block closes the file, and so flushes it, before the reader opens it.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.conteudo);
        }
        // No feed address: the kept file is all there is.
        TRSSReader r(QStringLiteral("RSSVorelix40.xml"), QString(), &principal, pasta.path());
        // Required for damaged files too: the form is made in any case, and its panels are checked
        // at the end of the turn.
        ASSERT_NE(r.ShowForm, nullptr);
        const QStringList erros = errosNoLog();
        if (!c.erro) {
            EXPECT_EQ(erros.size(), esperados);
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
            continue;
        }
        ++esperados;
        ASSERT_EQ(erros.size(), esperados) << "the damaged file is not in the log";
        EXPECT_TRUE(erros.last().startsWith(QStringLiteral("Arquivo de notícias inválido:"))) << erros.last().toStdString();
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].texto, erros.last());
        // The column stays, empty.
        EXPECT_TRUE(r.ShowForm->paineis().isEmpty());
    }
}

} // namespace
