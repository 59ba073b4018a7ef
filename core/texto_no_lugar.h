#pragma once
// Texts written over a string's own memory: a report's cell or a column read row after row
// keeps one buffer instead of a new string for every value.  A string shared with another
// (a copy kept elsewhere) is never written over: it gets memory of its own.

#include <QString>

#include <cstring>
#include <type_traits>

namespace vx {

// Whether a text of n characters can be written over t's memory: t holds it alone and has
// room for n.
inline bool CabeNoLugar(const QString &t, qsizetype n)
{
    return t.isDetached() && t.capacity() >= n;
}

// t made the n characters of v (UTF-16, or Latin-1 bytes), over t's memory when it fits.
template <class Char>
void EscreveNoLugar(QString &t, const Char *v, qsizetype n)
{
    static_assert(sizeof(Char) == 1 || sizeof(Char) == 2, "Latin-1 bytes or UTF-16 units");
    if (!CabeNoLugar(t, n)) {
        if constexpr (sizeof(Char) == 1)
            t = QString(QLatin1StringView(reinterpret_cast<const char *>(v), n));
        else
            t = QString(reinterpret_cast<const QChar *>(v), n);
        return;
    }
    if (t.size() != n)   // the same length (a date, an amount of as many digits): as it is
        t.resize(n);
    if constexpr (sizeof(Char) == 2) {
        std::memcpy(static_cast<void *>(t.data()), v, size_t(n) * sizeof(QChar));
    } else {
        char16_t *o = reinterpret_cast<char16_t *>(t.data());
        for (qsizetype i = 0; i < n; ++i)
            o[i] = char16_t(static_cast<unsigned char>(v[i]));
    }
}

// t made equal to v (a null v gives a null t), over t's memory when it fits.
inline void CopiaNoLugar(QString &t, const QString &v)
{
    if (v.isNull())
        t = QString();
    else
        EscreveNoLugar(t, v.constData(), v.size());
}

} // namespace vx
