#include "texto1252.h"

namespace vx {

namespace {
// Unicode code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
// Bytes undefined in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves.
const char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QChar CharCp1252(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kAltos[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

unsigned char ByteCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

QByteArray ParaCp1252(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const unsigned char b = ByteCp1252(c);
        r.append(static_cast<char>(b == 0 && c.unicode() != 0 ? '?' : b));
    }
    return r;
}

QString DeCp1252(const QByteArray &bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (char ch : bytes)
        r.append(CharCp1252(static_cast<unsigned char>(ch)));
    return r;
}

} // namespace vx
