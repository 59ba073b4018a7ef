#include "fiscal_files/registro_fixo.h"

#include "core/controle.h"
#include "core/db/gravacao_conjunta.h"
#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx::fixo {

namespace {

// "00" to "99", two characters each: the digits are written two at a time.
constexpr char ParesDeDigitos[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";

// The decimal digits of n (>= 0) written into out from its end; returns how many.
int escreveDigitos(quint64 n, char *fim)
{
    char *p = fim;
    while (n >= 100) {
        const auto par = unsigned(n % 100);
        n /= 100;
        p -= 2;
        std::memcpy(p, ParesDeDigitos + 2 * par, 2);
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, ParesDeDigitos + 2 * n, 2);
    } else {
        *--p = char('0' + n);
    }
    return int(fim - p);
}

// n copies of C from o on, written eight at a time (the last eight overlapping the ones
// before) rather than one by one: the fields of every item are padded.  Returns the end.
template <char16_t C>
char16_t *repete(char16_t *o, int n)
{
    if (n >= 8) {
        const __m128i oito = _mm_set1_epi16(short(C));
        int i = 0;
        for (; i + 8 <= n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + i), oito);
        if (i < n)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + n - 8), oito);
        return o + n;
    }
    constexpr quint64 Quatro = quint64(C) * 0x0001000100010001ULL;
    if (n >= 4) {
        std::memcpy(o, &Quatro, 8);
        std::memcpy(o + n - 4, &Quatro, 8);
    } else if (n >= 2) {
        std::memcpy(o, &Quatro, 4);
        std::memcpy(o + n - 2, &Quatro, 4);
    } else if (n == 1) {
        *o = C;
    }
    return o + std::max(n, 0);
}

// As "%1.<casas>f" writes it with the separator taken out: at least one integer digit, so
// -0,01 is "-001" and reaches the field as 000000000-001.  The field is then as Digitos
// makes it: cut to its width from the left, zeros before.  Written straight into o, which has
// room for `largura` characters (the money fields of every record went through four or five
// texts each).
void escreveNumero(char16_t *o, Fixo v, int casas, int largura)
{
    bool negativo;
    // The unscaled digits of |v| with `casas` decimals (Fixo holds four).
    char dig[64];
    char *const fimDig = dig + sizeof dig;
    int nDig;
    const qint64 bruto = v.bruto();
    if (bruto == 0 && casas >= 0) {
        // Zero, however many decimals: zeros only.
        repete<u'0'>(o, largura);
        return;
    }
    constexpr qint64 Limite = 4000000000000000000LL;   // far from the ends of a Fixo
    if (casas >= 0 && bruto > -Limite && bruto < Limite) {
        // Rounded half away from zero in integers, as arredonda rounds (the amounts of every
        // record of a file pass here).
        const quint64 a = quint64(bruto < 0 ? -bruto : bruto);
        if (casas < 4) {
            quint64 passo = 1;
            for (int k = casas; k < 4; ++k)
                passo *= 10;
            quint64 q = a / passo;
            if (2 * (a % passo) >= passo)
                ++q;
            negativo = bruto < 0 && q != 0;
            nDig = escreveDigitos(q, fimDig);
        } else {
            negativo = bruto < 0;
            const int zeros = std::min(casas - 4, 40);
            std::fill(fimDig - zeros, fimDig, '0');
            nDig = escreveDigitos(a, fimDig - zeros) + zeros;
        }
    } else {
        // Near the ends of a Fixo: its own rounding, which tells an overflow.
        negativo = v.arredonda(std::min(casas, 4)) < Fixo();
        if (casas <= 4) {
            const Fixo r = v.abs().arredonda(casas);
            quint64 b = quint64(r.bruto());
            for (int k = casas; k < 4; ++k)
                b /= 10;
            nDig = escreveDigitos(b, fimDig);
        } else {
            const int zeros = std::min(casas - 4, 40);
            std::fill(fimDig - zeros, fimDig, '0');
            nDig = escreveDigitos(quint64(v.abs().bruto()), fimDig - zeros) + zeros;
        }
    }
    // The number: the sign, then the digits with zeros before up to casas + 1.
    const int comZeros = std::max(nDig, casas + 1);
    const int tamanho = comZeros + (negativo ? 1 : 0);
    if (!negativo && tamanho <= largura) {
        // Nearly every amount: zeros up to the width, then the digits.
        o = repete<u'0'>(o, largura - nDig);
        for (const char *c = fimDig - nDig; c < fimDig; ++c)
            *o++ = char16_t(*c);
        return;
    }
    // Cut from the left to the width, zeros before up to it.
    const int usados = std::min(tamanho, largura);
    const int antes = largura - usados;
    for (int k = 0; k < antes; ++k)
        *o++ = u'0';
    // The number's first `usados` characters.
    int posto = 0;
    if (negativo && posto < usados) {
        *o++ = u'-';
        ++posto;
    }
    for (int k = 0; k < comZeros - nDig && posto < usados; ++k, ++posto)
        *o++ = u'0';
    for (const char *c = fimDig - nDig; c < fimDig && posto < usados; ++c, ++posto)
        *o++ = char16_t(*c);
}

