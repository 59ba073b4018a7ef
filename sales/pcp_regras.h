#pragma once
// Production (PCP) orders, without widgets: the order number, the grid quantities of an
// item, adding an item (the header written or rewritten with it, in one transaction) and
// removing one (the header stays).  A PCP order has no client, prices or stock movement.
//
// Grid quantities follow the sales order: a quantity typed on a grid must be a whole
// number of grids (24 on a grid of 12 is two grids, each slot twice its standard); on an
// open grid the slots may be typed, and their sum must then be a whole number.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vx::vendas {

// A typed order number rewritten without leading zeros ("007" -> "7"); empty for an empty
// text.  The caller has checked that it is a whole number.
QString NumeroPCP(const QString &digitado);

// The next number from Gen_PAPedPCP, drawing again while a live header has it; refused
// with the generator's failure.
ResultadoRegraCom<QString> NovoNumeroPCP();

// A grid as the PCP form uses it.
struct GradePCP {
    bool existe = false;
    bool aberta = false;
    std::array<Fixo, 15> padrao{};
    Fixo total() const;
};
GradePCP LeGradePCP(const QString &codigo);

// The slot texts the panel shows for `grades` grids of the standard (empty where 0).
QStringList SlotsPadrao(const GradePCP &g, qint64 grades);

struct CabecalhoPCP {
    QString codigo;   // empty: a new order, numbered by the first item
    QDate dtPedido;
    QString numOrdem;
    QString obs;
    bool comGrade = false;
};

struct ItemPCP {
    QString codProd, prod, codCor, codTipo, grade, unid;
    Fixo quant;                 // the quantity typed
    std::array<Fixo, 15> qts{};  // the 15 slots typed (grid mode)
};

// Adds (or changes) the item; the header is written with it when new or when its date,
// reference or observation differ.  Checks first, refusing with the messages of the form;
// on a refusal or a conflict nothing is written.  When done, the order's number (drawn
// now for a new order).
ResultadoRegraCom<QString> AcrescentaItemPCP(const CabecalhoPCP &cab, const ItemPCP &item);

// Marks the item deleted (by order, product, colour, type and, with grid, grid); the
// header stays even when it was the last item.  A conflict with the data modules' delete
// message when the row was changed or removed meanwhile.
ResultadoRegra EliminaItemPCP(const QString &codPed, const QString &codProd, const QString &codCor, const QString &codTipo,
                    const QString &grade, bool comGrade);

// The highest order number ("0" when none), as the form's panel shows it; refused with the
// server's failure.
ResultadoRegraCom<QString> UltimoPedidoPCP();

} // namespace vx::vendas
