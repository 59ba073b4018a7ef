#include "core/db/conjunto_linha.h"

#include "core/db/fixo.h"
#include "core/db/memoria_grande.h"
#include "core/texto_no_lugar.h"

#include <QDateTime>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vx::db {

namespace {

enum : uint8_t { Nulo = 0, Valor = 1, Verdadeiro = 2 };
enum : uint8_t { DhLocal = 0, DhUtc = 1, DhDeslocada = 2 };

const int idFixoLinha = qMetaTypeId<vx::Fixo>();

void poeVarint(std::vector<uint8_t> &b, uint64_t v)
{
    while (v >= 0x80) {
        b.push_back(uint8_t(v) | 0x80);
        v >>= 7;
    }
    b.push_back(uint8_t(v));
}

void poeInteiro(std::vector<uint8_t> &b, int64_t v)
{
    poeVarint(b, (uint64_t(v) << 1) ^ uint64_t(v >> 63));
}

void poeBytes(std::vector<uint8_t> &b, const char *p, size_t n)
{
    poeVarint(b, n);
    b.insert(b.end(), reinterpret_cast<const uint8_t *>(p), reinterpret_cast<const uint8_t *>(p) + n);
}

uint64_t leVarint(const uint8_t *&p)
{
    uint64_t v = 0;
    int desloc = 0;
    while (*p & 0x80) {
        v |= uint64_t(*p++ & 0x7f) << desloc;
        desloc += 7;
    }
    v |= uint64_t(*p++) << desloc;
    return v;
}

int64_t leInteiro(const uint8_t *&p)
{
    const uint64_t z = leVarint(p);
    return int64_t(z >> 1) ^ -int64_t(z & 1);
}

void pulaVarint(const uint8_t *&p)
{
    while (*p++ & 0x80) {
    }
}

// A text in UTF-8 with its length; one of ASCII letters only (most of them) is copied
// straight in, without a converted copy of its own.
void poeTexto(std::vector<uint8_t> &b, const QString &s)
{
    const qsizetype n = s.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80) {
            const QByteArray x = s.toUtf8();
            poeBytes(b, x.constData(), size_t(x.size()));
            return;
        }
    }
    poeVarint(b, uint64_t(n));
    const size_t inicio = b.size();
    b.resize(inicio + size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        b[inicio + size_t(i)] = uint8_t(u[i]);
}

void empacotaValor(std::vector<uint8_t> &b, const QVariant &bruto, TipoCampo t)
{
    if (bruto.isNull()) {
        b.push_back(Nulo);
        return;
    }
    // The value in the field's type (the rows hold that type; anything else is converted).
    QVariant convertido;
    const bool doTipo = bruto.metaType() == TipoQt(t);
    if (!doTipo)
        convertido = Converte(bruto, t);
    const QVariant &v = doTipo ? bruto : convertido;
    if (v.isNull()) {
        b.push_back(Nulo);
        return;
    }
    switch (t) {
    case TipoCampo::Logico:
        b.push_back(v.toBool() ? Verdadeiro : Valor);
        return;
    default:
        b.push_back(Valor);
        break;
    }
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        if (v.metaType().id() == QMetaType::QString) {
            poeTexto(b, *static_cast<const QString *>(v.constData()));
        } else {
            const QByteArray u = v.toString().toUtf8();
            poeBytes(b, u.constData(), size_t(u.size()));
        }
        break;
    case TipoCampo::Binario: {
        const QByteArray a = v.toByteArray();
        poeBytes(b, a.constData(), size_t(a.size()));
        break;
    }
    case TipoCampo::Inteiro:
        poeInteiro(b, v.toInt());
        break;
    case TipoCampo::Grande:
        poeInteiro(b, v.toLongLong());
        break;
    case TipoCampo::Fixo:
        poeInteiro(b, v.value<vx::Fixo>().bruto());
        break;
    case TipoCampo::Real: {
        const double d = v.toDouble();
        uint8_t r[sizeof d];
        std::memcpy(r, &d, sizeof d);
        b.insert(b.end(), r, r + sizeof d);
        break;
    }
    case TipoCampo::Data:
        poeInteiro(b, v.toDate().toJulianDay());
        break;
    case TipoCampo::Hora: {
        const QTime h = v.toTime();
        poeVarint(b, h.isValid() ? uint64_t(h.msecsSinceStartOfDay()) + 1 : 0);
        break;
    }
    case TipoCampo::DataHora: {
        const QDateTime dh = v.toDateTime();
        switch (dh.timeSpec()) {
        case Qt::LocalTime:
            b.push_back(DhLocal);
            poeInteiro(b, dh.date().toJulianDay());
            poeVarint(b, dh.time().isValid() ? uint64_t(dh.time().msecsSinceStartOfDay()) + 1 : 0);
            break;
        case Qt::OffsetFromUTC:
            b.push_back(DhDeslocada);
            poeInteiro(b, dh.toMSecsSinceEpoch());
            poeInteiro(b, dh.offsetFromUtc());
            break;
        default:   // UTC, or a named zone kept as the same instant
            b.push_back(DhUtc);
            poeInteiro(b, dh.toMSecsSinceEpoch());
            break;
        }
        break;
    }
    case TipoCampo::Logico:
        break;
    }
}