QString numeroForma(Fixo v, int casas, int largura)
{
    if (largura <= 0)
        return QString();
    QString d(largura, Qt::Uninitialized);
    escreveNumero(reinterpret_cast<char16_t *>(d.data()), v, casas, largura);
    return d;
}

} // namespace

// --- Reading a row -------------------------------------------------------------------------

namespace {

// The column's name as the row's key.  The records name their columns by literals, read
// for every field of every row: each name is made a QString once and kept by the literal's
// address (checked against its letters, so a buffer used again under another name is made
// anew).
const QString &nomeColuna(const char *coluna)
{
    thread_local QHash<const char *, QString> nomes;
    QString &n = nomes[coluna];
    if (n.isNull() || n != QLatin1String(coluna))
        n = QString::fromLatin1(coluna);
    return n;
}

const Valor &valorColuna(const Reg &r, const char *coluna)
{
    static const Valor Nenhum;
    const Valor *v = r.busca(coluna);
    return v ? *v : Nenhum;
}

std::atomic<quint64> seriesNomes{0};

// The name has the literal's letters (Latin-1), and no more.
inline bool mesmoNome(const QString &nome, const char *coluna)
{
    const char16_t *n = reinterpret_cast<const char16_t *>(nome.constData());
    const char16_t *const fim = n + nome.size();
    for (; n != fim; ++n, ++coluna)
        if (*coluna == 0 || *n != char16_t(uchar(*coluna)))
            return false;
    return *coluna == 0;
}

} // namespace

Valor::Valor(const QVariant &v) : m_bruto(0)
{
    if (!v.isValid())
        return;
    const QMetaType tipo = v.metaType();
    if (v.isNull()) {
        m_tipo = Tipo::Nulo;
        m_meta = tipo.iface();
    } else if (tipo == QMetaType::fromType<vx::Fixo>()) {
        m_tipo = Tipo::Fixo;
        m_bruto = static_cast<const vx::Fixo *>(v.constData())->bruto();
    } else if (tipo == QMetaType::fromType<QString>()) {
        m_tipo = Tipo::Texto;
        new (&m_texto) QString(*static_cast<const QString *>(v.constData()));
    } else if (tipo == QMetaType::fromType<QDate>()) {
        m_tipo = Tipo::Data;
        m_dia = static_cast<const QDate *>(v.constData())->toJulianDay();
    } else {
        m_tipo = Tipo::Outro;
        new (&m_outro) QVariant(v);
    }
}

QVariant Valor::variante() const
{
    switch (m_tipo) {
    case Tipo::Invalido: return QVariant();
    case Tipo::Nulo: return QVariant(QMetaType(m_meta));
    case Tipo::Fixo: return QVariant::fromValue(vx::Fixo::deBruto(m_bruto));
    case Tipo::Texto: return QVariant(m_texto);
    case Tipo::Data: return QVariant(QDate::fromJulianDay(m_dia));
    case Tipo::Outro: return m_outro;
    }
    return QVariant();
}

