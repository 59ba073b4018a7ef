#pragma once
// The split of an order line in a composite colour (a code "E" and two digits, defined per
// grid in CORGRADE / CORGRADECOR / CORGRADECORTAM) into one line per component colour.
//
// Every slot quantity is shared among the components by their percentages, rounded to
// whole units (an exact half to the even unit); a component may be restricted to some
// slots.  The units left over by the rounding and the restrictions are spread over the
// components by a fixed rule (the first eligible entry of a pass gets the rounded portion,
// the second the truncated one, and so on), so that each slot keeps its ordered total.
//
// Guarantees kept whatever the input: the split always ends; no slot of a component ends
// below zero; a slot in which at least one component may take units ends with its ordered
// total; a slot quantity that is not a whole number spreads its whole units by the rule and
// puts the fraction left (below one unit) on the first component allowed in the slot.
// No widgets: the lot generation and the production-line work both use it.

#include "core/db/fixo.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::vendas {

constexpr int SlotsCor = 15;
using QtSlots = std::array<Fixo, SlotsCor>;

// One component of a composite colour as the register defines it.
struct ComponenteCor {
    QString codCor;
    QString cor;          // the component colour's name
    Fixo percentual;      // share of every slot, in percent
    std::array<bool, SlotsCor> permitido{true, true, true, true, true, true, true, true,
                                         true, true, true, true, true, true, true};
};

// One component line of a split.
struct LinhaComponente {
    QString codCor;
    QString cor;
    QtSlots oqt{};        // the rounded percentage share of each slot
    QtSlots pqt{};        // the quantity the component gets in each slot
    std::array<bool, SlotsCor> usaTam{};
};

// Splits the slot quantities of one line among the components (in the order given, which
// is the order of their names; components of 0 % are left out, a colour given twice is one
// line).  Pure arithmetic, no database.
std::vector<LinhaComponente> DivideCorComposta(const QtSlots &pedido, const std::vector<ComponenteCor> &componentes);

// The components of composite colour codCor for grid `grade`, in the order of their names
// (then codes), with their slot restrictions.  Empty optional when the colour has no live
// definition for that grid.
std::optional<std::vector<ComponenteCor>> LeCorComposta(const QString &codCor, const QString &grade,
                                                        db::Conexao *conexao = nullptr);
// The lot generation's refusal when a composite colour has no definition for its grid.
QString MsgCorCompostaNaoLocalizada(const QString &codCor, const QString &grade);

// A colour code that names a composite colour: "E" followed by two digits.
bool EhCorComposta(const QString &codCor);

} // namespace vx::vendas