// Skips one field's value (after its tag).  Made in place in the loops that walk a row
// field by field (a report walks every row it prints once), not called for each field.
Q_ALWAYS_INLINE void pulaValor(const uint8_t *&p, uint8_t tag, TipoCampo t)
{
    if (tag == Nulo || t == TipoCampo::Logico)
        return;
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Binario: {
        const uint64_t n = leVarint(p);
        p += n;
        break;
    }
    case TipoCampo::Real:
        p += sizeof(double);
        break;
    case TipoCampo::DataHora: {
        const uint8_t tipo = *p++;
        pulaVarint(p);
        if (tipo != DhUtc)
            pulaVarint(p);
        break;
    }
    default:
        pulaVarint(p);
        break;
    }
}

QTime horaDe(uint64_t v)
{
    return v == 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(int(v - 1));
}

QVariant leValor(const uint8_t *&p, TipoCampo t)
{
    const uint8_t tag = *p++;
    if (tag == Nulo)
        return NuloDe(t);
    switch (t) {
    case TipoCampo::Logico:
        return QVariant(tag == Verdadeiro);
    case TipoCampo::Texto:
    case TipoCampo::Memo: {
        const uint64_t n = leVarint(p);
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(n));
        p += n;
        return QVariant(std::move(s));
    }
    case TipoCampo::Binario: {
        const uint64_t n = leVarint(p);
        QByteArray a(reinterpret_cast<const char *>(p), qsizetype(n));
        p += n;
        return QVariant(std::move(a));
    }
    case TipoCampo::Inteiro:
        return QVariant(int(leInteiro(p)));
    case TipoCampo::Grande:
        return QVariant(qlonglong(leInteiro(p)));
    case TipoCampo::Fixo:
        return QVariant::fromValue(vx::Fixo::deBruto(leInteiro(p)));
    case TipoCampo::Real: {
        double d;
        std::memcpy(&d, p, sizeof d);
        p += sizeof d;
        return QVariant(d);
    }
    case TipoCampo::Data:
        return QVariant(QDate::fromJulianDay(leInteiro(p)));
    case TipoCampo::Hora:
        return QVariant(horaDe(leVarint(p)));
    case TipoCampo::DataHora: {
        const uint8_t tipo = *p++;
        if (tipo == DhLocal) {
            const QDate d = QDate::fromJulianDay(leInteiro(p));
            const QTime h = horaDe(leVarint(p));
            return QVariant(QDateTime(d, h));
        }
        const qint64 ms = leInteiro(p);
        if (tipo == DhUtc)
            return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        const int desloc = int(leInteiro(p));
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, desloc));
    }
    }
    return NuloDe(t);
}

} // namespace

LinhaCompacta LinhaCompacta::empacota(const QVariant *valores, const TipoCampo *tipos, int n)
{
    // One scratch buffer per thread: a row is built there and copied out at its size.
    thread_local std::vector<uint8_t> b;
    b.clear();
    for (int i = 0; i < n; ++i)
        empacotaValor(b, valores[i], tipos[i]);
    LinhaCompacta l;
    l.m_tamanho = uint32_t(b.size());
    l.m_dados = new uint8_t[b.size() ? b.size() : 1];
    if (!b.empty())
        std::memcpy(l.m_dados, b.data(), b.size());
    return l;
}

