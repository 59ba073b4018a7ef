// A backup right after the first run: the INI that ./run.sh writes (through
// scripts/grava-ini.sh) is enough for the backup to work, with no hand editing.

#include "support/banco_teste.h"
#include "core/arquivoini.h"
#include "core/backup/tfbackup.h"
#include "test_modulos_comum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Runs the script ./run.sh uses to write the INI; its exit code.
int gravaIni(const QString &ini, const QString &banco = QString())
{
    QProcess p;
    QStringList args{vx::teste::PastaFontes() + QStringLiteral("/scripts/grava-ini.sh"), ini};
    if (!banco.isEmpty())
        args << banco;
    p.start(QStringLiteral("bash"), args);
    if (!p.waitForFinished(30000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class BackupPrimeiraExecucao : public vx::teste::ModulosBanco
{
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        ASSERT_TRUE(pasta.isValid());
        programa = pasta.filePath(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(programa));
    }
    QString ini() const { return QDir(programa).filePath(QStringLiteral("DatabaseName.INI")); }

    QTemporaryDir pasta;
    QString programa;
};


TEST_F(BackupPrimeiraExecucao, IniDoRunShBastaParaOBackup)
{
    ASSERT_EQ(gravaIni(ini(), banco.caminho()), 0);
    // The file as the program reads it: the database and its backup settings.
    const ArquivoIni lido(ini());
    EXPECT_EQ(lido.leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), banco.caminho());
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("ServerName")), QStringLiteral("localhost"));
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName")), banco.caminho());
    EXPECT_EQ(lido.leInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 0), 7);
    EXPECT_EQ(lido.leInteiro(QStringLiteral("Backup"), QStringLiteral("Ativo"), 0), 1);
    // Only its owner reads it (it may hold the database password).
    EXPECT_EQ(QFileInfo(ini()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    TFBackup f(nullptr, programa);
    f.show();
    const QString zip = pasta.filePath(QStringLiteral("copia.zip"));
    f.findChild<QLineEdit *>(QStringLiteral("EdPath"))->setText(zip);
    f.findChild<QPushButton *>(QStringLiteral("BtnGerar"))->click();

    // No "contact support", no question about a different database: the backup is made.
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(zip).isFile());
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from MovBck")).toInt(), 1);
}

TEST_F(BackupPrimeiraExecucao, IniAntigoSemBackupGanhaASecaoUmaVez)
{
    // An INI written by an earlier ./run.sh: the database alone, no final line end.
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DatabaseName]\r\nPath=srv1:/dados/VORELIX.FDB");
    }
    ASSERT_EQ(gravaIni(ini()), 0);
    ASSERT_EQ(gravaIni(ini()), 0);   // a second run adds nothing
    const ArquivoIni lido(ini());
    EXPECT_EQ(lido.secoes(), (QStringList{QStringLiteral("DatabaseName"), QStringLiteral("Backup")}));
    EXPECT_EQ(lido.leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), QStringLiteral("srv1:/dados/VORELIX.FDB"));
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("ServerName")), QStringLiteral("srv1"));
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName")), QStringLiteral("srv1:/dados/VORELIX.FDB"));

    // A backup section the user wrote stays as it is.
    ASSERT_TRUE(ArquivoIni(ini()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), QStringLiteral("/x.fdb")));
    ASSERT_EQ(gravaIni(ini()), 0);
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName")), QStringLiteral("/x.fdb"));
}

TEST_F(BackupPrimeiraExecucao, FalhaDoServicoExplicadaEmPortugues)
{
    ASSERT_EQ(gravaIni(ini(), banco.caminho()), 0);
    // The backup settings name a database that is not there (moved by hand).
    const QString sumido = pasta.filePath(QStringLiteral("sumido.fdb"));
    ASSERT_TRUE(ArquivoIni(ini()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), sumido));
    msgs.responde(BotaoMsg::Sim);   // back up the other database all the same
    TFBackup f(nullptr, programa);
    f.show();
    f.findChild<QLineEdit *>(QStringLiteral("EdPath"))->setText(pasta.filePath(QStringLiteral("copia.zip")));
    f.findChild<QPushButton *>(QStringLiteral("BtnGerar"))->click();
    ASSERT_EQ(msgs.mensagens().size(), 2);
    const QString texto = msgs.mensagens()[1].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral(
        "O backup não foi feito: o serviço de backup do banco de dados informou um erro.\r\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("sumido.fdb"))) << texto.toStdString();
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from MovBck")).toInt(), 0);
}

} // namespace
