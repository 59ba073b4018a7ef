#pragma once
// The writes of one confirmation that several forms share: its header with the totals of
// its items, the addition and removal of a partial confirmation's item, and the reading of
// what the forms show (the item block of the messages, the linked payments).
//
// Each user action is one transaction on the order row locked first: the item, its stock
// debit or reversal, the day exit row and the header's totals land together or not at
// all; a row another station changed meanwhile rolls everything back with the data
// modules' conflict message.

#include "confirmation/confirmacao_regras.h"
#include "core/db/fixo.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <QStringList>

#include <array>
#include <optional>

namespace vx::db {
class GravacaoConjunta;
}

namespace vx::confirmacao {

// The volume and shipping fields of a header, as typed.
struct Volumes {
    int qtVol = 0;
    Fixo pesoVol;
    QString unidVol;
    int qtExp = 0;
    Fixo vrExp;
};

// The totals of a confirmation's live items: gross = sum of VRBRUTO x QtTotal, net = sum
// of VrTotal, weight = sum of PESOREAL.
struct Totais {
    Fixo bruto, liq;
    double peso = 0;
    int itens = 0;
};
Totais TotaisConfirmacaoEm(db::GravacaoConjunta &g, const QString &codConf, const QString &codPed);

// Locks the live order row; false when there is none.
bool BloqueiaPedidoEm(db::GravacaoConjunta &g, const QString &codPed);

// Writes the totals (two decimals, as shown) and the weight into the live header of the
// confirmation; with volumes also those fields and DTCONF = dia; a new header (id) is
// appended when there is none and novo is set.  False when there is no header to write.
bool GravaCabecalhoEm(db::GravacaoConjunta &g, const QString &codConf, const QString &codPed, const Totais &t,
                      const std::optional<Volumes> &volumes, const QDate &dia, int idNovo = 0);

// The live header's identifier and fiscal document of the confirmation (nullopt: none).
struct Cabecalho {
    int id = 0;
    QString codDF;
    QDate dtConf;
};
std::optional<Cabecalho> LeCabecalho(const QString &codConf, const QString &codPed, db::Conexao *conexao = nullptr);

// "Produto : A - desc\rCor : 001 - AZUL\rTipo : 001 - PAR[\rGrade : G1]\r\r"
QString BlocoItem(const QString &codProd, const QString &prod, const QString &codCor, const QString &cor,
                  const QString &codTipo, const QString &tipo, const QString *grade);

// A partial confirmation's typed quantities, checked against what the order item still has
// open and against the stock (when the confirmation moves it) before the item is written.
struct QuantidadesDoAcrescimo {
    Quantidades pedido{};                  // the order item's
    Quantidades digitadas{};
    Quantidades aberto{};                  // what the order still has open
    std::optional<Quantidades> estoque;    // when the confirmation moves stock
    bool comGrade = false;
    std::array<bool, QtSlots> informadas{};   // with grid: the sizes typed (the others are not checked)
    QStringList nomesTam;                  // with grid: the sizes' names
    Exato fator = Exato(1);                // without grid: the typed unit to the stock's
    QString unid, unidEstoque;             // without grid: the typed unit and the stock's
};
// Without grid a quantity beyond what the order has open is the user's call: the question
// the form asks (empty when the quantity is within it).
QString PerguntaAcimaDoAberto(const QuantidadesDoAcrescimo &q);
// Refused (what is open and confirmed, or the stock, named) when a size typed is beyond what
// the order has open (with grid; a warning) or beyond the stock.
ResultadoRegra ConfereQuantidadesAcrescimo(const QuantidadesDoAcrescimo &q);

// Adds an item to an open partial confirmation (its header is made on the first item,
// with a new identifier): when substitui names a confirmed item of it, that item is
// removed first (its stock given back), then the new one checked and written with its
// debit, then the header's date, volumes and totals.  All in one transaction.
ResultadoRegra AcrescentaItemParcial(ItemConfirmado ic, bool comGrade, const QDate &dia, bool aceitaAcimaDoAberto,
                                     const Volumes &volumes, std::optional<int> substitui = std::nullopt,
                                     const Exato &fatorSubstituido = Exato(1), db::Conexao *conexao = nullptr);
// Removes a confirmed item (its stock given back) and rewrites the header's totals.
ResultadoRegra RemoveItemParcial(int codigoItem, const QString &codConf, const QString &codPed, bool comGrade, const Exato &fator,
                                 const QDate &dia, db::Conexao *conexao = nullptr);

// The receivables and cheques linked to a sale: first the refusal a linked row gives
// (the first settled or partly paid receivable, else the first returned, settled or
// repassed cheque), written as the reopening and return show it; empty when all allow.
struct Vinculados {
    int recebimentos = 0;
    int cheques = 0;
};
Vinculados ContaVinculados(const QString &codVinc, db::Conexao *conexao = nullptr);
// The refusal of the first linked receivable (settled, paid on account) or, after them, the
// first linked cheque (returned, cleared, repassed) that may not be deleted; "%1" of the
// endings is the reason.  Empty text when all may go.
struct RecusaVinculo {
    QString texto;
    bool cheque = false;   // a cheque refused (else a receivable)
};
RecusaVinculo RecusaVinculados(const QString &codVinc, const QString &finalRec, const QString &finalCheque,
                               db::Conexao *conexao = nullptr);
// Deletes every linked receivable and cheque in the set of writes (throws on conflict);
// the refusal text when one of them moved on meanwhile (nothing then deleted).
QString ExcluiVinculadosEm(db::GravacaoConjunta &g, const QString &codVinc);

} // namespace vx::confirmacao

namespace vx::confirmacao {
// Rewrites the header's totals from its live items (a reopened confirmation); nothing
// when there is no header.
ResultadoRegra RegravaTotais(const QString &codConf, const QString &codPed, db::Conexao *conexao = nullptr);
// Deletes the sale's linked receivables and cheques in one transaction, all or none.
ResultadoRegra ExcluiVinculados(const QString &codConf, const QString &codPed, db::Conexao *conexao = nullptr);
} // namespace vx::confirmacao