vx::Fixo Valor::fixoOutro() const
{
    switch (m_tipo) {
    case Tipo::Invalido:
    case Tipo::Nulo:   // a null amount holds zero, as FixoDe gives any null
        return vx::Fixo();
    case Tipo::Texto:
        return vx::Fixo::deTexto(m_texto);
    default:
        return FixoDe(variante());
    }
}

std::shared_ptr<const Reg::Nomes> Reg::FazNomes(const QStringList &nomes)
{
    auto n = std::make_shared<Nomes>();
    n->serie = ++seriesNomes;
    n->lista = nomes;
    n->posicao.reserve(nomes.size());
    for (int k = 0; k < nomes.size(); ++k)
        n->posicao.insert(nomes.at(k), k);
    return n;
}

Reg::Reg(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    for (const auto &[nome, valor] : valores)
        insert(nome, valor);
}

Reg::Reg(std::shared_ptr<const Nomes> nomes, const QVariantList &valores) : m_nomes(std::move(nomes))
{
    m_valores.reserve(size_t(valores.size()));
    for (const QVariant &v : valores)
        m_valores.emplace_back(v);
}

const Valor *Reg::busca(const QString &nome) const
{
    if (m_nomes) {
        const auto it = m_nomes->posicao.constFind(nome);
        if (it != m_nomes->posicao.constEnd())
            return naPosicao(*it);
    }
    for (const auto &[n, v] : m_extras)
        if (n == nome)
            return &v;
    return nullptr;
}

int Reg::posicao(const char *coluna) const
{
    // The place of each literal among a select's names, kept per thread (direct-mapped: a
    // collision only costs the lookup by name again).  A buffer used again under another
    // name is told by its letters.
    struct Lembrado {
        quint64 serie = 0;
        const char *coluna = nullptr;
        int posicao = -1;
    };
    constexpr size_t Tamanho = 1024;
    thread_local std::array<Lembrado, Tamanho> lembrados;
    const size_t h = (size_t(m_nomes->serie) * 0x9E3779B97F4A7C15ull ^ (reinterpret_cast<quintptr>(coluna) >> 3)) % Tamanho;
    Lembrado &e = lembrados[h];
    if (e.serie == m_nomes->serie && e.coluna == coluna && mesmoNome(m_nomes->lista.at(e.posicao), coluna))
        return e.posicao;
    const auto it = m_nomes->posicao.constFind(nomeColuna(coluna));
    if (it == m_nomes->posicao.constEnd())
        return -1;
    e = Lembrado{m_nomes->serie, coluna, *it};
    return *it;
}

const Valor *Reg::busca(const char *coluna) const
{
    if (m_nomes) {
        const int p = posicao(coluna);
        if (p >= 0)
            return naPosicao(p);
    }
    return busca(nomeColuna(coluna));
}

void Reg::poe(const char *coluna, Valor valor)
{
    if (m_nomes) {
        const int p = posicao(coluna);
        if (p >= 0) {
            poeNaPosicao(p, std::move(valor));
            return;
        }
    }
    poe(nomeColuna(coluna), std::move(valor));
}

QVariant Reg::value(const QString &nome) const
{
    const Valor *v = busca(nome);
    return v ? v->variante() : QVariant();
}

void Reg::poe(const QString &nome, Valor valor)
{
    if (m_nomes) {
        const auto it = m_nomes->posicao.constFind(nome);
        if (it != m_nomes->posicao.constEnd()) {
            poeNaPosicao(*it, std::move(valor));
            return;
        }
    }
    for (auto &[n, v] : m_extras)
        if (n == nome) {
            v = std::move(valor);
            return;
        }
    m_extras.emplace_back(nome, std::move(valor));
}

void Reg::remove(const QString &nome)
{
    if (m_nomes) {
        const auto it = m_nomes->posicao.constFind(nome);
        if (it != m_nomes->posicao.constEnd()) {
            if (size_t(*it) < m_valores.size())
                m_valores[size_t(*it)] = Valor();
            return;
        }
    }
    for (auto i = m_extras.begin(); i != m_extras.end(); ++i)
        if (i->first == nome) {
            m_extras.erase(i);
            return;
        }
}

