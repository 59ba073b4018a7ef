// The database location: the rule that turns a chosen file into the stored location, and
// the location dialog driven as a user would.

#include "core/arquivoini.h"
#include "core/configbd/caminho_banco.h"
#include "core/configbd/secao_backup.h"
#include "core/configbd/tfconfigbd.h"
#include "core/ui/modal.h"
#include "support/dialogos_teste.h"
#include "support/disco_cheio.h"
#include "support/processo_filho.h"
#include "core/gravacao_arquivo.h"
#include "support/gravador_mensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::configbd;
using vx::teste::DialogosTeste;
using vx::teste::GravadorMensagens;

TEST(ConfigBDCaminho, RegraDaUnidade)
{
    struct Caso {
        const char *unidade, *arquivo, *esperado;
    } casos[] = {
        // A local drive: the file as it is.
        {"c: [SISTEMA]", "C:\\SIS\\DADOS.FDB", "C:\\SIS\\DADOS.FDB"},
        // A mapped share: server, drive letter, the path on it.
        {"f: \\\\SRV1\\D", "F:\\BASE\\X.FDB", "SRV1:D:\\BASE\\X.FDB"},
        {"f: \\\\SRV1\\D", "F:\\DADOS\\BASE.FDB", "SRV1:D:\\DADOS\\BASE.FDB"},
        // A share named DADOS stands for drive D of the server.
        {"g: \\\\SERVIDOR\\DADOS", "G:\\EMP\\VX.GDB", "SERVIDOR:D:\\EMP\\VX.GDB"},
        // No backslash in the file name, or no drive letter after the server: no path.
        {"f: \\\\SRV1\\D", "F:", ""},
        {"f: \\\\SRV1", "F:\\X.FDB", ""},
        {"f: \\\\SRV1\\", "F:\\X.FDB", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CaminhoDaUnidade(QString::fromUtf8(c.unidade), QString::fromUtf8(c.arquivo)),
                  QString::fromUtf8(c.esperado))
            << c.unidade << " | " << c.arquivo;
}

TEST(ConfigBDCaminho, CompartilhamentosReconhecidosNoNomeEMontagens)
{
    const QList<Montagem> montagens = {
        {QStringLiteral("/dev/sda1"), QStringLiteral("/"), QStringLiteral("ext4")},
        {QStringLiteral("//SRV1/D"), QStringLiteral("/mnt/srv1d"), QStringLiteral("cifs")},
        {QStringLiteral("//SRV2/DADOS/sistema"), QStringLiteral("/mnt/sis tema"), QStringLiteral("smb3")},
        {QStringLiteral("srv3:/export"), QStringLiteral("/mnt/nfs"), QStringLiteral("nfs4")},
    };
    struct Caso {
        const char *arquivo, *esperado;
    } casos[] = {
        {"/home/ana/dados/VORELIX.FDB", "/home/ana/dados/VORELIX.FDB"},
        {"\\\\SRV1\\D\\BASE\\X.FDB", "SRV1:D:\\BASE\\X.FDB"},
        {"//SRV1/D/BASE/X.FDB", "SRV1:D:\\BASE\\X.FDB"},
        {"smb://SRV1/D/BASE/X.FDB", "SRV1:D:\\BASE\\X.FDB"},
        {"/run/user/1000/gvfs/smb-share:server=srv1,share=d/BASE/X.FDB", "srv1:d:\\BASE\\X.FDB"},
        {"/mnt/srv1d/BASE/X.FDB", "SRV1:D:\\BASE\\X.FDB"},
        // A share mounted from a folder inside it keeps that folder in the path.
        {"/mnt/sis tema/BASE.FDB", "SRV2:D:\\sistema\\BASE.FDB"},
        // Only the mount point itself or what lies below it, not a look-alike folder.
        {"/mnt/srv1dx/BASE.FDB", "/mnt/srv1dx/BASE.FDB"},
        // Other network file systems are not shares of a Windows server.
        {"/mnt/nfs/BASE.FDB", "/mnt/nfs/BASE.FDB"},
        // The share itself is not a file.
        {"\\\\SRV1\\D", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CaminhoBanco(QString::fromUtf8(c.arquivo), montagens), QString::fromUtf8(c.esperado)) << c.arquivo;
}

namespace {

class ConfigBD : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        form.PastaPrograma = pasta.path();
        form.montagens = [] { return QList<Montagem>{}; };
        // A database file in the program folder and one in a folder beside it.
        QDir(pasta.path()).mkpath(QStringLiteral("dados"));
        for (const QString &n : {QStringLiteral("dados/BASE.FDB"), QStringLiteral("dados/ANTIGA.GDB")}) {
            QFile f(QDir(pasta.path()).filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    QString ini() const { return QDir(pasta.path()).filePath(QStringLiteral("DatabaseName.INI")); }
    // The mode bits of a file (owner, group, others).
    static QFileDevice::Permissions modo(const QString &f)
    {
        return QFileInfo(f).permissions()
             & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                | QFileDevice::ExeOther);
    }
    QString arquivo(const QString &n) const { return QDir(pasta.path()).filePath(n); }
    QLineEdit *EdArquivo() { return form.findChild<QLineEdit *>(QStringLiteral("EdArquivo")); }
    QComboBox *Filtro() { return form.findChild<QComboBox *>(QStringLiteral("FilterComboBox1")); }
    QPushButton *botao(const char *nome) { return form.findChild<QPushButton *>(QString::fromLatin1(nome)); }

    QTemporaryDir pasta;
    TFConfigBD form;
    GravadorMensagens msgs;
};


TEST_F(ConfigBD, EscolhaEGravacaoFechamComOkEPreservamOResto)
{
    // Another part of the file that the dialog must leave alone.
    ArquivoIni(ini()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("Dias"), QStringLiteral("15"));
    ArquivoIni(ini()).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), QStringLiteral("/velho/X.FDB"));

    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &f) {
         EXPECT_FALSE(botao("BotaoGravar")->isEnabled());
         EXPECT_TRUE(EdArquivo()->hasFocus());
         botao("BtnProcurar")->click();
         EXPECT_TRUE(botao("BotaoGravar")->isEnabled());
         botao("BotaoGravar")->click();
         EXPECT_FALSE(f.isVisible());
     })
        .respondeEscolha(arquivo(QStringLiteral("dados/BASE.FDB")));
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoOk);

    // The chooser started in the program folder with the Firebird files first.
    ASSERT_EQ(d.pedidos().size(), 1);
    EXPECT_EQ(d.pedidos().at(0).inicial, pasta.path());
    EXPECT_TRUE(d.pedidos().at(0).filtro.startsWith(QStringLiteral("Arquivos FireBird (*.fdb *.FDB)")));

    const ArquivoIni lido(ini());
    EXPECT_EQ(lido.leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), arquivo(QStringLiteral("dados/BASE.FDB")));
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("Dias")), QStringLiteral("15"));
    EXPECT_TRUE(msgs.vazio());
    // The file keeps the database password: its owner alone reads it from now on.
    EXPECT_EQ(modo(ini()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ConfigBD, IniNovoNasceSoParaODono)
{
    ASSERT_FALSE(QFileInfo::exists(ini()));
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &) {
         botao("BtnProcurar")->click();
         botao("BotaoGravar")->click();
     })
        .respondeEscolha(arquivo(QStringLiteral("dados/BASE.FDB")));
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoOk);
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")),
              arquivo(QStringLiteral("dados/BASE.FDB")));
    EXPECT_EQ(modo(ini()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ConfigBD, SemArquivoAvisaVoltaAPastaDoProgramaENaoFecha)
{
    struct Caso {
        const char *descricao;
        QString digitado;
    } casos[] = {
        {"nothing chosen", QString()},
        {"a file that is not there", QStringLiteral("/nao/existe/BASE.FDB")},
        {"a folder", QStringLiteral("dados")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        DialogosTeste d;
        d.espera<TFConfigBD>([&](TFConfigBD &f) {
             // The chooser moved to another folder, then the user typed (or cleared) the name.
             botao("BtnProcurar")->click();
             EXPECT_EQ(f.pastaAtual(), arquivo(QStringLiteral("dados")));
             EdArquivo()->setText(c.digitado);
             botao("BotaoGravar")->setEnabled(true);
             botao("BotaoGravar")->click();
             EXPECT_TRUE(f.isVisible());
             EXPECT_EQ(f.pastaAtual(), pasta.path());
             EXPECT_FALSE(botao("BotaoGravar")->isEnabled());
             EXPECT_TRUE(EdArquivo()->text().isEmpty());
             botao("BotaoAbandonar")->click();
         })
            .respondeEscolha(arquivo(QStringLiteral("dados/ANTIGA.GDB")));
        EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoAbandono);
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado o arquivo")});
        EXPECT_FALSE(QFile::exists(ini()));
    }
}

TEST_F(ConfigBD, PeloMenuGravarNaoFechaEEscSaiSemOk)
{
    form.ResultadoGravar = 0;
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &f) {
        // A name typed by hand is taken from the program folder; a server path as typed.
        QTest::keyClicks(EdArquivo(), QStringLiteral("dados/BASE.FDB"));
        botao("BotaoGravar")->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")),
                  arquivo(QStringLiteral("dados/BASE.FDB")));
        QTest::keyClicks(EdArquivo(), QStringLiteral("srv1:/dados/BASE.FDB"));
        botao("BotaoGravar")->click();
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(EdArquivo(), Qt::Key_Escape);
    });
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoAbandono);
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")),
              QStringLiteral("srv1:/dados/BASE.FDB"));
    EXPECT_TRUE(msgs.vazio());
}

