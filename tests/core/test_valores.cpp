// The shared money rules against a plain computation of their own words: each rule runs
// over thousands of seeded inputs (two-, three- and four-decimal values, large amounts,
// zero, negatives, and values built so that the exact result lies on a half at the third
// or the fifth decimal), and its result must equal the exact value rounded once, as the
// rule says.  The reference below works on integer counts and knows nothing of Exato.

#include "core/db/fixo.h"
#include "core/valores.h"

#include <gtest/gtest.h>

#include <random>

using vx::Arredondamento;
using vx::Exato;
using vx::Fixo;

namespace {

using i128 = __int128;

// num / den (den > 0) rounded to `casas` decimals; a half away from zero or to even.
Fixo arredondaRazao(i128 num, i128 den, int casas, bool par)
{
    i128 p = 1;
    for (int i = 0; i < casas; ++i)
        p *= 10;
    const i128 n = num * p;
    const bool neg = n < 0;
    const i128 un = neg ? -n : n;
    i128 q = un / den;
    const i128 r = un % den;
    if (2 * r > den || (2 * r == den && (!par || q % 2 != 0)))
        ++q;
    i128 bruto = q;
    for (int i = casas; i < 4; ++i)
        bruto *= 10;
    return Fixo::deBruto(qint64(neg ? -bruto : bruto));
}

// True when num / den fits a Fixo comfortably (the rest overflows, tested elsewhere).
bool cabe(i128 num, i128 den)
{
    return (num < 0 ? -num : num) / den < i128(900000000000000LL);
}

// Seeded inputs of the kinds a document holds.
class Gerador {
public:
    explicit Gerador(unsigned semente) : g_(semente) {}
    qint64 ate(qint64 n) { return qint64(g_() % quint64(n)); }
    // An amount with 2, 3 or 4 decimals, sometimes large, sometimes 0, negative when asked.
    Fixo valor(bool negativo = false)
    {
        const int tipo = int(ate(10));
        qint64 bruto;
        if (tipo == 0)
            bruto = 0;
        else if (tipo <= 4)
            bruto = ate(10000000) * 100;            // cents up to 100.000
        else if (tipo <= 6)
            bruto = ate(100000000) * 10;            // three decimals
        else if (tipo == 7)
            bruto = ate(1000000000);                // four decimals
        else
            bruto = ate(10000000000000LL) * 100;    // up to 1.000.000.000.000 in cents
        if (negativo && ate(4) == 0)
            bruto = -bruto;
        return Fixo::deBruto(bruto);
    }
    // A percentage with two decimals, 0 to 100 (sometimes exactly 0 or 100).
    Fixo taxa()
    {
        const int t = int(ate(20));
        if (t == 0)
            return Fixo();
        if (t == 1)
            return Fixo(100);
        return Fixo::deBruto(ate(10001) * 100);
    }

private:
    std::mt19937_64 g_;
};

constexpr int CASOS = 20000;

} // namespace

// perc % of valor: 0 when either is zero, else valor x perc / 100 (valor itself for 100),
// here rounded to cents as the payables and the exchange page show it.
TEST(ValoresPropriedades, ValorPercentual)
{
    Gerador g(101);
    for (int i = 0; i < CASOS; ++i) {
        Fixo perc = g.taxa(), valor = g.valor(true);
        if (i % 4 == 0) {
            // A half at the third decimal: 50 % of an odd number of tenths of a cent...
            perc = Fixo(50);
            valor = Fixo::deBruto((2 * g.ate(1000000) + 1) * 10);
        }
        const Fixo esperado = perc.ehZero() || valor.ehZero()
                                  ? Fixo()
                                  : arredondaRazao(i128(valor.bruto()) * perc.bruto(), i128(10000) * 10000 * 100, 2, false);
        ASSERT_EQ(vx::valores::ValorPercentual(perc, valor).arredonda(2), esperado)
            << perc.paraTexto().toStdString() << " % of " << valor.paraTexto().toStdString();
    }
}

// Daily interest: the monthly percentage of the value divided by 30, to cents, half away.
TEST(ValoresPropriedades, JuroDiario)
{
    Gerador g(202);
    for (int i = 0; i < CASOS; ++i) {
        Fixo valor = g.valor(), jr = g.taxa();
        if (i % 4 == 0) {
            // value x rate = 30 x (an odd number of half cents): a half at the third decimal.
            jr = Fixo(3);
            valor = Fixo::deBruto((2 * g.ate(100000) + 1) * 5000);
        }
        const Fixo esperado = arredondaRazao(i128(valor.bruto()) * jr.bruto(), i128(10000) * 10000 * 100 * 30, 2, false);
        ASSERT_EQ(vx::valores::JuroDiario(valor, jr), esperado)
            << valor.paraTexto().toStdString() << " at " << jr.paraTexto().toStdString();
    }
    // The cases: the value's share of the month, not a rounded share.
    EXPECT_EQ(vx::valores::JuroDiario(Fixo::deTexto("5,98"), Fixo::deTexto("2,5")), Fixo());
    EXPECT_EQ(vx::valores::JuroDiario(Fixo::deTexto("7,48"), Fixo(2)), Fixo());
    EXPECT_EQ(vx::valores::JuroDiario(Fixo::deTexto("100,59"), Fixo::deTexto("9,99")), Fixo::deTexto("0,33"));
    EXPECT_EQ(vx::valores::JuroDiario(Fixo::deTexto("6880744,27") / 49, Fixo::deTexto("3,72")), Fixo::deTexto("174,12"));
}

