#include "catalogue/compos_custo.h"

#include <stdexcept>

namespace vx::composicao {

namespace {

// n / d rounded to the nearest integer, a half to the even one (d > 0).
qint64 arredondaPar(__int128 n, __int128 d)
{
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * r > d || (2 * r == d && (q % 2) != 0))
        ++q;
    return qint64(negativo ? -q : q);
}

} // namespace

Fixo multiplicaPar(Fixo a, Fixo b)
{
    return Fixo::deBruto(arredondaPar(__int128(a.bruto()) * b.bruto(), Fixo::ESCALA));
}

Fixo dividePar(Fixo a, Fixo b)
{
    if (b.ehZero())
        throw std::domain_error("division by zero");
    __int128 n = __int128(a.bruto()) * Fixo::ESCALA;
    __int128 d = b.bruto();
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Fixo::deBruto(arredondaPar(n, d));
}

Custo calculaCusto(const QList<ItemCusto> &itens, Fixo vrElet, Fixo vrMaoObra, Fixo vrOutros, Fixo quant)
{
    Custo c;
    for (const ItemCusto &i : itens)
        c.somaItens += multiplicaPar(i.quant, i.vrUnit);
    c.total = c.somaItens + vrElet + vrMaoObra + vrOutros;
    c.unitario = dividePar(c.total, quant);
    return c;
}

QString duasCasas(Fixo v)
{
    return v.paraTexto(2);
}

} // namespace vx::composicao
