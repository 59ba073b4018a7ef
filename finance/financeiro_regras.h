#pragma once
// Rules of the finance records shared by the payment dialogs, the order side and the
// reports: link codes, the states of receivables and received cheques that forbid a
// change, the whole-key lookups, the instalment split and the description of how a sale
// was paid.
//
// Every lookup names one live row by its whole key: a receivable by its code (a code is
// unique among live receivables), a cheque by bank, account and number, a payable by its
// number and supplier.  The SQL values go in as parameters.

#include "core/db/fixo.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace vx::financeiro {

// --- Link codes ----------------------------------------------------------------------------

// The link code of a sale: order code, "-" and the confirmation code ("CT", two digits,
// or "PD" for the order itself): "1234-CT", "1234-02", "1234-PD".
QString CodVinc(const QString &codPed, const QString &codConf);
// The code proposed for a sale's receivable: "1520/02", "1520/PD".
QString CodigoDocPadrao(const QString &codPed, const QString &codConf);
// The code of instalment i (from 1) and of the document on account.
QString CodigoParcela(const QString &codigo, int i);
QString CodigoPorConta(const QString &codigo);

// --- States ------------------------------------------------------------------------------

// Why a receivable may not be changed ("" when it may): settled or paid on account.
QString MotivoRecBloqueado(const QString &baixa, Fixo vrConta);
// Why a received cheque may not be changed ("" when it may): returned, cleared, repassed,
// tested in that order.
QString MotivoChequeBloqueado(const QString &devol, const QString &baixa, const QString &rep);

// --- Whole-key lookups ---------------------------------------------------------------------

// The live receivable of that code, as the message of a refusal wants it.
struct RecEncontrado {
    QString codigo, cliente, codVinc;
    Fixo valor;
};
// A live receivable of that code that is not linked to codVinc (unlinked or linked to
// another sale): a code the sale may not take.  Case-insensitive on the code.
std::optional<RecEncontrado> DocumentoVinculado(const QString &codigo, const QString &codVinc);
// The message of that refusal ("Documento informado já tem acerto vinculado !").
QString MsgDocumentoVinculado(const RecEncontrado &r);
// True when no other live receivable has that code (ignoring, when given, the row of the
// key (codigo, dtDoc) being altered).  A second live row of one code is refused.
bool CodigoRecLivre(const QString &codigo, const std::optional<QDate> &dtDocDaLinha = std::nullopt);
extern const char *const MsgCodigoRecRepetido;

struct ChequeEncontrado {
    QString cheque, titular, cliente;
};
std::optional<ChequeEncontrado> ChequeVinculado(const QString &codBanco, const QString &cheque, const QString &conta,
                                                const QString &codVinc);
QString MsgChequeVinculado(const ChequeEncontrado &c);

// True when no other live payable of that supplier has that number.
bool CodigoPagLivre(const QString &codigo, int codFornec);

// --- Numbers -------------------------------------------------------------------------------

// A typed cheque number as stored: digits only, zero-padded to six, "ddd.ddd" ("45" ->
// "000.045"); "" when no digit was typed or more than six.
QString FormataCheque(const QString &digitado);
// A bank code zero-padded to three digits.
QString FormataBanco(const QString &digitado);

struct Parcela {
    int numero = 0;
    QDate vencimento;
    Fixo valor;
};
// The instalments of the amount still open: each restante / n rounded to two decimals,
// the remainder added to the first; the first falls due parcP days after dtDoc, each
// further one parcR days after the previous.  n < 1 counts as 1.
std::vector<Parcela> CalculaParcelas(Fixo restante, int n, const QDate &dtDoc, int parcP, int parcR);

// Values of a document of value v: daily interest (v x jrMes / 100 / 30), fine, discount
// and net value, each to two decimals.
struct ValoresDoc {
    Fixo vrJuro, vrMulta, vrDesc, vrLiq;
};
ValoresDoc CalculaValoresDoc(Fixo valor, Fixo jrMes, Fixo multa, Fixo descont);

// Amount as the dialogs show it: two decimals, decimal comma, no thousands separator.
QString TextoValor(Fixo v);
// With the thousands separator ("1.234,50").
QString TextoValorMilhar(Fixo v);

// --- Query services ------------------------------------------------------------------------

// True when the receivable has no live partial payment.
bool SemParcialRec(const QString &codDoc);
// True when the payable has no live partial payment; with a supplier, only that
// supplier's payable is counted (a number is unique per supplier only).
bool SemParcialPag(const QString &codDoc, std::optional<int> codFornec = std::nullopt);

// How a sale was paid, for listings.  doPedido: the sale is the order (codConf ignored);
// formaPgto is the sale's FORMAPGTO and dataRef its date (order date or confirmation
// date).  A confirmation's documents are those of its own link code only.
struct DocVinc {
    QString prazo;   // the due dates with their days: "10/04/2008 (31) - ..."
    QString tipo;
};
DocVinc TextoDocVinc(bool doPedido, const QString &codPed, const QString &codConf, const QString &formaPgto,
                     const QDate &dataRef);

} // namespace vx::financeiro
