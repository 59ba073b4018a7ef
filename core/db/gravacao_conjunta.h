#pragma once
// The unit of work: several writes that must land together or not at all (a production
// entry moves raw material out and finished product in; stopping half-way would leave the
// stocks disagreeing with their day rows).  Every subsystem's multi-row writes use it.
//
// The writes run on a transaction of their own, through datasets that are copies of the
// data module's datasets (same write statements, same calculated fields, same audit
// stamps on insert and edit) but that do not commit after each post.  confirma() commits
// them all at once; a GravacaoConjunta destroyed without it rolls every write back.  A
// guarded alteration that finds its row changed by another station meanwhile throws
// RegistroAlterado, so the caller can give up the whole set.
//
//     GravacaoConjunta g;
//     db::DataSet *saida = g.conjunto(FModuleMP->IBDSMPSaida);
//     ... select, edit, set ...
//     g.grava(saida);
//     ...
//     g.confirma();

#include "core/db/dataset.h"
#include "core/db/transacao.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace vx::db {

class RegistroAlterado : public std::runtime_error {
public:
    RegistroAlterado();
};

class GravacaoConjunta {
public:
    // What the set reads of rows other stations write while it runs.
    enum class Leitura {
        // The database as it stood when the set began (snapshot): a row another station
        // changed since cannot be locked (RegistroAlterado).
        Inicio,
        // What is committed when each statement runs (read committed): locking a row that
        // another station is writing waits for that station to end (a few seconds at most,
        // db::Transacao::esperaTrava) and then locks the row as it stands.  For actions that
        // read each row they check again after locking it, and write every row they read
        // before through the guarded statements (a changed row still refuses).
        Confirmada,
    };

    // On the connection of the data modules.
    explicit GravacaoConjunta(Leitura leitura = Leitura::Inicio);
    // On another connection (another station).
    explicit GravacaoConjunta(db::Conexao *conexao, Leitura leitura = Leitura::Inicio);
    ~GravacaoConjunta();
    GravacaoConjunta(const GravacaoConjunta &) = delete;
    GravacaoConjunta &operator=(const GravacaoConjunta &) = delete;

    // A dataset of this set of writes shaped like modelo (a data-module dataset of a
    // stamped table); owned by this object.  Its select text starts as modelo's.
    db::DataSet *conjunto(db::DataSet *modelo);
    // A read-only dataset of this set of writes on the select given (parameters set by the
    // caller); owned by this object.
    db::DataSet *consulta(const QStringList &sql);
    // Locks the rows the select (a single table, "... with lock") finds until the set of
    // writes ends, so that what is read next and written after cannot change meanwhile;
    // throws RegistroAlterado when another station holds them longer than the wait, or (read
    // from the start) changed them since this set began.  The number of rows locked.
    int bloqueia(const QStringList &sql, const QVariantMap &parametros);
    // Opens ds, a dataset of this set whose select locks the rows it finds ("with lock"),
    // refusing as bloqueia does: the rows read and locked in one statement.
    void abreBloqueando(db::DataSet *ds);
    // bloqueia for rows the stations take in turn without changing the same document (the
    // stock rows of two confirmations of different orders): in a set that reads what is
    // committed, a row another station's live transaction holds is waited for as long as
    // the queue needs (up to esperaFila() seconds, each try the engine's lock wait), and a
    // row its holder committed meanwhile is locked again as it now stands.  A deadlock, a
    // queue longer than esperaFila(), or (read from the start) a row changed since the set
    // began refuse as bloqueia does.
    int bloqueiaEmFila(const QStringList &sql, const QVariantMap &parametros);
    // A statement of the set (parameters: the '?' marks in order) that writes or locks rows
    // other stations take in turn, run as bloqueiaEmFila takes its rows: a row another
    // station holds is waited for, and the statement (undone whole when it meets one) is run
    // again on the rows as they now stand.  The rows it gives.
    std::vector<QVariantList> linhasEmFila(const QString &sql, const QVariantList &parametros = {});
    // Seconds bloqueiaEmFila waits in all for rows held by other stations (default 60).
    static int esperaFila();
    static void setEsperaFila(int segundos);
    // Runs one statement in the set (parameters: the '?' marks in order): the rows
    // affected, or the rows it gives.  The statement stays prepared on the connection, so a
    // set repeated (the same save at another time) sends it as one command.  Throws
    // RegistroAlterado as bloqueia does when it meets a row another station holds.
    int executa(const QString &sql, const QVariantList &parametros = {});
    std::vector<QVariantList> linhas(const QString &sql, const QVariantList &parametros = {});
    // Lets a dataset of this set go before the set ends (its writes stay in the set), so
    // that a set that runs over many rows keeps only the datasets it still uses.
    void solta(db::DataSet *ds);
    // Posts the pending insert or edit; throws RegistroAlterado when the write touched no
    // row.
    void grava(db::DataSet *ds);
    // Marks the current row deleted (FLAG 3 with the audit stamp of a delete), as the data
    // modules' deletes do; throws RegistroAlterado when the row was changed meanwhile.
    void marcaExcluido(db::DataSet *ds);
    // Commits every write.
    void confirma();
    // After RegistroAlterado: whether the row was in use (held by another station until
    // the wait ended) rather than changed or deleted; and the message the register forms
    // give for it, of an alteration or (exclusao) of a deletion.
    bool registroEmUso() const { return emUso_; }
    QString mensagemConflito(bool exclusao = false) const;
    // Rolls every write back (the destructor does it too when not confirmed).
    void desfaz();
    bool confirmada() const { return confirmada_; }
    // The connection the set runs on.
    db::Conexao *conexao() const { return transacao_->conexao(); }
    // Keeps `o` until the set ends (committed, rolled back or destroyed): what lives as long
    // as a lock the set holds.
    void guardaAteOFim(std::shared_ptr<void> o) { guardados_.push_back(std::move(o)); }

private:
    std::unique_ptr<db::Transacao> transacao_;
    std::vector<std::unique_ptr<db::DataSet>> conjuntos_;
    bool confirmada_ = false;
    bool emUso_ = false;
    bool leituraConfirmada_ = false;
    std::vector<std::shared_ptr<void>> guardados_;
};

} // namespace vx::db