// The program's disk full: "&Gravar" says which file could not be written and why, the
// settings file stays as it was (never emptied), and the dialog stays open.
TEST_F(ConfigBD, DiscoCheioAvisaEDeixaOIniComoEstava)
{
    const QString programa = arquivo(QStringLiteral("programa"));
    vx::teste::DiscoCheio disco(programa, 256);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    form.PastaPrograma = programa;
    const QString iniPrograma = QDir(programa).filePath(QStringLiteral("DatabaseName.INI"));
    ASSERT_TRUE(ArquivoIni(iniPrograma).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"),
                                                   QStringLiteral("/velho/X.FDB")));
    ASSERT_TRUE(ArquivoIni(iniPrograma).gravaTexto(QStringLiteral("Backup"), QStringLiteral("Dias"), QStringLiteral("15")));
    QFile f(iniPrograma);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    disco.enche();

    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &dialogo) {
         botao("BtnProcurar")->click();
         botao("BotaoGravar")->click();
         EXPECT_TRUE(dialogo.isVisible());
         QTest::keyClick(EdArquivo(), Qt::Key_Escape);
     })
        .respondeEscolha(arquivo(QStringLiteral("dados/BASE.FDB")));
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoAbandono);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.")
                                             .arg(iniPrograma)});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("DatabaseName.INI")});
}

