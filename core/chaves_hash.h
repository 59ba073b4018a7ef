#pragma once
// Keys for the hash tables that are looked up once or more per row read (field names,
// codes, units, document keys).
//
// Qt's own hash of a text or of bytes, on a processor with AES and AVX-512, loads a key
// shorter than 16 bytes with a mask; where that load crosses a cache line it costs 100 to
// 200 ns, against a few ns for the same key elsewhere (measured on the machines this runs
// on).  Codes, units, CFOPs and field names are that short, so a table keyed by them cost
// up to a third of a fiscal file's generation.  These keys are the same texts and bytes,
// equal as QString and QByteArray compare them, hashed by HashBytes, which reads a key
// eight bytes at a time and never past its end.  The table's own seed goes into the hash.
//
//     QHash<ChaveTexto, int> porCodigo;
//     porCodigo.insert(codigo, n);          // a QString converts by sharing its text
//     const int i = porCodigo.value(codigo, -1);

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <utility>

namespace vx {

size_t HashBytes(const void *dados, size_t tamanho, size_t semente) noexcept;
// A text's hash; for a key of several texts, each one's hash is the next one's seed.
inline size_t HashTexto(QStringView t, size_t semente) noexcept
{
    return HashBytes(t.data(), size_t(t.size()) * sizeof(QChar), semente);
}

struct ChaveTexto : QString {
    ChaveTexto() = default;
    ChaveTexto(const QString &t) : QString(t) {}
    ChaveTexto(QString &&t) noexcept : QString(std::move(t)) {}
};

struct ChaveBytes : QByteArray {
    ChaveBytes() = default;
    ChaveBytes(const QByteArray &b) : QByteArray(b) {}
    ChaveBytes(QByteArray &&b) noexcept : QByteArray(std::move(b)) {}
};

inline size_t qHash(const ChaveTexto &k, size_t semente = 0) noexcept
{
    return HashTexto(k, semente);
}

inline size_t qHash(const ChaveBytes &k, size_t semente = 0) noexcept
{
    return HashBytes(k.constData(), size_t(k.size()), semente);
}

} // namespace vx
