#pragma once
// Inside the page store: the bytes of a sealed page written and read (the layout of those
// bytes is described in pagina.cpp).

#include <QRectF>
#include <QString>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace vx::rel::selo {

inline bool MesmoBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first N bytes (8 to 16) of a and b are the same: two loads of eight bytes each, which
// overlap, instead of a call to memcmp.
template <size_t N>
inline bool MesmosBytes(const void *a, const void *b)
{
    static_assert(N >= 8 && N <= 16, "8 to 16 bytes");
    quint64 a0, b0, a1, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&a1, static_cast<const char *>(a) + (N - 8), 8);
    std::memcpy(&b1, static_cast<const char *>(b) + (N - 8), 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

class Escrita
{
public:
    // Writes straight into [inicio, fim) (the free end of a block of the store); when a
    // write does not fit there, what was written moves to b and the rest goes on in b.
    Escrita(std::string &b, char *inicio, char *fim) : b_(b), ini_(inicio), p_(inicio), fim_(fim) {}
    // Writes into b (from its start).
    // b keeps its size from page to page (its bytes past what a page wrote mean nothing):
    // making it longer fills the new part with zeros, which done for every page cost as
    // much as writing the page.
    explicit Escrita(std::string &b) : b_(b), ini_(nullptr), p_(nullptr), fim_(nullptr), noRascunho_(true)
    {
        if (b_.size() < 256)
            b_.resize(std::max<size_t>(256, b_.capacity()));
        ini_ = b_.data();
        p_ = ini_;
        fim_ = ini_ + b_.size();
    }
    // Ends the writing: dados() and tamanho() give what was written.
    void fecha() {}
    const char *dados() const { return ini_; }
    size_t tamanho() const { return size_t(p_ - ini_); }
    // Whether the bytes are in b (they did not fit where they started).
    bool noRascunho() const { return noRascunho_; }

    void byte(quint8 v)
    {
        garante(1);
        *p_++ = char(v);
    }
    void varint(quint32 v) { varint64(v); }
    void varint64(quint64 v)
    {
        garante(10);
        while (v >= 0x80) {
            *p_++ = char(v | 0x80);
            v >>= 7;
        }
        *p_++ = char(v);
    }
    void real(double v)
    {
        garante(sizeof v);
        std::memcpy(p_, &v, sizeof v);
        p_ += sizeof v;
    }
    // A coordinate against the same one of the item before: a difference in sixteenths
    // that gives the value back exactly takes a byte or two; anything else 9 bytes.
    void coordenada(double v, double &anterior)
    {
        garante(CoordenadaMax);
        coordenadaSemConferir(v, anterior);
    }
    // A rectangle takes at most this many bytes.
    static constexpr size_t RetanguloMax = 40;
    void ret(const QRectF &r, double *anteriores)
    {
        garante(RetanguloMax);
        coordenadaSemConferir(r.x(), anteriores[0]);
        coordenadaSemConferir(r.y(), anteriores[1]);
        coordenadaSemConferir(r.width(), anteriores[2]);
        coordenadaSemConferir(r.height(), anteriores[3]);
    }
    void texto(const QString &t)
    {
        const qsizetype n = t.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(t.constData());
        // Room for the length and the characters at their widest, checked once.
        garante(5 + size_t(n) * 2);
        // Latin-1 characters are copied a byte each while they last; the first wider one
        // makes the whole text go two bytes a character.
        char *const inicio = p_;
        char *d = inicio + (n < 64 ? 1 : n < 8192 ? 2 : 5);
        char16_t ou = 0;
        qsizetype i = 0;
#if defined(__SSE2__)
        // Sixteen characters at a time, then eight: their low bytes packed (a wider character
        // saturates, and the whole text then goes two bytes a character anyway), their bits
        // gathered.
        if (n >= 8) {
            __m128i todos = _mm_setzero_si128();
            for (; i + 16 <= n; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i + 8));
                todos = _mm_or_si128(todos, _mm_or_si128(a, b));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_packus_epi16(a, b));
            }
            if (i + 8 <= n) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
                todos = _mm_or_si128(todos, a);
                _mm_storel_epi64(reinterpret_cast<__m128i *>(d + i), _mm_packus_epi16(a, a));
                i += 8;
            }
            // Any character above 0xFF has a bit of its high byte set.
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(todos, _mm_set1_epi16(short(0xFF00))), _mm_setzero_si128()))
                != 0xFFFF)
                ou = 0x100;
        }