void MontaLinha::nulo()
{
    *garante(1) = Nulo;
    ++m_n;
}

void MontaLinha::logico(bool v)
{
    *garante(1) = v ? Verdadeiro : Valor;
    ++m_n;
}

void MontaLinha::varint(uint64_t v)
{
    uint8_t *p = garante(10);
    uint8_t *const inicio = p;
    while (v >= 0x80) {
        *p++ = uint8_t(v) | 0x80;
        v >>= 7;
    }
    *p++ = uint8_t(v);
    m_n += size_t(p - inicio);
}

void MontaLinha::bytes(const char *p, size_t n)
{
    *garante(1) = Valor;
    ++m_n;
    varint(n);
    if (n > 0) {
        std::memcpy(garante(n), p, n);
        m_n += n;
    }
}

void MontaLinha::inteiro(int64_t v)
{
    *garante(1) = Valor;
    ++m_n;
    varint((uint64_t(v) << 1) ^ uint64_t(v >> 63));
}

void MontaLinha::real(double v)
{
    uint8_t *p = garante(1 + sizeof v);
    *p = Valor;
    std::memcpy(p + 1, &v, sizeof v);
    m_n += 1 + sizeof v;
}

void MontaLinha::valor(const QVariant &v, TipoCampo t)
{
    m_b.resize(m_n);
    empacotaValor(m_b, v, t);
    m_n = m_b.size();
}

namespace {

// The start of a block of rows: how many rows it holds (and one more while a MontaLinha puts
// rows into it), how many of its bytes are taken, this start included, and, for a block taken
// from the system whole, its size (0 for one from the heap).
struct CabecaBloco
{
    std::atomic<uint32_t> usos{1};
    uint32_t usado = 0;
    uint32_t doSistema = 0;
};
constexpr size_t PrimeiroBloco = 16 * 1024;
constexpr size_t MaiorBloco = 1024 * 1024;

} // namespace

void LinhaCompacta::largaBloco(uint8_t *b)
{
    auto *c = reinterpret_cast<CabecaBloco *>(b);
    if (c->usos.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const size_t doSistema = c->doSistema;
        c->~CabecaBloco();
        if (doSistema)
            LargaMemoriaGrande(b, doSistema);
        else
            std::free(b);
    }
}

MontaLinha::~MontaLinha()
{
    if (m_bloco)
        LinhaCompacta::largaBloco(m_bloco);
}

void MontaLinha::novoBloco(size_t minimo)
{
    if (m_bloco)
        LinhaCompacta::largaBloco(m_bloco);
    m_bloco = nullptr;
    // Each block twice the last, up to the largest: a read of a few rows takes little room.
    // Past the largest from the heap, a read of many rows takes its blocks from the system
    // in large pages (a page fault per 2 MB of rows, not per 4 KB).
    const bool doSistema = m_tamanhoBloco >= MaiorBloco;
    m_tamanhoBloco = doSistema ? TamanhoGrande
                   : m_tamanhoBloco == 0 ? PrimeiroBloco
                                         : std::min(m_tamanhoBloco * 2, MaiorBloco);
    m_tamanhoBloco = std::max(m_tamanhoBloco, sizeof(CabecaBloco) + minimo);
    uint8_t *b;
    if (doSistema) {
        b = static_cast<uint8_t *>(TomaMemoriaGrande(m_tamanhoBloco));
    } else {
        b = static_cast<uint8_t *>(std::malloc(m_tamanhoBloco));
        if (!b)
            throw std::bad_alloc();
    }
    new (b) CabecaBloco;
    reinterpret_cast<CabecaBloco *>(b)->usado = uint32_t(sizeof(CabecaBloco));
    reinterpret_cast<CabecaBloco *>(b)->doSistema = doSistema ? uint32_t(m_tamanhoBloco) : 0;
    m_bloco = b;
}

