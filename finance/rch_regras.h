#pragma once
// The writes of received cheques outside a sale's payment: the hand entry, the clearing
// (one or two dates, returned by the bank, taken out of clearing) and the repass to a
// third party.
//
// A cheque is named by its whole key (bank, account, number).  Each action is one
// transaction with the cheque's row locked first, so the check of its state and the write
// it guards are one step: two stations cannot clear and repass the same cheque at once.
// A refusal returns why and writes nothing; a row changed meanwhile at another station
// returns the data modules' conflict message.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace vx::db {
class Conexao;
}

namespace vx::chequerec {

// Done (Feito), refused with its message (nothing written) or a conflict with another
// station (nothing written): the form shows it (mostra).

struct ChaveCheque {
    QString codBanco;   // three digits
    QString cheque;     // "ddd.ddd"
    QString conta;
};

struct DadosCheque {
    QString codBanco, banco, agencia, conta, cheque;
    QDate data;
    Fixo valor;
    QVariant codVend;
    QString vend;
    bool tpj = false;
    QString titular, cnpjCpf, obs;
    bool pj = true;
    QVariant codCliente;
    QString cliente;
    ChaveCheque chave() const { return {codBanco, cheque, conta}; }
};

// True when the link code names a sale (order or confirmation) or a payment on account
// of a receivable: such a cheque belongs to that payment and is changed only there.
bool VinculoDePagamento(const QString &codVinc);

// Why the entry form may not alter or delete a cheque in that state with that link ("" when
// it may): returned, cleared, repassed (in that order), then linked to a payment.
QString MotivoEntradaNegada(const QString &devol, const QString &baixa, const QString &rep, const QString &codVinc);

// The hand entry: a new cheque (DTCAD today, no link) or an open unlinked one altered
// (its link and DTCAD kept); BAIXA, DEVOL and REP written "Não".
ResultadoRegra GravaCheque(const DadosCheque &c, db::Conexao *conexao = nullptr);
// Deletes an open unlinked cheque.
ResultadoRegra ExcluiCheque(const ChaveCheque &k, db::Conexao *conexao = nullptr);

// Clearing with the first date given: cleared (BAIXA "Sim", DEVOL "Não"), or returned with
// devolvido (BAIXA "Não", DEVOL "Sim"); the dates and remark written.  Refused for a
// repassed or a reconfirmed cheque.
ResultadoRegra BaixaCheque(const ChaveCheque &k, const QDate &dtComp1, const std::optional<QDate> &dtComp2,
                           const QString &obs, bool devolvido, db::Conexao *conexao = nullptr);
// Takes the cheque out of clearing: dates emptied, BAIXA and DEVOL "Não".
ResultadoRegra RetiraBaixa(const ChaveCheque &k, db::Conexao *conexao = nullptr);

struct DadosRepasse {
    bool fornecedor = true;   // to a registered supplier, else to another named party
    QVariant codFornec;
    QString fornec;
    bool fpj = true;
    QDate dtRep;
    QString obs;
};
// Records the repass on the cheque's row; refused for a cleared cheque.
ResultadoRegra Repassa(const ChaveCheque &k, const DadosRepasse &r, db::Conexao *conexao = nullptr);
// Cancels it: the party and date emptied, REP "Não"; the remark is kept.
ResultadoRegra CancelaRepasse(const ChaveCheque &k, db::Conexao *conexao = nullptr);

} // namespace vx::chequerec
