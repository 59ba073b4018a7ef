/*
 * Exercises a decimal type kept as a whole number of ten-thousandths, together with the exact
 * fractions its products and quotients give, and the text, double, QVariant and pattern
 * conversions around them. Most tests walk a table of rows: text is read into a Fixo by F, a
 * calculation or conversion runs, and the result is compared as text or as the raw count from
 * bruto(). Sums stay in four decimals, while a product or quotient keeps its full value until
 * arredonda, trunca or formata cuts it. The tests share no state and can run in any order.
 */
#include "core/db/fixo.h"

#include <QVariant>

#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using vx::Fixo;

namespace {

// Reads comma-decimal text for the tables. A failed read is reported with EXPECT_TRUE because the
// fatal ASSERT macros cannot be used in a function that returns a value, so the caller still goes
// on with whatever deTexto returned.
Fixo F(const char *s)
{
    // Starts false so that a deTexto that left the flag unwritten would also be reported.
    bool ok = false;
    Fixo f = Fixo::deTexto(QString::fromUtf8(s), &ok);
    EXPECT_TRUE(ok) << s;
    return f;
}

} // namespace

TEST(FixoAritmetica, TabelaDeCasos)
{
    // The expected text has no trailing zeros, since paraTexto() without an argument drops them: 1
    // / 8 is 0,1250 in four decimals and reads "0,125".
    struct Caso { const char *a; char op; const char *b; const char *esperado; };
    const Caso casos[] = {
        {"1,5", '+', "2,25", "3,75"},
        {"0,1", '+', "0,2", "0,3"},                    // no binary noise
        {"-1,0001", '-', "1", "-2,0001"},
        {"1,0001", '*', "1,0001", "1,0002"},           // 1.00020001 rounded to 4 decimals
        {"0,0005", '*', "0,1", "0,0001"},              // 0.00005: half away from zero
        {"-0,0005", '*', "0,1", "-0,0001"},
        {"0,0004", '*', "0,1", "0"},                   // 0.00004
        {"3", '*', "3,3333", "9,9999"},
        {"123456789,1234", '*', "1000", "123456789123,4"},
        {"10", '/', "3", "3,3333"},
        {"20", '/', "3", "6,6667"},
        {"-20", '/', "3", "-6,6667"},
        {"1", '/', "8", "0,125"},
        {"0,0001", '/', "2", "0,0001"},                // 0.00005 rounds away from zero
    };
    for (const Caso &c : casos) {
        Fixo a = F(c.a), b = F(c.b), r;
        switch (c.op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        // The exact product has to be brought back to four decimals before it can go into r:
        // 1,0001 x 1,0001 is 1,00020001 and becomes 1,0002. Sums and differences of four-decimal
        // values need no such step.
        case '*': r = (a * b).arredonda(4); break;
        // The default branch is the division, so a row with any operator other than '+', '-' or
        // '*' is divided.
        default: r = (a / b).arredonda(4); break;
        }
        EXPECT_EQ(r.paraTexto(), QString::fromUtf8(c.esperado)) << c.a << ' ' << c.op << ' ' << c.b;
    }
    // Fixo() is zero. The expectation covers the division and the rounding together, so it holds
    // whichever of the two throws.
    EXPECT_THROW((F("1") / Fixo()).arredonda(4), std::domain_error);
    EXPECT_TRUE(F("1,5") < F("1,5001"));
    // Order among negatives follows the value, not the digits: -20000 ten-thousandths is below
    // -19999.
    EXPECT_TRUE(F("-2") < F("-1,9999"));
    EXPECT_EQ(F("2,50"), Fixo(2.5));
    EXPECT_EQ(Fixo(3) * 2, Fixo(6));
}

