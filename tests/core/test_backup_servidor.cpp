// The backup of a database kept by a server: the server sends it, this program writes it
// (the server is never asked to write into the client's folders), owner-only.

#include "core/backup/compactacao.h"
#include "core/backup/servico_backup.h"
#include "core/backup/tfbackup.h"
#include "core/db/erro_banco.h"
#include "test_db_servidor_comum.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vx;
using vx::teste::ModulosServidor;

namespace {

const QFileDevice::Permissions SoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions permissoes(const QString &arquivo)
{
    // Only the bits of the mode (Qt also reports the "user" bits of the owner).
    return QFileInfo(arquivo).permissions()
         & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther);
}

// The rows of a few tables, as text: a restored copy must give the same.
QStringList retratoResumido(db::Conexao &c)
{
    QStringList r;
    for (const char *tabela : {"CONTROLE", "EMPRESA", "COR", "SENHA"}) {
        QStringList linhas;
        for (const QVariantList &l : c.linhas(QStringLiteral("select * from %1").arg(QLatin1String(tabela)))) {
            QStringList campos;
            for (const QVariant &v : l)
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        linhas.sort();
        r << QLatin1String(tabela) << linhas;
    }
    return r;
}

void restaura(const QString &gbk, const QString &banco)
{
    backup::ServicoRestauracao r;
    r.DatabaseName = banco;
    r.BackupFile = {gbk};
    r.usuario = QStringLiteral("SYSDBA");
    r.senha = QStringLiteral("masterkey");
    r.Attach();
    r.ServiceStart();
    while (!r.Eof()) {
        QString l;
        r.GetNextLine(l);
    }
}

template <class F> void rodaServico(backup::ServicoBackup &s, F &&comLinha)
{
    s.Attach();
    s.ServiceStart();
    while (!s.Eof()) {
        QString l;
        if (s.GetNextLine(l))
            comLinha(l);
    }
    s.Detach();
}

} // namespace

TEST_F(ModulosServidor, BackupDoServidorChegaAoClienteSoParaODono)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'BACKUP', 's0', 1)");
    const QStringList antes = retratoResumido(outra());

    QTemporaryDir cliente;   // 0700: the server's account cannot write here when it is another
    const QString gbk = cliente.filePath(QStringLiteral("copia.gbk"));
    backup::ServicoBackup s;
    s.DatabaseName = endereco;
    s.ArquivoLocal = gbk;
    s.usuario = servidor().usuario();
    s.senha = servidor().senha();
    QStringList linhas;
    rodaServico(s, [&](const QString &l) { linhas << l; });

    ASSERT_TRUE(QFileInfo(gbk).isFile());
    EXPECT_EQ(QFileInfo(gbk).size(), s.bytesRecebidos());
    EXPECT_EQ(permissoes(gbk), SoDono);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.last().startsWith(QLatin1String("Backup recebido"))) << linhas.last().toStdString();
    EXPECT_EQ(QDir(cliente.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copia.gbk")});

    const QString restaurado = cliente.filePath(QStringLiteral("restaurado.fdb"));
    restaura(gbk, restaurado);
    db::Conexao nova;
    nova.conecta(restaurado, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(retratoResumido(nova), antes);

    if (servidor().outraConta()) {
        // What the old way did: ask the server to write into the client's folder.
        backup::ServicoBackup antigo;
        antigo.DatabaseName = endereco;
        antigo.BackupFile = {cliente.filePath(QStringLiteral("pelo-servidor.gbk"))};
        antigo.usuario = servidor().usuario();
        antigo.senha = servidor().senha();
        EXPECT_THROW(rodaServico(antigo, [](const QString &) {}), db::ErroBanco);
    }
}

TEST_F(ModulosServidor, BackupDeBancoInexistenteNoServidorNaoDeixaArquivo)
{
    QTemporaryDir cliente;
    const QString gbk = cliente.filePath(QStringLiteral("copia.gbk"));
    backup::ServicoBackup s;
    s.DatabaseName = servidor().endereco(QDir(servidor().pastaDados()).filePath(QStringLiteral("nao-existe.fdb")));
    s.ArquivoLocal = gbk;
    s.usuario = servidor().usuario();
    s.senha = servidor().senha();
    EXPECT_THROW(rodaServico(s, [](const QString &) {}), db::ErroBanco);
    s.Detach();
    EXPECT_TRUE(QDir(cliente.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A station's backup of the database kept by the server, whichever way the settings name it:
// the server makes it and sends it (nobody is asked whether this machine is the server).
TEST_F(ModulosServidor, FormularioDeBackupComBancoNoServidor)
{
    const struct Caso {
        const char *nome;
        QString serverName, databaseName;
        QList<BotaoMsg> respostas;   // the question when the name differs from the connection's
    } casos[] = {
        {"como o programa grava a seção", QStringLiteral("localhost"), endereco, {}},
        {"o arquivo como o servidor o chama", QStringLiteral("servidor"), arquivo, {BotaoMsg::Sim}},
    };
    int feitos = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        const QString programa = programaDaEstacao(pasta.path(), c.serverName, c.databaseName);

        TFBackup f(nullptr, programa);
        f.show();
        const QString zip = pasta.filePath(QStringLiteral("X.zip"));
        f.findChild<QLineEdit *>(QStringLiteral("EdPath"))->setText(zip);
        msgs.limpa();
        for (BotaoMsg r : c.respostas)
            msgs.responde(r);
        f.findChild<QPushButton *>(QStringLiteral("BtnGerar"))->click();

        EXPECT_EQ(msgs.mensagens().size(), c.respostas.size()) << msgs.textos().join('\n').toStdString();
        const QString gbk = QDir(programa).filePath(QStringLiteral("Backup/Backup_20240517_103015.gbk"));
        ASSERT_TRUE(QFileInfo(gbk).isFile());
        EXPECT_GT(QFileInfo(gbk).size(), 0);
        EXPECT_EQ(permissoes(gbk), SoDono);
        ASSERT_TRUE(QFileInfo(zip).isFile());
        EXPECT_EQ(permissoes(zip), SoDono);
        QStringList nomes;
        for (const backup::EntradaZip &e : backup::EntradasZip(zip))
            nomes << e.nome;
        EXPECT_TRUE(nomes.contains(backup::NomeNoZip(gbk))) << nomes.join(',').toStdString();
        EXPECT_EQ(outra().valor("select count(*) from MOVBCK").toInt(), ++feitos);
    }
}
