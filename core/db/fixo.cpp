#include "core/db/fixo.h"

#include "core/texto_no_lugar.h"

#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vx {

namespace {

using i128 = __int128;

// A NUMERIC column's value arrives in a QVariant as a Fixo; it also answers toDouble(), as a
// DOUBLE column's value does, so a reader written for either kind of column gets the number
// (without the converter a Fixo variant's toDouble() is silently 0).
const bool fixoParaDoubleRegistrado = QMetaType::registerConverter<Fixo, double>(&Fixo::paraDouble);

const qint64 POT10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                        100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                        1000000000000LL, 10000000000000LL, 100000000000000LL,
                        1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                        1000000000000000000LL};

// a / b rounded to an integer (b != 0); an exact half as `modo` says.
i128 divideArredondando(i128 a, i128 b, Arredondamento modo = Arredondamento::AfastaDoZero)
{
    bool neg = (a < 0) != (b < 0);
    i128 ua = a < 0 ? -a : a;
    i128 ub = b < 0 ? -b : b;
    i128 q = ua / ub;
    i128 r = ua % ub;
    if (r > ub - r || (r == ub - r && (modo == Arredondamento::AfastaDoZero || q % 2 != 0)))
        ++q;
    return neg ? -q : q;
}

} // namespace

Fixo::Fixo(double v)
{
    if (std::isnan(v))
        return;
    if (!(std::fabs(v * double(ESCALA)) < 9.2e18))
        throw ErroEstouro();
    m_bruto = qint64(std::llround(v * double(ESCALA)));
    // Values like 1.00005 are held in binary just below the half; decide the rounding on the
    // shortest decimal text of the double, which is what the user typed.
    double escalado = v * double(ESCALA);
    if (std::fabs(escalado) < 1e14 && std::fabs(std::fabs(escalado - std::trunc(escalado)) - 0.5) < 1e-6) {
        bool ok = false;
        Fixo f = deTexto(QString::number(v, 'g', 15), &ok);
        if (ok)
            m_bruto = f.m_bruto;
    }
}

Fixo Fixo::deEscalado(qint64 mantissa, int escala)
{
    if (escala == -CASAS)
        return deBruto(mantissa);
    if (escala > -CASAS) {
        int p = escala + CASAS;
        qint64 r;
        if (p > 18 || __builtin_mul_overflow(mantissa, POT10[p], &r))
            throw ErroEstouro();
        return deBruto(r);
    }
    int p = -CASAS - escala;
    if (p > 18)
        return Fixo();
    return deBruto(qint64(divideArredondando(mantissa, POT10[p])));
}

qint64 Fixo::paraEscala(int escala) const
{
    if (escala == -CASAS)
        return m_bruto;
    if (escala < -CASAS) {
        int p = -CASAS - escala;
        qint64 r;
        if (p > 18 || __builtin_mul_overflow(m_bruto, POT10[p], &r))
            throw ErroEstouro();
        return r;
    }
    int p = escala + CASAS;
    if (p > 18)
        return 0;
    return qint64(divideArredondando(m_bruto, POT10[p]));
}

Fixo Fixo::deTexto(const QString &texto, bool *ok)
{
    return deTexto(texto, ok, Arredondamento::AfastaDoZero);
}

