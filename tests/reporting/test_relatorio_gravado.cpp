// Saved report files: a file whose band names items beyond the page (an index that a sum
// would wrap around the int range) is refused as damaged and leaves the document empty.

#include "reporting/pagina.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <limits>

using namespace vx::rel;

namespace {

// A saved report of one page with one band (first item, item count) and `itens` text items,
// written field by field as the file format stands.
QByteArray arquivoComBanda(qint32 primeiro, qint32 quantidade, int itens)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << quint32(0x56585251) << quint32(1) << QStringLiteral("R") << qint32(1);
    s << QSizeF(793.7, 1122.5) << qint32(1);
    s << QStringLiteral("Detalhe") << qint32(0) << QRectF(0, 0, 700, 20) << primeiro << quantidade;
    s << qint32(itens);
    for (int i = 0; i < itens; ++i)
        s << qint32(0) << QRectF(0, 0, 10, 10) << QStringLiteral("x") << QStringLiteral("Arial") << 10.0
          << quint8(0) << QColor(Qt::black) << QColor(Qt::white) << 1.0 << qint32(0) << QString() << QByteArray();
    return bytes;
}

} // namespace

TEST(RelatorioGravado, IndiceDeBandaForaDaPaginaERecusado)
{
    constexpr qint32 MAX = std::numeric_limits<qint32>::max();
    const struct {
        qint32 primeiro, quantidade;
        int itens;
        bool aceito;
    } casos[] = {
        {0, 2, 2, true},
        {1, 1, 2, true},
        {2, 0, 2, true},
        {1, 2, 2, false},
        {3, 0, 2, false},
        {-1, 1, 2, false},
        {0, -1, 2, false},
        // Found by fuzzing: these sums wrap around to a negative number.
        {MAX, 1, 2, false},
        {1, MAX, 2, false},
        {MAX, MAX, 0, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.primeiro << " + " << c.quantidade << " de " << c.itens);
        QBuffer b;
        b.setData(arquivoComBanda(c.primeiro, c.quantidade, c.itens));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        Documento d;
        EXPECT_EQ(d.carrega(b), c.aceito);
        if (c.aceito) {
            ASSERT_EQ(d.quantidadePaginas(), 1);
            EXPECT_EQ(d.paginas[0].itens.size(), c.itens);
        } else {
            EXPECT_TRUE(d.vazio());
        }
    }
}
