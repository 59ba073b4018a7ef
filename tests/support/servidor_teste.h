#pragma once
// A database server of the test program's own: the data-layer, two-station and backup tests
// that need a real server (network protocol, server-side locks, services, a server that
// dies) reach it as "localhost/PORT:path".
//
// The server binary of the installed engine runs as a child process of the test program,
// with its own configuration folder, port (a free one), lock folder and security database
// (created here with the embedded engine and given a SYSDBA password).  The system's
// server service is never used.  When the program runs as root the server runs as the
// engine's own account (or nobody), so that it cannot write where the client writes.  It
// is started on first use and stopped when the application object goes (a child that
// outlives a crashed test program is killed by the kernel).
//
// When the server cannot run on a machine (package missing, no free port, ...) the tests
// that need it fail with the reason: a machine where they cannot run has not tested what
// they test (a lost connection, a killed server, two stations).
//
//     TEST(Algo, ComServidor) { EXIGE_SERVIDOR_TESTE(); ... }
//
// VX_FIREBIRD_SERVIDOR names the server program to run instead of the package's (e.g.
// /bin/false: a server that cannot start, to see those tests fail).

#include <QString>

#include <memory>
#include <sys/types.h>

#include <gtest/gtest.h>

class QProcess;

namespace vx::teste {

class ServidorTeste
{
public:
    // The program's server, started on the first call.
    static ServidorTeste &instancia();
    ~ServidorTeste();

    bool disponivel() const { return m_disponivel; }
    // Why the server is not available.
    QString motivo() const { return m_motivo; }

    int porta() const { return m_porta; }
    QString usuario() const { return QStringLiteral("SYSDBA"); }
    QString senha() const { return m_senha; }
    // "localhost/PORT:caminho".
    QString endereco(const QString &caminhoNoServidor) const;
    // A folder the server reads and writes (its databases go there).
    QString pastaDados() const;
    // A copy of the template database in the data folder, owned by the server's account;
    // returns its path on the server (== on this machine).
    QString copiaBancoModelo(const QString &nome);
    // A database file made here handed to the server: moved into the data folder as nome,
    // owned by the server's account; its path on the server (empty when it failed).
    QString entregaBanco(const QString &arquivo, const QString &nome);
    // True when the server runs as another account than the test program (run as root).
    bool outraConta() const { return m_uid != uid_t(-1); }

    // The server's process id (0 when it is not running): its processor time, for the benches.
    qint64 pid() const;
    // Kills the server process at once (as a crash or a power cut would).
    void derruba();
    // Starts it again on the same port and folders; false (with motivo()) when it fails.
    bool reinicia();
    // Stops it (at the end of the program).
    void para();
    bool rodando() const;

private:
    ServidorTeste();
    void prepara();
    bool inicia();
    bool esperaPorta();

    bool m_disponivel = false;
    QString m_motivo;
    int m_porta = 0;
    QString m_senha;
    QString m_pasta;       // configuration, security database, lock folder, data
    QString m_binario;
    QString m_instalacao;  // the engine's installed root (plugins, intl, messages)
    uid_t m_uid = uid_t(-1);
    gid_t m_gid = gid_t(-1);
    std::unique_ptr<QProcess> m_processo;
};

} // namespace vx::teste

#define EXIGE_SERVIDOR_TESTE()                                                                   \
    do {                                                                                         \
        ::vx::teste::ServidorTeste &servidor_ = ::vx::teste::ServidorTeste::instancia();         \
        if (!servidor_.disponivel())                                                             \
            GTEST_FAIL() << "servidor de banco de dados de teste indisponível: "                 \
                         << servidor_.motivo().toStdString();                                    \
    } while (0)
