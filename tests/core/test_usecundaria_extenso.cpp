// Amounts and dates in words.

#include "core/usecundaria.h"
#include "support/gravador_mensagens.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::GravadorMensagens;

// The range with words is 1 to 999: 0, 1000 and -1 all give an empty text, not "Zero". Hundreds,
// tens and units are joined by " e ", with 10 to 19 as single words, so 115 is "Cento e Quinze".
// Exactly 100 is "Cem", while 101 to 199 start with "Cento".
TEST(RotinasExtenso, NumeroExtenso)
{
    struct Caso {
        int n;
        const char *esperado;
    } casos[] = {
        {0, ""},
        {1, "Um"},
        {3, "Três"},
        {10, "Dez"},
        {11, "Onze"},
        {14, "Quatorze"},
        {16, "Dezeseis"},
        {17, "Dezesete"},
        {19, "Dezenove"},
        {20, "Vinte"},
        {21, "Vinte e Um"},
        {50, "Cinqüenta"},
        {99, "Noventa e Nove"},
        {100, "Cem"},
        {101, "Cento e Um"},
        {110, "Cento e Dez"},
        {115, "Cento e Quinze"},
        {120, "Cento e Vinte"},
        {199, "Cento e Noventa e Nove"},
        {300, "Trezentos"},
        {505, "Quinhentos e Cinco"},
        {999, "Novecentos e Noventa e Nove"},
        {1000, ""},
        {-1, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.n);
        // The expected words hold accented letters, so they must be read as UTF-8. QString
        // compares null and empty as equal, so the "" rows accept either.
        EXPECT_EQ(NumeroExtenso(c.n), QString::fromUtf8(c.esperado));
    }
}

// The amount is read in groups of three digits, and a group of zeros is left out: 1001000 splits
// into 1, 001 and 000 and gives "Um Milhão e Um Mil Reais". The cents follow as a group of their
// own, and the negative suffix comes last.
TEST(RotinasExtenso, ValorExtenso)
{
    struct Caso {
        // The comma marks the decimals. Dots are accepted only between full groups of three
        // digits, so "1.000" is one thousand while "1.5" and "12.34,00" give an empty text.
        const char *valor;
        // In these rows 1 adds "Real" or "Reais", and 0 and 2 leave it out.
        int moeda;
        const char *esperado;
    } casos[] = {
        {"0", 1, "Zero"},
        {"0,00", 1, "Zero"},
        {"0,001", 1, "Zero"},
        {"-0,001", 1, "Zero"},  // rounds to nothing: no negative suffix
        {"1", 1, "Um Real"},
        {"1,00", 1, "Um Real"},
        {"1,01", 1, "Um Real e Um Centavo"},
        {"0,01", 1, "Um Centavo"},
        {"0,50", 1, "Cinqüenta Centavos"},
        {"0,5", 1, "Cinqüenta Centavos"},
        {"1,005", 1, "Um Real e Um Centavo"},  // to the cent, half away from zero
        {"2", 1, "Dois Reais"},
        {"16,17", 1, "Dezeseis Reais e Dezesete Centavos"},
        {"100", 1, "Cem Reais"},
        {"100,00", 1, "Cem Reais"},
        {"101,00", 1, "Cento e Um Reais"},
        {"1000", 1, "Um Mil Reais"},
        {"1.000", 1, "Um Mil Reais"},
        {"1001", 1, "Um Mil e Um Reais"},
        {"1.001,00", 1, "Um Mil e Um Reais"},
        {"2005,00", 1, "Dois Mil e Cinco Reais"},
        {"1234,56", 1, "Um Mil e Duzentos e Trinta e Quatro Reais e Cinqüenta e Seis Centavos"},
        {"100000,00", 1, "Cem Mil Reais"},
        {"100100", 1, "Cem Mil e Cem Reais"},
        {"1000000", 1, "Um Milhão Reais"},
        {"1.000.000,00", 1, "Um Milhão Reais"},
        {"1000500", 1, "Um Milhão e Quinhentos Reais"},
        {"1001000", 1, "Um Milhão e Um Mil Reais"},
        {"1000000,50", 1, "Um Milhão Reais e Cinqüenta Centavos"},
        {"2345678,90", 1,
         "Dois Milhões e Trezentos e Quarenta e Cinco Mil e Seiscentos e Setenta e Oito Reais e "
         "Noventa Centavos"},
        {"2.345.678,90", 1,
         "Dois Milhões e Trezentos e Quarenta e Cinco Mil e Seiscentos e Setenta e Oito Reais e "
         "Noventa Centavos"},
        {"999999999,99", 1,
         "Novecentos e Noventa e Nove Milhões e Novecentos e Noventa e Nove Mil e Novecentos e "
         "Noventa e Nove Reais e Noventa e Nove Centavos"},
        // negatives
        {"-1,00", 1, "Um Real - Negativo"},
        {"-0,50", 1, "Cinqüenta Centavos - Negativo"},
        {"-2345678,90", 0,
         "Dois Milhões e Trezentos e Quarenta e Cinco Mil e Seiscentos e Setenta e Oito e "
         "Noventa Centavos - Negativo"},
        // without the currency words the cents words stay
        {"1", 0, "Um"},
        {"1234,56", 0, "Um Mil e Duzentos e Trinta e Quatro e Cinqüenta e Seis Centavos"},
        {"0,01", 2, "Um Centavo"},
        {"1000000", 2, "Um Milhão"},
        {"0", 0, "Zero"},
        // not an amount
        {"abc", 1, ""},
        {"", 1, ""},
        {"1.5", 1, ""},
        {"12.34,00", 1, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " moeda " + std::to_string(c.moeda));
        // A new recorder for each row, created before the call, so a message can't be carried over
        // from an earlier row.
        GravadorMensagens g;
        EXPECT_EQ(ValorExtenso(QString::fromUtf8(c.valor), c.moeda), QString::fromUtf8(c.esperado));
        // This holds for the malformed texts too: they give an empty result without telling the
        // user.
        EXPECT_TRUE(g.vazio());
    }
}

