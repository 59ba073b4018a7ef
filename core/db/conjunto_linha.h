#pragma once
// One row of a dataset or in-memory table packed into a single buffer.
//
// A QVariant per cell costs 32 bytes plus a heap block per text (a client row of 40 columns
// took about 2.7 KB); packed, the same row takes its text in UTF-8 and its numbers as
// variable-length integers, a few hundred bytes.  Each field is a tag byte (null, value,
// or for logical fields false/true) followed by its value:
//   text, memo             length (varint) + UTF-8 bytes
//   binary                 length (varint) + bytes
//   integer, big, fixed    zigzag varint (fixed: the raw count of ten-thousandths)
//   real                   8 bytes
//   date                   zigzag varint of the Julian day
//   time                   varint of milliseconds of the day + 1 (0: an invalid time)
//   date and time          kind byte: local (Julian day, milliseconds of the day),
//                          UTC (milliseconds since the epoch) or with an offset
// A field is read by walking the fields before it, which costs a few nanoseconds each;
// values come back as QVariants of the field's type, null ones as NuloDe(type).

#include "core/db/campo.h"

#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx::db {

class LinhaCompacta
{
public:
    LinhaCompacta() = default;
    ~LinhaCompacta() { solta(); }
    LinhaCompacta(LinhaCompacta &&o) noexcept : m_dados(o.m_dados), m_tamanho(o.m_tamanho), m_noBloco(o.m_noBloco)
    {
        o.m_dados = nullptr;
        o.m_tamanho = 0;
        o.m_noBloco = 0;
    }
    LinhaCompacta &operator=(LinhaCompacta &&o) noexcept
    {
        if (this != &o) {
            solta();
            m_dados = o.m_dados;
            m_tamanho = o.m_tamanho;
            m_noBloco = o.m_noBloco;
            o.m_dados = nullptr;
            o.m_tamanho = 0;
            o.m_noBloco = 0;
        }
        return *this;
    }
    LinhaCompacta(const LinhaCompacta &) = delete;
    LinhaCompacta &operator=(const LinhaCompacta &) = delete;

    // Packs n values, each of the type of its field (a value of another type is converted
    // to it).
    static LinhaCompacta empacota(const QVariant *valores, const TipoCampo *tipos, int n);
    // The value of field `slot` (0-based; tipos describes every field of the row).
    QVariant le(int slot, const TipoCampo *tipos) const;
    // Every value of the row.
    void desempacota(std::vector<QVariant> &saida, const TipoCampo *tipos, int n) const;

    // Where each field of one row starts, kept by a reader that reads several fields of the
    // same row: valid for that row's buffer while no packed row of this thread has been
    // freed since (so that no other row can have taken its address).
    struct Desvios
    {
        const uint8_t *dados = nullptr;
        uint64_t liberadas = 0;
        std::vector<uint32_t> de;
    };
    // The same as le(), walking the row once for every field read through the same `d`
    // (n: the row's fields).
    QVariant leCom(int slot, const TipoCampo *tipos, int n, Desvios &d) const;
    // Whether d already holds where the n fields of this row start.
    bool desviosEm(const Desvios &d, int n) const
    {
        return d.dados == m_dados && d.liberadas == liberadas() && int(d.de.size()) == n;
    }
    // The text a plain field shows with no display pattern (TextoExibido of leCom's value),
    // made straight from the packed bytes: texts, memos, dates (dd/mm/yy) and integers
    // (their digits), null ones as "".  False for the other kinds, and saida untouched.
    bool textoCom(int slot, const TipoCampo *tipos, int n, Desvios &d, QString &saida) const;
    // As textoCom, but saida is left as it is (its data shared) when it already holds the
    // text: a plain text or a date is compared where it lies, without a string made.
    bool textoSeMudouCom(int slot, const TipoCampo *tipos, int n, Desvios &d, QString &saida) const;
    // The raw integer of an integer, big, fixed-point (ten-thousandths) or date (Julian day)
    // field, read straight from the packed bytes: 1 with v set, 0 for a null, -1 for the
    // other kinds (v untouched).
    int inteiroCom(int slot, const TipoCampo *tipos, int n, Desvios &d, int64_t &v) const;
    // The same walking the row from its start (for short rows read once).
    int inteiro(int slot, const TipoCampo *tipos, int n, int64_t &v) const;
    // The packed bytes of a text (UTF-8) or binary field, where they lie: 1 with p and k
    // set, 0 for a null, -1 for the other kinds.
    int bytesCom(int slot, const TipoCampo *tipos, int n, Desvios &d, const char *&p, size_t &k) const;
    // The same walking the row from its start.
    int bytes(int slot, const TipoCampo *tipos, int n, const char *&p, size_t &k) const;