int Reg::posicaoDoNome(const QString &nome) const
{
    if (!m_nomes)
        return -1;
    const auto it = m_nomes->posicao.constFind(nome);
    return it == m_nomes->posicao.constEnd() ? -1 : *it;
}

Colunas::Colunas(std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes)
        m_nomes.push_back(QString::fromLatin1(n));
    m_posicoes.assign(m_nomes.size(), -1);
}

int Colunas::posicao(const Reg &r, int k) const
{
    const quint64 serie = r.serie();
    if (serie != m_serie) {
        m_serie = serie;
        for (size_t i = 0; i < m_nomes.size(); ++i)
            m_posicoes[i] = r.posicaoDoNome(m_nomes[i]);
    }
    return m_posicoes[size_t(k)];
}

void Colunas::poeEmOutra(Reg &r, int k, Valor v) const
{
    const int p = posicao(r, k);
    if (p >= 0)
        r.poeNaPosicao(p, std::move(v));
    else
        r.poe(m_nomes[size_t(k)], std::move(v));
}

const Valor &Colunas::valorDeOutra(const Reg &r, int k) const
{
    const int p = posicao(r, k);
    const Valor *v = p >= 0 ? r.naPosicao(p) : r.busca(m_nomes[size_t(k)]);   // not among the names: set later
    return v ? *v : Nenhum;
}

int Colunas::inteiro(const Reg &r, int k) const
{
    return texto(r, k).trimmed().toInt();
}

QString TextoDe(const Reg &r, const char *coluna)
{
    return valorColuna(r, coluna).texto();
}

Fixo ValorDe(const Reg &r, const char *coluna)
{
    return valorColuna(r, coluna).fixo();
}

int InteiroDe(const Reg &r, const char *coluna)
{
    return TextoDe(r, coluna).trimmed().toInt();
}

QDate DataDe(const Reg &r, const char *coluna)
{
    return valorColuna(r, coluna).data();
}

// --- Field forms ------------------------------------------------------------------------