LinhaCompacta MontaLinha::termina()
{
    LinhaCompacta l;
    l.m_tamanho = uint32_t(m_n);
    // A row takes at least a byte, so that no two rows share an address.
    const size_t ocupa = m_n ? m_n : 1;
    if (m_emBlocos && ocupa <= MaiorBloco / 8) {
        if (!m_bloco || reinterpret_cast<CabecaBloco *>(m_bloco)->usado + ocupa > m_tamanhoBloco)
            novoBloco(ocupa);
        auto *c = reinterpret_cast<CabecaBloco *>(m_bloco);
        uint8_t *p = m_bloco + c->usado;
        if (m_n)
            std::memcpy(p, m_b.data(), m_n);
        l.m_dados = p;
        l.m_noBloco = c->usado;
        c->usado += uint32_t(ocupa);
        c->usos.fetch_add(1, std::memory_order_relaxed);
        return l;
    }
    l.m_dados = new uint8_t[ocupa];
    if (m_n)
        std::memcpy(l.m_dados, m_b.data(), m_n);
    return l;
}

QVariant LinhaCompacta::le(int slot, const TipoCampo *tipos) const
{
    if (!m_dados)
        return NuloDe(tipos[slot]);
    const uint8_t *p = m_dados;
    for (int i = 0; i < slot; ++i) {
        const uint8_t tag = *p++;
        pulaValor(p, tag, tipos[i]);
    }
    return leValor(p, tipos[slot]);
}

namespace {

// Whether the text of a field of type t is made straight from its packed bytes (textoCom).
bool textoDaLinha(TipoCampo t)
{
    return t == TipoCampo::Texto || t == TipoCampo::Memo || t == TipoCampo::Data || t == TipoCampo::Inteiro
           || t == TipoCampo::Grande;
}

// The digits of an integer field's value as QString::number writes them (what its QVariant
// gives as text), into b; their count.
int digitosInteiro(TipoCampo t, int64_t v, char16_t (&b)[24])
{
    // An integer field holds an int (as its QVariant does).
    if (t == TipoCampo::Inteiro)
        v = int64_t(int(v));
    const bool negativo = v < 0;
    uint64_t u = negativo ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char16_t invertidos[24];
    int k = 0;
    do {
        invertidos[k++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    int n = 0;
    if (negativo)
        b[n++] = u'-';
    while (k > 0)
        b[n++] = invertidos[--k];
    return n;
}

// Whether the k bytes at p are plain letters (ASCII), tested eight at a time: a report
// tests every text it prints.
bool soLetrasSimples(const uint8_t *p, uint64_t k)
{
    uint64_t ou = 0;
    uint64_t i = 0;
    for (; i + 8 <= k; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        ou |= w;
    }
    uint8_t resto = 0;
    for (; i < k; ++i)
        resto |= p[i];
    return ((ou & 0x8080808080808080ULL) | (resto & 0x80U)) == 0;
}

// Texts longer than this (in bytes) are decoded by QString::fromUtf8.
constexpr size_t MaiorTextoDecodificado = 256;

// The UTF-16 of the k bytes of UTF-8 at p (k <= MaiorTextoDecodificado) into b: its length,
// or -1 when the text is not one this decodes exactly as QString::fromUtf8 does (a sequence
// not well formed, a character past the basic plane, a byte order mark or a non-character):
// the caller then asks QString::fromUtf8.  The accented letters of the data (two bytes each)
// are the case it is for.
qsizetype utf16DeUtf8(const uint8_t *p, size_t k, char16_t *b)
{
    qsizetype n = 0;
    size_t i = 0;
    while (i < k) {
        const uint8_t c = p[i];
        if (c < 0x80) {
            b[n++] = char16_t(c);
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= k || (p[i + 1] & 0xC0) != 0x80)
                return -1;
            b[n++] = char16_t(((c & 0x1FU) << 6) | (p[i + 1] & 0x3FU));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (i + 2 >= k || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80)
                return -1;
            const char16_t u = char16_t(((c & 0x0FU) << 12) | ((p[i + 1] & 0x3FU) << 6) | (p[i + 2] & 0x3FU));
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFDD0)
                return -1;
            b[n++] = u;
            i += 3;
        } else {
            return -1;
        }
    }
    return n;
}

} // namespace

