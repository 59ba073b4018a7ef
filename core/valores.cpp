#include "core/valores.h"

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
    std::vector<Fixo> r;
    r.reserve(valores.size());
    Exato exato, maiorValor;
    Fixo soma;
    size_t maior = 0;
    for (size_t k = 0; k < valores.size(); ++k) {
        exato += valores[k];
        if (k == 0 || valores[k].abs() > maiorValor) {
            maior = k;
            maiorValor = valores[k].abs();
        }
        r.push_back(valores[k].arredonda(casas));
        soma += r.back();
    }
    if (!r.empty())
        r[maior] += exato.arredonda(casas) - soma;
    return r;
}

} // namespace vx::valores
