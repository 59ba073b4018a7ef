// The cost of computing a document exactly and rounding once, beside the fixed-point
// arithmetic it replaced (every product and quotient rounded to four decimals on the spot).
//
// A document of 500 lines with two-decimal prices, quantities of up to three decimals and
// the usual rates: each line's totals and its six tax values (df::CalculaLinha), then the
// sums and the header's discounted values (df::SomaItens, df::AplicaSomas).  The reference
// does the same steps with the former arithmetic, written here: a product of two Fixo
// rounded at once, then divided by 100 and rounded again, then rounded to the document's
// decimals.  The exact path must stay well under 1.5 times the reference.

#include "fiscal_issued/df_regras.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace vx;

namespace {

constexpr int LINHAS = 500;

std::vector<df::Linha> documento()
{
    std::mt19937_64 gerador(20240501);
    auto centavos = [&](qint64 ate) { return Fixo::deBruto(qint64(gerador() % quint64(ate)) * 100); };
    auto milesimos = [&](qint64 ate) { return Fixo::deBruto(qint64(gerador() % quint64(ate)) * 10); };
    const Fixo aliquotas[] = {Fixo(7), Fixo(12), Fixo(17), Fixo::deTexto(QStringLiteral("1,5")), Fixo(18)};
    std::vector<df::Linha> linhas(LINHAS);
    for (df::Linha &l : linhas) {
        l.quant = milesimos(100000);
        l.vrBruto = centavos(500000);
        l.vrLiq = l.vrBruto;
        l.nBase = centavos(5000000);
        l.nAliq = aliquotas[gerador() % 5];
        l.iBase = centavos(100000);
        l.iAliq = aliquotas[gerador() % 5];
        l.baseIpi = centavos(5000000);
        l.iIpi = aliquotas[gerador() % 5];
        l.oIpi = aliquotas[gerador() % 5];
        l.nIpi = aliquotas[gerador() % 5];
        l.pesoBruto = milesimos(10000);
        l.pesoLiq = milesimos(10000);
    }
    return linhas;
}

// --- The former arithmetic ------------------------------------------------------------------

qint64 divideArredondando(__int128 a, __int128 b)
{
    const bool neg = (a < 0) != (b < 0);
    const __int128 ua = a < 0 ? -a : a, ub = b < 0 ? -b : b;
    __int128 q = ua / ub;
    if ((ua % ub) * 2 >= ub)
        ++q;
    return qint64(neg ? -q : q);
}
Fixo vezes(Fixo a, Fixo b) { return Fixo::deBruto(divideArredondando(__int128(a.bruto()) * b.bruto(), Fixo::ESCALA)); }
Fixo dividido(Fixo a, Fixo b) { return Fixo::deBruto(divideArredondando(__int128(a.bruto()) * Fixo::ESCALA, b.bruto())); }
const Fixo Cem(100);
Fixo valorPerc(Fixo r, Fixo v)
{
    if (r.ehZero() || v.ehZero())
        return Fixo();
    return dividido(vezes(r, v), Cem);
}
Fixo reduzido(Fixo v, Fixo r)
{
    if (r.ehZero() || v.ehZero())
        return v;
    return dividido(vezes(v, Cem - r), Cem);
}

df::Somas somaAntiga(const std::vector<df::Linha> &linhas, int dec)
{
    df::Somas s;
    for (const df::Linha &l : linhas) {
        s.totalLiq += vezes(l.quant, l.vrLiq).arredonda(dec);
        s.nBase += l.nBase;
        s.nVrIcms += valorPerc(l.nAliq, l.nBase).arredonda(dec);
        s.iBase += l.iBase;
        s.iVrIcms += valorPerc(l.iAliq, l.iBase).arredonda(dec);
        s.baseIpi += l.baseIpi;
        s.iVrIpi += valorPerc(l.iIpi, l.baseIpi).arredonda(dec);
        s.oVrIpi += valorPerc(l.oIpi, l.baseIpi).arredonda(dec);
        s.nVrIpi += valorPerc(l.nIpi, l.baseIpi).arredonda(dec);
        vezes(l.quant, l.vrBruto).arredonda(dec);
        s.pesoBruto += vezes(l.pesoBruto, l.quant).arredonda(3);
        s.pesoLiq += vezes(l.pesoLiq, l.quant).arredonda(3);
        s.quant += l.quant;
    }
    return s;
}

void aplicaAntiga(df::Cabecalho &c, const df::Somas &s, Fixo d, int dec)
{
    for (auto [destino, origem] : {std::pair{&c.nBase, s.nBase}, {&c.nVrIcms, s.nVrIcms}, {&c.aBase, s.aBase},
                                   {&c.aVrIcms, s.aVrIcms}, {&c.iBase, s.iBase},
                                   {&c.iVrIcms, s.iVrIcms}, {&c.baseIpi, s.baseIpi}, {&c.iVrIpi, s.iVrIpi},
                                   {&c.oVrIpi, s.oVrIpi}, {&c.nVrIpi, s.nVrIpi}})
        *destino = reduzido(origem, d).arredonda(dec);
}

void BM_DocumentoFixoAntigo(benchmark::State &estado)
{
    const std::vector<df::Linha> linhas = documento();
    const Fixo desconto = Fixo::deTexto(QStringLiteral("3,38"));
    for (auto _ : estado) {
        df::Cabecalho c;
        aplicaAntiga(c, somaAntiga(linhas, 2), desconto, 2);
        benchmark::DoNotOptimize(c);
    }
    estado.SetItemsProcessed(estado.iterations() * LINHAS);
}
BENCHMARK(BM_DocumentoFixoAntigo);

void BM_DocumentoExato(benchmark::State &estado)
{
    const std::vector<df::Linha> linhas = documento();
    const Fixo desconto = Fixo::deTexto(QStringLiteral("3,38"));
    for (auto _ : estado) {
        df::Cabecalho c;
        df::AplicaSomas(c, df::SomaItens(linhas, 2), desconto, 2);
        benchmark::DoNotOptimize(c);
    }
    estado.SetItemsProcessed(estado.iterations() * LINHAS);
}
BENCHMARK(BM_DocumentoExato);

} // namespace

BENCHMARK_MAIN();