#endif
        for (; i < n; ++i) {
            ou |= u[i];
            d[i] = char(u[i]);
        }
        const bool largo = ou > 0xFF;
        p_ = inicio;
        varintSemConferir(quint64(quint32(n) << 1 | (largo ? 1 : 0)));
        if (largo) {
            std::memcpy(p_, u, size_t(n) * 2);
            p_ += n * 2;
        } else {
            // The length took the bytes it was given room for: the text is in place.
            const size_t deslocado = size_t(d - inicio), usado = size_t(p_ - inicio);
            if (usado != deslocado)
                std::memmove(p_, d, size_t(n));
            p_ += n;
        }
    }

    // Room for n bytes, for the writes "sem conferir" that follow.
    void reserva(size_t n) { garante(n); }
    void byteSemConferir(quint8 v) { *p_++ = char(v); }
    void varintSemConferir(quint64 v)
    {
        while (v >= 0x80) {
            *p_++ = char(v | 0x80);
            v >>= 7;
        }
        *p_++ = char(v);
    }
    // A coordinate against the same one of the item before: a difference in sixteenths
    // that gives the value back exactly takes a byte or two; anything else 9 bytes.
    static constexpr size_t CoordenadaMax = 10;
    void coordenadaSemConferir(double v, double &anterior)
    {
        // The same value as before (the commonest case: rows share their height, the
        // texts of a row their top) is a difference of 0, which reads back as the same
        // bits for every value but -0.
        quint64 bv, ba;
        std::memcpy(&bv, &v, sizeof v);
        std::memcpy(&ba, &anterior, sizeof anterior);
        if (bv == ba && v == anterior && bv != (quint64(1) << 63)) {
            *p_++ = 0;
            return;
        }
        const double k = (v - anterior) * 16.0;
        // False for infinities and NaN; in this range a whole k is told by its conversion.
        if (std::fabs(k) < 1e15) {
            const qint64 n = qint64(k);
            if (double(n) == k && MesmoBits(anterior + k / 16.0, v)) {
                varintSemConferir((quint64(n) << 2 ^ quint64(n >> 63) << 1));   // zigzag, low bit 0
                anterior = v;
                return;
            }
        }
        *p_++ = 1;
        std::memcpy(p_, &v, sizeof v);
        p_ += sizeof v;
        anterior = v;
    }

private:
    void garante(size_t n)
    {
        if (size_t(fim_ - p_) >= n)
            return;
        cresce(n);
    }
    void cresce(size_t n)
    {
        const size_t usado = tamanho();
        // The buffer's whole capacity is usable: it is kept from page to page.
        if (b_.size() < usado + n)
            b_.resize(std::max({b_.capacity(), b_.size() * 2, usado + n}));
        if (!noRascunho_) {
            if (usado > 0)
                std::memcpy(b_.data(), ini_, usado);
            noRascunho_ = true;
        }
        ini_ = b_.data();
        p_ = ini_ + usado;
        fim_ = ini_ + b_.size();
    }

    std::string &b_;
    char *ini_;
    char *p_;
    char *fim_;
    bool noRascunho_ = false;
};

class Leitura
{
public:
    Leitura(const char *p, qsizetype n) : p_(p), fim_(p + n) {}
    bool ok() const { return ok_; }
    quint8 byte()
    {
        if (p_ >= fim_)
            return falha();
        return quint8(*p_++);
    }
    quint32 varint()
    {
        quint32 v = 0;
        for (int s = 0; s < 35; s += 7) {
            if (p_ >= fim_)
                return falha();
            const quint8 b = quint8(*p_++);
            v |= quint32(b & 0x7F) << s;
            if (!(b & 0x80))
                return v;
        }
        return falha();
    }
    double real()
    {
        double v = 0;
        if (fim_ - p_ < qsizetype(sizeof v))
            return falha();
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    quint64 varint64()
    {
        quint64 v = 0;
        for (int s = 0; s < 70; s += 7) {
            if (p_ >= fim_)
                return falha();
            const quint8 b = quint8(*p_++);
            v |= quint64(b & 0x7F) << s;
            if (!(b & 0x80))
                return v;
        }
        return falha();
    }
    double coordenada(double &anterior)
    {
        const quint64 z = varint64();
        if (z & 1) {
            anterior = real();
        } else {
            const qint64 n = qint64(z >> 2) ^ -qint64((z >> 1) & 1);
            anterior = anterior + double(n) / 16.0;
        }
        return anterior;
    }
    QRectF ret(double *anteriores)
    {
        const double x = coordenada(anteriores[0]);
        const double y = coordenada(anteriores[1]);
        const double w = coordenada(anteriores[2]);
        const double h = coordenada(anteriores[3]);
        return QRectF(x, y, w, h);
    }
    // Into t, whose buffer is used again when it is large enough.
    void textoEm(QString &t)
    {
        const quint32 c = varint();
        const qsizetype n = qsizetype(c >> 1);
        const qsizetype bytes = c & 1 ? n * 2 : n;
        if (!ok_ || fim_ - p_ < bytes) {
            falha();
            t.clear();
            return;
        }
        t.resize(n);
        char16_t *d = reinterpret_cast<char16_t *>(t.data());
        if (c & 1) {
            std::memcpy(d, p_, size_t(bytes));
        } else {
            const uchar *o = reinterpret_cast<const uchar *>(p_);
            for (qsizetype i = 0; i < n; ++i)
                d[i] = o[i];
        }
        p_ += bytes;
    }

private:
    quint8 falha()
    {
        ok_ = false;
        p_ = fim_;
        return 0;
    }
    const char *p_;
    const char *fim_;
    bool ok_ = true;
};

} // namespace vx::rel::selo