TEST(FixoArredondamento, TabelaDeCasos)
{
    struct Caso { const char *valor; int casas; const char *esperado; };
    const Caso casos[] = {
        {"2,345", 2, "2,35"},
        {"2,3449", 2, "2,34"},
        {"-2,345", 2, "-2,35"},
        {"0,5", 0, "1"},
        {"-0,5", 0, "-1"},
        {"1,99995", 4, "2"},          // text beyond four decimals is rounded when read
        {"9,9999", 3, "10"},
        {"1,2345", 5, "1,2345"},
    };
    // Asking for more places than the value holds changes nothing, as with 1,2345 at 5. A carry
    // can run through the whole number: 9,9999 at 3 places becomes 10.
    for (const Caso &c : casos)
        EXPECT_EQ(F(c.valor).arredonda(c.casas).paraTexto(), QString::fromUtf8(c.esperado)) << c.valor << " " << c.casas;
    // trunca drops digits towards zero whatever the sign, so 2,349 gives 2,34 where arredonda(2)
    // would give 2,35, and -2,349 gives -2,34 rather than the lower -2,35.
    EXPECT_EQ(F("2,349").trunca(2).paraTexto(), QStringLiteral("2,34"));
    EXPECT_EQ(F("-2,349").trunca(2).paraTexto(), QStringLiteral("-2,34"));
    EXPECT_EQ(F("2,5").paraInteiro(), 3);
    EXPECT_EQ(F("-2,5").paraInteiro(), -3);
    // With a count of places paraTexto pads with zeros, unlike the call without one, and puts in
    // no thousands' separator.
    EXPECT_EQ(F("1234,5").paraTexto(2), QStringLiteral("1234,50"));
}