namespace {

// The characters [de, de + n) of v, cut to the width, with `enche` before (antes) or after
// up to it: one text made (the fields of every record of a file go through here).
QString ajusta(const QString &v, qsizetype de, qsizetype n, int largura, char16_t enche, bool antes)
{
    if (largura < 0)   // as left() and the padding take a negative width: the text whole
        return v.mid(de, n);
    if (largura == 0)
        return QString();
    const qsizetype usados = std::min<qsizetype>(n, largura);
    QString r(largura, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(r.data());
    const char16_t *c = reinterpret_cast<const char16_t *>(v.constData()) + de;
    if (antes)
        o = std::fill_n(o, largura - usados, enche);
    o = std::copy(c, c + usados, o);
    if (!antes)
        std::fill_n(o, largura - usados, enche);
    return r;
}

} // namespace

QString Texto(const QString &v, int largura)
{
    return ajusta(v, 0, v.size(), largura, u' ', false);
}

QString TextoAntes(const QString &v, int largura)
{
    return ajusta(v, 0, v.size(), largura, u' ', true);
}

QString Digitos(const QString &v, int largura)
{
    // As trimmed(): the white space of both ends left out.
    qsizetype de = 0, ate = v.size();
    while (de < ate && v.at(de).isSpace())
        ++de;
    while (ate > de && v.at(ate - 1).isSpace())
        --ate;
    return ajusta(v, de, ate - de, largura, u'0', true);
}

QString Zeros(int largura)
{
    return QString(largura, QLatin1Char('0'));
}

QString Brancos(int largura)
{
    return QString(largura, QLatin1Char(' '));
}

QString Dinheiro(Fixo v, int largura)
{
    return numeroForma(v, 2, largura);
}

QString Decimal(Fixo v, int casas, int largura)
{
    return numeroForma(v, casas, largura);
}

QString Data(const QDate &d)
{
    Linha l(8);
    l.data(d);
    return l.fim();
}

QString Fecha(const QString &corpo, int numero)
{
    Linha l(300);
    l.texto(corpo, 292);
    return l.fecha(numero);
}

// --- A line written in place ------------------------------------------------------------

Linha::Linha(int reserva) : m_texto(std::max(reserva, 16), Qt::Uninitialized), m_inicio(reinterpret_cast<char16_t *>(m_texto.data()))
{
}

char16_t *Linha::espaco(qsizetype n)
{
    if (m_n + n > m_texto.size()) {
        m_texto.resize(std::max(m_texto.size() * 2, m_n + n));
        m_inicio = reinterpret_cast<char16_t *>(m_texto.data());
    }
    char16_t *o = m_inicio + m_n;
    m_n += n;
    return o;
}

QString Linha::corpo() const
{
    return QString(reinterpret_cast<const QChar *>(m_inicio), m_n);
}

Linha &Linha::literal(QLatin1String s)
{
    char16_t *o = espaco(s.size());
    for (const char c : s)
        *o++ = char16_t(uchar(c));
    return *this;
}

Linha &Linha::texto(QStringView v, int largura)
{
    if (largura < 0) {
        std::copy(v.utf16(), v.utf16() + v.size(), espaco(v.size()));
        return *this;
    }
    const qsizetype usados = std::min<qsizetype>(v.size(), largura);
    char16_t *o = std::copy(v.utf16(), v.utf16() + usados, espaco(largura));
    std::fill_n(o, largura - usados, u' ');
    return *this;
}

Linha &Linha::textoAntes(QStringView v, int largura)
{
    if (largura < 0)
        return texto(v, largura);
    const qsizetype usados = std::min<qsizetype>(v.size(), largura);
    char16_t *o = std::fill_n(espaco(largura), largura - usados, u' ');
    std::copy(v.utf16(), v.utf16() + usados, o);
    return *this;
}

Linha &Linha::textoSemAcento(const QString &v, int largura)
{
    // Only letters beyond ASCII change: a text without any is written as it is.
    for (const QChar c : v)
        if (c.unicode() >= 0x80)
            return texto(RemoveAcento(v), largura);
    return texto(v, largura);
}

Linha &Linha::textoSemMascara(QStringView v, int largura)
{
    // The characters RemoveMascara takes out, left out as the text is written.
    if (largura < 0)
        return texto(RemoveMascara(v.toString()), largura);
    char16_t *o = espaco(largura);
    char16_t *const fim = o + largura;
    for (const QChar c : v) {
        if (o == fim)
            break;
        if (!LiteralDeMascara(c.unicode()))
            *o++ = c.unicode();
    }
    std::fill(o, fim, u' ');
    return *this;
}

Linha &Linha::digitos(QStringView v, int largura)
{
    // As trimmed(): the white space of both ends left out.
    qsizetype de = 0, ate = v.size();
    while (de < ate && v.at(de).isSpace())
        ++de;
    while (ate > de && v.at(ate - 1).isSpace())
        --ate;
    const QStringView t = v.mid(de, ate - de);
    if (largura < 0)
        return texto(t, largura);
    const qsizetype usados = std::min<qsizetype>(t.size(), largura);
    char16_t *o = std::fill_n(espaco(largura), largura - usados, u'0');
    std::copy(t.utf16(), t.utf16() + usados, o);
    return *this;
}

Linha &Linha::numero(qint64 n, int largura)
{
    char16_t buf[24];
    char16_t *const fim = buf + 24;
    char16_t *c = fim;
    quint64 u = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    do {
        *--c = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        *--c = u'-';
    return digitos(QStringView(c, fim - c), largura);
}

Linha &Linha::zeros(int largura)
{
    if (largura > 0)
        repete<u'0'>(espaco(largura), largura);
    return *this;
}

Linha &Linha::brancos(int largura)
{
    if (largura > 0)
        repete<u' '>(espaco(largura), largura);
    return *this;
}

Linha &Linha::dinheiro(Fixo v, int largura)
{
    return decimal(v, 2, largura);
}

Linha &Linha::decimal(Fixo v, int casas, int largura)
{
    if (largura > 0)
        escreveNumero(espaco(largura), v, casas, largura);
    return *this;
}

Linha &Linha::data(const QDate &d)
{
    if (!d.isValid())
        return zeros(8);
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (ano < 0 || ano > 9999) {
        const QString t = d.toString(QStringLiteral("yyyyMMdd"));
        return texto(t, int(t.size()));
    }
    char16_t *o = espaco(8);
    o[0] = char16_t(u'0' + ano / 1000);
    o[1] = char16_t(u'0' + ano / 100 % 10);
    o[2] = char16_t(u'0' + ano / 10 % 10);
    o[3] = char16_t(u'0' + ano % 10);
    o[4] = char16_t(u'0' + mes / 10);
    o[5] = char16_t(u'0' + mes % 10);
    o[6] = char16_t(u'0' + dia / 10);
    o[7] = char16_t(u'0' + dia % 10);
    return *this;
}

QString Linha::fim()
{
    m_texto.truncate(m_n);
    return std::move(m_texto);
}

QString Linha::fecha(int n)
{
    // The body cut or padded to 292, then the number.
    if (m_n > 292)
        m_n = 292;
    else if (m_n < 292)
        brancos(int(292 - m_n));
    numero(n, 8);
    return fim();
}

// --- Remittance ---------------------------------------------------------------------------

void Periodo(Remessa r, const QDate &mes, QDate *ini, QDate *fim)
{
    const QDate dia1(mes.year(), mes.month(), 1);
    *ini = r == Remessa::SegundaQuinzena ? dia1.addDays(15) : dia1;
    *fim = r == Remessa::PrimeiraQuinzena ? dia1.addDays(14) : QDate(mes.year(), mes.month(), mes.daysInMonth());
}

// --- The file ------------------------------------------------------------------------------

ArquivoTemporario::ArquivoTemporario(const QString &pasta, const QString &nome)
    : m_troca(std::make_unique<arquivos::TrocaArquivos>(pasta)), m_nome(nome), m_destino(QDir(pasta).filePath(nome))
{
}

ArquivoTemporario::~ArquivoTemporario() = default;

bool ArquivoTemporario::abre()
{
    return m_troca->novo(m_nome);
}

void ArquivoTemporario::escreve(const QString &linha)
{
    // Encoded as ParaCp1252 does, straight into the file's line buffer (kept from line to
    // line) with room for the line's end.
    const qsizetype n = linha.size();
    m_bytes.resize(n + 2);
    char *__restrict o = m_bytes.data();
    const char16_t *__restrict c = reinterpret_cast<const char16_t *>(linha.constData());
    // ASCII in one pass without branches, sixteen characters at a time where the processor
    // has the instructions (the lines are nearly all ASCII); a line with any other character
    // is written again character by character, Latin-1 as its own byte.
    char16_t alem = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    __m128i ou = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + k + 8));
        ou = _mm_or_si128(ou, _mm_or_si128(a, b));
        // Only the low byte of each character is kept (the packing saturates the others,
        // which the check below writes again).
        const __m128i mascara = _mm_set1_epi16(0x00ff);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o + k),
                         _mm_packus_epi16(_mm_and_si128(a, mascara), _mm_and_si128(b, mascara)));
    }
    alignas(16) char16_t partes[8];
    _mm_store_si128(reinterpret_cast<__m128i *>(partes), ou);
    for (const char16_t p : partes)
        alem |= p;
