#pragma once
// The program's one attachment to its database (the data modules' IBDbMaster).
//
// A local file path opens the database with the embedded engine, in this process; a
// "host:path" reaches a server.  The attachment speaks UTF8, so every text is a QString.

#include "core/db/erro_banco.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
}

namespace vx {
class Fixo;
}

namespace vx::db {

class Transacao;
class DataSet;
namespace interno {
struct Preparado;
class Mensagem;
}

// One row of a select as the engine fetched it, read in place while the row is handed over
// (it is gone when the receiver returns): each value as percorre's list would hold it
// (valor), or converted as a caller converts that value, without a QVariant for the common
// kinds of column.
class LinhaLida
{
public:
    int contagem() const;
    bool nulo(int i) const;
    QVariant valor(int i) const;     // the value percorre hands over
    QString texto(int i) const;      // valor(i).toString()
    Fixo fixo(int i) const;          // FixoDe(valor(i))
    QDate data(int i) const;         // valor(i).toDate()
    QByteArray bytes(int i) const;   // valor(i).toByteArray()
    qint64 inteiro(int i) const;     // valor(i).toLongLong()
    // A text column's bytes as valor(i) decodes them (a CHAR without its padding; octets
    // whole), valid until the next row; empty when null or not a text.
    QByteArrayView cru(int i) const;

private:
    friend class Conexao;
    friend class CursorLido;
    LinhaLida(const interno::Mensagem &m, Firebird::IAttachment *anexo, Firebird::ITransaction *tr)
        : m_msg(m), m_anexo(anexo), m_tr(tr)
    {
    }
    const interno::Mensagem &m_msg;
    Firebird::IAttachment *m_anexo;
    Firebird::ITransaction *m_tr;
};

class Conexao
{
public:
    Conexao();
    ~Conexao();   // disconnects (open transactions are rolled back)
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // Creates a new database file (dialect 3, page size 8192, default charset UTF8).
    // Fails (ErroBanco) when the file exists already.  escritaForcada false turns off
    // synchronous writes (scratch and benchmark databases only: a crash may lose commits).
    static void criaBanco(const QString &caminho, const QString &usuario, const QString &senha,
                          bool escritaForcada = true);
    // Turns synchronous writes on for good in a database made without them (one attachment
    // of its owner, alone).  Throws ErroBanco.
    static void ligaEscritaForcada(const QString &caminho, const QString &usuario, const QString &senha);
    // Turns them on or off (a working copy that the disk need not keep step by step).
    static void defineEscritaForcada(const QString &caminho, const QString &usuario, const QString &senha,
                                     bool ligada);

    // Removes a database (its file, through the engine that serves it): refused (ErroBanco)
    // while it has other attachments.
    static void apagaBanco(const QString &caminho, const QString &usuario, const QString &senha);

    // Opens the attachment.  Already connected: nothing happens (a logoff keeps it).
    // Throws ErroBanco (wrong path, missing file, server down, refused login); its
    // causaConexao() tells why, MensagemFalhaAbertura() says it to the user.
    void conecta(const QString &caminho, const QString &usuario, const QString &senha);
    // As conecta, shutting the database to other attachments with the same step (the engine's
    // shutdown mode): Multi lets only the administrator and the owner attach besides this
    // connection, Unica no one else while this connection lives (one attachment of theirs at
    // a time after it).  Refused (ErroBanco, nothing changed) while another attachment is
    // open or when the database is shut already.  The mode stays after this connection
    // ends, until the database is put back online (core/backup/servico_manutencao.h).
    enum class Fechamento { Multi, Unica };
    void conectaFechando(const QString &caminho, const QString &usuario, const QString &senha, Fechamento modo);
    // As conecta, without running the database's triggers on connect (the administrator and
    // the owner only): what the upgrade does to a database it has shut with such a trigger.
    void conectaSemGatilhos(const QString &caminho, const QString &usuario, const QString &senha);
    // Closes every dataset, rolls back every open transaction of this connection, detaches.
    // A lost connection is let go without a word.
    void desconecta();
    // Open and usable: false once the connection was found lost.
    bool conectado() const { return m_anexo != nullptr && !m_perdida; }
    // The connection to the server broke during the session (a statement failed with a
    // network error or a shutdown, and the server no longer answers).  Everything on it
    // refuses with MsgConexaoPerdida() until reconecta() or desconecta().
    bool perdida() const { return m_perdida; }
    // Lets the broken attachment go (its transactions and datasets end) and opens it again
    // with the location and login of the last conecta.  Throws ErroBanco as conecta does.
    void reconecta();
    // Throws ErroBanco with the reason when the connection is not usable.
    void exigeConectada() const;
    // The user name given to the last conecta.
    QString usuario() const { return m_usuario; }
    // Called once when the connection is found lost, inside the failing call: keep it short
    // (queue the dialog to the event loop).
    std::function<void()> aoPerder;
    // Asks the engine whether the attachment still answers; marks it lost when it does not.
    bool confere();
    // The database location given to the last conecta.
    QString caminho() const { return m_caminho; }