// The two ways of rounding an exact half: away from zero (the default, the common routine
// Arredonda) and to the even neighbour (order totals).  Each row is an exact half, or a
// value beside one, rounded both ways.
TEST(FixoArredondamento, MetadeAfastaDoZeroOuParaPar)
{
    using vx::Arredondamento;
    // The calculation is held as a function of the mode so that one row can be run afresh under
    // each mode. For 2,5 x 0,0001 the exact value is 0,00025, which is 2.5 ten-thousandths: away
    // from zero gives 3 and to even gives 2. With 3,5 both modes give 4, which shows that the even
    // mode does not simply round halves down.
    struct Caso { const char *descricao; std::function<Fixo(Arredondamento)> conta; const char *afasta; const char *par; };
    const Caso casos[] = {
        {"2,5 x 0,0001", [](Arredondamento m) { return (F("2,5") * F("0,0001")).arredonda(4, m); }, "0,0003", "0,0002"},
        {"3,5 x 0,0001", [](Arredondamento m) { return (F("3,5") * F("0,0001")).arredonda(4, m); }, "0,0004", "0,0004"},
        {"-2,5 x 0,0001", [](Arredondamento m) { return (F("-2,5") * F("0,0001")).arredonda(4, m); }, "-0,0003", "-0,0002"},
        {"2,5001 x 0,0001: past the half", [](Arredondamento m) { return (F("2,5001") * F("0,0001")).arredonda(4, m); }, "0,0003", "0,0003"},
        {"2,4999 x 0,0001: short of it", [](Arredondamento m) { return (F("2,4999") * F("0,0001")).arredonda(4, m); }, "0,0002", "0,0002"},
        {"0,0005 / 2", [](Arredondamento m) { return (F("0,0005") / F("2")).arredonda(4, m); }, "0,0003", "0,0002"},
        {"0,0007 / -2", [](Arredondamento m) { return (F("0,0007") / F("-2")).arredonda(4, m); }, "-0,0004", "-0,0004"},
        {"2,5 to a whole number", [](Arredondamento m) { return F("2,5").arredonda(0, m); }, "3", "2"},
        {"3,5 to a whole number", [](Arredondamento m) { return F("3,5").arredonda(0, m); }, "4", "4"},
        {"-2,5 to a whole number", [](Arredondamento m) { return F("-2,5").arredonda(0, m); }, "-3", "-2"},
        {"0,5 to a whole number", [](Arredondamento m) { return F("0,5").arredonda(0, m); }, "1", "0"},
        {"2,125 to two decimals", [](Arredondamento m) { return F("2,125").arredonda(2, m); }, "2,13", "2,12"},
        {"2,135 to two decimals", [](Arredondamento m) { return F("2,135").arredonda(2, m); }, "2,14", "2,14"},
        {"text 0,00025", [](Arredondamento m) { return Fixo::deTexto(QStringLiteral("0,00025"), nullptr, m); }, "0,0003", "0,0002"},
        {"text 0,000250001: not a half", [](Arredondamento m) { return Fixo::deTexto(QStringLiteral("0,000250001"), nullptr, m); }, "0,0003", "0,0003"},
        {"text -1,00015", [](Arredondamento m) { return Fixo::deTexto(QStringLiteral("-1,00015"), nullptr, m); }, "-1,0002", "-1,0002"},
    };
    for (const Caso &c : casos) {
        // Names the row in failures raised inside conta as well, where F has its own expectation
        // and knows only the text it was given.
        SCOPED_TRACE(c.descricao);
        EXPECT_EQ(c.conta(Arredondamento::AfastaDoZero).paraTexto(), QString::fromUtf8(c.afasta));
        EXPECT_EQ(c.conta(Arredondamento::Par).paraTexto(), QString::fromUtf8(c.par));
    }
    // Whole numbers.
    EXPECT_EQ(F("2,5").paraInteiro(Arredondamento::Par), 2);
    EXPECT_EQ(F("2,5").paraInteiro(Arredondamento::AfastaDoZero), 3);
    EXPECT_EQ(F("-3,5").paraInteiro(Arredondamento::Par), -4);
    // Without a mode nothing changes: halves go away from zero.
    EXPECT_EQ((F("2,5") * F("0,0001")).arredonda(4), F("0,0003"));
    EXPECT_EQ(F("2,5").arredonda(0), Fixo(3));
    EXPECT_EQ(Fixo::deTexto(QStringLiteral("0,00025")), F("0,0003"));
    // A running total whose every addition is rounded to even: 0,00025 + 0,00035 + 0,00045.
    Fixo total;
    // The three products round to 0,0002, 0,0004 and 0,0004, which add up to 0,0010. Rounded away
    // from zero they would be 0,0003, 0,0004 and 0,0005, a total of 0,0012, so the expected text
    // tells the two modes apart.
    for (const char *a : {"2,5", "3,5", "4,5"})
        total += (F(a) * F("0,0001")).arredonda(4, Arredondamento::Par);
    EXPECT_EQ(total.paraTexto(), QStringLiteral("0,001"));
    EXPECT_THROW((F("1") / Fixo()).arredonda(4, Arredondamento::Par), std::domain_error);
}

