// The pages of a prepared report kept compactly (in memory and in a temporary file), and
// the breaking of long texts into lines.

#include "fonte_memoria.h"

#include "core/relogio.h"
#include "reporting/fontes.h"
#include "reporting/pagina.h"
#include "reporting/relatorio.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace vx;
using namespace vx::rel;
using vx::teste::FonteMemoria;

namespace {

// Every field of two pages is the same.
void comparaPaginas(const Pagina &a, const Pagina &b, int n)
{
    EXPECT_EQ(a.tamanho, b.tamanho) << "page " << n;
    ASSERT_EQ(a.itens.size(), b.itens.size()) << "page " << n;
    ASSERT_EQ(a.bandas.size(), b.bandas.size()) << "page " << n;
    for (int i = 0; i < a.itens.size(); ++i) {
        const ItemPagina &x = a.itens[i];
        const ItemPagina &y = b.itens[i];
        EXPECT_EQ(x.tipo, y.tipo) << n << "/" << i;
        EXPECT_EQ(x.ret, y.ret) << n << "/" << i;
        EXPECT_EQ(x.texto, y.texto) << n << "/" << i;
        EXPECT_EQ(x.fonte, y.fonte) << n << "/" << i;
        EXPECT_EQ(x.cor, y.cor) << n << "/" << i;
        EXPECT_EQ(x.preenchimento, y.preenchimento) << n << "/" << i;
        EXPECT_EQ(x.espessura, y.espessura) << n << "/" << i;
        EXPECT_EQ(x.alinhamento, y.alinhamento) << n << "/" << i;
        EXPECT_EQ(x.origem, y.origem) << n << "/" << i;
        EXPECT_EQ(x.imagem, y.imagem) << n << "/" << i;
    }
    for (int i = 0; i < a.bandas.size(); ++i) {
        EXPECT_EQ(a.bandas[i].nome, b.bandas[i].nome) << n << "/" << i;
        EXPECT_EQ(a.bandas[i].tipo, b.bandas[i].tipo) << n << "/" << i;
        EXPECT_EQ(a.bandas[i].ret, b.bandas[i].ret) << n << "/" << i;
        EXPECT_EQ(a.bandas[i].primeiroItem, b.bandas[i].primeiroItem) << n << "/" << i;
        EXPECT_EQ(a.bandas[i].quantidadeItens, b.bandas[i].quantidadeItens) << n << "/" << i;
    }
}

// A page with every kind of item and what makes them differ: texts in Latin-1 and beyond
// it, empty and of several lines, fonts with every style, colours with and without fill
// and transparency, pen widths, alignments, pictures (one of them on every page).
Pagina paginaDeTodoTipo(int n, const QImage &logo)
{
    Pagina p;
    p.tamanho = n % 2 ? QSizeF(1122.52, 793.7) : QSizeF(793.7007874015749, 1122.519685039370);
    QFont sublinhada = FonteRelatorio(QStringLiteral("Courier New"), 7.5);
    sublinhada.setUnderline(true);
    sublinhada.setStrikeOut(n % 3 == 0);
    const QFont fontes[] = {FonteRelatorio(QStringLiteral("Arial"), 10),
                            FonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true), sublinhada};
    const QString textos[] = {QStringLiteral("Calçados Ávila, Ltda %1").arg(n), QStringLiteral("€ 1.234,50 — 日本"),
                              QString(), QStringLiteral("linha 1\nlinha 2\n\nlinha 4"),
                              QString(300, QLatin1Char('x')) + QString::number(n)};
    BandaImpressa b;
    b.nome = QStringLiteral("QRBndDetalhe");
    b.tipo = TipoBanda::Detalhe;
    b.ret = QRectF(37.795275590551185, 100.1 + n, 718.1102362204724, 17.3);
    for (int i = 0; i < 12; ++i) {
        ItemPagina item;
        item.tipo = TipoItem(i % 5);
        item.ret = QRectF(10.5 + i * 1.0 / 3, 20.25 + n, 100 + i, i % 4 ? 17.0 : -3.0);
        item.texto = textos[i % 5];
        item.fonte = fontes[i % 3];
        item.cor = i % 2 ? QColor(Qt::red) : QColor(10, 20, 30, 128);
        item.preenchimento = i % 3 ? QColor() : QColor(Qt::yellow);
        item.espessura = i % 4 ? 1.0 : 0.25 * i;
        item.alinhamento = i % 3 == 0 ? Qt::AlignRight : i % 3 == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
        if (item.tipo == TipoItem::Imagem) {
            if (i % 2) {
                item.imagem = logo;
            } else {
                item.imagem = QImage(3 + n % 4, 2, QImage::Format_ARGB32);
                item.imagem.fill(QColor(n % 256, 0, 0, 100));
            }
        }
        item.origem = i % 4 ? QStringLiteral("QRDBTxt%1").arg(i) : QString();
        p.itens << item;
    }
    b.primeiroItem = 2;
    b.quantidadeItens = 7;
    p.bandas << b;
    b.nome = QStringLiteral("PageFooterBandPadrao");
    b.tipo = TipoBanda::RodapePagina;
    b.primeiroItem = 9;
    b.quantidadeItens = 3;
    p.bandas << b;
    return p;
}