// The child of the kill test below: "&Gravar" in the program folder the parent names, killed
// by itself at the writer's call the parent names.
TEST_F(ConfigBD, DISABLED_FilhoGrava)
{
    form.PastaPrograma = qEnvironmentVariable("VX_FILHO_PROGRAMA");
    vx::teste::MataNaChamada(qEnvironmentVariableIntValue("VX_FILHO_MATA"));
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &) {
         botao("BtnProcurar")->click();
         botao("BotaoGravar")->click();
     })
        .respondeEscolha(QDir(form.PastaPrograma).filePath(QStringLiteral("dados/BASE.FDB")));
    ExecutaModal(form);
}

// The program killed at each call of the settings file's writes ("&Gravar" writes the
// location, then the backup section): the file is always one of its whole versions, never
// empty or cut, and what the killed write left goes with the next save.
TEST_F(ConfigBD, MortoEmCadaChamadaOIniFicaInteiro)
{
    const QByteArray antigo("[DatabaseName]\r\nPath=/velho/X.FDB\r\n\r\n[Backup]\r\nDias=15\r\nAtivo=1\r\n");
    auto poeAntigo = [&] {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(antigo);
    };
    auto le = [&] {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    };
    // The versions the file goes through, and the writer's calls.
    poeAntigo();
    QList<QByteArray> versoes{antigo};
    int chamadas = 0;
    InstalaFalhaGravacao([&](PassoGravacao p, const QString &) {
        ++chamadas;
        if (p == PassoGravacao::Criacao && chamadas > 1)
            versoes << le();
        return 0;
    });
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &) {
         botao("BtnProcurar")->click();
         botao("BotaoGravar")->click();
     })
        .respondeEscolha(arquivo(QStringLiteral("dados/BASE.FDB")));
    ExecutaModal(form);
    InstalaFalhaGravacao({});
    versoes << le();
    ASSERT_GE(versoes.size(), 3);
    ASSERT_GE(chamadas, 15);

    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("VX_FILHO_PROGRAMA"), pasta.path());
    for (int k = 1; k <= chamadas; ++k) {
        SCOPED_TRACE(k);
        poeAntigo();
        amb.insert(QStringLiteral("VX_FILHO_MATA"), QString::number(k));
        ASSERT_GE(vx::teste::RodaFilho(QStringLiteral("ConfigBD.DISABLED_FilhoGrava"), amb, -1), 0);
        EXPECT_TRUE(versoes.contains(le())) << le().toStdString();
    }
    // Not killed: the last version.
    poeAntigo();
    amb.insert(QStringLiteral("VX_FILHO_MATA"), QString::number(chamadas + 1));
    ASSERT_GE(vx::teste::RodaFilho(QStringLiteral("ConfigBD.DISABLED_FilhoGrava"), amb, -1), 0);
    EXPECT_EQ(le(), versoes.last());
    // Killed after the rename, before the old file's hidden name went: the next save (of
    // another database) removes what the killed one left.
    poeAntigo();
    amb.insert(QStringLiteral("VX_FILHO_MATA"), QString::number(chamadas));
    ASSERT_GE(vx::teste::RodaFilho(QStringLiteral("ConfigBD.DISABLED_FilhoGrava"), amb, -1), 0);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    DialogosTeste outra;
    outra.espera<TFConfigBD>([&](TFConfigBD &) {
              botao("BtnProcurar")->click();
              botao("BotaoGravar")->click();
          })
        .respondeEscolha(arquivo(QStringLiteral("dados/ANTIGA.GDB")));
    ExecutaModal(form);
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), arquivo(QStringLiteral("dados/ANTIGA.GDB")));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DatabaseName.INI")});
}