TEST(FixoConversao, TextoDoubleEEscala)
{
    // bruto is the count of ten-thousandths: 1234,56 is 12345600. A dot separates thousands when a
    // comma follows as the decimal sign, as in "1.234,56", but is itself the decimal sign in
    // "12.5".
    struct Caso { const char *texto; bool ok; qint64 bruto; };
    const Caso casos[] = {
        {"1.234,56", true, 12345600},
        {"1234,56", true, 12345600},
        {"12.5", true, 125000},          // machine text: "." as decimal point
        {" -0,5 ", true, -5000},
        {"+3", true, 30000},
        {"0,00005", true, 1},
        {"", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"-", false, 0},
    };
    for (const Caso &c : casos) {
        // Starts as the opposite of the expected answer, so the row passes only if deTexto writes
        // the flag in success and in failure alike.
        bool ok = !c.ok;
        const Fixo f = Fixo::deTexto(QString::fromUtf8(c.texto), &ok);
        EXPECT_EQ(ok, c.ok) << c.texto;
        // Checked for refused text too: the value must then be zero, with no part of the digits
        // read so far, as "1,2,3" shows.
        EXPECT_EQ(f.bruto(), c.bruto) << c.texto;
    }
    struct CasoD { double d; qint64 bruto; };
    // Doubles are taken at the decimal value they were written with. 0.1 + 0.2 is slightly above
    // 0.3 in binary and must give exactly 3000, and 1.00005 is a half at the fourth decimal that
    // must go to 10001.
    const CasoD duplos[] = {{1.00005, 10001}, {-1.00005, -10001}, {0.1 + 0.2, 3000}, {2.675, 26750}, {1e10, 100000000000000LL}};
    for (const CasoD &c : duplos)
        EXPECT_EQ(Fixo(c.d).bruto(), c.bruto) << c.d;
    EXPECT_DOUBLE_EQ(F("1234,5678").paraDouble(), 1234.5678);
    // Database scales.
    EXPECT_EQ(Fixo::deEscalado(123456, -2), F("1234,56"));
    // The second argument is a power of ten: 123456789 with -6 is 123,456789. Scales finer than
    // four decimals lose digits here, and they are rounded, not cut, giving 123,4568.
    EXPECT_EQ(Fixo::deEscalado(123456789, -6), F("123,4568"));
    EXPECT_EQ(Fixo::deEscalado(12, 0), Fixo(12));
    // The opposite direction: 1234,5678 at scale -2 is 123456,78 hundredths, rounded to 123457. A
    // finer scale such as -6 only multiplies, so 1,5 becomes 1500000 with nothing lost.
    EXPECT_EQ(F("1234,5678").paraEscala(-2), 123457);
    EXPECT_EQ(F("1,5").paraEscala(-6), 1500000);
    // A NUMERIC column's value in a QVariant gives its number to a reader that asks for a
    // double, as a DOUBLE column's does.
    const QVariant v = QVariant::fromValue(F("12,3456"));
    EXPECT_DOUBLE_EQ(v.toDouble(), 12.3456);
    EXPECT_TRUE(v.canConvert<double>());
}

// A number from the database, a parameter or a cell: whatever type the QVariant holds, the
// same value; null is 0 and text that is no number is 0 with ok false.
TEST(FixoConversao, DeUmQVariant)
{
    // The typed nulls are valid QVariants that know their type but hold no value. They count as a
    // good zero with ok true, which separates them from "abc", also zero but with ok false. The
    // scale 3 row is rebuilt from -123456 thousandths, or -123,456, hence -1234560.
    struct Caso { const char *nome; QVariant v; qint64 bruto; bool ok; };
    const Caso casos[] = {
        {"invalido", QVariant(), 0, true},
        {"texto nulo", QVariant(QMetaType::fromType<QString>()), 0, true},
        {"numerico nulo", QVariant(QMetaType::fromType<Fixo>()), 0, true},
        {"numerico escala 3", QVariant::fromValue(Fixo::deEscalado(-123456, -3)), -1234560, true},
        {"inteiro", QVariant(12), 120000, true},
        {"inteiro negativo", QVariant(-7), -70000, true},
        {"bigint", QVariant(qlonglong(3000000000LL)), 30000000000000LL, true},
        {"smallint", QVariant::fromValue(short(-15)), -150000, true},
        {"logico", QVariant(true), 10000, true},
        {"double", QVariant(2.5), 25000, true},
        {"double cinco casas", QVariant(-1.23456), -12346, true},
        {"texto com virgula", QVariant(QStringLiteral("1.234,56")), 12345600, true},
        {"texto com ponto", QVariant(QStringLiteral("12.5")), 125000, true},
        {"texto negativo", QVariant(QStringLiteral("-0,75")), -7500, true},
        {"texto invalido", QVariant(QStringLiteral("abc")), 0, false},
    };
    for (const Caso &c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(vx::FixoDe(c.v, &ok).bruto(), c.bruto) << c.nome;
        EXPECT_EQ(ok, c.ok) << c.nome;
        // The flag is optional, and leaving it out must not change the value, even for text that
        // is no number.
        EXPECT_EQ(vx::FixoDe(c.v).bruto(), c.bruto) << c.nome;
    }
}

