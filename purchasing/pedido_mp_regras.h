#pragma once
// Raw-material purchase orders (MPPED header, MPPEDITEM items): an order belongs to one
// supplier and is named by its number together with that supplier, so order 7 of one
// supplier and order 7 of another are two orders everywhere (loading, the checks against
// confirmations, deletion).
//
// Every write is one transaction (core/db/gravacao_conjunta.h) with the order row locked
// first: adding or changing an item writes the item, the header and its totals together;
// removing an item and deleting an order likewise.  A row another station changed
// meanwhile rolls the action back: a conflict, with the data modules' conflict message.
// The routines show nothing: each returns its outcome (core/resultado_regra.h) and the
// form shows it.
//
// Discounts are percentages from 0 to 100, stored as the text of the number with two
// decimals ("10,00") in a six-character column; the net price is the unit price reduced by
// the first discount and then by the second, each step rounded to four decimals.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vx::db {
class Conexao;
class DataSet;
class GravacaoConjunta;
}

namespace vx::pedidomp {

constexpr int QtSlots = 15;

// Feito: written and committed; Recusado: refused with its message (a warning), nothing
// written; Conflito: another station changed a row meanwhile, nothing written.

// The order number as typed, without leading zeros ("007" -> "7"); empty when the text is
// not an integer (no message).
QString NumeroPedido(const QString &texto);

// A discount typed: a real number from 0 to 100; refused (an error) with the number's
// message or MsgDescontoFaixa.
ResultadoRegra ConfereDesconto(const QString &texto);
extern const char *const MsgDescontoFaixa;
// A discount as the header stores it and the boxes show it: two decimals, decimal comma.
QString TextoDesconto(Fixo d);
// A discount box's text as a number (empty: 0).
Fixo LeDesconto(const QString &texto);

// The net unit price: unit reduced by d1, then (when both are not zero) by d2; each step
// rounded to four decimals.
Fixo PrecoLiquido(Fixo unitario, Fixo d1, Fixo d2);

// The supplier's highest order number compared as integers; "0" when there is none.
QString UltimoPedido(int codFornec);

// True when this order of this supplier has a total confirmation ("CT").
bool TemConfirmacaoTotal(const QString &codPed, int codFornec);
extern const char *const MsgAlteracaoNegada;

// The header as the form shows it.
struct Cabecalho {
    QString codigo;
    int codFornec = 0;
    QString fornec;
    bool pj = true;
    QDate data;
    Fixo desc1;
    Fixo desc2;
    bool comGrade = false;
};

// An item as the form holds it.  With the grid a slot left empty (nullopt) or zero keeps
// what the item already holds; without the grid slot 1 is the quantity.
struct Item {
    QString codProd;
    QString prod;
    int codCor = 0;
    int codTipo = 0;
    Fixo vrBruto;
    Fixo vrLiq;
    std::array<std::optional<Fixo>, QtSlots> qt{};
};

struct Totais {
    Fixo bruto;   // sum of unit price x quantity
    Fixo liq;     // sum of net price x quantity
};

// Totals of the live items of the order, each product rounded to four decimals.
Totais TotaisPedido(const QString &codPed, int codFornec);

// Adds the item to the order (or changes the one of the same product, colour and type),
// creating the header with the first item, and stores the order's totals.  Refused when
// the order was confirmed totally meanwhile.
ResultadoRegra GravaItem(const Cabecalho &c, const Item &item, db::Conexao *conexao = nullptr);

// Marks the item deleted and stores the order's new totals.
ResultadoRegra EliminaItem(const QString &codPed, int codFornec, const QString &codProd, int codCor, int codTipo,
                           db::Conexao *conexao = nullptr);

// Test seam: called after each item marked deleted (an exception undoes everything).
struct GanchosExclusao {
    std::function<void(int feitos)> aposItem;
};

// Deletes the order with its items (all marked FLAG 3), refused while the order has a
// confirmation header or a confirmed item.  The items are walked once; a failure stops
// the deletion with a message and leaves the order whole.
ResultadoRegra ExcluiPedido(const QString &codPed, int codFornec, db::Conexao *conexao = nullptr,
                            const GanchosExclusao &g = {});
extern const char *const MsgJaTemConfirmacao;
extern const char *const MsgJaTemItemConfirmado;

// What the order and confirmation writes share.
// The joint write on that connection (null: the application's).
std::unique_ptr<db::GravacaoConjunta> GravacaoEm(db::Conexao *c);
// Reopens the data set on the statement with those named parameters.
void AbreCom(db::DataSet *ds, const QStringList &sql, const QVariantMap &params);
// The parameters CODPED (trimmed) and CODFORNEC that name an order.
QVariantMap ChavePedido(const QString &codPed, int codFornec);
// Locks the live order row until the write ends; false when there is none.
bool BloqueiaPedido(db::GravacaoConjunta &g, const QString &codPed, int codFornec);

} // namespace vx::pedidomp