    bool vazia() const { return !m_dados; }
    // Bytes of the packed values.
    size_t bytes() const { return m_tamanho; }

private:
    friend class MontaLinha;
    void solta()
    {
        if (!m_dados)
            return;
        ++liberadas();
        if (m_noBloco)
            largaBloco(m_dados - m_noBloco);
        else
            delete[] m_dados;
    }
    // One row fewer in the block starting at b, which goes with its last row.
    static void largaBloco(uint8_t *b);
    // Fills d with where each field of this row starts, unless it already holds them (told
    // here, without a call: a report asks for every field it reads).
    void achaDesvios(const TipoCampo *tipos, int n, Desvios &d) const
    {
        if (!desviosEm(d, n))
            calculaDesvios(tipos, n, d);
    }
    void calculaDesvios(const TipoCampo *tipos, int n, Desvios &d) const;
    // Where the value of field slot starts (after its tag), by d or walking the row from
    // its start; null for a null or missing field.
    const uint8_t *valorCom(int slot, const TipoCampo *tipos, int n, Desvios &d) const;
    const uint8_t *valorAoComeco(int slot, const TipoCampo *tipos, int n) const;
    // Packed rows freed so far on this thread.
    static uint64_t &liberadas()
    {
        // Read for every field a report reads: in the executable's own thread storage,
        // reached without a call.
#if defined(__GNUC__)
        thread_local uint64_t n __attribute__((tls_model("initial-exec"))) = 0;
#else
        thread_local uint64_t n = 0;
#endif
        return n;
    }

    // The row's bytes: an allocation of their own, or a part of a block of rows (see
    // MontaLinha::emBlocos) m_noBloco bytes from the block's start.
    uint8_t *m_dados = nullptr;
    uint32_t m_tamanho = 0;
    uint32_t m_noBloco = 0;
};

// Builds a packed row field by field from values at hand (a fetched row's buffer), with no
// QVariant between: each call adds the next field, in the field's type.
class MontaLinha
{
public:
    MontaLinha() = default;
    ~MontaLinha();
    MontaLinha(const MontaLinha &) = delete;
    MontaLinha &operator=(const MontaLinha &) = delete;

    // The rows made from here on are put side by side in large blocks, each block given
    // back with the last of its rows: for a read of many rows, which then costs no heap
    // block per row (a few short rows kept long would hold their whole block).
    void emBlocos() { m_emBlocos = true; }
    void comeca() { m_n = 0; }
    void nulo();
    void logico(bool v);
    // Text or memo in UTF-8, or a binary field's bytes.
    void bytes(const char *p, size_t n);
    // Integer and big fields; a fixed field's raw count of ten-thousandths; a date's Julian
    // day.
    void inteiro(int64_t v);
    void real(double v);
    // Any value, as LinhaCompacta::empacota takes it.
    void valor(const QVariant &v, TipoCampo t);
    LinhaCompacta termina();

private:
    // Room for n more bytes at m_n.
    uint8_t *garante(size_t n)
    {
        if (m_b.size() - m_n < n)
            m_b.resize(std::max(m_b.size() * 2, m_n + n + 64));
        return m_b.data() + m_n;
    }
    void varint(uint64_t v);
    // A new block for rows (room for `minimo` bytes at least), this one's hold on the last
    // one given up.
    void novoBloco(size_t minimo);

    // The row's bytes are m_b[0, m_n): the buffer keeps its size from row to row, so that
    // a byte is written without a check of its own.
    std::vector<uint8_t> m_b;
    size_t m_n = 0;
    bool m_emBlocos = false;
    uint8_t *m_bloco = nullptr;   // the block rows go into (emBlocos), held while it is
    size_t m_tamanhoBloco = 0;
};

} // namespace vx::db