bool LinhaCompacta::textoCom(int slot, const TipoCampo *tipos, int n, Desvios &d, QString &saida) const
{
    const TipoCampo t = tipos[slot];
    if (!textoDaLinha(t))
        return false;
    if (!m_dados) {
        saida = QString();
        return true;
    }
    achaDesvios(tipos, n, d);
    if (d.de[size_t(slot)] == UINT32_MAX) {
        saida = QString();
        return true;
    }
    const uint8_t *p = m_dados + d.de[size_t(slot)];
    if (*p++ == Nulo) {
        saida = QString();
        return true;
    }
    if (t == TipoCampo::Data) {
        saida = TextoData(QDate::fromJulianDay(leInteiro(p)), false);
        return true;
    }
    if (t == TipoCampo::Inteiro || t == TipoCampo::Grande) {
        char16_t b[24];
        const int k = digitosInteiro(t, leInteiro(p), b);
        saida = QStringView(b, k).toString();
        return true;
    }
    const uint64_t k = leVarint(p);
    // Plain letters (most texts) are the same characters one byte each: made without the
    // UTF-8 decoder, which costs more than the copy for texts this short.
    if (k > 0 && soLetrasSimples(p, k))
        saida = QString::fromLatin1(reinterpret_cast<const char *>(p), qsizetype(k));
    else
        saida = QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(k));
    return true;
}

bool LinhaCompacta::textoSeMudouCom(int slot, const TipoCampo *tipos, int n, Desvios &d, QString &saida) const
{
    const TipoCampo t = tipos[slot];
    if (!textoDaLinha(t))
        return false;
    const auto troca = [&saida](QString novo) {
        if (novo.isNull() != saida.isNull() || novo != saida)
            saida = std::move(novo);
    };
    if (!m_dados) {
        troca(QString());
        return true;
    }
    achaDesvios(tipos, n, d);
    if (d.de[size_t(slot)] == UINT32_MAX) {
        troca(QString());
        return true;
    }
    const uint8_t *p = m_dados + d.de[size_t(slot)];
    if (*p++ == Nulo) {
        troca(QString());
        return true;
    }
    if (t == TipoCampo::Data) {
        const int64_t dia = leInteiro(p);
        char16_t b[10];
        const int k = TextoDiaJulianoEm(dia, false, b);
        if (k == 0) {
            troca(TextoData(QDate::fromJulianDay(dia), false));
        } else {
            if (CabeNoLugar(saida, k) || saida != QStringView(b, k))
                EscreveNoLugar(saida, b, k);
        }
        return true;
    }
    if (t == TipoCampo::Inteiro || t == TipoCampo::Grande) {
        char16_t b[24];
        const QStringView v(b, digitosInteiro(t, leInteiro(p), b));
        if (CabeNoLugar(saida, v.size()) || saida.isNull() || saida != v)
            EscreveNoLugar(saida, b, v.size());
        return true;
    }
    const uint64_t k = leVarint(p);
    if (k > 0 && soLetrasSimples(p, k)) {
        // Plain letters: compared as they lie (as textoCom makes them, one byte each).
        const QLatin1StringView v(reinterpret_cast<const char *>(p), qsizetype(k));
        if (CabeNoLugar(saida, qsizetype(k)) || saida.isNull() || saida != v)
            EscreveNoLugar(saida, p, qsizetype(k));
        return true;
    }
    if (k > 0 && k <= MaiorTextoDecodificado) {
        // Accented letters: decoded here into a buffer and compared or written as the plain
        // ones are, with no string made for a text that repeats.
        char16_t b[MaiorTextoDecodificado];
        const qsizetype u = utf16DeUtf8(p, size_t(k), b);
        if (u > 0) {
            if (CabeNoLugar(saida, u) || saida.isNull() || saida != QStringView(b, u))
                EscreveNoLugar(saida, b, u);
            return true;
        }
    }
    troca(QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(k)));
    return true;
}

namespace {

bool ehInteiro(TipoCampo t)
{
    return t == TipoCampo::Inteiro || t == TipoCampo::Grande || t == TipoCampo::Fixo || t == TipoCampo::Data;
}

bool ehBytes(TipoCampo t)
{
    return t == TipoCampo::Texto || t == TipoCampo::Memo || t == TipoCampo::Binario;
}

} // namespace