    // Runs one statement (DDL or DML) in a transaction of its own, committed; params are
    // bound to the '?' marks in order.  Returns the rows the statement affected (DML).
    // Throws ErroBanco.
    int executa(const QString &sql, const QVariantList &params = {});
    // Runs a select and returns the first column of its first row (an invalid QVariant when
    // there is no row; a null column gives a null QVariant of the column's type).
    //
    // A plain select reads in the connection's reading transaction: read-only, read
    // committed, started on first use and kept (such a transaction never holds back garbage
    // collection), so each statement sees what was committed when it began, as a
    // transaction of its own would, without starting one.  A select that locks ("with
    // lock", "for update"), an "execute block" that returns rows (it may write) and a
    // select on the monitoring tables (MON$...) run in a transaction of their own,
    // committed, as executa does.
    // Statements stay prepared between calls (a few dozen, the least recently used let
    // go), so a select repeated in a loop is prepared once.
    QVariant valor(const QString &sql, const QVariantList &params = {});
    // All rows of a select, each as the list of its columns (as valor).
    std::vector<QVariantList> linhas(const QString &sql, const QVariantList &params = {});
    // Each row of a select as it is read (as valor), without keeping them: `comLinha`
    // returns false to stop.  Returns the rows read.
    int percorre(const QString &sql, const QVariantList &params,
                 const std::function<bool(const QVariantList &linha)> &comLinha);

    // Reads the rows a select finds once no other transaction is writing them: a row
    // written and not yet committed or undone is waited for, up to the engine's lock wait
    // (Transacao::esperaTrava).  It reads in a read-only transaction of its own that the
    // connection keeps (read committed, waiting for the writer instead of reading the
    // version before).  True when the rows were read, false when the wait ran out.
    bool esperaGravacoes(const QString &sql, const QVariantList &params = {});

    // The engine's plan for a statement ("PLAN (PAPED ORDER IX_...)"): whether it reads a
    // table whole (NATURAL) or sorts (SORT).  Throws ErroBanco.
    QString plano(const QString &sql);

    // executa and linhas inside a transaction of this connection that the caller started
    // and ends (several statements landing together); nothing is committed here.  A select
    // sees the transaction's own writes; selects stay prepared as above.
    int executa(Transacao &tr, const QString &sql, const QVariantList &params = {});
    std::vector<QVariantList> linhas(Transacao &tr, const QString &sql, const QVariantList &params = {});
    int percorre(Transacao &tr, const QString &sql, const QVariantList &params,
                 const std::function<bool(const QVariantList &linha)> &comLinha);
    // As percorre, each row read in place (LinhaLida) instead of as a list of values.
    int percorreLidas(const QString &sql, const QVariantList &params,
                      const std::function<bool(const LinhaLida &linha)> &comLinha);
    int percorreLidas(Transacao &tr, const QString &sql, const QVariantList &params,
                      const std::function<bool(const LinhaLida &linha)> &comLinha);
    // One write statement run once for each list of parameters, in the caller's transaction:
    // prepared once (many rows of one table cost one compilation).  Returns the rows
    // affected in all.  Throws ErroBanco naming the statement; nothing is rolled back here.
    int executaCada(Transacao &tr, const QString &sql, const std::vector<QVariantList> &linhas);

    // True when `caminho` names a local file (opened by the embedded engine) rather than a
    // "host:path" on a server.
    static bool caminhoLocal(const QString &caminho);

