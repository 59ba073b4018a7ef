#pragma once
// The database engine's backup and restore services, reached through its services manager.
//
// A local database file is handled by the engine built into this program (the embedded
// services manager, in this process); a "host:path" database by the services manager of
// that server.  The service runs inside the engine; the caller starts it and then collects
// its output line by line, a poll at a time, so that a window can keep painting between
// two polls without any thread of ours.
//
//     ServicoBackup s;
//     s.DatabaseName = caminho; s.BackupFile = {gbk}; s.usuario = ...; s.senha = ...;
//     s.Attach();
//     s.ServiceStart();
//     while (!s.Eof()) { QString linha; if (s.GetNextLine(linha)) mostra(linha); pinta(); }
//     s.Detach();
//
// Every failure (attach, start, or the service's own, reported while its output is read)
// is thrown as db::ErroBanco with the engine's text.

#include "core/db/erro_banco.h"

#include <QString>
#include <QStringList>

#include <memory>


namespace Firebird {
class IService;
class IXpbBuilder;
}

namespace vx {
class GravadorArquivo;
}

namespace vx::backup {

class ServicoBanco
{
public:
    ServicoBanco();
    virtual ~ServicoBanco();   // detaches
    ServicoBanco(const ServicoBanco &) = delete;
    ServicoBanco &operator=(const ServicoBanco &) = delete;

    // The server's name as the settings give it.  It does not choose the services manager:
    // the database's location does (see localizacao).
    QString ServerName;
    // The database as the program names it: a local file, or "host:path" on a server.
    QString DatabaseName;
    // Administrator login of the services manager (the main connection's).
    QString usuario;
    QString senha;
    // The service's output is the engine's verbose listing of its work.
    bool Verbose = true;
    // Longest time one poll waits for output, in seconds (at least 1).
    int esperaMaxima = 1;

    // Which services manager serves a database and the name it knows the database by:
    // "service_mgr" and the path for a local file, "host:service_mgr" and the path on the
    // server for "host:path".
    static void localizacao(const QString &banco, QString &servico, QString &nomeNoServidor);

    void Attach();
    void Detach() noexcept;
    bool Active() const { return m_servico != nullptr; }

    // Starts the service on an attached services manager.
    void ServiceStart();
    // True once the service has given its whole output (its work is over).
    bool Eof() const { return m_fim; }
    // Waits (at most esperaMaxima) for the next whole line of output: true with the line,
    // false when none was complete yet or the output ended.  Throws when the service failed.
    // A service whose output is a file received here (see ServicoBackup::ArquivoLocal)
    // writes what arrives and gives a line now and then with the amount received.
    bool GetNextLine(QString &linha);

protected:
    // A file the service's output goes into, on this machine (empty: output is text lines).
    // Written under a temporary name, readable by its owner only, renamed when the output
    // ended; removed when the service failed or was let go before its end.
    QString m_arquivoRecebido;
    qint64 m_recebidos = 0;

    // The request buffer of the service (SPB_START), without the action's own settings
    // that the derived class adds in montaPedido.
    virtual void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) = 0;
    // The output ended without a failure: the service's work is complete (may throw).
    virtual void saidaCompleta() {}
    // The service failed, or was let go before its output ended.
    virtual void saidaAbandonada() noexcept {}

private:
    bool recebeBloco(QString &linha);
    void abandonaRecebido() noexcept;

    Firebird::IService *m_servico = nullptr;
    std::unique_ptr<GravadorArquivo> m_recebido;
    qint64 m_avisado = 0;
    QString m_nomeNoServidor;
    QByteArray m_pendente;   // part of a line received before a poll timed out
    bool m_fim = true;
};

// The backup (".gbk") of a database: ignoring limbo transactions, in the non-transportable
// format; BlockingFactor 0 leaves the engine's default.
class ServicoBackup : public ServicoBanco
{
public:
    // Where the backup goes on this machine.  The engine sends it through the service
    // connection and this program writes the file, so a server needs no access to the
    // client's folders (and writes nothing of its own).  The engine's verbose listing is not
    // available then: the lines tell the amount received.  When empty, BackupFile names
    // files the engine writes itself (on the server's machine).
    QString ArquivoLocal;
    qint64 bytesRecebidos() const { return m_recebidos; }
    QStringList BackupFile;
    bool IgnoraLimbo = true;
    bool NaoTransportavel = true;
    int BlockingFactor = 0;

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

// A new database made from a backup file (never replacing an existing one).  A local one is
// built under a temporary name of its own beside it ("~NOME.xxxxxxxxxxxx.restaurando") and
// takes its name only when the restore is complete: a restore that failed or was killed
// never leaves a database under the name, and the next restore to that name removes what a
// killed one left.
class ServicoRestauracao : public ServicoBanco
{
public:
    ~ServicoRestauracao() override;
    QStringList BackupFile;
    int PageSize = 0;   // 0: the page size kept in the backup

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
    void saidaCompleta() override;
    void saidaAbandonada() noexcept override;

private:
    QString m_destino;
    QString m_temporario;
};

} // namespace vx::backup
