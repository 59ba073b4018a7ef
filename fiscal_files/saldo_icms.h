#pragma once
// The ICMS balance of a month and its carry into the next one, as the state returns (DIEF,
// SISIF) compute it at the end of a month: the month's debits against its credits, plus the
// balance carried out of the month before (SOCD of that month), decide what the month's SOCD
// row carries (VALOR, CONDICAO).
//
// All amounts are fixed point with four decimals; the fiscal units (balance / CONTROLE.UFIRUF)
// are rounded to four decimals with an exact half to the even neighbour.  A credit balance is
// always carried; a debit balance only when it is at least 20,00 and under 20 fiscal units;
// otherwise the month's carry is cleared.  A zero or missing UFIRUF is refused with a message
// before anything is read or written.  The month's row is written in one transaction with the
// row locked; the user's amounts in it are never changed.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>

#include <functional>

namespace vx::db {
class Conexao;
class GravacaoConjunta;
}

namespace vx::saldo {

// Which return computes the balance: they count different documents.
enum class Gerador { DIEF, SISIF };
// The remittance of the return: the first fortnight computes nothing.
enum class Remessa { PrimeiraQuinzena, SegundaQuinzena, Mes };

struct Entradas {
    Fixo debitosDocumentos;    // ICMS of the issued exits
    Fixo creditosDocumentos;   // ICMS of received documents, issued entries and the bills
    Fixo outrosDebitos;        // SOCD of the month: debits and reversals of credits
    Fixo outrosCreditos;       // SOCD of the month: credits and reversals of debits
    Fixo debitoAnterior;       // carry of the month before
    Fixo creditoAnterior;
    Fixo ufir;                 // CONTROLE.UFIRUF
};

struct Apuracao {
    Fixo saldo;          // absolute value of the balance
    QString condicao;    // "D" (zero or debit) or "C" (credit)
    Fixo unidades;       // saldo in fiscal units
    bool transporta = false;   // the month's row gets condicao and saldo; else its carry is cleared
};

// The computation alone (ufir must be greater than zero).
Apuracao Apura(const Entradas &e);

// The yyyymm of a month ("202405").
QString Periodo(const QDate &diaDoMes);

// The other credits and debits of SOCD of the month (zeros without a row).
void LeOutros(const QString &periodo, Fixo *debitos, Fixo *creditos, db::Conexao *conexao = nullptr);
// The carry of SOCD of the month: "C" adds to the credit, anything else to the debit.
void LeTransporte(const QString &periodo, Fixo *debito, Fixo *credito, db::Conexao *conexao = nullptr);
// Every input of the month (the first day of the month in mes) as the generator counts it.
Entradas LeEntradas(Gerador g, const QDate &mes, db::Conexao *conexao = nullptr);

// "UFIR ..." message when CONTROLE.UFIRUF is zero or empty.
extern const char *const MsgUfirZero;
// The message when another station is storing a carry (or holds the month's row).
extern const char *const MsgOutraEstacao;

// The whole step of a return, shown to no one: the caller's form tells the user.
//  - done, with the value true when the month's SOCD row was written or its carry cleared,
//    false when there was nothing to do (the first fortnight; no row and nothing to carry);
//  - refused with MsgUfirZero when UFIRUF is zero or empty, before anything is read;
//  - a conflict with MsgOutraEstacao when another station held the row or was storing a
//    carry itself (the generations store theirs one at a time).
//
// antesDeConfirmar runs with the month's row written but not committed, under the same
// locks, given the inputs read there and the balance stored (the file the carry goes with
// writes its closing records from them and is put in its place there): when it answers
// false nothing is stored and the outcome is a refusal without a message (the caller names
// what failed).  An exception from it or from the commit reaches the caller, nothing stored.
//
// With `passo` the work is done in that set of writes (on its connection) and left
// uncommitted: the caller commits it with what goes with the carry (the file's step,
// core/troca_arquivos.h); a refusal or conflict rolls it back.
using AntesDeConfirmar = std::function<bool(const Entradas &, const Apuracao &)>;
ResultadoRegraCom<bool> ApuraEGrava(Gerador g, Remessa r, const QDate &mes, Apuracao *apuracao = nullptr,
                      db::Conexao *conexao = nullptr, const AntesDeConfirmar &antesDeConfirmar = {},
                      db::GravacaoConjunta *passo = nullptr);

} // namespace vx::saldo