// The client's target discount: valor less d %, to cents; valor itself when either is 0.
TEST(ValoresPropriedades, DescontoMeta)
{
    Gerador g(303);
    for (int i = 0; i < CASOS; ++i) {
        Fixo valor = g.valor(), d = g.taxa();
        if (i % 4 == 0) {
            d = Fixo(50);
            valor = Fixo::deBruto((2 * g.ate(1000000) + 1) * 10);
        }
        const Fixo esperado = valor.ehZero() || d.ehZero()
                                  ? valor
                                  : arredondaRazao(i128(valor.bruto()) * (1000000 - d.bruto()), i128(10000) * 10000 * 100, 2, false);
        ASSERT_EQ(vx::valores::DescontoMeta(valor, d), esperado) << valor.paraTexto().toStdString() << " less " << d.paraTexto().toStdString();
    }
    EXPECT_EQ(vx::valores::DescontoMeta(Fixo::deTexto("4241,56"), Fixo::deTexto("31,22")), Fixo::deTexto("2917,34"));
}

// The part as a percentage of the whole, to cents (the global discount typed as a value).
TEST(ValoresPropriedades, Percentual)
{
    Gerador g(404);
    for (int i = 0; i < CASOS; ++i) {
        const Fixo parte = g.valor(true), todo = g.valor();
        if (!todo.ehZero() && !cabe(i128(parte.bruto()) * 100, todo.bruto()))
            continue;
        const Fixo esperado = parte.ehZero() || todo.ehZero()
                                  ? Fixo()
                                  : arredondaRazao(i128(parte.bruto()) * 100, i128(todo.bruto()), 2, false);
        ASSERT_EQ(vx::valores::Percentual(parte, todo).arredonda(2), esperado);
    }
    EXPECT_EQ(vx::valores::Percentual(Fixo::deTexto("7637,48"), Fixo::deTexto("225629,91")).arredonda(2), Fixo::deTexto("3,38"));
}

// A product and a quotient chained, rounded once to 0..4 decimals either way.
TEST(ValoresPropriedades, ContaExataArredondadaUmaVez)
{
    Gerador g(505);
    int feitos = 0;
    for (int i = 0; i < CASOS; ++i) {
        const Fixo a = g.valor(true), b = g.valor(true);
        Fixo c = g.valor(true);
        if (c.ehZero())
            c = Fixo(3);
        if (i % 3 == 0)
            c = Fixo(100);   // with a = x.xxx5 / b = 2 etc. the half at the fifth decimal turns up
        const int casas = int(g.ate(5));
        const bool par = g.ate(2) == 0;
        i128 num = i128(a.bruto()) * b.bruto();
        i128 den = i128(10000) * c.bruto();
        if (den < 0) {
            den = -den;
            num = -num;
        }
        if (!cabe(num, den))
            continue;
        ++feitos;
        const Fixo esperado = arredondaRazao(num, den, casas, par);
        ASSERT_EQ((a * b / c).arredonda(casas, par ? Arredondamento::Par : Arredondamento::AfastaDoZero), esperado)
            << a.paraTexto().toStdString() << " x " << b.paraTexto().toStdString() << " / " << c.paraTexto().toStdString();
    }
    EXPECT_GT(feitos, CASOS / 2);
}

// A document value as FormataValor writes it: DFEDec 0 or 1 gives one decimal.
TEST(ValoresPropriedades, ComoFormataValor)
{
    struct Caso { int decimais; Exato valor; const char *esperado; };
    const Caso casos[] = {
        {0, Exato::fracao(205, 10), "20,5"},        // 2 x 10,25 with DFEDec 0: one decimal, not 21
        {1, Exato::fracao(205, 10), "20,5"},
        {0, Exato::fracao(2055, 100), "20,6"},
        {2, Exato::fracao(123495, 100000), "1,23"},
        {3, Exato::fracao(12345, 10000), "1,235"},
        {4, Exato::fracao(123455, 100000), "1,2346"},
        {6, Exato::fracao(123455, 100000), "1,2346"},   // a Fixo keeps four
    };
    for (const Caso &c : casos)
        EXPECT_EQ(vx::valores::ComoFormataValor(c.valor, c.decimais).paraTexto(), QString::fromLatin1(c.esperado)) << c.decimais;
    EXPECT_EQ(vx::valores::ComoFormataValor(Fixo(2) * Fixo::deTexto("10,25"), 0).paraTexto(), QStringLiteral("20,5"));
}