#endif
    for (; k < n; ++k) {
        o[k] = static_cast<char>(c[k]);
        alem |= c[k];
    }
    if (alem >= 0x80) {
        for (qsizetype j = 0; j < n; ++j) {
            const char16_t u = c[j];
            if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
                continue;
            const unsigned char x = ByteCp1252(QChar(u));
            o[j] = static_cast<char>(x == 0 ? '?' : x);
        }
    }
    o[n] = '\r';
    o[n + 1] = '\n';
    if (m_reservando)
        escreveNaReserva();
    else
        m_troca->escreve(m_bytes);
    ++m_linhas;
}

namespace {
// A reserve is kept in memory while it fits this bound; beyond it, it goes on in a scratch
// file.  Fresh memory costs more than the page cache a scratch file goes through (each page
// of it is faulted in on its first write and handed back at the end), so the bound is a
// block of the scratch file's writing and reading back, which one buffer serves throughout.
qsizetype limiteReservaEmMemoria = qsizetype(256) << 10;
constexpr qsizetype TamanhoBlocoRascunho = qsizetype(256) << 10;
}

qsizetype ArquivoTemporario::defineLimiteReservaEmMemoria(qsizetype bytes)
{
    return std::exchange(limiteReservaEmMemoria, bytes);
}

void ArquivoTemporario::escreveNaReserva()
{
    const qsizetype n = m_bytes.size();
    if (!m_reserva && m_blocoReserva.size() + n > limiteReservaEmMemoria) {
        // Beyond the bound: the reserve so far, and every line after it, go to a scratch
        // file, a block at a time.
        m_reserva = std::make_unique<QTemporaryFile>(
            QDir::temp().filePath(QLatin1Char('~') + m_nome + QStringLiteral(".XXXXXX")));
        errno = 0;
        if (!m_reserva->open())
            throw arquivos::ErroGravacao(MensagemFalhaCriacao(m_reserva->fileTemplate(), errno));
    }
    if (m_reserva && m_blocoReserva.size() + n > TamanhoBlocoRascunho)
        descarregaReserva();
    m_blocoReserva.append(m_bytes);
    m_tamanhosReserva.push_back(int(n));
}

