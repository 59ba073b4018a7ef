#include "catalogue/compos_custo.h"

#include <stdexcept>

namespace vx::composicao {

namespace {

// a x b to four decimals, a half at the fifth decimal going to the even digit.
Fixo multiplicaPar(Fixo a, Fixo b)
{
    return (a * b).arredonda(4, Arredondamento::Par);
}

} // namespace

Fixo DividePar(Fixo a, Fixo b)
{
    return (a / b).arredonda(4, Arredondamento::Par);
}

Custo CalculaCusto(const QList<ItemCusto> &itens, Fixo vrElet, Fixo vrMaoObra, Fixo vrOutros, Fixo quant)
{
    Custo c;
    for (const ItemCusto &i : itens)
        c.somaItens += multiplicaPar(i.quant, i.vrUnit);
    c.total = c.somaItens + vrElet + vrMaoObra + vrOutros;
    c.unitario = DividePar(c.total, quant);
    return c;
}

QString DuasCasas(Fixo v)
{
    return v.paraTexto(2);
}

} // namespace vx::composicao