class PaginasGuardadas : public ::testing::Test {
protected:
    void TearDown() override { ListaPaginas::defineLimiteMemoria(4 * 1024 * 1024); }
};


// Texts of every length up to a few times eight characters, with one character of each
// kind (plain, Latin-1 beyond ASCII, wider, half of a pair) at each place, the rest plain or
// Latin-1: each reads back as it was, in memory and in the file.
TEST_F(PaginasGuardadas, TextsOfEveryLengthAndKindOfCharacterReadBack)
{
    const QChar especiais[] = {QChar(u'Z'), QChar(0x00E7), QChar(0x00FF), QChar(0x0100), QChar(0x20AC),
                               QChar(0xD83D), QChar(0xFFFF)};
    for (const qint64 limite : {qint64(64) * 1024 * 1024, qint64(0)}) {
        ListaPaginas::defineLimiteMemoria(limite);
        ListaPaginas l;
        QList<Pagina> feitas;
        for (int tamanho = 0; tamanho <= 26; ++tamanho) {
            Pagina p;
            p.tamanho = QSizeF(793.7, 1122.5);
            for (const QChar fundo : {QChar(u'a'), QChar(0x00C1)}) {
                ItemPagina base;
                base.texto = QString(tamanho, fundo);
                p.itens << base;
                for (int onde = 0; onde < tamanho; ++onde)
                    for (const QChar c : especiais) {
                        ItemPagina i = base;
                        i.texto[onde] = c;
                        i.ret = QRectF(onde, tamanho, 10, 10);
                        p.itens << i;
                    }
            }
            feitas << p;
            l << p;
        }
        EXPECT_EQ(l.bytesEmArquivo() > 0, limite == 0);
        // Read after pages that push them out of those kept ready.
        for (int n = 0; n < feitas.size(); ++n)
            comparaPaginas(l.at(n), feitas[n], n);
        for (int n = 0; n < feitas.size(); ++n)
            comparaPaginas(l.at(n), feitas[n], n);
    }
}

