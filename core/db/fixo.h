#pragma once
// Fixed-point number with four decimals, for quantities and money, and the exact value of a
// formula over them.
//
// A Fixo is held as a 64-bit count of ten-thousandths, so sums of money never pick up the
// binary noise of doubles, and NUMERIC/DECIMAL columns of the database (scale up to 4) read
// and write back exactly.  Sums and differences of Fixo are Fixo (exact).
//
// Products and quotients are never rounded behind the caller's back: a * b, a / b (and any
// mix with integers) give an Exato, the exact rational value, and the formula goes on
// exactly until the one rounding the rule asks for, which the caller writes:
//
//     Fixo total = (quant * preco).arredonda(2);                      // "%f": half away
//     Fixo icms  = (base * aliq / 100).arredonda(2);
//     Fixo vr    = (quant * preco).arredonda(4, Arredondamento::Par); // four decimals, to even
//     Fixo fator = (Exato(1) / valor).arredonda(4);                   // only where a rule says so
//
// An Exato never turns back into a Fixo by itself, so a product stored without a named
// rounding does not compile.  Overflow is never a wrap: a Fixo sum, an Exato step or a
// rounding whose result does not fit throws ErroEstouro (the action stops, nothing is
// written; core/ui turns it into a message); a division by zero throws std::domain_error.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <stdexcept>

namespace vx {

// A value or a step of a calculation that does not fit (a Fixo beyond about
// 922.337.203.685.477, an exact intermediate beyond 128 bits).  what() is the user's message.
class ErroEstouro : public std::overflow_error
{
public:
    ErroEstouro();
    explicit ErroEstouro(const QString &mensagem);
    QString mensagem() const { return QString::fromUtf8(what()); }
    static const char *const MsgPadrao;   // "Valor excede o limite permitido."
};

class Exato;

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
    constexpr Fixo(long long v) : m_bruto(escala(v)) {}   // ErroEstouro beyond the range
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
    // Digits beyond four decimals are rounded.  Invalid text, and a number beyond the range
    // of a Fixo, give 0 and *ok = false (use cabe() to tell the two apart).
    static Fixo deTexto(const QString &texto, bool *ok = nullptr);
    // The same, an exact half beyond the fourth decimal rounded as `modo` says.
    static Fixo deTexto(const QString &texto, bool *ok, Arredondamento modo);
    // True when the text is a number (as deTexto reads it) too large for a Fixo.
    static bool excedeFaixa(const QString &texto);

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
    // The same written into saida, over its own memory when it holds it alone and has room
    // (a report's column formats a value a row into the text of the cell it reuses).
    void formataEm(const QString &padrao, QString &saida) const;

    constexpr bool ehZero() const { return m_bruto == 0; }
    constexpr Fixo abs() const { return m_bruto < 0 ? -*this : *this; }

    // Sums and differences are exact; ErroEstouro when they do not fit.
    constexpr Fixo operator-() const { return deBruto(subtrai(0, m_bruto)); }
    constexpr Fixo operator+(Fixo o) const { return deBruto(soma(m_bruto, o.m_bruto)); }
    constexpr Fixo operator-(Fixo o) const { return deBruto(subtrai(m_bruto, o.m_bruto)); }
    Fixo &operator+=(Fixo o) { m_bruto = soma(m_bruto, o.m_bruto); return *this; }
    Fixo &operator-=(Fixo o) { m_bruto = subtrai(m_bruto, o.m_bruto); return *this; }
    // Exact product and quotient: round the result where the rule says (see the top).
    // The quotient throws std::domain_error on a division by zero.
    Exato operator*(Fixo o) const;
    Exato operator/(Fixo o) const;

    friend constexpr bool operator==(Fixo a, Fixo b) { return a.m_bruto == b.m_bruto; }
    friend constexpr bool operator!=(Fixo a, Fixo b) { return a.m_bruto != b.m_bruto; }
    friend constexpr bool operator<(Fixo a, Fixo b) { return a.m_bruto < b.m_bruto; }
    friend constexpr bool operator<=(Fixo a, Fixo b) { return a.m_bruto <= b.m_bruto; }
    friend constexpr bool operator>(Fixo a, Fixo b) { return a.m_bruto > b.m_bruto; }
    friend constexpr bool operator>=(Fixo a, Fixo b) { return a.m_bruto >= b.m_bruto; }

private:
    static constexpr qint64 soma(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throw ErroEstouro();
        return r;
    }
    static constexpr qint64 subtrai(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throw ErroEstouro();
        return r;
    }
    static constexpr qint64 escala(long long v)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(qint64(v), ESCALA, &r))
            throw ErroEstouro();
        return r;
    }

    qint64 m_bruto = 0;
};

// The exact value of a formula over Fixo and integers: a fraction of two 128-bit integers.
// Every +, -, *, / is exact (ErroEstouro if a step outgrows 128 bits even when reduced;
// std::domain_error on a division by zero).  It leaves the calculation only through one
// rounding the caller names: arredonda(casas, modo) or trunca(casas), to a Fixo.
class Exato
{
public:
    using Inteiro = __int128;