int LinhaCompacta::inteiroCom(int slot, const TipoCampo *tipos, int n, Desvios &d, int64_t &v) const
{
    if (!ehInteiro(tipos[slot]))
        return -1;
    const uint8_t *p = valorCom(slot, tipos, n, d);
    if (!p)
        return 0;
    v = leInteiro(p);
    return 1;
}

int LinhaCompacta::bytesCom(int slot, const TipoCampo *tipos, int n, Desvios &d, const char *&p, size_t &k) const
{
    if (!ehBytes(tipos[slot]))
        return -1;
    const uint8_t *b = valorCom(slot, tipos, n, d);
    if (!b)
        return 0;
    k = size_t(leVarint(b));
    p = reinterpret_cast<const char *>(b);
    return 1;
}

int LinhaCompacta::bytes(int slot, const TipoCampo *tipos, int n, const char *&p, size_t &k) const
{
    if (!ehBytes(tipos[slot]))
        return -1;
    const uint8_t *b = valorAoComeco(slot, tipos, n);
    if (!b)
        return 0;
    k = size_t(leVarint(b));
    p = reinterpret_cast<const char *>(b);
    return 1;
}

int LinhaCompacta::inteiro(int slot, const TipoCampo *tipos, int n, int64_t &v) const
{
    if (!ehInteiro(tipos[slot]))
        return -1;
    const uint8_t *p = valorAoComeco(slot, tipos, n);
    if (!p)
        return 0;
    v = leInteiro(p);
    return 1;
}

const uint8_t *LinhaCompacta::valorCom(int slot, const TipoCampo *tipos, int n, Desvios &d) const
{
    if (!m_dados)
        return nullptr;
    achaDesvios(tipos, n, d);
    if (d.de[size_t(slot)] == UINT32_MAX)
        return nullptr;
    const uint8_t *p = m_dados + d.de[size_t(slot)];
    return *p == Nulo ? nullptr : p + 1;
}

const uint8_t *LinhaCompacta::valorAoComeco(int slot, const TipoCampo *tipos, int n) const
{
    if (!m_dados)
        return nullptr;
    const uint8_t *p = m_dados;
    const uint8_t *fim = p + m_tamanho;
    for (int i = 0; i < slot && i < n; ++i) {
        if (p >= fim)
            return nullptr;
        const uint8_t tag = *p++;
        pulaValor(p, tag, tipos[i]);
    }
    return p >= fim || *p == Nulo ? nullptr : p + 1;
}

void LinhaCompacta::calculaDesvios(const TipoCampo *tipos, int n, Desvios &d) const
{
    const uint8_t *inicio = m_dados;
    d.de.resize(size_t(n));
    // A row packed with fewer fields than the set has now reads the missing ones as null.
    const uint8_t *p = inicio;
    const uint8_t *fim = inicio + m_tamanho;
    for (int i = 0; i < n; ++i) {
        if (p >= fim) {
            d.de[size_t(i)] = UINT32_MAX;
            continue;
        }
        d.de[size_t(i)] = uint32_t(p - inicio);
        const uint8_t tag = *p++;
        pulaValor(p, tag, tipos[i]);
    }
    d.dados = inicio;
    d.liberadas = liberadas();
}

QVariant LinhaCompacta::leCom(int slot, const TipoCampo *tipos, int n, Desvios &d) const
{
    if (!m_dados)
        return NuloDe(tipos[slot]);
    const uint8_t *inicio = m_dados;
    achaDesvios(tipos, n, d);
    if (d.de[size_t(slot)] == UINT32_MAX)
        return NuloDe(tipos[slot]);
    const uint8_t *p = inicio + d.de[size_t(slot)];
    return leValor(p, tipos[slot]);
}

void LinhaCompacta::desempacota(std::vector<QVariant> &saida, const TipoCampo *tipos, int n) const
{
    saida.clear();
    saida.reserve(size_t(n));
    if (!m_dados) {
        for (int i = 0; i < n; ++i)
            saida.push_back(NuloDe(tipos[i]));
        return;
    }
    const uint8_t *p = m_dados;
    for (int i = 0; i < n; ++i)
        saida.push_back(leValor(p, tipos[i]));
}

} // namespace vx::db