    // For the data-access layer.
    Firebird::IAttachment *anexo() const { return m_anexo; }
    // A prepared statement for `sql`: one kept from an earlier use, else prepared now in
    // `tr`; it is the caller's until it gives it back (a statement runs one cursor at a
    // time).  Throws ErroBanco.
    std::unique_ptr<interno::Preparado> tomaPreparado(Firebird::ITransaction *tr, const QString &sql);
    // Keeps a statement for the next use (its cursor closed); one of a connection that is
    // closed or lost is let go.
    void devolvePreparado(std::unique_ptr<interno::Preparado> p);
    // Lets every kept statement go (before DDL, which the statements would hold back).
    void soltaPreparados();
    // Statements kept now (for tests).
    int preparadosGuardados() const;
    void registra(Transacao *t);
    void desregistra(Transacao *t);
    // The reading transaction of valor / linhas lent to a transaction of this connection
    // while it only reads (Transacao::LeituraLeve): the same kind of transaction, without a
    // start and an end of its own (each one a synchronous write of the database's header
    // and transaction pages on the server).  Given back with devolveLeitura; one the
    // connection ends meanwhile (before DDL) ends when its last borrower gives it back.
    Firebird::ITransaction *emprestaLeitura();
    void devolveLeitura(Firebird::ITransaction *tr);
    void registra(DataSet *ds);
    void desregistra(DataSet *ds);

private:
    // Attaches (conecta, conectaFechando): `fechamento`, when not 0, the shutdown mode the
    // attach puts the database in.
    void anexa(const QString &caminho, const QString &usuario, const QString &senha, int fechamento,
               bool semGatilhos = false);
    void marcaPerdida();
    friend void VerificaConexoes();
    // The reading transaction of valor / linhas / percorre, started when missing.
    Firebird::ITransaction *transacaoLeitura();
    void encerraLeitura();
    // `externa`, when given, is the caller's transaction: everything runs in it.
    int roda(const QString &sql, const QVariantList &params, const std::function<bool(QVariantList &&)> &comLinha,
             Firebird::ITransaction *externa = nullptr);
    // The same, each fetched row handed over in place.
    int rodaLidas(const QString &sql, const QVariantList &params, const std::function<bool(const LinhaLida &)> &comLinha,
                  Firebird::ITransaction *externa = nullptr);
    struct Preparados;
    std::unique_ptr<Preparados> m_preparados;
    Firebird::ITransaction *m_leitura = nullptr;
    // The transaction of esperaGravacoes, started on first use and kept as m_leitura is.
    Firebird::ITransaction *m_espera = nullptr;
    int m_esperaSegundos = 0;   // the lock wait m_espera was started with
    // Reading transactions lent, with the number of borrowers of each.
    std::vector<std::pair<Firebird::ITransaction *, int>> m_emprestadas;

    Firebird::IAttachment *m_anexo = nullptr;
    bool m_perdida = false;
    QString m_caminho;
    QString m_usuario;
    QString m_senha;
    std::vector<Transacao *> m_transacoes;
    std::vector<DataSet *> m_dataSets;
};

// A select's rows fetched one at a time as the caller asks for them, in the caller's
// transaction, each read in place (linha()) as percorreLidas hands it over: for a reader
// that pulls its rows (a report printing as it reads) or walks two results side by side.
// Nothing of the rows is kept.  The statement goes back to the connection when the cursor
// is closed (fecha, past the last row, or its end); close it before its transaction ends.
class CursorLido
{
public:
    // Opens the cursor.  Throws ErroBanco (the statement named) as percorre does.
    CursorLido(Conexao &con, Transacao &tr, const QString &sql, const QVariantList &params);
    ~CursorLido();
    CursorLido(const CursorLido &) = delete;
    CursorLido &operator=(const CursorLido &) = delete;
    // Fetches the next row; false past the last one (the cursor is closed then).
    bool proxima();
    // The row fetched last (valid until the next proxima or the cursor is closed).
    const LinhaLida &linha() const;
    bool aberto() const;
    void fecha();

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

// Makes sure the embedded engine can keep its lock files (called before the first attach,
// also by criaBanco; harmless to call again).  Returns the lock folder in use.
QString PreparaPastaTravas();

// Ends the process with the given status once its work is written and its connections
// closed: the standard streams flushed, then out without the exit handlers and without the
// engine's own shutdown.  Both unload the engine's library, and a thread the engine still
// runs at that moment (seen after its services, on a loaded machine) dies in the unloaded
// code, so a finished run would end in a crash.  The engine has nothing left to do by then:
// a database is written and closed at its last detach.
[[noreturn]] void EncerraProcesso(int resultado);

// A statement failed with a lost-connection error: every live connection that no longer
// answers is marked lost.  Called by the data-access layer.
void VerificaConexoes();

// Called before every statement, cursor and commit the data layer sends to the engine
// (tests and benches: a server that dies at a chosen moment of an action).  Empty in the
// program; returns the one it replaces.
using GanchoComando = std::function<void()>;
GanchoComando InstalaAntesDoComando(GanchoComando gancho);
// Runs the installed hook (for the data-access layer).
void AntesDoComando();

// Called each time the data layer runs a statement (a select opened, a write executed; not
// a select only prepared for its fields), with the engine's plan for it in the explained form
// ("Select Expression -> Table "REC" Full Scan ..."; empty for a statement without one, an
// insert): tests that read the plans of every statement a walk through the program runs.
// Empty in the program; returns the one it replaces.
using ObservadorPlanos = std::function<void(const QString &sql, const QString &plano)>;
ObservadorPlanos InstalaObservadorPlanos(ObservadorPlanos observador);

} // namespace vx::db
