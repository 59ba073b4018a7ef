#pragma once
// Exchanges ("trocas") of a client's open receivables and received cheques for new ones.
//
// One implementation serves the three exchange forms (new receivables, new cheques, both):
// taking an old item in, restoring it, issuing a new receivable or cheque and eliminating
// it.  Each is one transaction with the rows it reads locked first, so the check and the
// write it guards cannot be split by another station; the copy and the delete of a take-in
// or a restore commit together or not at all.  A refusal returns why and writes nothing; a
// row changed meanwhile returns the data modules' conflict message; the form shows both.
//
// A taken-in cheque keeps its clearing, return and repass state in the exchange's copy, so
// that a restore gives back the cheque exactly as it was.

#include "core/db/fixo.h"
#include "finance/rch_regras.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx::db {
class Conexao;
}

namespace vx::troca {

using chequerec::ChaveCheque;
using chequerec::DadosCheque;

// Kinds of exchange (TROCA.TIPO).
extern const QString TipoDocumento;   // "Documento": new receivables
extern const QString TipoCheque;      // "Cheque": new cheques
extern const QString TipoDocCheque;   // "Doc/Cheque": both

// What sets the three exchange forms apart; everything else (the header, the take-in and
// restore, the totals, the writes) is the same for the three.
struct Variante {
    QString tipo;                 // the kind it records and the only one it loads
    QString titulo;               // the form's caption
    bool novosRecebimentos;       // issues new receivables
    bool novosCheques;            // issues new cheques
    bool titularPJNaNova;         // a new exchange's cheque holder starts as a legal person
    QString itens;                // what it is made with: "documento", "cheque", "documento e cheque"
};
extern const Variante VarianteDocumento, VarianteCheque, VarianteDocCheque;
// The variant recording that kind (the combined one for an unknown kind).
const Variante &VarianteDoTipo(const QString &tipo);

// The header as the exchange form holds it.  codigo empty: a new exchange, numbered at
// its first new item.
struct CabecalhoTroca {
    QString codigo;
    QString tipo;
    bool pj = true;
    QVariant codCliente;
    QString cliente;
    QVariant codVend;
    QString vend;
    QDate dtTroca;
    Fixo vrPC, vrDesc;
    QString obs;
};

// A new receivable of an exchange; numero empty: drawn from the receivables' generator.
struct NovoRecebimento {
    QString numero;   // without "TR/"
    QString tipo;
    QDate dtDoc, dtVenc;
    Fixo valor, jrMes, vrJuro, multa, vrMulta, descont, vrDesc, vrLiq;
    QString codigo() const { return QStringLiteral("TR/") + numero.trimmed(); }
};

// "T" + exchange number: the link code of every new item of that exchange.
QString VinculoTroca(const QString &codTroca);

// Why a receivable may not be taken in ("" when it may): only a settled one is refused.
QString MotivoRecebimentoRecusado(const QString &baixa);
// Why a received cheque may not be taken in: repassed (even when returned), or settled
// without having been returned.  A returned cheque may be taken in.
QString MotivoChequeRecusado(const QString &devol, const QString &baixa, const QString &rep);
// The message of loading an exchange of another kind into the form of the variant of kind
// tipoForm ("" when the kinds agree).
QString MotivoTipoTroca(const QString &tipoTroca, const QString &tipoForm);

// Take-in: copies the open REC row (by its code) into RECTROCA of the exchange and marks
// the REC row deleted.
ResultadoRegra TomaRecebimento(int codTroca, const QString &codigoRec, db::Conexao *conexao = nullptr);
// Take-in of a received cheque: copied with its state into RCHTROCA, the RCH row deleted.
ResultadoRegra TomaCheque(int codTroca, const ChaveCheque &k, db::Conexao *conexao = nullptr);
// Restore: the taken-in copy becomes a live REC row again (not settled, nothing paid
// beyond what was paid on account) and the copy is marked deleted.  Refused when a live
// receivable with the same code and date exists.
ResultadoRegra RestauraRecebimento(int codTroca, const QString &codigo, const QDate &dtDoc, db::Conexao *conexao = nullptr);
// Restore of a cheque, with the clearing, return and repass state it had when taken in.
ResultadoRegra RestauraCheque(int codTroca, const ChaveCheque &k, db::Conexao *conexao = nullptr);

// Issues (or alters) a new receivable of the exchange: draws the numbers still missing,
// writes the header (kind cab.tipo), the link row when new and the REC row.  cab.codigo and
// r.numero receive the numbers drawn.  Refused when "TR/" + number belongs to another
// exchange or to none, or is one of this exchange's already settled or partly paid.
ResultadoRegra AcrescentaRecebimento(CabecalhoTroca &cab, NovoRecebimento &r, db::Conexao *conexao = nullptr);
// The same for a new cheque (named by bank, number and account, all typed).
ResultadoRegra AcrescentaCheque(CabecalhoTroca &cab, const DadosCheque &c, db::Conexao *conexao = nullptr);
// Eliminates a new receivable and its link row; refused once it is settled or partly paid.
ResultadoRegra EliminaRecebimento(int codTroca, const QString &codigo, db::Conexao *conexao = nullptr);
// Eliminates a new cheque and its link row; refused once it is cleared, returned or repassed.
ResultadoRegra EliminaCheque(int codTroca, const ChaveCheque &k, db::Conexao *conexao = nullptr);

// Running totals of an exchange form: issued = gross value of the new receivables + value
// of the new cheques + on account + discount; taken in = remaining value (VALOR - VRCONTA)
// of the taken-in receivables + value of the taken-in cheques.
struct TotaisTroca {
    int nRec = 0, nRCh = 0;
    Fixo vrRec, vrRCh;   // taken in
    Fixo novosRec, novosRCh;
    Fixo lancado, trocado;
};
TotaisTroca TotalizaTroca(int codTroca, Fixo vrPC, Fixo vrDesc);

// Balance status printed by the reports: "Ok", "Vr. lançado está maior", "Vr. trocado está maior".
QString StatusTroca(Fixo lancado, Fixo trocado);
// "Total Geral em 1 Documento Lançado" / "Total Geral em 3 Documentos Lançados".
QString TituloTotalSecao(int n, const QString &item, const QString &acao);

// What the exchange reports print at the end of one exchange.  The issued total is the net
// value of the new receivables (or the value of the new cheques) and is compared, with the
// amount on account and the discount added, against the net value of the taken-in
// receivables plus the value of the taken-in cheques.  A new item whose row is gone counts
// in its section but adds nothing.
struct ResumoTroca {
    int nNovosRec = 0, nNovosRCh = 0, nRec = 0, nRCh = 0;
    Fixo novosRecBruto, novosRecLiq, novosRCh, recBruto, recLiq, rch;
    Fixo lancado;    // printed "Valor Geral Lançado"
    Fixo trocados;   // printed "Valor Geral Trocados"
    QString status;
    QStringList linhasStatus() const;   // "Valor Geral Lançado : 1.000,00", ..., "Status : Ok"
};
ResumoTroca ResumeTroca(int codTroca);

} // namespace vx::troca