// The limit is checked on the amount rounded to cents and without its sign. "999999999,995"
// becomes 1000000000,00 and is refused, although 999999999,99 still has words.
TEST(RotinasExtenso, ValorAcimaDoMaximoDaZeroComMensagem)
{
    for (const char *valor : {"1000000000,00", "999999999,995", "1000000000,99", "-1000000000",
                              "1.000.000.000,00", "123456789012"}) {
        SCOPED_TRACE(valor);
        GravadorMensagens g;
        EXPECT_EQ(ValorExtenso(QString::fromUtf8(valor), 1), QStringLiteral("Zero"));
        // ASSERT stops the test here, because the next lines index the first message and the list
        // could be empty.
        ASSERT_EQ(g.mensagens().size(), 1);
        EXPECT_EQ(g.mensagens()[0].tipo, TipoMsg::Erro);
        EXPECT_EQ(g.mensagens()[0].texto, QStringLiteral("Valor máximo válido \"999.999.999,99\""));
        // The rules' form: refused with that message, "Zero" as the value, nothing shown.
        g.limpa();
        const ResultadoRegraCom<QString> r = ExtensoDoValor(QString::fromUtf8(valor), 1);
        EXPECT_FALSE(r.feito());
        EXPECT_EQ(r.mensagem, QStringLiteral("Valor máximo válido \"999.999.999,99\""));
        // The value is filled in even on refusal, so a caller must look at feito() to tell this
        // "Zero" from a real zero amount.
        EXPECT_EQ(r.valor, QStringLiteral("Zero"));
        EXPECT_TRUE(g.vazio());
    }
}

// The flag puts the weekday in front, the day always has two digits here, and a null date gives an
// empty text.
TEST(RotinasExtenso, DatasPorExtenso)
{
    EXPECT_EQ(DataExtenso(true, QDate(2010, 3, 5)), QStringLiteral("Sexta-feira, 05 de Março de 2010"));
    EXPECT_EQ(DataExtenso(false, QDate(2010, 1, 1)), QStringLiteral("01 de Janeiro de 2010"));
    EXPECT_EQ(DataExtenso(true, QDate(1999, 12, 31)), QStringLiteral("Sexta-feira, 31 de Dezembro de 1999"));
    EXPECT_EQ(DataExtenso(true, QDate()), QString());

    // 07/03/2010 was a Sunday.
    const char *dias[] = {"Domingo", "Segunda-feira", "Terça-feira", "Quarta-feira",
                          "Quinta-feira", "Sexta-feira", "Sábado"};
    // The table starts on Sunday, unlike QDate::dayOfWeek(), which counts from Monday as 1. The
    // dates run from 7 to 13 March, so i = 6 is "Sábado".
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NomeDiaSemana(QDate(2010, 3, 7 + i)), QString::fromUtf8(dias[i]));
    }
    const char *meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // Day 28 exists in every month, so each date is valid. Months count from 1 and the table
        // from 0, hence m - 1.
        EXPECT_EQ(NomeMes(QDate(2010, m, 28)), QString::fromUtf8(meses[m - 1]));
    }
}