// The lines of the block go to the scratch file; the block's memory stays for the next ones.
void ArquivoTemporario::descarregaReserva()
{
    if (m_blocoReserva.isEmpty())
        return;
    errno = 0;
    if (m_reserva->write(m_blocoReserva) != m_blocoReserva.size())
        throw arquivos::ErroGravacao(MensagemFalhaGravacao(m_reserva->fileName(), errno));
    m_blocoReserva.resize(0);
}

void ArquivoTemporario::iniciaReserva()
{
    m_reserva.reset();
    soltaBlocosReserva();
    m_tamanhosReserva.clear();
    m_linhasAntesReserva = m_linhas;
    m_reservando = true;
}

void ArquivoTemporario::fechaReserva()
{
    m_reservando = false;
    m_linhas = m_linhasAntesReserva;
}

void ArquivoTemporario::renumera(char *linha, size_t de, size_t ate, int desloc) const
{
    for (size_t k = de; k < ate; linha += m_tamanhosReserva[k++]) {
        const int tamanho = m_tamanhosReserva[k];
        if (tamanho < 10)
            continue;
        // The number: the eight characters before the line's CR LF.
        char *num = linha + tamanho - 10;
        qint64 n = 0;
        for (int d = 0; d < 8; ++d)
            n = n * 10 + (num[d] >= '0' && num[d] <= '9' ? num[d] - '0' : 0);
        n += desloc;
        for (int d = 7; d >= 0; --d, n /= 10)
            num[d] = char('0' + n % 10);
    }
}

void ArquivoTemporario::juntaReserva(bool numeradas)
{
    const int desloc = m_linhas - m_linhasAntesReserva;
    const size_t total = m_tamanhosReserva.size();
    if (!m_reserva) {
        // Kept in memory: the lines' numbers moved on in place, and written.
        if (numeradas && desloc != 0)
            renumera(m_blocoReserva.data(), 0, total, desloc);
        m_troca->escreve(m_blocoReserva);
    } else {
        descarregaReserva();
        errno = 0;
        if (!m_reserva->flush() || !m_reserva->seek(0))
            throw arquivos::ErroGravacao(MensagemFalhaGravacao(m_reserva->fileName(), errno));
        // Blocks of whole lines, each read at once into the reserve's buffer (a read per line
        // cost more than the line), its lines' numbers moved on, and written.
        for (size_t i = 0; i < total;) {
            qsizetype bytes = 0;
            size_t j = i;
            while (j < total && bytes < TamanhoBlocoRascunho)
                bytes += m_tamanhosReserva[j++];
            m_blocoReserva.resize(bytes);
            if (m_reserva->read(m_blocoReserva.data(), bytes) != bytes)
                throw arquivos::ErroGravacao(MensagemFalhaGravacao(m_reserva->fileName(), errno));
            if (numeradas && desloc != 0)
                renumera(m_blocoReserva.data(), i, j, desloc);
            m_troca->escreve(m_blocoReserva);
            i = j;
        }
    }
    m_linhas += int(total);
    m_tamanhosReserva.clear();
    soltaBlocosReserva();
    m_reserva.reset();
}