TEST_F(ConfigBD, FiltroInterbaseVemPrimeiroEF5MostraAPastaDoPrograma)
{
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &) {
         // Changing the filter is a change: "&Gravar" comes on.
         Filtro()->setCurrentIndex(1);
         EXPECT_TRUE(botao("BotaoGravar")->isEnabled());
         botao("BtnProcurar")->click();
         QTest::keyClick(EdArquivo(), Qt::Key_F5);
         botao("BotaoGravar")->click();
     })
        .respondeEscolha(arquivo(QStringLiteral("dados/ANTIGA.GDB")));
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoOk);
    ASSERT_EQ(d.pedidos().size(), 1);
    EXPECT_TRUE(d.pedidos().at(0).filtro.startsWith(QStringLiteral("Arquivos Interbase (*.gdb *.GDB);;")));
    EXPECT_EQ(msgs.textos(), QStringList{QDir::toNativeSeparators(pasta.path()) + QDir::separator()});
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")),
              arquivo(QStringLiteral("dados/ANTIGA.GDB")));
}

TEST_F(ConfigBD, ArquivoEmCompartilhamentoGravaOCaminhoDoServidor)
{
    QDir(pasta.path()).mkpath(QStringLiteral("rede/BASE"));
    QFile f(arquivo(QStringLiteral("rede/BASE/X.FDB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString ponto = arquivo(QStringLiteral("rede"));
    form.montagens = [ponto] { return QList<Montagem>{{QStringLiteral("//SRV1/D"), ponto, QStringLiteral("cifs")}}; };

    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &) { botao("BtnProcurar")->click(); botao("BotaoGravar")->click(); })
        .respondeEscolha(arquivo(QStringLiteral("rede/BASE/X.FDB")));
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoOk);
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")),
              QStringLiteral("SRV1:D:\\BASE\\X.FDB"));
}