TEST_F(PaginasGuardadas, PagesReadBackAsTheyWereMadeInMemoryAndInTheFile)
{
    QImage logo(8, 5, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // All in memory; the first pages in memory and the rest in the file; all in the file.
    for (const qint64 limite : {qint64(64) * 1024 * 1024, qint64(20000), qint64(0)}) {
        ListaPaginas::defineLimiteMemoria(limite);
        ListaPaginas l;
        QList<Pagina> feitas;
        for (int n = 0; n < 40; ++n) {
            feitas << paginaDeTodoTipo(n, logo);
            l << feitas.last();
        }
        ASSERT_EQ(l.size(), 40);
        EXPECT_LE(l.bytesEmMemoria(), limite) << limite;
        EXPECT_EQ(l.bytesEmArquivo() > 0, limite < 64 * 1024 * 1024) << limite;
        // Read in an order that makes them leave the pages kept ready and come back.
        for (int n : {0, 39, 1, 20, 38, 2, 21, 5})
            comparaPaginas(l.at(n), feitas[n], n);
        int n = 0;
        for (const Pagina &p : l)
            comparaPaginas(p, feitas[n], n), ++n;
        EXPECT_EQ(n, 40);
    }
}

// Pages of every size against the store's blocks: small ones that fill a block, ones that
// start near a block's end and run past it, and ones larger than a whole block, with texts
// of one byte a character and of two.
TEST_F(PaginasGuardadas, PagesOfAnySizeAgainstTheBlocksReadBackWhole)
{
    ListaPaginas::defineLimiteMemoria(64 * 1024 * 1024);
    const QImage logo;
    ListaPaginas l;
    QList<Pagina> feitas;
    const int tamanhos[] = {10, 50000, 120000, 90000, 200000, 300000, 10, 600000, 70000, 250000, 260000, 5};
    int n = 0;
    for (const int tamanho : tamanhos) {
        Pagina p = paginaDeTodoTipo(n, logo);
        const QChar letra = n % 2 ? QChar(0x20AC) : QChar(u'a' + n);   // '€' is two bytes a character
        p.itens.first().texto = QString(tamanho, letra) + QString::number(n);
        feitas << p;
        l << p;
        ++n;
    }
    // Small pages after them, so that the large ones leave the pages kept ready and are
    // read back from the store.
    for (int k = 0; k < 20; ++k, ++n) {
        feitas << paginaDeTodoTipo(n, logo);
        l << feitas.last();
    }
    ASSERT_EQ(l.size(), n);
    EXPECT_EQ(l.bytesEmArquivo(), 0);
    for (int k = 0; k < n; ++k)
        comparaPaginas(l.at(k), feitas[k], k);
    for (int k = n - 1; k >= 0; --k)
        comparaPaginas(l.at(k), feitas[k], k);
}

TEST_F(PaginasGuardadas, CopiesKeepTheirOwnPagesWhenBothGrow)
{
    for (const qint64 limite : {qint64(64) * 1024 * 1024, qint64(0)}) {
        ListaPaginas::defineLimiteMemoria(limite);
        const QImage logo;
        ListaPaginas a;
        for (int n = 0; n < 5; ++n)
            a << paginaDeTodoTipo(n, logo);
        ListaPaginas b = a;
        b << paginaDeTodoTipo(100, logo) << paginaDeTodoTipo(101, logo);
        a << paginaDeTodoTipo(200, logo);
        a.last().itens.first().texto = QStringLiteral("mudado em a");
        ASSERT_EQ(a.size(), 6);
        ASSERT_EQ(b.size(), 7);
        for (int n = 0; n < 5; ++n) {
            comparaPaginas(a.at(n), paginaDeTodoTipo(n, logo), n);
            comparaPaginas(b.at(n), paginaDeTodoTipo(n, logo), n);
        }
        comparaPaginas(b.at(5), paginaDeTodoTipo(100, logo), 5);
        comparaPaginas(b.at(6), paginaDeTodoTipo(101, logo), 6);
        EXPECT_EQ(a.at(5).itens.first().texto, QStringLiteral("mudado em a"));
        a << Pagina();
        EXPECT_EQ(a.at(5).itens.first().texto, QStringLiteral("mudado em a"));

        // Clearing one leaves the other as it was.
        b.clear();
        EXPECT_TRUE(b.isEmpty());
        comparaPaginas(a.at(2), paginaDeTodoTipo(2, logo), 2);
        ListaPaginas c = std::move(a);
        EXPECT_EQ(c.size(), 7);
        comparaPaginas(c.at(4), paginaDeTodoTipo(4, logo), 4);
    }
}

TEST_F(PaginasGuardadas, ThePageJustFinishedKeepsItsPlace)
{
    ListaPaginas l;
    l << paginaDeTodoTipo(0, QImage());
    const Pagina *feita = &l.last();
    l << paginaDeTodoTipo(1, QImage());
    EXPECT_EQ(&l.at(0), feita);
    comparaPaginas(*feita, paginaDeTodoTipo(0, QImage()), 0);
}

TEST_F(PaginasGuardadas, ALongReportKeepsFewBytesPerPageAndEveryPageAsMade)
{
    InstalaRelogio([] { return QDateTime(QDate(2026, 12, 9), QTime(14, 35, 7)); });
    FonteMemoria fonte{QStringLiteral("IBDSCliente"),
                       {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"), QStringLiteral("LIMITE")}};
    for (int i = 1; i <= 6000; ++i)
        fonte.adiciona({i, QStringLiteral("Cliente %1 Calçados e Bolsas Ltda").arg(i), QStringLiteral("Franca"), i * 17.31});
    Relatorio rel;
    rel.defineFonteDados(&fonte);
    Banda *cab = rel.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("QRBndCabecalho"), 40);
    cab->criaDadoSistema(QStringLiteral("QRSysDataPag"), QRectF(600, 8, 110, 17), TipoDadoSistema::Pagina,
                         QStringLiteral("Página : "));
    cab->moldura().base = true;
    Banda *det = rel.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 17);
    const char *campos[] = {"CODIGO", "NOME", "CIDADE", "LIMITE"};
    for (int i = 0; i < 4; ++i)
        det->criaCampo(QStringLiteral("QRDBTxt%1").arg(i), QRectF(i * 170, 0, 165, 17), &fonte,
                       QString::fromLatin1(campos[i]), i == 3 ? QStringLiteral("###,###,##0.00") : QString());

    // The pages as the engine finished them, taken while it works.
    QList<Pagina> feitas;
    QObject::connect(&rel, &Relatorio::paginaPronta, [&] { feitas << rel.documento().paginas.last(); });
    ListaPaginas::defineLimiteMemoria(256 * 1024);
    ASSERT_TRUE(rel.prepara());
    const ListaPaginas &paginas = rel.documento().paginas;
    ASSERT_GT(paginas.size(), 100);
    ASSERT_EQ(feitas.size(), paginas.size());
    // A page of 60 rows takes a few kilobytes, not the tens of kilobytes of its items.
    EXPECT_LT((paginas.bytesEmMemoria() + paginas.bytesEmArquivo()) / paginas.size(), 8 * 1024);
    EXPECT_LE(paginas.bytesEmMemoria(), 256 * 1024);
    for (int n = 0; n < paginas.size(); ++n)
        comparaPaginas(paginas.at(n), feitas[n], n);
    EXPECT_EQ(paginas.last().itensDe(QStringLiteral("QRSysDataPag")).value(0).texto,
              QStringLiteral("Página : %1").arg(paginas.size()));
    InstalaRelogio({});
}

// A listing's rows are kept against the row above: each way an item may differ from the same
// item of the band printed above it (by one bit of a coordinate, its style, a picture, or a
// band that is not the same) reads back as made, every coordinate bit for bit.
TEST_F(PaginasGuardadas, RowsThatDifferFromTheRowAboveReadBackBitForBit)
{
    const auto proximo = [](double v) { return std::nextafter(v, 1e9); };
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::green);
    const QFont arial = FonteRelatorio(QStringLiteral("Arial"), 7);
    QFont negrito = arial;
    negrito.setBold(true);
    struct Caso {
        const char *nome;
        std::function<void(ItemPagina &, BandaImpressa &)> muda;
    };
    const Caso casos[] = {
        {"nothing but the text and top", [](ItemPagina &, BandaImpressa &) {}},
        {"left by one bit", [&](ItemPagina &i, BandaImpressa &) { i.ret.moveLeft(proximo(i.ret.left())); }},
        {"width", [&](ItemPagina &i, BandaImpressa &) { i.ret.setWidth(proximo(i.ret.width())); }},
        {"height", [](ItemPagina &i, BandaImpressa &) { i.ret.setHeight(-i.ret.height()); }},
        {"top by one bit", [&](ItemPagina &i, BandaImpressa &) { i.ret.moveTop(proximo(i.ret.top())); }},
        {"font", [&](ItemPagina &i, BandaImpressa &) { i.fonte = negrito; }},
        {"equal font, another copy", [&](ItemPagina &i, BandaImpressa &) { i.fonte = FonteRelatorio(QStringLiteral("Arial"), 7); }},
        {"colour", [](ItemPagina &i, BandaImpressa &) { i.cor = QColor(Qt::red); }},
        {"fill", [](ItemPagina &i, BandaImpressa &) { i.preenchimento = QColor(250, 250, 250); }},
        {"pen", [](ItemPagina &i, BandaImpressa &) { i.espessura = 0.5; }},
        {"alignment", [](ItemPagina &i, BandaImpressa &) { i.alinhamento = Qt::AlignRight; }},
        {"origin", [](ItemPagina &i, BandaImpressa &) { i.origem = QStringLiteral("QRDBTxtOutro"); }},
        {"kind", [](ItemPagina &i, BandaImpressa &) { i.tipo = TipoItem::Retangulo; }},
        {"picture", [&](ItemPagina &i, BandaImpressa &) { i.imagem = logo; }},
        {"another band", [](ItemPagina &, BandaImpressa &b) { b.nome = QStringLiteral("QRBndOutra"); }},
        {"band of another kind", [](ItemPagina &, BandaImpressa &b) { b.tipo = TipoBanda::Sumario; }},
    };
    const QString origens[] = {QStringLiteral("QRDBTxtCodigo"), QStringLiteral("QRDBTxtValor"), QStringLiteral("QRDBTxtVenc")};
    for (const qint64 limite : {qint64(64) * 1024 * 1024, qint64(0)}) {
        ListaPaginas::defineLimiteMemoria(limite);
        ListaPaginas l;
        QList<Pagina> feitas;
        for (const Caso &c : casos) {
            // Rows 28 apart from a top that is no whole sixteenth; the case's change on the
            // middle item of rows 3 and 4 (and the row after reads against a changed one).
            Pagina p;
            p.tamanho = QSizeF(793.7007874015749, 1122.519685039370);
            double y = 37.795275590551185;
            for (int linha = 0; linha < 8; ++linha, y += 28) {
                BandaImpressa b;
                b.nome = QStringLiteral("DetailBand1");
                b.tipo = TipoBanda::Detalhe;
                b.ret = QRectF(37.795275590551185, y, 718.1102362204724, 28);
                b.primeiroItem = int(p.itens.size());
                b.quantidadeItens = 3;
                for (int k = 0; k < 3; ++k) {
                    ItemPagina i;
                    i.ret = QRectF(37.795275590551185 + k * 240.33, y + 1 + (k == 2 ? 13 : 0), 236.33, 12);
                    i.texto = QStringLiteral("%1-%2").arg(linha).arg(k);
                    i.fonte = arial;
                    i.origem = origens[k];
                    if (k == 1 && (linha == 3 || linha == 4))
                        c.muda(i, b);
                    p.itens << i;
                }
                p.bandas << b;
            }
            feitas << p;
            l << p;
        }
        for (int n = 0; n < feitas.size(); ++n) {
            SCOPED_TRACE(casos[n].nome);
            const Pagina &lida = l.at(n);
            comparaPaginas(lida, feitas[n], n);
            for (int k = 0; k < lida.itens.size() && k < feitas[n].itens.size(); ++k) {
                const QRectF a = lida.itens[k].ret, b = feitas[n].itens[k].ret;
                EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << casos[n].nome << " item " << k;
                EXPECT_EQ(lida.itens[k].fonte.bold(), feitas[n].itens[k].fonte.bold()) << casos[n].nome << " item " << k;
                EXPECT_EQ(lida.itens[k].imagem.isNull(), feitas[n].itens[k].imagem.isNull()) << casos[n].nome << " item " << k;
            }
        }
    }
}