void ArquivoTemporario::soltaBlocosReserva()
{
    m_blocoReserva = QByteArray();
}

bool ArquivoTemporario::fecha()
{
    return m_troca->fecha();
}

bool ArquivoTemporario::sincroniza()
{
    return m_troca->sincroniza();
}

QString ArquivoTemporario::erro() const
{
    return m_troca->erro();
}

ResultadoRegra Conclui(ArquivoTemporario &arq, saldo::Gerador g, Remessa r, const QDate &mes, db::Conexao *cx,
                       const UltimasLinhas &ultimasLinhas)
{
    arquivos::TrocaArquivos &troca = arq.troca();
    bool noLugar = false;
    auto poe = [&](db::GravacaoConjunta &passo) {
        noLugar = troca.poeNoLugar(passo);
        return noLugar;
    };
    // The carry and the file's step in one set of writes, committed together.
    const std::unique_ptr<db::GravacaoConjunta> passo =
        cx ? std::make_unique<db::GravacaoConjunta>(cx) : std::make_unique<db::GravacaoConjunta>();
    ResultadoRegra s;
    try {
        if (r == Remessa::PrimeiraQuinzena)
            poe(*passo);
        else
            s = saldo::ApuraEGrava(g, r == Remessa::Mes ? saldo::Remessa::Mes : saldo::Remessa::SegundaQuinzena, mes,
                                   nullptr, cx,
                                   [&](const saldo::Entradas &e, const saldo::Apuracao &a) {
                                       if (ultimasLinhas) {
                                           // A write the disk refuses throws: nothing is stored.
                                           ultimasLinhas(e, a);
                                           if (!arq.fecha())
                                               return false;
                                       }
                                       return poe(*passo);
                                   },
                                   passo.get());
    } catch (const db::RegistroAlterado &) {
        // Another station's step (the first fortnight's own lock) beyond the wait.
        return ResultadoRegra::conflito(arquivos::MsgPassoOcupadoEm(troca.pasta(), cx));
    } catch (...) {
        // The carry was not stored: the old file comes back.
        if (noLugar)
            troca.desfaz();
        throw;
    }
    // A refused or conflicting carry: the old file stays (put back when it had moved).  A
    // carry held by another station's step names that station.
    if (s == ResultadoRegra::Conflito) {
        const QString ocupado = arquivos::MsgPassoOcupadoEm(troca.pasta(), cx);
        if (ocupado != QString::fromUtf8(arquivos::MsgPassoOcupado))
            return ResultadoRegra::conflito(ocupado + ArquivoESaldoMantidos());
    }
    if (!s && !s.mensagem.isEmpty())
        return s;
    if (!noLugar)
        return ResultadoRegra::recusa(troca.erro() + ArquivoESaldoMantidos());
    if (!troca.confirma(*passo))
        return ResultadoRegra::recusa(troca.erro() + ArquivoESaldoMantidos());
    return ResultadoRegra();
}

std::unique_ptr<ArquivoTemporario> AbreArquivo(Remessa r, const QString &pasta, const QString &nome, QString *destino,
                                               QString *erro)
{
    // The balance needs the fiscal unit: refuse before anything is written.
    if (r != Remessa::PrimeiraQuinzena && Controle::DecimalDoControle(QStringLiteral("UFIRUF")) <= Fixo()) {
        *erro = QString::fromUtf8(saldo::MsgUfirZero);
        return nullptr;
    }
    const QDir dir(pasta);
    if (const QString motivo = MotivoPastaInvalida(pasta); !motivo.isEmpty()) {
        *erro = QStringLiteral("Pasta de destino inválida: %1.").arg(motivo);
        return nullptr;
    }
    *destino = dir.filePath(nome);
    auto arq = std::make_unique<ArquivoTemporario>(pasta, nome);
    if (!arq->abre()) {
        *erro = arq->erro();
        return nullptr;
    }
    return arq;
}

} // namespace vx::fixo
