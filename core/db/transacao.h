#pragma once
// A transaction on the one connection (the data modules' IBTr... components).  Datasets are
// bound to a transaction; two datasets may share one.  Ending the transaction (commit or
// rollback, not the retaining forms) closes every dataset bound to it, because their rows
// and cursors belong to it.

#include <QString>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace vx::db {

class Conexao;
class DataSet;

class Transacao
{
public:
    // Every transaction that may write waits for a row locked by another station at most
    // esperaTrava() seconds; then the write fails as an update conflict (nothing written).
    enum class Isolamento {
        Padrao,              // snapshot (concurrency), read-write, wait
        LeituraConfirmada,   // read committed (record versions), read-write, wait
        // Read-only read committed while it only reads: such a transaction does not hold
        // back the oldest active transaction (garbage collection goes on however long a
        // form keeps its rows).  The first write replaces it with a snapshot read-write
        // transaction, which lasts until it is committed or rolled back; the retaining
        // forms then end it and go back to reading.  The datasets keep their rows through
        // the switch.  The read-only transaction after a retaining end starts only when
        // something reads through it: a write that comes first (a post after a post) starts
        // its read-write transaction directly.
        LeituraLeve
    };

    // Seconds a write waits for a row locked by another transaction (default 5).
    static int esperaTrava();
    static void setEsperaTrava(int segundos);
    // Appends to a transaction's parameters the wait for a row another transaction holds:
    // esperaTrava() seconds, never for ever.
    static void acrescentaEspera(std::vector<unsigned char> &tpb);

    explicit Transacao(Conexao *conexao = nullptr, const QString &nome = QString());
    ~Transacao();   // an active transaction is rolled back
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    QString nome() const { return m_nome; }
    void setNome(const QString &n) { m_nome = n; }
    Conexao *conexao() const { return m_conexao; }
    // Only while inactive.
    void setConexao(Conexao *c);
    Isolamento isolamento() const { return m_isolamento; }
    // Takes effect at the next start.
    void setIsolamento(Isolamento i) { m_isolamento = i; }
    // A write or lock that meets a row locked by another transaction fails at once (a lock
    // conflict) instead of waiting esperaTrava() seconds.  Takes effect at the next start.
    void setSemEspera(bool semEspera) { m_semEspera = semEspera; }

    // Starts the transaction.  Throws ErroBanco when it is active already or the connection
    // is closed.
    void inicia();
    void commit();
    // Commits and keeps the transaction (and its datasets) open.
    void commitRetaining();
    // Ends the transaction undoing its work.  On a connection found lost it ends quietly:
    // the server has undone the work already (the transaction died with the attachment).
    void rollback();
    void rollbackRetaining();
    bool ativa() const { return m_tr != nullptr || m_leituraAdiada; }
    // True while a LeituraLeve transaction is in its read-only part.
    bool somenteLeitura() const { return (m_tr != nullptr && m_leitura) || m_leituraAdiada; }
    // A write is about to run: a LeituraLeve transaction in its read-only part becomes a
    // read-write one.  Throws ErroBanco when inactive.
    void preparaEscrita();

    // For the data-access layer: the engine's transaction (the read-only part of a
    // LeituraLeve transaction starts here when it was left for its first use).
    Firebird::ITransaction *handle() const;
    void vincula(DataSet *ds);
    void desvincula(DataSet *ds);
    // The connection is going away: roll back and forget it.
    void conexaoEncerrada();

private:
    void exigeAtiva(const char *operacao) const;
    void comeca(bool leitura) const;
    // Gives the lent reading transaction back (the read-only part ends); false when m_tr is
    // a transaction of its own.
    bool devolveLeitura() const;
    void voltaALer();
    void fechaDataSets();

    Conexao *m_conexao = nullptr;
    QString m_nome;
    Isolamento m_isolamento = Isolamento::Padrao;
    bool m_semEspera = false;
    mutable Firebird::ITransaction *m_tr = nullptr;
    mutable bool m_leitura = false;
    // The read-only part reads in the connection's reading transaction, lent (m_tr is the
    // connection's: given back, never ended here).
    mutable bool m_emprestada = false;
    // Active in its read-only part, the engine's transaction not started yet.
    mutable bool m_leituraAdiada = false;
    std::vector<DataSet *> m_dataSets;
};

} // namespace vx::db