TEST(FixoFormato, PadroesDeExibicao)
{
    // Patterns use ',' for groups and '.' for decimals, while the result has them the other way
    // round. '0' forces a digit and '#' shows one only if needed: 0,5 under "#.##" is ",5", and
    // 12,3 under "000,000.0#" is "000.012,3". Sections split by ';' serve positive, negative and
    // zero values, and a negative section supplies its own sign, so -12,3 can appear as "(12,30)".
    // The minus goes away when the rounded result is zero: -0,001 at two decimals is "0,00".
    struct Caso { const char *valor; const char *padrao; const char *esperado; };
    const Caso casos[] = {
        {"1234,5", "###,###,##0.00", "1.234,50"},
        {"1234567,891", "###,###,##0.00", "1.234.567,89"},
        {"0,5", "###,###,##0.00", "0,50"},
        {"-1234,5", "###,###,##0.00", "-1.234,50"},
        {"-0,001", "###,###,##0.00", "0,00"},
        {"0,005", "#,##0.00", "0,01"},
        {"2,5", "0", "3"},
        {"42", "00000", "00042"},
        {"1,5", "0.###", "1,5"},
        {"1,2345", "0.000", "1,235"},
        {"0,5", "#.##", ",5"},
        {"1000", "#,##0", "1.000"},
        {"12,3", "R$ #,##0.00", "R$ 12,30"},
        {"-12,3", "#,##0.00;(#,##0.00)", "(12,30)"},
        {"0", "#,##0.00;-#,##0.00;\"zero\"", "zero"},
        {"7", "0 'un'", "7 un"},
        {"1234,5", "", "1234,5"},
        // Decimals 0 to 4 with thousands' groups, zero and signs, the rounding carried
        // through a group, and the largest values the columns and a Fixo hold.
        {"123,4567", "#,##0", "123"},
        {"123,4567", "#,##0.0", "123,5"},
        {"123,4567", "#,##0.000", "123,457"},
        {"123,4567", "#,##0.0000", "123,4567"},
        {"999,5", "#,##0", "1.000"},
        {"-999,5", "#,##0", "-1.000"},
        {"-0,4", "#,##0", "0"},
        {"0", "###,###,##0.00", "0,00"},
        {"100000", "#,##0.00", "100.000,00"},
        {"-1000000", "#,##0.00", "-1.000.000,00"},
        {"12,3", "000,000.0#", "000.012,3"},
        {"-12,345", "#,##0.00 'kg'", "-12,35 kg"},
        {"9999999,99", "###,###,##0.00", "9.999.999,99"},
        {"-9999999,99", "###,###,##0.00", "-9.999.999,99"},
        {"99999999999,9999", "#,##0.0000", "99.999.999.999,9999"},
        {"99999999999,9999", "###,###,##0.00", "100.000.000.000,00"},
        {"922337203685477,5807", "###,###,##0.00", "922.337.203.685.477,58"},
        {"-922337203685477,5807", "###,###,##0.00", "-922.337.203.685.477,58"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(F(c.valor).formata(QString::fromUtf8(c.padrao)), QString::fromUtf8(c.esperado)) << c.valor << " " << c.padrao;
    EXPECT_EQ(vx::FormataDouble(1234.5, QStringLiteral("###,###,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(vx::FormataDouble(0.1 + 0.2, QString()), QStringLiteral("0,3"));
    // The nearest double to 2.675 lies just below it, so rounding its exact binary value would
    // give -2,67. The expected -2,68 requires rounding the decimal digits instead.
    EXPECT_EQ(vx::FormataDouble(-2.675, QStringLiteral("0.00")), QStringLiteral("-2,68"));
    // 1e20 is far beyond what a Fixo holds, and building one from 1e16 already throws, so
    // FormataDouble has to format such a number without going through a Fixo.
    EXPECT_EQ(vx::FormataDouble(1e20, QStringLiteral("#,##0")), QStringLiteral("100.000.000.000.000.000.000"));
}

// A value's text made from its count of ten-thousandths gives what the general formatting
// of its digits gives: every pattern above, around each rounding edge, signs, zero, the
// extremes of the range and a pattern with more decimals than the value has.
TEST(FixoFormato, TextoDoValorIgualAoDosSeusDigitos)
{
    const char *const padroes[] = {"###,###,##0.00", "#,##0.00", "0", "00000", "0.###", "0.000", "#.##", "#,##0",
                                   "R$ #,##0.00", "#,##0.00;(#,##0.00)", "#,##0.00;-#,##0.00;\"zero\"", "0 'un'",
                                   "#,##0.00;;", "0.0000", "0.000000", "#", "'só texto'", "#,##0.0", "#,##0.000",
                                   "#,##0.0000", "000,000.0#", "#,##0.00 'kg'", "-#,##0.00", "#,##0.00;'-'#,##0.00'-'",
                                   "'um prefixo bem mais longo que o normal' #,##0.00 'e um sufixo também longo'"};
    // Raw counts, not whole units: 49, 50 and 51 stand around the half for two decimals, 0,0050,
    // while 99995000 is 9999,5, which carries into a new digit when shown without decimals.
    // Multiplying the maximum by -1 still fits, as it gives the minimum plus one.
    std::vector<qint64> brutos;
    for (qint64 base : {qint64(0), qint64(1), qint64(4), qint64(5), qint64(49), qint64(50), qint64(51), qint64(99),
                        qint64(499), qint64(500), qint64(4999), qint64(5000), qint64(9950), qint64(9999), qint64(10000),
                        qint64(99995000), qint64(12345678901), std::numeric_limits<qint64>::max()})
        for (qint64 sinal : {qint64(1), qint64(-1)})
            brutos.push_back(base * sinal);
    // Every number of digits, each thousands' group edge: 10^k, 10^k - 1, 10^k + 5 and the
    // first k+1 digits of 1234567890123456789.
    for (int k = 0; k <= 18; ++k) {
        // p becomes 10^k. At k = 18 it still fits a qint64, whose maximum is about 9.22 x 10^18,
        // so the loop must not go further.
        qint64 p = 1;
        for (int i = 0; i < k; ++i)
            p *= 10;
        // Dividing by 10^(18-k) leaves the first k+1 digits: with k = 2 the divisor is 10^16 and
        // the result is 123.
        for (qint64 b : {p, p - 1, p + 5, qint64(1234567890123456789LL / (1000000000000000000LL / p))})
            for (qint64 sinal : {qint64(1), qint64(-1)})
                brutos.push_back(b * sinal);
    }
    // Added by hand because the minimum has no positive counterpart in a qint64 and cannot come
    // from the sign loops above.
    brutos.push_back(std::numeric_limits<qint64>::min());
    brutos.push_back(std::numeric_limits<qint64>::min() + 1);
    for (const char *p : padroes) {
        const QString padrao = QString::fromUtf8(p);   // one string for the column, as a report has it
        for (const qint64 b : brutos) {
            // The magnitude is taken in unsigned arithmetic, where wrapping is defined. Negating
            // the minimum as a qint64 would overflow, while here it gives 9223372036854775808.
            const quint64 a = b < 0 ? quint64(0) - quint64(b) : quint64(b);
            // The second route gets the sign apart from the digits, and CASAS says how many of the
            // digits are decimals: -5 is passed as true and "5", meaning -0,0005.
            EXPECT_EQ(Fixo::deBruto(b).formata(padrao), vx::FormataNumero(b < 0, QString::number(a), Fixo::CASAS, padrao))
                << b << " " << p;
        }
    }
}

// Formatted into a string that held something (a report's cell reused from a page before):
// the same text as formata whatever the string held, and a copy sharing the string keeps
// its text.
TEST(FixoFormato, TextoEscritoSobreOutroIgualAoFeito)
{
    const char *const padroes[] = {"###,###,##0.00", "#,##0.00;(#,##0.00)", "#,##0.00;-#,##0.00;\"zero\"", "R$ #,##0.00",
                                   "0.0000", "'só texto'", ""};
    const qint64 brutos[] = {0, 1, -1, 5000, -5000, 99995000, -12345678901, std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
    // Longer than any text the patterns here produce, so characters left over from the old content
    // would show up in the comparison.
    const QString longo = QString(60, QLatin1Char('9'));
    for (const char *p : padroes) {
        const QString padrao = QString::fromUtf8(p);
        // Starts as a null string and from then on holds the previous value's text, so the outcome
        // for one value also depends on the calls before it.
        QString reusado;   // carried from value to value, as a cell's text is
        for (const qint64 b : brutos) {
            const QString esperado = Fixo::deBruto(b).formata(padrao);
            // Built from the character data so that each string owns its buffer. A plain
            // assignment from longo would only share it, and proprio is meant to test writing over
            // storage nobody else uses.
            QString proprio = QString(longo.constData(), longo.size()), curto = QStringLiteral("1");
            // Leaves no spare room behind the single character, so a longer result needs new
            // storage.
            curto.squeeze();
            QString partilhado = QString(longo.constData(), longo.size());
            // The copy shares partilhado's buffer through Qt's implicit sharing. formataEm has to
            // detach before it writes, or this string would change too, which the check after the
            // inner loop would catch.
            const QString copia = partilhado;
            for (QString *t : {&proprio, &curto, &partilhado, &reusado}) {
                Fixo::deBruto(b).formataEm(padrao, *t);
                EXPECT_EQ(*t, esperado) << b << " " << p;
            }
            EXPECT_EQ(copia, longo) << b << " " << p;
        }
    }
}

// A formula over Fixo is exact until the one rounding its caller names.
TEST(Exato, UmaSoArredondamentoNoFimDaConta)
{
    using vx::Arredondamento;
    using vx::Exato;
    // The value stays an unrounded fraction until the loop below rounds it. That matters for 82,33
    // x 1,5 / 100 = 1,23495: rounded first to four decimals it would be 1,2350 and then 1,24 at
    // two, while a single rounding gives 1,23. Likewise 5,04495 must give 5,04 and not 5,05.
    struct Caso { const char *descricao; Exato valor; int casas; Arredondamento modo; const char *esperado; };
    const Caso casos[] = {
        {"82,33 x 1,5 / 100 = 1,23495", F("82,33") * F("1,5") / 100, 2, Arredondamento::AfastaDoZero, "1,23"},
        {"1,5 x 0,8233 = 1,23495", F("1,5") * F("0,8233"), 2, Arredondamento::AfastaDoZero, "1,23"},
        {"1,5 x 3,3633 = 5,04495", F("1,5") * F("3,3633"), 2, Arredondamento::AfastaDoZero, "5,04"},
        {"10,002 x 102,5 / 100 = 10,25205, to even", F("10,002") * F("102,5") / 100, 4, Arredondamento::Par, "10,252"},
        {"the same, away from zero", F("10,002") * F("102,5") / 100, 4, Arredondamento::AfastaDoZero, "10,2521"},
        {"1 / 3 x 3 is exactly 1", Exato(1) / 3 * 3, 4, Arredondamento::Par, "1"},
        {"-0,125 to two decimals, away", Exato(-1) / 8, 2, Arredondamento::AfastaDoZero, "-0,13"},
        {"-0,125 to two decimals, to even", Exato(-1) / 8, 2, Arredondamento::Par, "-0,12"},
        {"2,5 to a whole number, to even", Exato(5) / 2, 0, Arredondamento::Par, "2"},
        {"sums over mixed denominators", Exato(1) / 3 + Exato(1) / 6 + F("0,0001"), 4, Arredondamento::Par, "0,5001"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.valor.arredonda(c.casas, c.modo).paraTexto(), QString::fromUtf8(c.esperado)) << c.descricao;
    EXPECT_EQ((Exato(-7) / 3).trunca(2).paraTexto(), QStringLiteral("-2,33"));
    EXPECT_EQ((F("1") / 3).formata(QStringLiteral("###,##0.00")), QStringLiteral("0,33"));
    EXPECT_TRUE(Exato(1) / 3 < F("0,3334"));
    // Together with the line before, this shows that comparing does not round: a third cut to four
    // decimals would equal 0,3333 and not be greater.
    EXPECT_TRUE(Exato(1) / 3 > F("0,3333"));
    // Equality goes by value, not by the numbers a fraction was built from.
    EXPECT_EQ(Exato(2) / 4, Exato(1) / 2);
    EXPECT_EQ(Fixo(3) * 2, Fixo(6));
}

// Nothing wraps: a value or a step that does not fit throws ErroEstouro.
TEST(Exato, EstouroNuncaDaVolta)
{
    using vx::ErroEstouro;
    // The largest value is 922337203685477,5807, so a single ten-thousandth more is already out of
    // range.
    const Fixo maximo = Fixo::deBruto(std::numeric_limits<qint64>::max());
    EXPECT_THROW(maximo + Fixo::deBruto(1), ErroEstouro);
    // Negating the maximum fits, as the negative side reaches one count further. It is the
    // subtraction of 20000 counts that leaves the range.
    EXPECT_THROW(-maximo - Fixo(2), ErroEstouro);
    // The product, 10^16, would need a count of 10^20 ten-thousandths, which a qint64 cannot hold.
    EXPECT_THROW((Fixo(100000000) * Fixo(100000000)).arredonda(4), ErroEstouro);
    // Rounding can overflow as well: ,5807 goes up to 922337203685478, whose count of
    // 9223372036854780000 is above the maximum of 9223372036854775807.
    EXPECT_THROW(maximo.arredonda(0), ErroEstouro);
    EXPECT_THROW(Fixo(1e16), ErroEstouro);
    // A long chain outgrowing 128 bits even when reduced.
    vx::Exato e = maximo;
    // The maximum count ends in 7, so it shares no factor with the 10000 below it and reducing the
    // fraction gains nothing. The first product has a numerator near 2^126, and one more factor
    // takes it to about 2^189.
    EXPECT_THROW(for (int i = 0; i < 4; ++i) e = e * maximo, ErroEstouro);
    // Typed text too large for the column is refused, not wrapped.
    bool ok = true;
    // Reading text reports overflow through the flag and a zero value instead of throwing, unlike
    // the arithmetic above. The flag starts true here so that it has to be cleared.
    EXPECT_EQ(Fixo::deTexto(QStringLiteral("1000000000000000"), &ok), Fixo());
    EXPECT_FALSE(ok);
    // Since deTexto gives ok false both for text that is too large and for text that is no number,
    // excedeFaixa tells the two apart: it is true only for the first, and false for "abc" and for
    // the exact maximum.
    EXPECT_TRUE(Fixo::excedeFaixa(QStringLiteral("1000000000000000")));
    EXPECT_TRUE(Fixo::excedeFaixa(QStringLiteral("-1.000.000.000.000.000,5")));
    EXPECT_FALSE(Fixo::excedeFaixa(QStringLiteral("922337203685477,5807")));
    EXPECT_FALSE(Fixo::excedeFaixa(QStringLiteral("abc")));
    EXPECT_FALSE(Fixo::excedeFaixa(QStringLiteral("12,5")));
}