    Exato() = default;
    Exato(int v) : m_num(v) {}
    Exato(long long v) : m_num(v) {}
    Exato(Fixo f) : m_num(f.bruto()), m_den(Fixo::ESCALA) {}
    // numerador / denominador (std::domain_error when the denominator is 0).
    static Exato fracao(Inteiro numerador, Inteiro denominador);

    // Rounded to `casas` decimals (0..4), an exact half away from zero unless `modo` says
    // otherwise.  ErroEstouro when the result does not fit a Fixo.
    Fixo arredonda(int casas, Arredondamento modo = Arredondamento::AfastaDoZero) const;
    // Cut to `casas` decimals (0..4), toward zero.
    Fixo trunca(int casas) const;
    // Shown with a display pattern (see formataNumero): rounded once to the pattern's
    // decimals (at most four), half away from zero.  For texts that are only shown.
    QString formata(const QString &padrao) const;

    int sinal() const { return m_num > 0 ? 1 : (m_num < 0 ? -1 : 0); }
    bool ehZero() const { return m_num == 0; }
    Exato abs() const { Exato r = *this; if (r.m_num < 0) r.m_num = -r.m_num; return r; }
    Inteiro numerador() const { return m_num; }
    Inteiro denominador() const { return m_den; }

    Exato operator-() const { Exato r = *this; r.m_num = -r.m_num; return r; }
    friend Exato operator+(const Exato &a, const Exato &b) { return Exato::somaCom(a, b, false); }
    friend Exato operator-(const Exato &a, const Exato &b) { return Exato::somaCom(a, b, true); }
    friend Exato operator*(const Exato &a, const Exato &b)
    {
        Exato r;
        if (__builtin_mul_overflow(a.m_num, b.m_num, &r.m_num) || __builtin_mul_overflow(a.m_den, b.m_den, &r.m_den))
            return multiplicaReduzindo(a, b);
        return r;
    }
    friend Exato operator/(const Exato &a, const Exato &b) { return a * b.inverso(); }
    Exato &operator+=(const Exato &o) { return *this = *this + o; }
    Exato &operator-=(const Exato &o) { return *this = *this - o; }
    Exato &operator*=(const Exato &o) { return *this = *this * o; }
    Exato &operator/=(const Exato &o) { return *this = *this / o; }

    friend bool operator==(const Exato &a, const Exato &b) { return compara(a, b) == 0; }
    friend bool operator!=(const Exato &a, const Exato &b) { return compara(a, b) != 0; }
    friend bool operator<(const Exato &a, const Exato &b) { return compara(a, b) < 0; }
    friend bool operator<=(const Exato &a, const Exato &b) { return compara(a, b) <= 0; }
    friend bool operator>(const Exato &a, const Exato &b) { return compara(a, b) > 0; }
    friend bool operator>=(const Exato &a, const Exato &b) { return compara(a, b) >= 0; }

private:
    static Exato somaCom(const Exato &a, const Exato &b, bool subtrai)
    {
        Exato r;
        if (a.m_den == b.m_den) {
            const bool estouro = subtrai ? __builtin_sub_overflow(a.m_num, b.m_num, &r.m_num)
                                         : __builtin_add_overflow(a.m_num, b.m_num, &r.m_num);
            if (!estouro) {
                r.m_den = a.m_den;
                return r;
            }
        }
        return somaGeral(a, b, subtrai);
    }
    static Exato somaGeral(const Exato &a, const Exato &b, bool subtrai);
    static Exato multiplicaReduzindo(const Exato &a, const Exato &b);
    static int compara(const Exato &a, const Exato &b);
    Exato inverso() const;
    Exato reduzido() const;

    Inteiro m_num = 0;
    Inteiro m_den = 1;   // always > 0
};

inline Exato Fixo::operator*(Fixo o) const { return Exato(*this) * Exato(o); }
inline Exato Fixo::operator/(Fixo o) const { return Exato(*this) / Exato(o); }

// The number a QVariant holds (a value read from the database, a parameter, a cell), as a
// Fixo: a Fixo as it is; null or invalid gives 0; integers and bool exactly; a double or
// float rounded to four decimals (half away from zero); anything else is read as text, as
// Fixo::deTexto reads it ("1.234,56", "12.5"), and invalid text gives 0 with *ok = false.
Fixo FixoDe(const QVariant &v, bool *ok = nullptr);

// Formats an exact decimal with a display pattern in the style the forms use:
//   "0" a digit always shown, "#" a digit shown when significant, "." the decimal
//   separator (shown as ","), "," anywhere among the digits turns on the thousands
//   separator (shown as "."), text in quotes and any other character is copied, up to
//   three sections "positive;negative;zero".  The value is rounded (half away from zero)
//   to the pattern's decimals; without a negative section a "-" goes in front.
//   An empty pattern gives the plain text.
// `digitos` are the decimal digits of |value| without separators, `casas` of them after
// the decimal point.
QString FormataNumero(bool negativo, const QString &digitos, int casas, const QString &padrao);
// The same for a double (its 15 significant digits).
QString FormataDouble(double v, const QString &padrao);

} // namespace vx

Q_DECLARE_METATYPE(vx::Fixo)