Fixo Fixo::deTexto(const QString &texto, bool *ok, Arredondamento modo)
{
    if (ok)
        *ok = false;
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Fixo();
    bool negativo = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negativo = t[0] == QLatin1Char('-');
        i = 1;
    }
    const bool temVirgula = t.contains(QLatin1Char(','));
    QChar separadorDecimal = temVirgula ? QLatin1Char(',') : QLatin1Char('.');
    i128 inteiro = 0;
    i128 fracao = 0;         // the first CASAS + 1 decimals
    int casas = 0;
    bool restoAlemDaMetade = false;   // a non-zero digit after those
    bool emFracao = false;
    bool algumDigito = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit()) {
            int d = c.digitValue();
            algumDigito = true;
            if (!emFracao) {
                inteiro = inteiro * 10 + d;
                if (inteiro > i128(POT10[18]))
                    return Fixo();
            } else if (casas < CASAS + 1) {
                fracao = fracao * 10 + d;
                ++casas;
            } else if (d != 0) {
                restoAlemDaMetade = true;
            }
        } else if (c == separadorDecimal && !emFracao) {
            emFracao = true;
        } else if (temVirgula && c == QLatin1Char('.') && !emFracao) {
            continue;
        } else {
            return Fixo();
        }
    }
    if (!algumDigito)
        return Fixo();
    while (casas < CASAS + 1) {
        fracao *= 10;
        ++casas;
    }
    // fracao has CASAS + 1 digits: round the last one away; a 5 with nothing after it is an
    // exact half.
    i128 valor = inteiro * (ESCALA * 10) + fracao;
    i128 q = valor / 10;
    int ultimo = int(valor % 10);
    const bool metadeExata = ultimo == 5 && !restoAlemDaMetade;
    if (ultimo > 5 || (ultimo == 5 && !metadeExata)
        || (metadeExata && (modo == Arredondamento::AfastaDoZero || q % 2 != 0)))
        ++q;
    if (q > i128(INT64_MAX))
        return Fixo();   // too large: excedeFaixa tells it from bad text
    if (ok)
        *ok = true;
    return deBruto(qint64(negativo ? -q : q));
}

const char *const ErroEstouro::MsgPadrao = "Valor excede o limite permitido.";

ErroEstouro::ErroEstouro()
    : std::overflow_error(MsgPadrao)
{
}

ErroEstouro::ErroEstouro(const QString &mensagem)
    : std::overflow_error(mensagem.toStdString())
{
}

bool Fixo::excedeFaixa(const QString &texto)
{
    bool ok = false;
    deTexto(texto, &ok);
    if (ok)
        return false;
    // Read again as a plain decimal without a limit on the integer digits: a number that
    // only failed for its size.
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const bool temVirgula = t.contains(QLatin1Char(','));
    bool algum = false, fracao = false;
    for (QChar c : std::as_const(t)) {
        if (c.isDigit())
            algum = true;
        else if (c == (temVirgula ? QLatin1Char(',') : QLatin1Char('.')) && !fracao)
            fracao = true;
        else if (!(temVirgula && c == QLatin1Char('.') && !fracao))
            return false;
    }
    return algum;
}

// --- Exato -----------------------------------------------------------------------------

