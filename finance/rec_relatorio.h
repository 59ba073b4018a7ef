#pragma once
// The selects and totals of the receivable and received-cheque reports: the range
// condition of the chosen option, the due-date (cheque-date) range and the position, and
// the totals by state that the summary prints.

#include "core/db/fixo.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace vx::relrec {

// --- Receivables ---------------------------------------------------------------------------

// "Relatório por..." options, in the dialog's order.
enum class OpcaoRec { Codigo, Tipo, DtDoc, CodVend, Vend, CodCliente, Cliente, DtCad, DtPgto };
enum class PosicaoRec { Todos, Aberto, Pagos, PorConta };

struct FiltroRec {
    OpcaoRec opcao = OpcaoRec::Codigo;
    QString inicial, final_;     // the range inputs ("Todos" of a type list counts as empty)
    QString dtInicial, dtFinal;  // the due-date range
    PosicaoRec posicao = PosicaoRec::Aberto;
};
// The settlement-date option asks for the position "Todos" or "Pagos": the warning, else "".
QString AvisoRec(const FiltroRec &f);
// The whole select of the receivables.  The order every report variant prints: by due date
// (none first), then the option's column, then, of rows alike in both, by code (the document's
// number with its instalment) and document date; by "Nº do Doc." the due date and the code,
// then the order stored (OrdemBlocoRec).  Kept so that a reprint matches the paper.
QString SelectRec(const FiltroRec &f);
// The rows of SelectRec whose due date lies between the parameters :VENCINI and :VENCFIM
// (dates within the filter's range), or that have no due date, each with its payments on
// account (not deleted) beside it: a receivable with none is one row with PC_CODDOC null,
// one with n payments n rows in a run (the payments in no given order), told apart from the
// next receivable's by REC_CHAVE.  Columns: the receivable's of ColunasRelatorioRec,
// REC_CHAVE, REC_CODPC, PC_CODDOC, PC_DATA, PC_VALOR, PC_FORMAPGTO.  In SelectRec's order, except by
// due date and code (OrdemBlocoNoPrograma): then the runs come in the order the
// receivables are stored, and OrdemBlocoRec gives the report's.
QString SelectRecPCsVencimentos(const FiltroRec &f, bool semVencimento);
// True when SelectRecPCsVencimentos leaves the order to the program (by due date and code).
bool OrdemBlocoNoPrograma(const FiltroRec &f);
// A row of such a block: its due date (as a day number; none: null) and code (in UTF-8),
// the bytes where the block holds them.
struct ChaveBlocoRec {
    std::optional<qint64> dia;
    std::optional<QByteArrayView> codigo;
};
// The rows (0-based) in the order the due-date and code index gives the receivables: no due
// date first, then by day; no code first, then codes compared as that index compares them
// (trailing spaces left out, by their characters' code points, a code that begins another
// before it); rows alike in both in the order they came, which is the order the index keeps
// for receivables alike in both (the order they are stored in) when the rows come as
// stored.  A receivable's run of rows (one after another, alike in both) stays together,
// in the order it came.
std::vector<int> OrdemBlocoRec(const std::vector<ChaveBlocoRec> &linhas);
// The receivable's columns the analytic and synthetic reports print, which also hold what
// their totals (Baixa, Valor, VrConta, VrLiq, VrPgto) and calculated fields (Atraso,
// VrRestCalc: Baixa, DtVenc, DtDoc, Valor, VrConta) read.
inline constexpr const char *ColunasRelatorioRec =
    "Codigo, Tipo, DtDoc, Vend, CodCliente, Cliente, DtVenc, Valor, Multa, VrMulta, DtPgto, VrJrPgto, VrPgto, "
    "VrConta, Baixa, VrDesc, VrLiq, Descont, JrMes, VrJuro";
// The first due date of the selection between its two parameters ("?", dates within the
// filter's range): "select first 1 DtVenc ... order by DtVenc", read through the due-date
// index from the first on.
QString SelectProximoVencimentoRec(const FiltroRec &f);
// The filter's due-date range as dates (invalid where it is open), and whether the selection
// holds receivables without a due date (only when there is no date range; they come first).
struct FaixaVencRec {
    QDate de, ate;
    bool semVencimento = false;
};
FaixaVencRec FaixaVencimentosRec(const FiltroRec &f);
struct LinhaRec {
    QString baixa;
    Fixo valor, vrConta, vrLiq, vrPgto;
};
struct TotaisRec {
    Fixo porConta, aberto, pago, geral;
};
// Settled: paid += VRPGTO; open and paid on account: on account += VRCONTA and open +=
// the face value's rest when positive; open without payments: open += net value.
TotaisRec TotalizaRec(const std::vector<LinhaRec> &linhas);
// The same, one row at a time: each row into t, then the grand total once at the end.
void SomaRec(TotaisRec &t, const LinhaRec &l);
void FechaTotaisRec(TotaisRec &t);

// --- Received cheques ----------------------------------------------------------------------

enum class OpcaoRCh { CodBanco, Cheque, Fatura, DtCad, CodVend, Vend, CodCliente, Cliente, Titular, Fornec, DtRep };
enum class PosicaoRCh { Todos, Aberto, Pagos, Devolvido, Repassado };

struct FiltroRCh {
    OpcaoRCh opcao = OpcaoRCh::Cheque;
    QString inicial, final_;
    QString dtInicial, dtFinal;   // the cheque-date range
    PosicaoRCh posicao = PosicaoRCh::Aberto;
};
QString AvisoRCh(const FiltroRCh &f);
QString SelectRCh(const FiltroRCh &f);

struct LinhaRCh {
    QString baixa, devol, rep;
    Fixo valor;
};
struct TotaisRCh {
    Fixo aberto, pago, devolvido, repassado, geral;
};
// Cleared counts as paid whatever else it is; then returned; then repassed; else open.
TotaisRCh TotalizaRCh(const std::vector<LinhaRCh> &linhas);

} // namespace vx::relrec
