#pragma once
// Fixed-point number with four decimals, for quantities and money.
//
// Held as a 64-bit count of ten-thousandths, so sums of money never pick up the binary
// noise of doubles, and NUMERIC/DECIMAL columns of the database (scale up to 4) read and
// write back exactly.  Products and quotients are rounded to four decimals, half away
// from zero, unless the caller names the other way of rounding an exact half (order totals
// round theirs to the even neighbour).

#include <QMetaType>
#include <QString>
#include <cstdint>

namespace vx {

// Where an exact half goes when a value is rounded.
enum class Arredondamento {
    AfastaDoZero,   // 2,5 -> 3, -2,5 -> -3 (the common routine Arredonda and the default)
    Par,            // to the even neighbour, "banker's": 2,5 -> 2, 3,5 -> 4, -2,5 -> -2
};

class Fixo
{
public:
    static constexpr qint64 ESCALA = 10000;   // 10^CASAS
    static constexpr int CASAS = 4;

    constexpr Fixo() = default;
    constexpr Fixo(int v) : m_bruto(qint64(v) * ESCALA) {}
    constexpr Fixo(long long v) : m_bruto(qint64(v) * ESCALA) {}
    // Rounded to four decimals, half away from zero.
    Fixo(double v);

    // From the raw count of ten-thousandths.
    static constexpr Fixo deBruto(qint64 bruto) { Fixo f; f.m_bruto = bruto; return f; }
    // From an integer mantissa with a decimal scale (value = mantissa * 10^escala), as the
    // database gives NUMERIC/DECIMAL; scales below -4 are rounded half away from zero.
    static Fixo deEscalado(qint64 mantissa, int escala);
    // Text with "," as the decimal separator ("1.234,56", "-0,5", "12"); "." is read as the
    // thousands separator when a "," is present, otherwise as the decimal point (so plain
    // machine numbers like "12.5" are accepted too).  Surrounding blanks are ignored.
    // Digits beyond four decimals are rounded.  Invalid text gives 0 and *ok = false.
    static Fixo deTexto(const QString &texto, bool *ok = nullptr);
    // The same, an exact half beyond the fourth decimal rounded as `modo` says.
    static Fixo deTexto(const QString &texto, bool *ok, Arredondamento modo);

    constexpr qint64 bruto() const { return m_bruto; }
    double paraDouble() const { return double(m_bruto) / double(ESCALA); }
    // Integer part (truncated toward zero).
    constexpr qint64 parteInteira() const { return m_bruto / ESCALA; }
    // Rounded to an integer, half away from zero unless `modo` says otherwise.
    qint64 paraInteiro(Arredondamento modo = Arredondamento::AfastaDoZero) const
    {
        return arredonda(0, modo).m_bruto / ESCALA;
    }
    // Mantissa for a database column of the given (non-positive) scale, rounded.
    qint64 paraEscala(int escala) const;

    // Rounded to `casas` decimals (0..4), half away from zero unless `modo` says otherwise.
    Fixo arredonda(int casas, Arredondamento modo = Arredondamento::AfastaDoZero) const;
    // Cut to `casas` decimals (toward zero).
    Fixo trunca(int casas) const;

    // Plain text with "," and no thousands separator, trailing zero decimals removed
    // ("1234,5", "-3", "0,0001").
    QString paraTexto() const;
    // Plain text with exactly `casas` decimals (rounded): paraTexto(2) of 1234.5 is "1234,50".
    QString paraTexto(int casas) const;
    // Formatted with a display pattern: "###,###,##0.00" gives "1.234,50".  See formataNumero.
    QString formata(const QString &padrao) const;

    constexpr bool ehZero() const { return m_bruto == 0; }
    constexpr Fixo abs() const { return deBruto(m_bruto < 0 ? -m_bruto : m_bruto); }

    constexpr Fixo operator-() const { return deBruto(-m_bruto); }
    constexpr Fixo operator+(Fixo o) const { return deBruto(m_bruto + o.m_bruto); }
    constexpr Fixo operator-(Fixo o) const { return deBruto(m_bruto - o.m_bruto); }
    // Product and quotient rounded to four decimals, half away from zero.
    Fixo operator*(Fixo o) const;
    // Throws std::domain_error on a division by zero.
    Fixo operator/(Fixo o) const;
    // The same with the rounding named: a.multiplica(b, Arredondamento::Par).
    Fixo multiplica(Fixo o, Arredondamento modo) const;
    Fixo divide(Fixo o, Arredondamento modo) const;   // std::domain_error on zero
    Fixo &operator+=(Fixo o) { m_bruto += o.m_bruto; return *this; }
    Fixo &operator-=(Fixo o) { m_bruto -= o.m_bruto; return *this; }
    Fixo &operator*=(Fixo o) { return *this = *this * o; }
    Fixo &operator/=(Fixo o) { return *this = *this / o; }

    friend constexpr bool operator==(Fixo a, Fixo b) { return a.m_bruto == b.m_bruto; }
    friend constexpr bool operator!=(Fixo a, Fixo b) { return a.m_bruto != b.m_bruto; }
    friend constexpr bool operator<(Fixo a, Fixo b) { return a.m_bruto < b.m_bruto; }
    friend constexpr bool operator<=(Fixo a, Fixo b) { return a.m_bruto <= b.m_bruto; }
    friend constexpr bool operator>(Fixo a, Fixo b) { return a.m_bruto > b.m_bruto; }
    friend constexpr bool operator>=(Fixo a, Fixo b) { return a.m_bruto >= b.m_bruto; }

private:
    qint64 m_bruto = 0;
};

// Formats an exact decimal with a display pattern in the style the forms use:
//   "0" a digit always shown, "#" a digit shown when significant, "." the decimal
//   separator (shown as ","), "," anywhere among the digits turns on the thousands
//   separator (shown as "."), text in quotes and any other character is copied, up to
//   three sections "positive;negative;zero".  The value is rounded (half away from zero)
//   to the pattern's decimals; without a negative section a "-" goes in front.
//   An empty pattern gives the plain text.
// `digitos` are the decimal digits of |value| without separators, `casas` of them after
// the decimal point.
QString formataNumero(bool negativo, const QString &digitos, int casas, const QString &padrao);
// The same for a double (its 15 significant digits).
QString formataDouble(double v, const QString &padrao);

} // namespace vx

Q_DECLARE_METATYPE(vx::Fixo)
