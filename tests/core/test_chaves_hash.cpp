#include "core/chaves_hash.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <set>

using vx::ChaveBytes;
using vx::ChaveTexto;
using vx::HashBytes;

namespace {

// Texts as the tables meet them: equal ones from separate buffers must hash alike (null and
// empty compare equal as QString), and a table keyed by them finds what QString finds.
TEST(ChavesHash, IguaisComoOTextoCompara)
{
    const size_t semente = 0x5eed;
    struct Caso {
        QString a, b;
    };
    const Caso iguais[] = {
        {QString(), QStringLiteral("")},
        {QStringLiteral("PAR"), QString::fromLatin1("PAR")},
        {QStringLiteral("01"), QString::number(1).rightJustified(2, QLatin1Char('0'))},
        {QStringLiteral("Calçado Ação"), QString::fromUtf8("Calçado Ação")},
        {QStringLiteral("12345678901234567890"), QStringLiteral("1234567890") + QStringLiteral("1234567890")},
    };
    for (const Caso &c : iguais) {
        ASSERT_EQ(c.a, c.b);
        EXPECT_EQ(qHash(ChaveTexto(c.a), semente), qHash(ChaveTexto(c.b), semente)) << qPrintable(c.a);
        EXPECT_EQ(qHash(ChaveBytes(c.a.toUtf8()), semente), qHash(ChaveBytes(c.b.toUtf8()), semente)) << qPrintable(c.a);
    }

    // Codes of every length up to 40 (every tail of the eight-byte reads), several per
    // length, against the same texts made again: a table finds each and nothing else.
    QHash<ChaveTexto, int> tabela;
    QSet<ChaveBytes> bytes;
    QStringList todos;
    for (int n = 0; n <= 40; ++n)
        for (int k = 0; k < 5; ++k) {
            QString t = QString::number(k * 7919 + n).rightJustified(n, QLatin1Char('0')).right(n);
            if (n > 0 && k == 4)
                t[0] = QLatin1Char('a');   // letter case counts
            if (!tabela.contains(t)) {
                tabela.insert(t, int(todos.size()));
                bytes.insert(t.toUtf8());
                todos << t;
            }
        }
    ASSERT_EQ(tabela.size(), todos.size());
    for (int i = 0; i < todos.size(); ++i) {
        const QString copia(todos[i].constData(), todos[i].size());   // a buffer of its own
        EXPECT_EQ(tabela.value(copia, -1), i) << qPrintable(copia);
        EXPECT_TRUE(bytes.contains(copia.toUtf8())) << qPrintable(copia);
        EXPECT_FALSE(tabela.contains(copia + QLatin1Char(' '))) << "trailing blank";
        if (copia.startsWith(QLatin1Char('a'))) {
            EXPECT_FALSE(tabela.contains(copia.toUpper())) << qPrintable(copia);
        }
    }
}

// A key whose last byte is the last byte of a readable page, the next page unreadable: the
// hash reads nothing past the key (a read past it would stop the program here) and gives
// what the same bytes give elsewhere.
TEST(ChavesHash, NadaLidoAlemDoFimDaChave)
{
    const size_t pagina = size_t(sysconf(_SC_PAGESIZE));
    void *m = mmap(nullptr, 2 * pagina, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char *>(m) + pagina, pagina, PROT_NONE), 0);
    char *fim = static_cast<char *>(m) + pagina;
    for (size_t n = 0; n <= 64; ++n) {
        unsigned char longe[64];
        for (size_t i = 0; i < n; ++i)
            longe[i] = static_cast<unsigned char>('A' + (i * 7) % 26);
        std::memcpy(fim - n, longe, n);
        EXPECT_EQ(HashBytes(fim - n, n, 42), HashBytes(longe, n, 42)) << n;
    }
    munmap(m, 2 * pagina);
}

// Sequential codes spread over a table's buckets, and the table's seed changes the hash.
TEST(ChavesHash, CodigosSeguidosEspalhadosESementeConta)
{
    std::set<size_t> baixos;
    int mudaComASemente = 0;
    const int total = 10000;
    for (int i = 1; i <= total; ++i) {
        const ChaveTexto c(QString::number(i).rightJustified(7, QLatin1Char('0')));
        baixos.insert(qHash(c, 1) & 0xffff);
        if (qHash(c, 1) != qHash(c, 2))
            ++mudaComASemente;
    }
    // 10,000 random values in 65,536 buckets leave about 9,270 distinct.
    EXPECT_GT(baixos.size(), 9000u);
    EXPECT_EQ(mudaComASemente, total);
}

} // namespace
