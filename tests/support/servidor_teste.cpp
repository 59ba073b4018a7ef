/*
 * Builds a private Firebird installation in a temporary folder and runs the server from it as a
 * child process. The constructor goes through prepara(), which finds the binaries, lays out the
 * folder, picks a port and makes the security database, and then inicia(), which launches the
 * process and waits for its port. A step that fails leaves its reason in m_motivo, and an empty
 * m_motivo is what lets the constructor go on to inicia(). Restarts repeat inicia() alone, so
 * port, password and databases outlive a killed server. Files meant for the server go into its
 * data folder and, under root, change owner.
 */
#include "support/servidor_teste.h"

#include "support/banco_teste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vx::teste {

namespace {

ServidorTeste *g_servidor = nullptr;

// How long the server's set-up may take at most (its security database made, its port
// answering).
constexpr int LimiteFerramentaMs = 300000;

void paraNoFim()
{
    // Runs while the application object is being destroyed, so the QProcess inside is stopped
    // before Qt itself goes. Clearing the pointer keeps it from dangling.
    delete g_servidor;
    g_servidor = nullptr;
}

QString primeiroExistente(const QStringList &candidatos)
{
    // Order is preference. An environment variable that is not set arrives as an empty string and
    // is skipped, so callers can put it first without checking it.
    for (const QString &c : candidatos)
        if (!c.isEmpty() && QFileInfo(c).isExecutable())
            return c;
    return QString();
}

// The engine's installed root: the folder holding plugins/ (Debian keeps it under the
// multiarch library folder).
QString instalacaoDoMotor()
{
    QStringList candidatos{qEnvironmentVariable("VX_FIREBIRD_RAIZ")};
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString &arq : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidatos << lib.filePath(arq + QStringLiteral("/firebird/3.0"));
    candidatos << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
    // The plugins folder is the test of a real root: a path from the environment without one is
    // passed over like the other candidates, and the search goes on.
    for (const QString &c : candidatos)
        if (!c.isEmpty() && QFileInfo(c + QStringLiteral("/plugins")).isDir())
            return c;
    return QString();
}

bool portaLivre(int porta)
{
    // Binding is the test itself. The listening socket closes when s goes out of scope, which
    // leaves the port for the server to take.
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, quint16(porta));
}

bool gravaTexto(const QString &caminho, const QByteArray &texto)
{
    QFile f(caminho);
    // A short write counts as a failure, so a truncated configuration is not taken for a good one.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size();
}

} // namespace

ServidorTeste &ServidorTeste::instancia()
{
    // A server that failed to start is kept too: later callers get the same object with its
    // reason, and the slow set-up is not tried again for each test. The clean-up routine is
    // registered together with the creation, once per object.
    if (!g_servidor) {
        g_servidor = new ServidorTeste;
        qAddPostRoutine(paraNoFim);
    }
    return *g_servidor;
}

ServidorTeste::ServidorTeste()
{
    prepara();
    if (m_motivo.isEmpty())
        m_disponivel = inicia();
}

ServidorTeste::~ServidorTeste()
{
    // The server has to stop before its folder is removed, since it keeps its databases and lock
    // files open there.
    para();
    // m_pasta is still empty when prepara() gave up before choosing a folder, and an empty QDir
    // path means the current directory, which must not be deleted. The engine's items inside are
    // symbolic links, removed as links, so the installed files stay.
    if (!m_pasta.isEmpty())
        QDir(m_pasta).removeRecursively();
}

QString ServidorTeste::endereco(const QString &caminhoNoServidor) const
{
    return QStringLiteral("localhost/%1:%2").arg(m_porta).arg(caminhoNoServidor);
}

QString ServidorTeste::pastaDados() const
{
    return m_pasta + QStringLiteral("/dados");
}

