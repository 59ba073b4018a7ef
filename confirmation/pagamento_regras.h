#pragma once
// The writes of a sale's payment (an order paid at entry, or a confirmation): its linked
// receivables and received cheques, its amount on account and its form of payment.
//
// Each action is one transaction with the sale's row locked first, so two stations paying
// the same sale take turns; the checks (a code or cheque linked elsewhere, a document
// already moved on) run inside it, and a refusal or a conflict writes nothing.  Adding
// instalments never overwrites an existing document, and cancelling deletes all the
// linked documents or none.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::pagamento {

struct Venda {
    bool doPedido = false;   // the order itself (code "PD")
    QString codConf;         // "PD" for the order
    QString codPed;
    QString codVinc() const;
};

// What became of an action (nothing shown: the payment forms show it).

// What every document of one addition shares.
struct DadosDoc {
    QString tipo;
    QDate dtDoc;
    QVariant codVend;
    QString vend;
    bool pj = false;
    QVariant codCliente;
    QString cliente;
    Fixo jrMes, multa, descont;
};

// Adds or alters the documents of one "Acrescentar": with n < 2 one document (codigo,
// dtVenc, valor; a document of the sale with that code is altered); with n >= 2 the
// instalments of restante (a rest not yet covered) from dtDoc at parcP / parcR days, plus
// the document on account when vrPC is not zero.  Every code is checked first: linked to
// another sale or unlinked ("Documento informado já tem acerto vinculado !"), an existing
// instalment code of the sale (never overwritten), a settled or partly paid document.
ResultadoRegra AcrescentaDocumentos(const Venda &v, const DadosDoc &d, const QString &codigo, int n, const QDate &dtVenc,
                                    Fixo valor, Fixo restante, Fixo vrPC, int parcP, int parcR,
                                    db::Conexao *conexao = nullptr);

// Deletes one linked document (with its partial payments); refused when settled or
// partly paid.
ResultadoRegra ExcluiDocumento(const Venda &v, const QString &codigo, db::Conexao *conexao = nullptr);

struct DadosCheque {
    QString codBanco, banco, agencia, conta, cheque;   // cheque as "ddd.ddd"
    QDate data;
    Fixo valor;
    QVariant codVend;
    QString vend;
    bool tpj = true;
    QString titular, cnpjCpf, obs;
    bool pj = false;
    QVariant codCliente;
    QString cliente;
};
// Adds or alters a linked cheque (bank, account and number name it).
ResultadoRegra AcrescentaCheque(const Venda &v, const DadosCheque &c, db::Conexao *conexao = nullptr);
ResultadoRegra ExcluiCheque(const Venda &v, const QString &codBanco, const QString &cheque, const QString &conta,
                            db::Conexao *conexao = nullptr);

// The sum of the linked documents' (or cheques') values.
Fixo TotalDocumentos(const Venda &v, db::Conexao *conexao = nullptr);
Fixo TotalCheques(const Venda &v, db::Conexao *conexao = nullptr);

// Deletes every linked document (and partial payment) and cheque and sets the sale's
// VRPC to null, all in one step; refused, with nothing deleted, when one of them moved on.
ResultadoRegra CancelaLancamentos(const Venda &v, db::Conexao *conexao = nullptr);
// Ends a settled payment: the sale's VRPC (and, when given, FORMAPGTO) in one write.
ResultadoRegra FechaPagamento(const Venda &v, std::optional<Fixo> vrPC, const std::optional<QString> &formaPgto,
                              db::Conexao *conexao = nullptr);

} // namespace vx::pagamento
