#include "core/valores.h"

#include <algorithm>

namespace vx::valores {

int CasasFormataValor(int decimais)
{
    return decimais < 1 ? 1 : (decimais > Fixo::CASAS ? Fixo::CASAS : decimais);
}

Fixo ComoFormataValor(const Exato &v, int decimais)
{
    return v.arredonda(CasasFormataValor(decimais));
}

Exato ValorPercentual(Fixo perc, Fixo valor)
{
    if (perc.ehZero() || valor.ehZero())
        return Exato();
    if (perc == Fixo(100))
        return valor;
    return valor * perc / 100;
}

Exato Percentual(Fixo parte, Fixo todo)
{
    if (parte.ehZero() || todo.ehZero())
        return Exato();
    return parte * 100 / todo;
}

Exato Acrescido(Fixo valor, Fixo perc)
{
    if (valor.ehZero() || perc.ehZero())
        return valor;
    return valor * (Fixo(100) + perc) / 100;
}

Exato Reduzido(Fixo valor, Fixo perc)
{
    if (valor.ehZero() || perc.ehZero())
        return valor;
    return valor * (Fixo(100) - perc) / 100;
}

Fixo JuroDiario(const Exato &valor, Fixo jrMes, int casas)
{
    return (valor * jrMes / 3000).arredonda(casas);
}

Fixo DescontoMeta(Fixo valor, Fixo desc)
{
    if (valor.ehZero() || desc.ehZero())
        return valor;
    return Reduzido(valor, desc).arredonda(2);
}

std::vector<Fixo> RateiaCentavos(const std::vector<Exato> &valores, int casas)
{
    Exato exato;
    for (const Exato &v : valores)
        exato += v;
    return RateiaCentavos(valores, exato.arredonda(casas), casas);
}

std::vector<Fixo> RateiaCentavos(const std::vector<Exato> &valores, Fixo total, int casas)
{
    // Largest remainder: every value taken down to its unit below (a cent), then the units the
    // total still asks for given one each to the values that lost most, the first of equals
    // first (or, for a total below the values taken down, taken one each from those that lost
    // least).  Each value stays within one unit of its exact value.
    const Fixo um = Fixo::deEscalado(1, -casas);   // one unit of the last decimal kept
    if (valores.size() == 1 && total.arredonda(casas) == total)
        return {total};   // the one value takes the whole total
    std::vector<Fixo> r;
    std::vector<Exato> sobra;
    r.reserve(valores.size());
    sobra.reserve(valores.size());
    Fixo soma;
    for (const Exato &v : valores) {
        Fixo piso = v.trunca(casas);
        if (Exato(piso) > v)
            piso -= um;
        r.push_back(piso);
        sobra.push_back(v - Exato(piso));
        soma += piso;
    }
    if (valores.empty())
        return r;
    Fixo falta = total - soma;
    std::vector<size_t> ordem(valores.size());
    for (size_t k = 0; k < ordem.size(); ++k)
        ordem[k] = k;
    const auto antes = [&](size_t a, size_t b) { return sobra[a] > sobra[b]; };
    if (ordem.size() <= 16) {
        // A few values (a document's lines or items): sorted in place, without the buffer a
        // stable sort asks for.
        for (size_t k = 1; k < ordem.size(); ++k)
            for (size_t j = k; j > 0 && antes(ordem[j], ordem[j - 1]); --j)
                std::swap(ordem[j], ordem[j - 1]);
    } else {
        std::stable_sort(ordem.begin(), ordem.end(), antes);
    }
    for (size_t k = 0; falta > Fixo(); k = (k + 1) % ordem.size()) {
        r[ordem[k]] += um;
        falta -= um;
    }
    for (size_t k = ordem.size() - 1; falta < Fixo(); k = (k + ordem.size() - 1) % ordem.size()) {
        r[ordem[k]] -= um;
        falta += um;
    }
    return r;
}

} // namespace vx::valores