void ServidorTeste::prepara()
{
    m_binario = primeiroExistente({qEnvironmentVariable("VX_FIREBIRD_SERVIDOR"), QStringLiteral("/usr/sbin/firebird"),
                                   QStringLiteral("/usr/lib/firebird/3.0/bin/firebird"),
                                   QStringLiteral("/opt/firebird/bin/firebird")});
    if (m_binario.isEmpty()) {
        m_motivo = QStringLiteral("o programa do servidor (pacote firebird3.0-server, /usr/sbin/firebird) não está instalado");
        return;
    }
    m_instalacao = instalacaoDoMotor();
    if (m_instalacao.isEmpty()) {
        m_motivo = QStringLiteral("a pasta de instalação do motor (plugins) não foi encontrada");
        return;
    }
    const QString isql = primeiroExistente({QStringLiteral("/usr/bin/isql-fb"), QStringLiteral("/usr/bin/isql"),
                                            m_instalacao + QStringLiteral("/bin/isql")});
    if (isql.isEmpty()) {
        m_motivo = QStringLiteral("o isql do motor (pacote firebird3.0-utils) não está instalado");
        return;
    }

    // The server's account: the test program's own, or (as root) one that cannot write
    // where the client writes.
    if (::geteuid() == 0) {
        // With neither account present m_uid stays at -1, outraConta() is false, and the server
        // runs under the test program's own account.
        const struct passwd *pw = ::getpwnam("firebird");
        if (!pw)
            pw = ::getpwnam("nobody");
        if (pw) {
            m_uid = pw->pw_uid;
            m_gid = pw->pw_gid;
        }
    }

    // The process id and a random number keep apart the folders of test programs that run at the
    // same time.
    m_pasta = QDir(QDir::tempPath()).filePath(QStringLiteral("vorelix-servidor-%1-%2")
                                                   .arg(::getpid())
                                                   .arg(QRandomGenerator::global()->generate() % 100000));
    QDir().mkpath(m_pasta);
    // Others may enter and read but not write: the server's account needs to reach its
    // configuration here, while only the items handed over further down become its own.
    QFile::setPermissions(m_pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                       | QFileDevice::ExeOther);
    QDir raiz(m_pasta);
    raiz.mkpath(QStringLiteral("dados"));
    raiz.mkpath(QStringLiteral("travas"));
    raiz.mkpath(QStringLiteral("travas-inicio"));
    // The FIREBIRD variable will point at this folder, so the engine looks here for its plugins
    // and messages. Links give it the installed ones beside a configuration of our own; items this
    // installation lacks are left out.
    for (const char *item : {"plugins", "intl", "UDF", "firebird.msg", "plugins.conf", "lib"}) {
        const QString alvo = m_instalacao + QLatin1Char('/') + QLatin1String(item);
        if (QFileInfo::exists(alvo))
            QFile::link(alvo, raiz.filePath(QLatin1String(item)));
    }

    // A free port, chosen apart from the engine's usual 3050.
    const int inicio = 3100 + int((::getpid() * 7) % 800);
    // Tries each of the 800 ports once, starting at a place that depends on the process id so that
    // parallel programs seldom compete. For process 1234, 8638 % 800 is 638 and the search starts
    // at 3738; when p reaches 3900 the remainder is 0 and it wraps to 3100. m_porta stays 0 if
    // none is free.
    for (int p = inicio; p < inicio + 800; ++p) {
        const int porta = 3100 + (p - 3100) % 800;
        if (portaLivre(porta)) {
            m_porta = porta;
            break;
        }
    }
    if (m_porta == 0) {
        m_motivo = QStringLiteral("nenhuma porta livre entre 3100 e 3899");
        return;
    }

    const QString seguranca = raiz.filePath(QStringLiteral("security3.fdb"));
    // The page cache and the garbage collection of the LAN installation
    // (scripts/instala-servidor.sh): 400 MB of 8 KB pages, a year's database whole, instead
    // of the engine's 16 MB, which many stations reading the large tables keep replacing;
    // old row versions removed by the statements that meet them.
    const QByteArray conf = QStringLiteral("RemoteServicePort = %1\n"
                                           "RemoteBindAddress = 127.0.0.1\n"
                                           "SecurityDatabase = %2\n"
                                           "ServerMode = Super\n"
                                           "DefaultDbCachePages = 51200\n"
                                           "GCPolicy = cooperative\n"
                                           "AuthServer = Srp\n"
                                           "UserManager = Srp\n"
                                           "DatabaseAccess = Full\n")
                                .arg(m_porta)
                                .arg(seguranca)
                                .toUtf8();
    if (!gravaTexto(raiz.filePath(QStringLiteral("firebird.conf")), conf)
        || !gravaTexto(raiz.filePath(QStringLiteral("databases.conf")), QByteArray())) {
        m_motivo = QStringLiteral("não foi possível gravar a configuração em %1").arg(m_pasta);
        return;
    }

    // The security database, made by the embedded engine under this configuration, with the
    // administrator's password.
    m_senha = QStringLiteral("vx%1").arg(QRandomGenerator::global()->generate() % 1000000);
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), m_pasta);
    // Not the server's own lock folder: files isql creates belong to the test program's account,
    // and the server, under another one, could not use them.
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), raiz.filePath(QStringLiteral("travas-inicio")));
    p.setProcessEnvironment(amb);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!p.waitForStarted(10000)) {
        m_motivo = QStringLiteral("o isql não iniciou: %1").arg(p.errorString());
        return;
    }
    p.write(QStringLiteral("create database '%1';\n"
                           "create user SYSDBA password '%2' using plugin Srp;\n"
                           "commit;\n"
                           "exit;\n")
                .arg(seguranca, m_senha)
                .toUtf8());
    // End of input, so that isql cannot sit waiting for more commands.
    p.closeWriteChannel();
    // A database made with synchronous writes by a tool that shares the processors and the
    // disk with every other test program starting its own server: on a loaded machine that
    // takes over a minute.  The bound only keeps a hung tool from hanging the tests.
    const bool terminou = p.waitForFinished(LimiteFerramentaMs);
    // The exit code alone is not enough: the file must exist as well. On a timeout the message
    // gives the limit, 300000 / 1000 = 300 s, instead of the tool's partial output.
    if (!terminou || p.exitCode() != 0 || !QFileInfo::exists(seguranca)) {
        const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
        m_motivo = QStringLiteral("não foi possível criar a base de segurança: %1")
                       .arg(terminou ? saida : QStringLiteral("o isql não terminou em %1 s").arg(LimiteFerramentaMs / 1000));
        return;
    }
    if (outraConta()) {
        // chown changes just the path it is given, not what a folder holds. That is enough here
        // because dados and travas are still empty; databases placed in dados later get their
        // owner one by one.
        for (const QString &f : {seguranca, raiz.filePath(QStringLiteral("dados")), raiz.filePath(QStringLiteral("travas"))})
            if (::chown(QFile::encodeName(f).constData(), m_uid, m_gid) != 0) {
                m_motivo = QStringLiteral("não foi possível entregar %1 à conta do servidor").arg(f);
                return;
            }
    }
}

