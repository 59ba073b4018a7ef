#pragma once
// Rules of the sales order shared by the order forms, the order printing and the planning
// forms, testable without widgets:
//
//   - the order number drawn from Gen_PAPed (a number a live order already has is skipped);
//   - the size-grid routines: slot names, a grid's size series, a grid's quantities, the
//     whole-number-of-grids check;
//   - the in-memory order item table CDSPAPedItem that three print layouts read, with its
//     calculated fields and its filling from the order's items;
//   - the choice of the print layout by the settings, and the item observation heights.
//
// Quantities and values are fixed point with four decimals; products of a quantity and a
// price are rounded with an exact half going to the even neighbour.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QString>

namespace vx::db {
class DataSet;
class TabelaMemoria;
}

namespace vx::vendas {

// ---------------------------------------------------------------------------------------
// Order numbers

// The next order number: the decimal text of the generator's next value, drawing again
// while a live order (FLAG <> 3) already has that number.  Refused, with the reason, when
// the generator could not be read.
ResultadoRegraCom<QString> NovoNumeroPedido();

// ---------------------------------------------------------------------------------------
// Size grids (on FModulePA's datasets and the shared scratch query)

// The name of a slot ("ITam3", "ATam12") as the caller left FModulePA->IBDSTamanho and
// FModulePA->IBDSFornecTam open: the supplier's name whenever IBDSFornecTam holds a row
// (even an empty one), else the plain name; an unopened size dataset gives "".
QString NomeTamanho(const QString &Campo);
// True when the live grid of that code carries the first series of size names (INF "Sim",
// exact).  An empty code or a code that names no live grid is false.  Uses the scratch
// query FModule->IBDSMaiorValor.
bool GradeInf(const QString &CodGrade);
// The grid's total standard quantity (Total) or the value of one of its fields (Campo,
// "Qt3"); 0 for a grid that does not exist.  Leaves FModulePA->IBDSGrade on that grid and
// reads the database only when it does not stand on it already.
Fixo QtGrade(const QString &CodGrade, const QString &Campo, bool Total);
// Done when Quant is a whole number of grids of GradePadrao units; otherwise refused with
// the error "Alguma quantidade informada não é um inteiro válido." when either is not a
// whole number, else with the grids and units it makes.  A grid of 0 units sets no
// multiple: done (the callers skip the check for such a grid).
ResultadoRegra ValidaMultiploGrade(Fixo GradePadrao, Fixo Quant);

// ---------------------------------------------------------------------------------------
// The in-memory order item table

// The fields that place an item (order, product, grid, colour and type, codes and names),
// in the order the order items' and the confirmation items' tables hold them.
void AdicionaCamposDoItem(db::TabelaMemoria &t);
// Makes the table with its fields, indexes (idxCodProd active) and calculated fields
// (CalculaItemMemoria), open and empty.
db::TabelaMemoria *CriaTabelaItensPedido(QObject *pai = nullptr);
// The process-wide table the order print layouts read (made on first use).
db::TabelaMemoria &CDSPAPedItem();
// The calculated fields of the current row: QtTotal = Qt1 + .. + Qt30; VrTotal1 and
// VrTotal2 the values of the first and second size series: the sum of the values of the
// items merged into the row when the filling recorded them, else VrLiq x the series'
// quantity.
void CalculaItemMemoria(db::TabelaMemoria &t);

// How the items are merged into rows of the table.
enum class Agrupamento {
    PorProduto,   // one row per product, colour and type (layout "005")
    PorCorTipo    // one row per colour and type, whatever the product (grouped layouts)
};
// Empties the table and fills it from the items of the order (every row of `itens`, from
// the first), an item of the first size series (GradeInf of its grid) into Qt1..Qt15 and
// the prices of series 1, one of the second series into Qt16..Qt30 and the prices of
// series 2.  Where items of different prices share a row, the row's value is the sum of
// the items' values and its price that value divided by the row's quantity.
void PreencheItensPedido(db::TabelaMemoria &t, db::DataSet &itens, Agrupamento agrupamento);

// ---------------------------------------------------------------------------------------
// Order printing

enum class LayoutPedido { Padrao, Ped2, Ped3, Ped4, Ped5, GroupTipo, GroupTipo2 };

// The layout for the settings: with PAPedGroupTipo "Sim" a grouped layout (the second
// when TipoPAPedGroupTipo is "002"), whatever the code; otherwise by the layout code
// ("002" to "005"; any other code, the empty one included, the standard layout).
// Comparisons are exact.
LayoutPedido EscolheLayoutPedido(const QString &codigo, const QString &groupTipo, const QString &tipoGroupTipo);
// The report class name of a layout ("TFRPAPed", "TFRPAPed2", ...).
QString ClasseLayoutPedido(LayoutPedido l);

// Heights of the band that holds an item observation and of the observation's text, by the
// length of the trimmed observation.
struct AlturaObservacao {
    int banda = 0;
    int texto = 0;
};
enum class BandaObservacao {
    LinhaGrade,   // on the grid line, with the item's values (standard and type-ordered layouts)
    Propria,      // a band of its own (layouts "002" and "004")
    LinhaCor      // on the colour line (grouped layouts)
};
AlturaObservacao AlturaObs(BandaObservacao onde, int comprimento);

} // namespace vx::vendas
