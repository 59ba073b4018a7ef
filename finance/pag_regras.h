#pragma once
// Payables (PAG) and their partial payments (PAGPC): the values the entry and settlement
// forms derive, and every write they make.
//
// A payable is named by its whole key, number and supplier; its partial payments by
// number, supplier and day.  Each write is one transaction on the payable's row, locked
// before it is checked, so two stations cannot both pass a check; a row changed by
// another station rolls the whole action back with the data modules' conflict message.
// Every write returns its outcome for the form to show; the one question (settle the
// payable) is the form's, handed in as a callback and asked before anything is locked:
// what the user agreed to is checked again under the lock.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "core/usecundaria_dados.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::pagar {

// Done (at times with a notice), refused with its message (nothing written) or a conflict
// with another station (nothing written): the form shows it (mostra).

// --- Values ---------------------------------------------------------------------------

// P percent of V, two decimals: V itself when P is 100, 0 when either is 0.
Fixo ValorPercentual(Fixo p, Fixo v);

// The derived values of the entry form.
struct ValoresPag {
    Fixo vrJuro, vrMulta, vrDesc, vrLiq;
};
ValoresPag CalculaValores(Fixo valor, Fixo jrMes, Fixo multa, Fixo descont);

// The settlement values proposed on leaving the payment date: days late (negative when
// early), interest paid (days x daily interest, no floor) and amount paid (value +
// interest - total on account).
struct ValoresBaixa {
    int atraso = 0;
    Fixo jrPgto, vrPgto;
};
ValoresBaixa CalculaBaixa(const QDate &dtPgto, const QDate &dtVenc, Fixo vrJuro, Fixo valor, Fixo totalConta);
// The interest of a typed amount paid: amount - value + total on account.
Fixo JuroDoValorPago(Fixo vrPgto, Fixo valor, Fixo totalConta);

// --- Reading --------------------------------------------------------------------------

// Why the entry form may not load a payable ("" when it may).
QString MotivoPagBloqueado(const QString &baixa, Fixo vrConta);

struct Parcial {
    QDate data;
    Fixo valor;
};
// The live partial payments of the payable, latest first.
std::vector<Parcial> Parciais(const QString &codigo, int codFornec, db::Conexao *conexao = nullptr);
Fixo TotalParciais(const QString &codigo, int codFornec, db::Conexao *conexao = nullptr);

// --- Entry ----------------------------------------------------------------------------

struct DadosPag {
    QString codigo;
    int codFornec = 0;
    QString fornec;
    bool pj = true;
    QString tipo;
    QDate dtDoc, dtVenc;
    Fixo valor, jrMes, multa, descont;
    QString obs;
};
// Saves the payable of that number and supplier: the row found is altered, else one is
// added with today as its entry day.  Refused: no type (field CBoxTipo), value zero (EdValor), or a row found that
// is settled or paid on account (it is never written back as open).  udhumCarregado:
// the stamp and version of the row the form loaded (none for a new payable); a row changed since is
// a conflict.
ResultadoRegra GravaPag(const DadosPag &d, const std::optional<CarimboLido> &udhumCarregado = std::nullopt,
                        db::Conexao *conexao = nullptr);
// Deletes the payable of that number and supplier and its partial payments (each kept
// with FLAG 3).  A settled payable or one paid on account is refused.
ResultadoRegra ExcluiPag(const QString &codigo, int codFornec, const std::optional<CarimboLido> &udhumCarregado = std::nullopt,
                         db::Conexao *conexao = nullptr);

// --- Settlement -----------------------------------------------------------------------

// Settles the payable at once.  Refused while it has partial payments (they settle it
// themselves); gone meanwhile: "Falha na tentativa de atualização".
ResultadoRegra BaixaPag(const QString &codigo, int codFornec, bool pj, const QDate &dtPgto, Fixo jrPgto, Fixo vrPgto,
                        db::Conexao *conexao = nullptr);

// Asked when a change of the partial payments makes them reach the payable's value
// (MsgPergBaixaParcial): true settles the payable.  Asked before anything is locked.
using PerguntaBaixa = std::function<bool()>;

// Adds a partial payment: a second one on the same day adds its value to that day's row.
// When the total on account reaches the value, baixar says whether to settle the payable;
// unless settled, done with the notice of the new state (MsgSituacaoParcial).
ResultadoRegra AcrescentaParcial(const QString &codigo, int codFornec, const QDate &data, Fixo valor,
                                 const PerguntaBaixa &baixar, db::Conexao *conexao = nullptr);
// Removes the partial payment of that day, with the same update of the payable.  The
// removal question is the form's.
ResultadoRegra EliminaParcial(const QString &codigo, int codFornec, const QDate &data, const PerguntaBaixa &baixar,
                              db::Conexao *conexao = nullptr);
// Turns a settled payable back to open (its partial payments stay).
ResultadoRegra ReabreBaixa(const QString &codigo, int codFornec, db::Conexao *conexao = nullptr);

// The texts of the settlement form.
extern const char *const MsgPergBaixaParcial;
QString MsgSituacaoParcial(Fixo valor, Fixo total);

} // namespace vx::pagar
