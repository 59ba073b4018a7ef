#pragma once
// The cost of a bill of raw materials, worked out in fixed point with four decimals.
//
//   item value      VrTotal = Quant x VrUnit                        (ties to even)
//   S               the item values added up
//   T               S + energy + labour + other costs
//   unit cost U     T / quantity of finished product                (ties to even)
//
// U and T are shown, and U stored, with two decimals (halves away from zero).

#include "core/db/fixo.h"

#include <QList>
#include <QString>

namespace vx::composicao {

struct ItemCusto {
    Fixo quant;
    Fixo vrUnit;
};

// a / b to four decimals, halves to even; b must not be zero (std::domain_error).
Fixo DividePar(Fixo a, Fixo b);

struct Custo {
    Fixo somaItens;   // S
    Fixo total;       // T
    Fixo unitario;    // U
};
// quant must not be zero.
Custo CalculaCusto(const QList<ItemCusto> &itens, Fixo vrElet, Fixo vrMaoObra, Fixo vrOutros, Fixo quant);

// An amount as the form shows and stores it: two decimals, decimal comma, halves away
// from zero ("5,67").
QString DuasCasas(Fixo v);

} // namespace vx::composicao
