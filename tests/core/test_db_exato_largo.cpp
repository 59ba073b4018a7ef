// Rounding of an exact value whose numerator is too large to be scaled in one step: the
// result is the same as for the same value written with a small numerator, ties included.
#include "core/db/fixo.h"

#include <gtest/gtest.h>

using vx::Arredondamento;
using vx::Exato;
using vx::Fixo;

namespace {

Exato::Inteiro potencia10(int n)
{
    Exato::Inteiro r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

} // namespace

TEST(ExatoLargo, ArredondaComoONumeradorPequenoEmpates)
{
    struct Caso {
        long long numerador;
        int casasDoValor;   // the value is numerador / 10^casasDoValor
        int casas;
        Arredondamento modo;
        const char *esperado;
    } const casos[] = {
        {2125, 3, 2, Arredondamento::Par, "2,12"},
        {2135, 3, 2, Arredondamento::Par, "2,14"},
        {2145, 3, 2, Arredondamento::Par, "2,14"},
        {-2125, 3, 2, Arredondamento::Par, "-2,12"},
        {-2135, 3, 2, Arredondamento::Par, "-2,14"},
        {2125, 3, 2, Arredondamento::AfastaDoZero, "2,13"},
        {-2125, 3, 2, Arredondamento::AfastaDoZero, "-2,13"},
        {100005, 5, 4, Arredondamento::Par, "1,0000"},
        {100015, 5, 4, Arredondamento::Par, "1,0002"},
        {-100015, 5, 4, Arredondamento::Par, "-1,0002"},
        {100015, 5, 4, Arredondamento::AfastaDoZero, "1,0002"},
        {2134, 3, 2, Arredondamento::Par, "2,13"},
        {2136, 3, 2, Arredondamento::AfastaDoZero, "2,14"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.numerador << "/10^" << c.casasDoValor << " a " << c.casas << " casas");
        const Fixo pequeno = Exato::fracao(c.numerador, potencia10(c.casasDoValor)).arredonda(c.casas, c.modo);
        // The same value over a numerator that overflows 128 bits once scaled by 10^casas
        // (every case has casas >= 1, so the numerator itself still fits).
        int e = 0;
        while (true) {
            Exato::Inteiro escalado = 0;
            const Exato::Inteiro num = Exato::Inteiro(c.numerador) * potencia10(e);
            if (__builtin_mul_overflow(num, potencia10(c.casas), &escalado))
                break;
            ++e;
        }
        const Exato largo = Exato::fracao(Exato::Inteiro(c.numerador) * potencia10(e), potencia10(c.casasDoValor + e));
        const Fixo r = largo.arredonda(c.casas, c.modo);
        EXPECT_EQ(r.paraTexto(c.casas), pequeno.paraTexto(c.casas));
        bool ok = false;
        EXPECT_EQ(r, Fixo::deTexto(QString::fromLatin1(c.esperado), &ok));
        EXPECT_TRUE(ok);
    }
}
