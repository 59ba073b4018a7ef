#pragma once
// Who holds one of the company's short locks (the NF-e exchange's step, the fiscal
// documents' numbering), for the stations that wait for it, and how long a holder that
// stopped answering can keep it.
//
// The lock is a row locked by the holder's uncommitted transaction, which no other station
// can read.  So the statement that takes the lock also records, in VEZ_DONO and committed at
// once in a transaction of its own (SqlTomaERegistra), the holder's attachment, station,
// user and the time; both happen on the server in one statement, so a station that freezes
// or leaves the network can hold the lock only with its record written.  A waiting station
// reads the record and asks the engine (MON$ATTACHMENTS) whether that attachment is still
// there.
//
// The record is a lease: the holder renews it while its program runs (PosseVez, a timer of
// the event loop), and a station that waits for the lock ends the holder's attachment once
// the lease ran out (EncerraDonoVencido), ValidadeVezMs() after the last renewal, which is
// longer than any wait a holder spends inside the engine while it holds the lock (a lock
// wait, a queue of rows).  So a program frozen or hung on a machine that still answers lets
// the lock go within that time, as a machine cut from the network does when the server drops
// it (scripts/instala-servidor.sh); a user with full access can end it sooner
// (EncerraConexaoDono).  Ending an attachment rolls back whatever it held, as when the
// station is killed; the ended station finds its connection lost at its next statement.
//
//     if (const std::optional<DonoVez> d = LeDonoVez(conexao, VezNumeracao); d && d->outraEstacao())
//         mensagem += " ocupada pela " + DescreveDono(*d);

#include "core/resultado_regra.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vx::db {
class Conexao;
}

namespace vx {

// The locks recorded.
extern const char *const VezTrocaNFe;     // "NFE_TROCA"
extern const char *const VezNumeracao;    // "NUMERACAO"

// This station's name as the records and the other stations name it: the machine's name,
// unless a test named it.
QString NomeEstacao();
void DefineNomeEstacao(const QString &nome);   // empty: the machine's name again

// The statement that locks the rows `selecao` finds ("select ID from T where ...", the first
// column an integer, without "with lock") and records this attachment as the lock's holder
// in the same statement; it gives the ID of each row locked.  Its two parameters: the
// station and the user (EstacaoEUsuario).  Run in the transaction that is to hold the lock.
QString SqlTomaERegistra(const char *vez, const QString &selecao);
QVariantList EstacaoEUsuario(const QString &estacao = QString(), const QString &usuario = QString());

// The lease: how long a holder's record stays valid after its last renewal (90 s), and how
// often a holder renews it (every 15 s).  Tests shorten them; 0 or less: the default.
int ValidadeVezMs();
int RenovacaoVezMs();
void DefinePrazosVez(int validadeMs, int renovacaoMs);

// While it lives, the record of `conexao` as the holder of `vez` is renewed every
// RenovacaoVezMs() by a timer of the event loop (of the program's main thread; made in
// another thread it renews nothing).  Made when the lock is taken, dropped when it ends.
class PosseVez {
public:
    PosseVez(db::Conexao *conexao, const char *vez);
    ~PosseVez();
    PosseVez(const PosseVez &) = delete;
    PosseVez &operator=(const PosseVez &) = delete;
    db::Conexao *conexao() const { return conexao_; }
    const char *vez() const { return vez_; }

private:
    db::Conexao *conexao_;
    const char *vez_;
    bool registrada_ = false;
};
// One renewal of the record of `conexao` as the holder of `vez` (what PosseVez's timer
// does), committed in a transaction of its own; a record of another attachment is left
// alone, and a failure waits for the next renewal.
void RenovaPosse(db::Conexao *conexao, const char *vez);

struct DonoVez {
    qint64 conexao = 0;      // the holder's attachment
    QString estacao, usuario;
    QDateTime desde;         // when it took the lock (the server's clock)
    qint64 semRenovarMs = 0; // since its last renewal (or since it took the lock)
    bool conectado = false;  // its attachment is still listed by the engine
    bool propria = false;    // the record is of the asking connection itself

    // Another station, still attached: the one holding the lock.
    bool outraEstacao() const { return conectado && !propria; }
    // Its lease ran out: the holder stopped renewing it for ValidadeVezMs().
    bool vencido() const;
    // It missed its renewals (its program is frozen, hung, or inside a long engine call):
    // its lease runs out unless it renews.
    bool parado() const;
};
// The last holder recorded for the lock `vez` (nothing when none was ever recorded or the
// read failed), with whether its attachment is still there, read afresh on `conexao`.
std::optional<DonoVez> LeDonoVez(db::Conexao *conexao, const char *vez);
// "estação CAIXA-2 (usuário BRUNO), desde 17/05/2024 10:30:15".
QString DescreveDono(const DonoVez &d);
// Ends the holder's attachment (the engine rolls back everything it held) and waits, a few
// seconds at most, until the engine no longer lists it.  Done with a notice when it had
// ended already; refused, naming why, when the engine refused (another database user than
// SYSDBA or the owner cannot end it) or it is this connection.
ResultadoRegra EncerraConexaoDono(db::Conexao *conexao, const DonoVez &d);
// For a station whose try at the lock `vez` found it held: when the record names another
// attachment whose lease ran out, ends that attachment and waits, a few seconds at most,
// until the engine lets it go; true then (or when it had gone already), so that the caller
// tries the lock again.  The end is one statement that checks the record again: a holder
// that renewed meanwhile, or a lock another station took since, is left alone.  False, with
// nothing ended, otherwise (the read failing too: the wait goes on as before).
bool EncerraDonoVencido(db::Conexao *conexao, const char *vez);

// For the forms: when the user has full access and another station still attached holds the
// lock, asks, naming the station, its user and since when, whether to end that station's
// connection (what `oQue` names: "a numeração dos documentos fiscais"), and ends it; the
// failure shown.  True when it was ended.  Users without full access are asked nothing.
bool OfereceEncerrarDono(db::Conexao *conexao, const DonoVez &d, const QString &oQue);

// What every waiting station is told of a holder that may have stopped answering.
QString ComoSeLibera();

} // namespace vx