bool ServidorTeste::inicia()
{
    // A new QProcess for each start. Everything else comes from members that prepara() filled in,
    // so this can run again after para().
    m_processo = std::make_unique<QProcess>();
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), m_pasta);
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), m_pasta + QStringLiteral("/travas"));
    amb.insert(QStringLiteral("FIREBIRD_TMP"), m_pasta + QStringLiteral("/travas"));
    amb.remove(QStringLiteral("ISC_USER"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    m_processo->setProcessEnvironment(amb);
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    // Runs in the child between fork and exec, hence the plain values captured instead of the
    // object. The group must change before the user, because after setuid the process no longer
    // has the right to change it. The death signal comes last, since Linux clears it when the
    // credentials change.
    m_processo->setChildProcessModifier([uid, gid] {
        if (uid != uid_t(-1)) {
            ::setgroups(0, nullptr);
            if (::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        }
        // The server goes with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_processo->start(m_binario, {});
    if (!m_processo->waitForStarted(10000)) {
        m_motivo = QStringLiteral("o servidor %1 não iniciou: %2").arg(m_binario, m_processo->errorString());
        return false;
    }
    // A started process is not yet a server that answers. Its output has to be read before para(),
    // which destroys the QProcess holding it.
    if (!esperaPorta()) {
        const QString saida = QString::fromLocal8Bit(m_processo->readAll()).trimmed();
        m_motivo = QStringLiteral("o servidor não passou a atender na porta %1%2")
                       .arg(m_porta)
                       .arg(saida.isEmpty() ? QString() : QStringLiteral(": ") + saida);
        para();
        return false;
    }
    return true;
}

bool ServidorTeste::esperaPorta()
{
    // Long enough for a loaded machine (the server starts in well under a second otherwise).
    const QDeadlineTimer prazo(LimiteFerramentaMs);
    while (!prazo.hasExpired()) {
        // A server that exits early, for example over a bad configuration, ends the wait at once
        // instead of using up the whole limit.
        if (m_processo->state() != QProcess::Running)
            return false;
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(m_porta));
        if (s.waitForConnected(500))
            return true;
        // Not listening yet: give the process a moment (returns at once if it ends).
        m_processo->waitForFinished(50);
    }
    return false;
}

bool ServidorTeste::rodando() const
{
    return m_processo && m_processo->state() == QProcess::Running;
}

void ServidorTeste::derruba()
{
    if (!m_processo)
        return;
    // The process gets no chance to close its databases. Waiting for its end means the caller's
    // next statement meets a dead server, and rodando() is false from here on, though the QProcess
    // object stays until para() drops it.
    m_processo->kill();
    m_processo->waitForFinished(10000);
}

bool ServidorTeste::reinicia()
{
    // After derruba() this only discards the dead process object; with a live server it stops it
    // first, which frees the port that inicia() uses again.
    para();
    m_disponivel = inicia();
    return m_disponivel;
}

void ServidorTeste::para()
{
    if (!m_processo)
        return;
    if (m_processo->state() != QProcess::NotRunning) {
        // A polite stop first, with up to 5 s to close the databases, then a kill. Dropping the
        // object at the end makes a second call do nothing, so the destructor may follow an
        // earlier stop.
        m_processo->terminate();
        if (!m_processo->waitForFinished(5000)) {
            m_processo->kill();
            m_processo->waitForFinished(5000);
        }
    }
    m_processo.reset();
}

QString ServidorTeste::copiaBancoModelo(const QString &nome)
{
    const QString destino = QDir(pastaDados()).filePath(nome);
    // QFile::copy does not overwrite, so a file left under the same name would make the copy fail.
    QFile::remove(destino);
    if (!QFile::copy(BancoModelo(), destino))
        return QString();
    // The copy takes over the template's permissions, which might be read-only. Set while the file
    // is still ours, before the owner changes.
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (outraConta() && ::chown(QFile::encodeName(destino).constData(), m_uid, m_gid) != 0)
        return QString();
    return destino;
}

qint64 ServidorTeste::pid() const
{
    return m_processo ? m_processo->processId() : 0;
}

QString ServidorTeste::entregaBanco(const QString &arquivo, const QString &nome)
{
    const QString destino = QDir(pastaDados()).filePath(nome);
    QFile::remove(destino);
    // A rename is enough within one file system; otherwise the file is copied and the source
    // removed. Either way arquivo is gone on success, so the caller must use the returned path.
    if (!QFile::rename(arquivo, destino) && !(QFile::copy(arquivo, destino) && QFile::remove(arquivo)))
        return QString();
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (outraConta() && ::chown(QFile::encodeName(destino).constData(), m_uid, m_gid) != 0)
        return QString();
    return destino;
}

} // namespace vx::teste