// ----------------------------------------------------------------------------------------
// Breaking texts into lines


// The plain way, measuring each candidate line whole: what the breaking must give.
QStringList quebraSimples(const MedidaFonte &m, const QString &texto, double largura)
{
    QStringList linhas;
    for (const QString &par : QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        if (largura <= 0 || m.largura(par) <= largura) {
            linhas << par;
            continue;
        }
        QString atual;
        for (const QString &palavra : par.split(QLatin1Char(' '))) {
            const QString tentativa = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            if (m.largura(tentativa) <= largura) {
                atual = tentativa;
                continue;
            }
            if (!atual.isEmpty())
                linhas << atual;
            QString resto = palavra;
            while (!resto.isEmpty() && m.largura(resto) > largura) {
                int n = 1;
                while (n < resto.size() && m.largura(resto.left(n + 1)) <= largura)
                    ++n;
                linhas << resto.left(n);
                resto = resto.mid(n);
            }
            atual = resto;
        }
        linhas << atual;
    }
    return linhas;
}


TEST(QuebraLinhas, BreaksAsMeasuringEveryCandidateLineWhole)
{
    const QString textos[] = {
        QStringLiteral("Rua Coronel Francisco Martins, 1234 - Jardim Paulista - Franca/SP - CEP 14400-000"),
        QStringLiteral("Observação: entregar somente após confirmação do pagamento.\r\nLigar antes: (16) 3722-0000"),
        QStringLiteral("  dois  espaços   entre  palavras   e no início"),
        QStringLiteral("AVAVAVAV WAWAWAWA Tô To Ty Ta LT LY \"aspas\" fl fi ff"),
        QString(),
        QStringLiteral("palavra"),
        QStringLiteral("curta ") + QString(180, QLatin1Char('W')) + QStringLiteral(" fim"),
        QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç àéíóú âêô ãõ ç ") + QString(40, QChar(0x65E5)),
    };
    const QFont fontes[] = {FonteRelatorio(QStringLiteral("Arial"), 8), FonteRelatorio(QStringLiteral("Courier New"), 10, true),
                            FonteRelatorio(QStringLiteral("Times New Roman"), 12, false, true)};
    const double larguras[] = {0, 4, 21.5, 57.3, 100, 143.77, 250, 1000};
    for (const QFont &f : fontes) {
        const MedidaFonte m(f);
        for (const QString &t : textos)
            for (double w : larguras)
                EXPECT_EQ(m.quebra(t, w), quebraSimples(m, t, w)) << f.family().toStdString() << " " << w << " "
                                                                  << t.toStdString();
    }
}

TEST(QuebraLinhas, ALongParagraphBreaksIntoLinesThatFit)
{
    const MedidaFonte m(FonteRelatorio(QStringLiteral("Arial"), 9));
    QStringList palavras;
    for (int i = 0; i < 3000; ++i)
        palavras << QStringLiteral("palavra%1").arg(i % 97) << QStringLiteral("é") << QStringLiteral("longa");
    const QString texto = palavras.join(QLatin1Char(' '));
    const QStringList linhas = m.quebra(texto, 300);
    EXPECT_EQ(linhas.join(QLatin1Char(' ')), texto);
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_LE(m.largura(linhas[i]), 300) << i;
        // Greedy: the next line's first word would not have fitted.
        if (i + 1 < linhas.size()) {
            EXPECT_GT(m.largura(linhas[i] + QLatin1Char(' ') + linhas[i + 1].section(QLatin1Char(' '), 0, 0)), 300) << i;
        }
    }
}

} // namespace
