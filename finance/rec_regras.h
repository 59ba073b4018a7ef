#pragma once
// Receivables entered by hand, their printed document and their settlement: in full, or
// by payments on account in cash or by received cheques linked to the receivable.
//
// A receivable is named by its whole key (code and document date) and by the stamp it had
// when the form loaded it.  Every write is one transaction with the receivable's row
// locked first: its state is checked there and the write it guards follows, so two
// stations cannot settle the same receivable twice, and a row changed meanwhile at another
// station is never overwritten (the data modules' conflict message).  Questions to the
// user are asked before the transaction starts, never while a row is locked.

#include "core/db/fixo.h"
#include "finance/rch_regras.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::recebimento {


// --- Printing the document ------------------------------------------------------------------

struct TextosImpressao {
    QString sDtVenc;   // the due date dd/mm/yyyy, or "C/Apres" when due on the document date
    QString dtExt;     // the due date in words, or "C/ Apresentacao"
    QString vrExt1, vrExt2;
};
// Refused (with the texts, the words reading "Zero") for an amount too large to write in
// words.
ResultadoRegraCom<TextosImpressao> TextosRec(const QDate &dtDoc, const QDate &dtVenc, Fixo valor);
// The amount in words on two lines: whole up to 64 characters; from 65, cut after the last
// blank at or before position 65.
std::pair<QString, QString> DivideExtenso(const QString &texto);
// The layout of a document type: the type without accents, in upper case.
QString NomeLayoutRec(const QString &tipo);
// True when the layout exists for the company of the printer settings or for "ALL".
bool ExisteLayoutRec(const QString &tipo);
// Prints the receivable of that key through the layout of the type given (block "REC").
// Refused without a message when the receivable is gone or the layout has no rows; refused
// as TextosRec is, nothing printed, for an amount too large to write in words.
ResultadoRegra ImprimeRec(const QString &codigo, const QDate &dtDoc, const QString &tipo);

// --- Entry ------------------------------------------------------------------------------------

// The row a form loaded: its key, stamp and version (VersaoDaLinha).
struct RecCarregado {
    QString codigo;
    QDate dtDoc;
    QString udhum;
    QVariant versao;
};

struct DadosRec {
    QString codigo, tipo;
    QDate dtDoc, dtVenc;
    QVariant codVend;
    QString vend;
    bool pj = true;
    QVariant codCliente;
    QString cliente;
    Fixo valor, jrMes, vrJuro, multa, vrMulta, descont, vrDesc, vrLiq;
};

// Why the entry form may not alter or delete a receivable ("" when it may): settled, paid on
// account, or made by a sale, a fiscal document or an exchange (those are changed only
// where they were made).
QString MotivoEntradaNegada(const QString &baixa, Fixo vrConta, const QString &codVinc);

// Saves the entry: carregado empty for a new receivable (DTCAD today), else the row loaded
// (altered only while still open, unlinked and as loaded).
ResultadoRegra GravaRec(const DadosRec &d, const std::optional<RecCarregado> &carregado, db::Conexao *conexao = nullptr);
// Deletes the row loaded and its partial payments.
ResultadoRegra ExcluiRec(const RecCarregado &r, db::Conexao *conexao = nullptr);

// --- Settlement ---------------------------------------------------------------------------------

struct ValoresRec {
    QDate dtVenc;
    Fixo valor, vrJuro, vrMulta, vrLiq;
};
struct CalculoBaixa {
    int atraso = 0;
    Fixo juro, vrPgto;
};
// Days late, interest and amount to pay on dtPgto: late, face value + days x daily
// interest + fine - on account; on or before the due date, net value - on account.
CalculoBaixa CalculaBaixa(const ValoresRec &v, const QDate &dtPgto, Fixo totalConta);
// The interest that a typed amount paid implies.
Fixo JuroDoValorPago(const ValoresRec &v, int atraso, Fixo vrPgto, Fixo totalConta);

// The refusal of a settlement already reconfirmed by a second user.
extern const char *const MsgBaixaReconfirmada;

// Settles in full (DTPGTO, VRJRPGTO, VRPGTO, BAIXA "Sim"); refused when reconfirmed.
ResultadoRegra BaixaRec(const RecCarregado &r, const QDate &dtPgto, Fixo juro, Fixo vrPgto, db::Conexao *conexao = nullptr);
// Undoes a settlement in full so that payments on account may be given.
ResultadoRegra ReabreBaixa(const RecCarregado &r, db::Conexao *conexao = nullptr);

struct LinhaPC {
    QDate data;
    Fixo valor, vrPC;
    QString formaPgto;   // "Cheque" or "Dinheiro"
};
// The live payments on account of the receivable, latest first, and their total.
std::vector<LinhaPC> PagamentosConta(const QString &codigo, db::Conexao *conexao = nullptr);
Fixo TotalConta(const QString &codigo, db::Conexao *conexao = nullptr);

// One payment on account: cash, or cheques (the cheques and the cash part vrPC).
struct PagamentoConta {
    QDate data;
    Fixo valor;
    QString formaPgto;
    Fixo vrPC;
    std::vector<chequerec::DadosCheque> cheques;
};
// A cash payment on a date that has the cheques of a cheque payment is refused (the cheques
// must go first, MsgChequesNaData tells the user): true when the date has such cheques.
extern const char *const MsgChequesNaData;
bool ChequesNaData(const QString &codigo, const QDate &data, db::Conexao *conexao = nullptr);

// The cheque dialog closes settled only when cash part + cheques equal the amount.
bool AcertoFechado(Fixo valorConta, Fixo vrPC, Fixo totalCheques);

// True when a total on account of total reaches the net value (the settle-now question).
bool AtingeLiquido(Fixo vrLiq, Fixo total);

// Adds the payment: a cash payment is a row of its own; a cheque payment adds its amount
// to the date's cheque row (one per date) and links its cheques.  totalAntes is the total
// on account the user saw (a different one means another station paid meanwhile:
// conflict).  With baixar the receivable is settled by its payments (asked before when
// AtingeLiquido); else VRCONTA takes the new total.
ResultadoRegra AcrescentaPC(const RecCarregado &r, const PagamentoConta &p, Fixo totalAntes, bool baixar,
                            db::Conexao *conexao = nullptr);
// Removes one payment on account (for a cheque payment, with the date's linked cheques,
// refused when one of them moved on).
ResultadoRegra EliminaPC(const RecCarregado &r, const LinhaPC &l, Fixo totalAntes, bool baixar, db::Conexao *conexao = nullptr);

// The closing information of a change on account: net value, total, and the rest or the
// excess.
QString MsgResumoConta(Fixo vrLiq, Fixo total);

} // namespace vx::recebimento
