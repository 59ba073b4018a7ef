#pragma once
// Rules of order entry, order deletion and order copy, testable without widgets.
//
// Every action the user takes on an order is one transaction (core/db/gravacao_conjunta.h):
// adding an item writes the header, the item, the day's exit row, the stock row, the
// header totals and the release record together; removing an item, re-pricing the items,
// applying the financing rate, deleting an order and copying one likewise.  The stock row
// is locked before it is tested, so the test and the debit are one step: two stations
// cannot both sell the last pair.  A row another station changed meanwhile rolls the whole
// action back: a conflict, with the data modules' conflict message.
//
// The routines show nothing: each returns what became of the action (core/resultado_regra.h),
// a refusal with the message the users know (an error or a warning), and the form shows it.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <array>
#include <functional>
#include <utility>

namespace vx::db {
class Conexao;
}

namespace vx::vendas {

constexpr int SlotsPedido = 15;
using QtSlotsPedido = std::array<Fixo, SlotsPedido>;

// Feito: written and committed; Recusado: refused with its message, nothing written;
// Conflito: another station changed a row meanwhile, nothing written.

// Whether order entry tests and debits stock (PAConfBaixa and PAPedBaixaEst both "Sim").
bool PedidoBaixaEstoque();

// The order header as the form holds it.
struct CabecalhoPedido {
    QString codigo;   // empty for a new order: the number is drawn when the first item is added
    QDate dtPedido;
    int codVend = 0;
    QString vend;
    Fixo comiss;
    int codCliente = 0;
    QString cliente;
    bool pj = true;
    QString obs;
    QString codTabela;   // empty: no table
    QString numOrdem;
    int codPgto = 0;
    QString pgto;
    int codTipo = 0;
    QString tipo;
    bool grade = false;
};

// The item prepared in the item panel.
struct ItemPedido {
    QString codProd, prod, grade, codCor, codTipo, unid, obs;
    Fixo vrBruto, vrLiq, comiss;
    Fixo quant;              // the quantity field (with grid: the units of the grids)
    QtSlotsPedido qt{};      // with grid: the slot edits (0 = empty); without: slot 1 only
};

// What the add needs besides the form's fields.
struct ContextoAcrescimo {
    bool comGrade = false;
    bool loteTravado = false;      // the order has a lot: quantities are locked
    QString lote;                  // its number, for the refusal
    Exato fator = Exato(1);        // order unit -> stock unit (1 with grid)
    QString unidEstoque;           // the stock row's unit, for the refusal message
    QString usuarioLiberou;        // the user who released a changed price ("" : none)
    QStringList nomesTamanho;      // the 15 size names of the stock refusal (with grid)
    QDate hoje;
    QTime agora;
};

// Adds the item to the order (or replaces the order's item with the same product, colour,
// type and grid), in one transaction: the number of a new order, the header, the stock row
// locked and tested on the whole new quantity, the item, the difference written to the
// day's exit row and to the stock row, the header totals and the release record.  When
// done, the order's number (drawn now for a new order).
ResultadoRegraCom<QString> AcrescentaItem(const CabecalhoPedido &cab, const ItemPedido &item,
                                          const ContextoAcrescimo &ctx, db::Conexao *conexao = nullptr);

// The stock check of an add, read without locking, for the form to give it in its place
// (before the grid-multiple check): refused with the message the add gives.  The add checks
// again on the locked row.  Done when order entry debits no stock.
ResultadoRegra EstoqueCobreItem(const ItemPedido &item, const ContextoAcrescimo &ctx, db::Conexao *conexao = nullptr);

// The release record's tag: 500 plus the order's item rows, kept within its three
// characters.
QString TagLiberacao(int itensDoPedido);

// Removes the live item CODIGO of the order and gives its quantities back to the stock
// (today's exit row reduced when it exists) when order entry debits stock; the header
// totals follow.  fator: order unit -> stock unit.
ResultadoRegra ExcluiItem(const QString &codPed, int codigoItem, bool comGrade, const Exato &fator, const QDate &hoje,
                          db::Conexao *conexao = nullptr);

// The order totals: gross = sum of VRBRUTO x quantity, net = sum of VRLIQ x quantity, each
// product rounded to four decimals (ties to even).
struct Totais {
    Fixo bruto, liq;
    int itens = 0;
};
Totais TotaisPedido(const QString &codPed, db::Conexao *conexao = nullptr);
// Writes the totals (two decimals) to the header when they differ from it.
ResultadoRegra GravaTotais(const QString &codPed, db::Conexao *conexao = nullptr);

// price x (100 + rate) / 100 to four decimals when both are non-zero, else the price.
Fixo PrecoFinanciado(Fixo preco, Fixo taxa);
// The financing rate of a payment form (0 when unknown).
Fixo TaxaFinanc(int codPgto);

// Every item's net price from its gross price and the rate, the header's payment form and
// totals, in one transaction: all or none.
ResultadoRegra AplicaTxFinanc(const QString &codPed, int codPgto, const QString &pgto, Fixo taxa,
                              db::Conexao *conexao = nullptr);

// New gross and net unit prices per item CODIGO; the order's release records deleted; all
// in one transaction with the header's table and totals.
ResultadoRegra RecalculaItens(const QString &codPed, const QString &codTabela, const QMap<int, std::pair<Fixo, Fixo>> &precos,
                              db::Conexao *conexao = nullptr);

// --- Loading guards -----------------------------------------------------------------------

// The highest live confirmation code of the order, compared as text ("" : none).
QString MaiorConfirmacao(const QString &codPed);
// The text of the refusal for the order's first settled or partly paid receivable or
// returned, cleared or repassed cheque ("" when every document may change), ending with
// "Alteração negada!" and the print question.
QString DocVinculadoBloqueado(const QString &codPed);

// --- Deletion -----------------------------------------------------------------------------

// The refusal of a deletion by confirmations ("" when none).
QString RecusaExclusao(const QString &codPed);
// Deletes the order: items (stock given back per slot when order entry debits stock,
// fatores[item CODIGO] the unit factor, 0 = no reversal), its open receivables and cheques
// and the header, in one transaction.  A settled, partly paid, cleared, returned or
// repassed document refuses the whole deletion (the message names it) and nothing changes.
ResultadoRegra ExcluiPedido(const QString &codPed, bool comGrade, const QMap<int, Exato> &fatores, const QDate &hoje,
                            db::Conexao *conexao = nullptr);

// --- Copy ---------------------------------------------------------------------------------

// Copies the order under a new number and the date given: header (observation whole) and
// items; when order entry debits stock each item is tested and debited as an add would
// (fatores[item CODIGO], 0 refuses), and a short slot refuses the copy as a whole with the
// order entry's message.  One transaction.  When done, the new order's number.
ResultadoRegraCom<QString> CopiaPedido(const QString &codPed, bool comGrade, const QDate &dtPedido,
                                       const QMap<int, Exato> &fatores, const QStringList &nomesTamanho,
                                       db::Conexao *conexao = nullptr);

// The size names of the stock refusals: ITAMn, ATAMn alone, or both joined by "/".
QStringList NomesTamanhoEstoque();
// The same names from the two series of size names already read (ITAMn, ATAMn).
QStringList NomesTamanhoEstoque(const std::pair<QStringList, QStringList> &series);

} // namespace vx::vendas

namespace vx::vendas {
// Deletes the order's open receivables (cheques false) or received cheques (true) linked to
// it, in one transaction; a settled, partly paid, cleared, returned or repassed one refuses
// (message) and nothing is deleted.
ResultadoRegra ExcluiDocsVinculados(const QString &codPed, bool cheques, db::Conexao *conexao = nullptr);
// How many live receivables (cheques false) or cheques the order has linked to it.
int ContaDocsVinculados(const QString &codPed, bool cheques);
} // namespace vx::vendas