namespace {

i128 mdc(i128 a, i128 b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        i128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

i128 multiplicaVerificado(i128 a, i128 b)
{
    i128 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw ErroEstouro();
    return r;
}

const i128 POT10_128[] = {1, 10, 100, 1000, 10000};

} // namespace

Exato Exato::fracao(Inteiro numerador, Inteiro denominador)
{
    if (denominador == 0)
        throw std::domain_error("Divisão por zero");
    Exato r;
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    r.m_num = numerador;
    r.m_den = denominador;
    return r;
}

Exato Exato::reduzido() const
{
    const i128 g = mdc(m_num, m_den);
    Exato r = *this;
    if (g > 1) {
        r.m_num /= g;
        r.m_den /= g;
    }
    return r;
}

Exato Exato::inverso() const
{
    if (m_num == 0)
        throw std::domain_error("Divisão por zero");
    Exato r;
    r.m_num = m_num < 0 ? -m_den : m_den;
    r.m_den = m_num < 0 ? -m_num : m_num;
    return r;
}

Exato Exato::multiplicaReduzindo(const Exato &a, const Exato &b)
{
    // Cross-reduce, then multiply; what still does not fit is an overflow.
    Exato x = a.reduzido(), y = b.reduzido();
    const i128 g1 = mdc(x.m_num, y.m_den);
    const i128 g2 = mdc(y.m_num, x.m_den);
    if (g1 > 1) {
        x.m_num /= g1;
        y.m_den /= g1;
    }
    if (g2 > 1) {
        y.m_num /= g2;
        x.m_den /= g2;
    }
    Exato r;
    r.m_num = multiplicaVerificado(x.m_num, y.m_num);
    r.m_den = multiplicaVerificado(x.m_den, y.m_den);
    return r;
}

Exato Exato::somaGeral(const Exato &a, const Exato &b, bool subtrai)
{
    auto tenta = [subtrai](const Exato &x, const Exato &y, Exato &r) {
        // Over the least common multiple of the denominators.
        const i128 g = mdc(x.m_den, y.m_den);
        const i128 fx = y.m_den / g, fy = x.m_den / g;
        i128 nx, ny, d;
        if (__builtin_mul_overflow(x.m_num, fx, &nx) || __builtin_mul_overflow(y.m_num, fy, &ny)
            || __builtin_mul_overflow(x.m_den, fx, &d))
            return false;
        r.m_den = d;
        return !(subtrai ? __builtin_sub_overflow(nx, ny, &r.m_num) : __builtin_add_overflow(nx, ny, &r.m_num));
    };
    Exato r;
    if (tenta(a, b, r) || tenta(a.reduzido(), b.reduzido(), r))
        return r;
    throw ErroEstouro();
}

int Exato::compara(const Exato &a, const Exato &b)
{
    if (a.m_den == b.m_den)
        return a.m_num < b.m_num ? -1 : (a.m_num > b.m_num ? 1 : 0);
    const int sa = a.sinal(), sb = b.sinal();
    if (sa != sb)
        return sa < sb ? -1 : 1;
    // Same sign: compare the integer parts, then the remainders crossed.
    const Exato x = a.reduzido(), y = b.reduzido();
    i128 l, r;
    if (!__builtin_mul_overflow(x.m_num, y.m_den, &l) && !__builtin_mul_overflow(y.m_num, x.m_den, &r))
        return l < r ? -1 : (l > r ? 1 : 0);
    const Exato d = x - y;   // throws only beyond any amount of the program
    return d.sinal();
}

Fixo Exato::arredonda(int casas, Arredondamento modo) const
{
    if (casas < 0)
        casas = 0;
    if (casas > Fixo::CASAS)
        casas = Fixo::CASAS;
    // q = round(num * 10^casas / den), through the integer part when the product is large.
    const i128 p = POT10_128[casas];
    i128 q;
    i128 escalado;
    if (!__builtin_mul_overflow(m_num, p, &escalado)) {
        q = divideArredondando(escalado, m_den, modo);
    } else {
        const i128 inteiro = m_num / m_den;
        const i128 resto = m_num % m_den;   // |resto| < m_den
        i128 parte = 0;
        if (__builtin_mul_overflow(inteiro, p, &parte))
            throw ErroEstouro();
        i128 restoEscalado;
        if (__builtin_mul_overflow(resto, p, &restoEscalado)) {
            // Only with denominators beyond 10^34: reduce and try again.
            const Exato r = reduzido();
            if (r.m_den == m_den)
                throw ErroEstouro();
            return r.arredonda(casas, modo);
        }
        // The whole quotient's truncation, then its rounding on the remainder left.
        const i128 resto2 = restoEscalado % m_den;
        q = parte + restoEscalado / m_den;
        const i128 ur = resto2 < 0 ? -resto2 : resto2;
        const int sinalValor = m_num < 0 ? -1 : 1;
        if (ur > m_den - ur || (ur == m_den - ur && (modo == Arredondamento::AfastaDoZero || q % 2 != 0)))
            q += sinalValor;
    }
    i128 bruto;
    if (__builtin_mul_overflow(q, i128(POT10[Fixo::CASAS - casas]), &bruto) || bruto > i128(INT64_MAX)
        || bruto < -i128(INT64_MAX))
        throw ErroEstouro();
    return Fixo::deBruto(qint64(bruto));
}

Fixo Exato::trunca(int casas) const
{
    if (casas < 0)
        casas = 0;
    if (casas > Fixo::CASAS)
        casas = Fixo::CASAS;
    const i128 p = POT10_128[casas];
    const i128 inteiro = m_num / m_den;
    const i128 resto = m_num % m_den;
    i128 parte, frac;
    if (__builtin_mul_overflow(inteiro, p, &parte))
        throw ErroEstouro();
    if (__builtin_mul_overflow(resto, p, &frac)) {
        const Exato r = reduzido();
        if (r.m_den == m_den)
            throw ErroEstouro();
        return r.trunca(casas);
    }
    const i128 q = parte + frac / m_den;
    i128 bruto;
    if (__builtin_mul_overflow(q, i128(POT10[Fixo::CASAS - casas]), &bruto) || bruto > i128(INT64_MAX)
        || bruto < -i128(INT64_MAX))
        throw ErroEstouro();
    return Fixo::deBruto(qint64(bruto));
}

Fixo Fixo::arredonda(int casas, Arredondamento modo) const
{
    if (casas >= CASAS)
        return *this;
    if (casas < 0)
        casas = 0;
    qint64 passo = POT10[CASAS - casas];
    const i128 r = divideArredondando(m_bruto, passo, modo) * passo;
    if (r > i128(INT64_MAX) || r < -i128(INT64_MAX))
        throw ErroEstouro();
    return deBruto(qint64(r));
}

Fixo Fixo::trunca(int casas) const
{
    if (casas >= CASAS)
        return *this;
    if (casas < 0)
        casas = 0;
    qint64 passo = POT10[CASAS - casas];
    return deBruto(m_bruto / passo * passo);
}

QString Fixo::paraTexto() const
{
    qint64 a = m_bruto < 0 ? -m_bruto : m_bruto;
    QString s = QString::number(a / ESCALA);
    qint64 f = a % ESCALA;
    if (f != 0) {
        QString d = QString::number(f).rightJustified(CASAS, QLatin1Char('0'));
        while (d.endsWith(QLatin1Char('0')))
            d.chop(1);
        s += QLatin1Char(',') + d;
    }
    if (m_bruto < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Fixo::paraTexto(int casas) const
{
    if (casas < 0)
        casas = 0;
    if (casas > CASAS)
        casas = CASAS;
    Fixo r = arredonda(casas);
    qint64 a = r.m_bruto < 0 ? -r.m_bruto : r.m_bruto;
    QString s = QString::number(a / ESCALA);
    if (casas > 0)
        s += QLatin1Char(',') + QString::number(a % ESCALA).rightJustified(CASAS, QLatin1Char('0')).left(casas);
    if (r.m_bruto < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

namespace {
bool formataBruto(qint64 bruto, int casas, const QString &padrao, QString &saida);
}

QString Fixo::formata(const QString &padrao) const
{
    QString r;
    formataEm(padrao, r);
    return r;
}

void Fixo::formataEm(const QString &padrao, QString &saida) const
{
    if (padrao.isEmpty()) {
        saida = paraTexto();
        return;
    }
    if (formataBruto(m_bruto, CASAS, padrao, saida))
        return;
    const quint64 a = m_bruto < 0 ? quint64(0) - quint64(m_bruto) : quint64(m_bruto);
    saida = FormataNumero(m_bruto < 0, QString::number(a), CASAS, padrao);
}

namespace {

// Splits a pattern into its ';' sections (quotes respected).
QStringList secoes(const QString &padrao)
{
    QStringList r;
    QString atual;
    QChar aspa;
    for (QChar c : padrao) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            atual += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
            atual += c;
        } else if (c == QLatin1Char(';')) {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    r << atual;
    return r;
}

struct Secao
{
    QString prefixo, sufixo;
    int minInteiros = 0;
    int minCasas = 0;
    int maxCasas = 0;
    bool milhar = false;
    bool temDigitos = false;
};

Secao analisa(const QString &s)
{
    Secao r;
    // Locate the numeric span: from the first placeholder or point to the last placeholder.
    int ini = -1, fim = -1;
    QChar aspa;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (ini < 0)
                ini = i;
            fim = i;
        } else if (c == QLatin1Char('.') && ini < 0) {
            ini = i;
        }
    }
    auto literal = [](const QString &t) {
        QString out;
        QChar q;
        for (QChar c : t) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (ini < 0) {
        r.prefixo = literal(s);
        return r;
    }
    r.temDigitos = true;
    r.prefixo = literal(s.left(ini));
    r.sufixo = literal(s.mid(fim + 1));
    bool depoisPonto = false;
    int primeiroZero = -1, posInteiro = 0;
    int casas = 0;
    for (int i = ini; i <= fim; ++i) {
        QChar c = s[i];
        if (c == QLatin1Char('.')) {
            depoisPonto = true;
        } else if (c == QLatin1Char(',')) {
            if (!depoisPonto)
                r.milhar = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!depoisPonto) {
                if (c == QLatin1Char('0') && primeiroZero < 0)
                    primeiroZero = posInteiro;
                ++posInteiro;
            } else {
                ++casas;
                if (c == QLatin1Char('0'))
                    r.minCasas = casas;
            }
        }
    }
    r.minInteiros = primeiroZero < 0 ? 0 : posInteiro - primeiroZero;
    r.maxCasas = casas;
    return r;
}

// Rounds the decimal (digitos with `casas` decimals) to `para` decimals, half away from zero.
QString arredondaDigitos(QString digitos, int casas, int para)
{
    if (casas <= para)
        return digitos + QString(para - casas, QLatin1Char('0'));
    const int corte = digitos.size() - (casas - para);
    const bool sobe = corte >= 0 && digitos[corte].digitValue() >= 5;
    QString r = corte > 0 ? digitos.left(corte) : QString();
    if (sobe) {
        int i = r.size() - 1;
        while (i >= 0 && r[i] == QLatin1Char('9')) {
            r[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0)
            r[i] = QChar(r[i].unicode() + 1);
        else
            r.prepend(QLatin1Char('1'));
    }
    return r;
}

// A pattern split into its sections, each analysed.  The last pattern used is kept: a
// report formats every row of a column with the same one, and analysing it cost more than
// formatting the number.
struct PadraoAnalisado {
    QString padrao;
    QStringList partes;
    std::vector<Secao> secoes;
};

const PadraoAnalisado &analisaPadrao(const QString &padrao)
{
    thread_local PadraoAnalisado ultimo;
    thread_local bool feito = false;
    // The same string as the last (a report's column passes its own pattern every row): the
    // same allocation, shared, so the same characters, without comparing them.
    if (feito && padrao.isSharedWith(ultimo.padrao))
        return ultimo;
    if (!feito || ultimo.padrao != padrao) {
        ultimo.padrao = padrao;
        ultimo.partes = secoes(padrao);
        ultimo.secoes.clear();
        for (const QString &p : std::as_const(ultimo.partes))
            ultimo.secoes.push_back(analisa(p));
        feito = true;
    }
    return ultimo;
}

void escreveDigitos(const Secao &sec, int qual, bool negativo, const char16_t *r, qsizetype rn, QString &out);

// The text of a section for the value v rounded to sec.maxCasas decimals (v counts units of
// 10^-maxCasas), as escreveDigitos writes it: the digits taken by integer division from the
// right into a buffer on the stack, the thousands' points placed as they go, then written
// over out's memory in one copy.  False (nothing written) when the text does not fit the
// buffer (a long prefix or suffix, a pattern of many decimals or leading zeros).
bool escreveArredondado(const Secao &sec, int qual, bool negativo, quint64 v, QString &out)
{
    constexpr qsizetype TAM = 96;
    const int m = sec.maxCasas;
    const qsizetype fixos = sec.prefixo.size() + sec.sufixo.size();
    if (m > 19 || sec.minInteiros > 20 || fixos > 24)
        return false;
    char16_t buf[TAM];
    char16_t *fim = buf + TAM;
    char16_t *o = fim;
    o -= sec.sufixo.size();
    std::copy(sec.sufixo.cbegin(), sec.sufixo.cend(), reinterpret_cast<QChar *>(o));
    // The decimals: m of them, the zeros at their end dropped down to minCasas.
    quint64 inteiro = v;
    if (m > 0) {
        char16_t casas[20];
        for (int k = m - 1; k >= 0; --k) {
            casas[k] = char16_t(u'0' + inteiro % 10);
            inteiro /= 10;
        }
        int escritas = m;
        while (escritas > sec.minCasas && casas[escritas - 1] == u'0')
            --escritas;
        if (escritas > 0) {
            o -= escritas;
            std::copy(casas, casas + escritas, o);
            *--o = u',';
        }
    }
    // The integer part: its significant digits, then zeros up to minInteiros, grouped by
    // threes from the right when the pattern has a thousands' separator and more than three.
    // (A point only before a fourth, seventh, ... digit, so only when there are more than three.)
    int noGrupo = 0;
    for (int k = 0; inteiro != 0 || k < sec.minInteiros; ++k) {
        if (noGrupo == 3) {
            if (sec.milhar)
                *--o = u'.';
            noGrupo = 0;
        }
        *--o = char16_t(u'0' + inteiro % 10);
        inteiro /= 10;
        ++noGrupo;
    }
    o -= sec.prefixo.size();
    std::copy(sec.prefixo.cbegin(), sec.prefixo.cend(), reinterpret_cast<QChar *>(o));
    if (qual == 0 && negativo && v != 0)
        *--o = u'-';
    EscreveNoLugar(out, o, fim - o);
    return true;
}

} // namespace

QString FormataNumero(bool negativo, const QString &digitosEntrada, int casasEntrada, const QString &padrao)
{
    QString digitos = digitosEntrada;
    int casas = casasEntrada;
    const bool zeroEntrada = digitos.count(QLatin1Char('0')) == digitos.size();
    if (padrao.isEmpty()) {
        QString d = digitos.rightJustified(casas + 1, QLatin1Char('0'));
        QString inteiro = d.left(d.size() - casas);
        QString fracao = d.right(casas);
        while (fracao.endsWith(QLatin1Char('0')))
            fracao.chop(1);
        while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
            inteiro.remove(0, 1);
        QString r = inteiro;
        if (!fracao.isEmpty())
            r += QLatin1Char(',') + fracao;
        if (negativo && !zeroEntrada)
            r.prepend(QLatin1Char('-'));
        return r;
    }
    const PadraoAnalisado &analisado = analisaPadrao(padrao);
    const QStringList &partes = analisado.partes;
    int qual = 0;
    if (zeroEntrada && partes.size() >= 3)
        qual = 2;
    else if (negativo && !zeroEntrada && partes.size() >= 2)
        qual = 1;
    // An empty negative or zero section takes the positive one.
    if (qual > 0 && partes[qual].isEmpty())
        qual = 0;
    const Secao &sec = analisado.secoes[size_t(qual)];
    if (!sec.temDigitos)
        return sec.prefixo;
    // The rounded digits have sec.maxCasas decimals, and at least one integer digit once
    // zeros are put in front; the text is written in one pass over them.
    const QString r = arredondaDigitos(digitos, casas, sec.maxCasas);
    QString out;
    escreveDigitos(sec, qual, negativo, reinterpret_cast<const char16_t *>(r.utf16()), r.size(), out);
    return out;
}

namespace {

bool formataBruto(qint64 bruto, int casas, const QString &padrao, QString &saida)
{
    // A count of units of 10^-casas, rounded with integers: the same digits FormataNumero
    // gets from its text, without making the text.
    if (casas < 0 || casas > 18)
        return false;
    const PadraoAnalisado &analisado = analisaPadrao(padrao);
    const QStringList &partes = analisado.partes;
    const bool negativo = bruto < 0;
    const quint64 a = negativo ? quint64(0) - quint64(bruto) : quint64(bruto);
    int qual = 0;
    if (a == 0 && partes.size() >= 3)
        qual = 2;
    else if (negativo && a != 0 && partes.size() >= 2)
        qual = 1;
    if (qual > 0 && partes[qual].isEmpty())
        qual = 0;
    const Secao &sec = analisado.secoes[size_t(qual)];
    if (!sec.temDigitos) {
        saida = sec.prefixo;
        return true;
    }
    if (sec.maxCasas > casas)
        return false;
    // Half away from zero, by the first digit dropped.
    quint64 p = 1;
    for (int i = sec.maxCasas; i < casas; ++i)
        p *= 10;
    const quint64 resto = a % p;
    const quint64 arredondado = a / p + (p > 1 && resto >= p / 2 ? 1 : 0);
    if (escreveArredondado(sec, qual, negativo, arredondado, saida))
        return true;
    char16_t buf[24];
    qsizetype n = 0;
    quint64 v = arredondado;
    do {
        buf[23 - n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    escreveDigitos(sec, qual, negativo, buf + 24 - n, n, saida);
    return true;
}

// The text of a section for the digits r (rn of them) of the value rounded to
// sec.maxCasas decimals, into out (over its memory when it holds it alone and has room).
void escreveDigitos(const Secao &sec, int qual, bool negativo, const char16_t *r, qsizetype rn, QString &out)
{
    const qsizetype zerosFrente = std::max<qsizetype>(0, qsizetype(sec.maxCasas) + 1 - rn);
    const qsizetype total = rn + zerosFrente;
    auto digito = [&](qsizetype k) { return k < zerosFrente ? u'0' : r[k - zerosFrente]; };
    const qsizetype nInteiro = total - sec.maxCasas;
    bool zeroArredondado = true;
    for (qsizetype k = 0; k < total && zeroArredondado; ++k)
        zeroArredondado = digito(k) == u'0';
    qsizetype fimFracao = total;
    while (fimFracao - nInteiro > sec.minCasas && digito(fimFracao - 1) == u'0')
        --fimFracao;
    qsizetype inicioInteiro = 0;
    while (inicioInteiro < nInteiro && digito(inicioInteiro) == u'0')
        ++inicioInteiro;
    const qsizetype significativos = nInteiro - inicioInteiro;
    const qsizetype zerosInteiro = std::max<qsizetype>(0, qsizetype(sec.minInteiros) - significativos);
    const qsizetype larguraInteiro = significativos + zerosInteiro;
    const bool milhar = sec.milhar && larguraInteiro > 3;

    const bool sinal = qual == 0 && negativo && !zeroArredondado;
    const qsizetype casasEscritas = fimFracao - nInteiro;
    const qsizetype tamanho = qsizetype(sinal ? 1 : 0) + sec.prefixo.size() + larguraInteiro
                              + (milhar ? (larguraInteiro - 1) / 3 : 0) + (casasEscritas > 0 ? casasEscritas + 1 : 0)
                              + sec.sufixo.size();
    if (CabeNoLugar(out, tamanho))
        out.resize(tamanho);
    else
        out = QString(tamanho, Qt::Uninitialized);
    QChar *o = out.data();
    if (sinal)
        *o++ = QLatin1Char('-');
    o = std::copy(sec.prefixo.cbegin(), sec.prefixo.cend(), o);
    for (qsizetype k = 0; k < larguraInteiro; ++k) {
        if (milhar && k > 0 && (larguraInteiro - k) % 3 == 0)
            *o++ = QLatin1Char('.');
        *o++ = QChar(k < zerosInteiro ? u'0' : digito(inicioInteiro + k - zerosInteiro));
    }
    if (casasEscritas > 0) {
        *o++ = QLatin1Char(',');
        for (qsizetype k = nInteiro; k < fimFracao; ++k)
            *o++ = QChar(digito(k));
    }
    std::copy(sec.sufixo.cbegin(), sec.sufixo.cend(), o);
}

} // namespace

QString Exato::formata(const QString &padrao) const
{
    int casas = Fixo::CASAS;
    if (!padrao.isEmpty()) {
        casas = 0;
        for (const Secao &sec : analisaPadrao(padrao).secoes)
            casas = std::max(casas, sec.maxCasas);
    }
    return arredonda(std::min(casas, int(Fixo::CASAS))).formata(padrao);
}

QString FormataDouble(double v, const QString &padrao)
{
    if (std::isnan(v) || std::isinf(v))
        return QString();
    const bool negativo = v < 0;
    const QString g = QString::number(std::fabs(v), 'e', 14);   // d.dddddddddddddde±XX
    const qsizetype e = g.indexOf(QLatin1Char('e'));
    const int expo = QStringView(g).mid(e + 1).toInt();
    // The mantissa's 15 digits with the point after the first: value = 0.mant * 10^(expo+1)
    int casas = 14 - expo;
    // Written in place: the digits, then the zeros of a whole number past the mantissa.
    QString digitos(e + std::max(0, -casas), Qt::Uninitialized);
    QChar *d = digitos.data();
    const QChar *o = g.constData();
    for (qsizetype i = 0; i < e; ++i)
        if (o[i] != QLatin1Char('.'))
            *d++ = o[i];
    if (casas < 0) {
        d = std::fill_n(d, -casas, QLatin1Char('0'));
        casas = 0;
    }
    qsizetype fim = d - digitos.constData();
    while (casas > 0 && fim > 0 && digitos.at(fim - 1) == QLatin1Char('0')) {
        --fim;
        --casas;
    }
    digitos.truncate(fim);
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    return FormataNumero(negativo, digitos, casas, padrao);
}

Fixo FixoDe(const QVariant &v, bool *ok)
{
    if (ok)
        *ok = true;
    if (!v.isValid() || v.isNull())
        return Fixo();
    if (v.metaType() == QMetaType::fromType<Fixo>())
        return v.value<Fixo>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Fixo(v.toInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Fixo(static_cast<long long>(v.toLongLong()));
    case QMetaType::Bool:
        return Fixo(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return Fixo(v.toDouble());
    default:
        return Fixo::deTexto(v.toString(), ok);
    }
}

} // namespace vx