TEST(ConfigBDBackup, ServidorDoBanco)
{
    struct Caso {
        const char *banco, *servidor;
    } casos[] = {
        {"/home/ana/dados/VORELIX.FDB", "localhost"},
        {"srv1:/dados/BASE.FDB", "srv1"},
        {"SRV1:D:\\BASE\\X.FDB", "SRV1"},
        {"192.168.0.10:/dados/BASE.FDB", "192.168.0.10"},
        // A drive letter is no server.
        {"C:\\SIS\\DADOS.FDB", "localhost"},
        {"dados/BASE.FDB", "localhost"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ServidorDoCaminho(QString::fromUtf8(c.banco)), QString::fromUtf8(c.servidor)) << c.banco;
}

TEST_F(ConfigBD, NovoIniGanhaASecaoBackupDoBancoEscolhido)
{
    const QString base = arquivo(QStringLiteral("dados/BASE.FDB"));
    form.ResultadoGravar = 0;
    QLineEdit *atual = form.findChild<QLineEdit *>(QStringLiteral("EdAtual"));
    ASSERT_NE(atual, nullptr);
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &f) {
         // No INI yet: nothing in use.
         EXPECT_EQ(atual->text(), QStringLiteral("(não configurado)"));
         EXPECT_TRUE(atual->isReadOnly());
         botao("BtnProcurar")->click();
         botao("BotaoGravar")->click();
         // The location just saved is the one in use now.
         EXPECT_EQ(atual->text(), base);
         // A later change of location keeps the backup settings the file has.
         QTest::keyClicks(EdArquivo(), QStringLiteral("srv1:/dados/BASE.FDB"));
         botao("BotaoGravar")->click();
         EXPECT_EQ(atual->text(), QStringLiteral("srv1:/dados/BASE.FDB"));
         f.reject();
     })
        .respondeEscolha(base);
    ExecutaModal(form);

    const ArquivoIni lido(ini());
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("ServerName")), QStringLiteral("localhost"));
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName")), base);
    EXPECT_EQ(lido.leInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 0), 7);
    EXPECT_EQ(lido.leInteiro(QStringLiteral("Backup"), QStringLiteral("Ativo"), 0), 1);
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(ConfigBD, SecaoBackupExistenteFicaComoEsta)
{
    ArquivoIni(ini()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), QStringLiteral("/outro/X.FDB"));
    ArquivoIni(ini()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("Ativo"), QStringLiteral("0"));
    DialogosTeste d;
    d.espera<TFConfigBD>([&](TFConfigBD &) { botao("BtnProcurar")->click(); botao("BotaoGravar")->click(); })
        .respondeEscolha(arquivo(QStringLiteral("dados/BASE.FDB")));
    EXPECT_EQ(ExecutaModal(form), TFConfigBD::ResultadoOk);
    const ArquivoIni lido(ini());
    EXPECT_EQ(lido.chaves(QStringLiteral("Backup")), (QStringList{QStringLiteral("DatabaseName"), QStringLiteral("Ativo")}));
    EXPECT_EQ(lido.leTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName")), QStringLiteral("/outro/X.FDB"));
}

} // namespace
