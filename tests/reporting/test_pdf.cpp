// The report PDF files: what they hold, and that they look as the painter draws the page
// (rendered back with poppler's pdftoppm where it is installed).

#include "support/texto_pdf.h"

#include "reporting/fontes.h"
#include "reporting/pagina.h"
#include "reporting/pdf.h"
#include "reporting/pintor.h"
#include "support/disco_cheio.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace vx;
using namespace vx::rel;

namespace {

ItemPagina texto(const QRectF &r, const QString &t, const QFont &f, Qt::Alignment a = Qt::AlignLeft,
                 const QColor &cor = Qt::black)
{
    ItemPagina i;
    i.tipo = TipoItem::Texto;
    i.ret = r;
    i.texto = t;
    i.fonte = f;
    i.alinhamento = a;
    i.cor = cor;
    return i;
}

ItemPagina forma(TipoItem tipo, const QRectF &r, const QColor &cor, double espessura, const QColor &fundo = QColor())
{
    ItemPagina i;
    i.tipo = tipo;
    i.ret = r;
    i.cor = cor;
    i.espessura = espessura;
    i.preenchimento = fundo;
    return i;
}

// One item of each kind, with what the painter does to them: alignments, a text cut at its
// box, lines of a text, fills, pictures.
struct PaginaAmostra {
    Pagina p;
    QMap<QString, QRectF> regioes;   // where each thing is drawn, by name

    PaginaAmostra()
    {
        p.tamanho = QSizeF(MmParaUnidades(210), MmParaUnidades(297));
        auto poe = [&](const QString &nome, const ItemPagina &i) {
            p.itens << i;
            regioes.insert(nome, i.ret);
        };
        poe(QStringLiteral("esquerda"), texto(QRectF(50, 50, 300, 20), QStringLiteral("Calçados Ávila São João"),
                                              FonteRelatorio(QStringLiteral("Arial"), 12)));
        poe(QStringLiteral("direita"), texto(QRectF(400, 50, 200, 20), QStringLiteral("1.234.567,50"),
                                             FonteRelatorio(QStringLiteral("Arial"), 10, true), Qt::AlignRight));
        poe(QStringLiteral("centro"), texto(QRectF(50, 100, 500, 24), QStringLiteral("Relação de Clientes"),
                                            FonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true),
                                            Qt::AlignHCenter, Qt::red));
        poe(QStringLiteral("cortado"), texto(QRectF(50, 150, 80, 20), QString(40, QLatin1Char('M')),
                                             FonteRelatorio(QStringLiteral("Arial"), 12)));
        poe(QStringLiteral("linhas"), texto(QRectF(50, 200, 300, 60), QStringLiteral("linha um\nlinha dois\nlinha três"),
                                            FonteRelatorio(QStringLiteral("Courier New"), 10)));
        poe(QStringLiteral("traco"), forma(TipoItem::Linha, QRectF(QPointF(50, 300), QPointF(550, 300)), Qt::black, 2));
        poe(QStringLiteral("retangulo"), forma(TipoItem::Retangulo, QRectF(50, 320, 200, 60), Qt::black, 1, Qt::yellow));
        poe(QStringLiteral("elipse"), forma(TipoItem::Elipse, QRectF(300, 320, 200, 60), Qt::blue, 2));
        ItemPagina img;
        img.tipo = TipoItem::Imagem;
        img.ret = QRectF(50, 400, 80, 40);
        img.imagem = QImage(40, 20, QImage::Format_RGB32);
        img.imagem.fill(Qt::green);
        poe(QStringLiteral("imagem"), img);
        ItemPagina fundo = texto(QRectF(300, 400, 100, 20), QStringLiteral("Fundo"), FonteRelatorio(QStringLiteral("Arial"), 10));
        fundo.preenchimento = QColor(200, 200, 255);
        poe(QStringLiteral("fundo"), fundo);
    }
};

bool tinta(QRgb c)
{
    return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
}

struct Tinta {
    QRect caixa;      // bounding box of the ink
    int pixels = 0;
};

Tinta tintaEm(const QImage &img, const QRect &regiao, bool (*e)(QRgb) = tinta)
{
    Tinta t;
    const QRect r = regiao.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (e(img.pixel(x, y))) {
                ++t.pixels;
                t.caixa = t.caixa.united(QRect(x, y, 1, 1));
            }
    return t;
}

QString pdftoppm()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
}

QImage renderiza(const QString &pdf, const QString &prefixo)
{
    QProcess p;
    p.start(pdftoppm(), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         QStringLiteral("-aa"), QStringLiteral("yes"), pdf, prefixo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(prefixo + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QByteArray lePdf(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PdfRelatorio, LooksAsThePainterDrawsThePage)
{
    if (pdftoppm().isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    PaginaAmostra a;
    Documento d;
    d.paginas << a.p;
    const QString arquivo = dir.filePath(QStringLiteral("amostra.pdf"));
    QString erro;
    ASSERT_TRUE(EscrevePdf(d, arquivo, &erro)) << erro.toStdString();
    const QImage pdf = renderiza(arquivo, dir.filePath(QStringLiteral("amostra")));
    const QImage tela = ImagemPagina(a.p, 1.0);
    ASSERT_FALSE(pdf.isNull());
    ASSERT_LE(std::abs(pdf.width() - tela.width()), 1);
    ASSERT_LE(std::abs(pdf.height() - tela.height()), 1);

    // Every thing drawn in the same place, the same size, with about as much ink.
    for (auto it = a.regioes.cbegin(); it != a.regioes.cend(); ++it) {
        const QRect regiao = it.value().normalized().toAlignedRect().adjusted(-4, -4, 4, 4);
        const Tinta x = tintaEm(tela, regiao);
        const Tinta y = tintaEm(pdf, regiao);
        const std::string nome = it.key().toStdString();
        ASSERT_GT(x.pixels, 0) << nome;
        EXPECT_NEAR(y.caixa.left(), x.caixa.left(), 2) << nome;
        EXPECT_NEAR(y.caixa.right(), x.caixa.right(), 2) << nome;
        EXPECT_NEAR(y.caixa.top(), x.caixa.top(), 2) << nome;
        EXPECT_NEAR(y.caixa.bottom(), x.caixa.bottom(), 2) << nome;
        EXPECT_GT(y.pixels, x.pixels * 0.7) << nome;
        EXPECT_LT(y.pixels, x.pixels * 1.4) << nome;
    }
    // The text wider than its box is cut at the box.
    const QRectF cortado = a.regioes.value(QStringLiteral("cortado"));
    EXPECT_EQ(tintaEm(pdf, QRect(int(cortado.right()) + 2, int(cortado.top()), 200, int(cortado.height()))).pixels, 0);
    // Colours: the red title, the yellow rectangle, the green picture, the blue ellipse.
    const struct {
        const char *regiao;
        bool (*cor)(QRgb);
    } cores[] = {
        {"centro", [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }},
        {"retangulo", [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) < 60; }},
        {"imagem", [](QRgb c) { return qRed(c) < 60 && qGreen(c) > 220 && qBlue(c) < 60; }},
        {"elipse", [](QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) > 180; }},
        {"fundo", [](QRgb c) { return qRed(c) == 200 && qGreen(c) == 200 && qBlue(c) == 255; }},
    };
    for (const auto &c : cores) {
        const QRect regiao = a.regioes.value(QLatin1String(c.regiao)).toAlignedRect();
        const int x = tintaEm(tela, regiao, c.cor).pixels;
        const int y = tintaEm(pdf, regiao, c.cor).pixels;
        EXPECT_GT(x, 20) << c.regiao;
        EXPECT_GT(y, x * 0.7) << c.regiao;
        EXPECT_LT(y, x * 1.4) << c.regiao;
    }
}

TEST(PdfRelatorio, FontsEmbeddedTextInWindows1252AndPageSizes)
{
    QTemporaryDir dir;
    PaginaAmostra a;
    Documento d;
    d.titulo = QStringLiteral("Relação");
    d.paginas << a.p;
    Pagina paisagem;
    paisagem.tamanho = a.p.tamanho.transposed();
    paisagem.itens << texto(QRectF(10, 10, 300, 20), QStringLiteral("Página 2 — € ação"), FonteRelatorio(QStringLiteral("Arial"), 10));
    d.paginas << paisagem;
    const QString arquivo = dir.filePath(QStringLiteral("d.pdf"));
    ASSERT_TRUE(EscrevePdf(d, arquivo));
    const QByteArray pdf = lePdf(arquivo);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The fonts the families map to, embedded, in the Windows-1252 encoding.
    for (const char *fonte : {"LiberationSans", "LiberationSans-Bold", "LiberationSerif-BoldItalic", "LiberationMono"}) {
        if (ArquivoFonteTtf(QStringLiteral("Arial"), false, false).isEmpty())
            break;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/BaseFont /[A-Z]+\\+%1[\\s,/]").arg(QLatin1String(fonte)))
                        .match(QString::fromLatin1(pdf))
                        .hasMatch())
            << fonte;
    }
    if (!ArquivoFonteTtf(QStringLiteral("Arial"), false, false).isEmpty()) {
        EXPECT_TRUE(pdf.contains("/FontFile2"));
    }
    EXPECT_TRUE(pdf.contains("/WinAnsiEncoding"));
    const QString t = vx::teste::TextoPdf(pdf);
    for (const char *s : {"Calçados Ávila São João", "Relação de Clientes", "linha três", "Página 2 — € ação"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // Portrait A4, then the same paper in landscape.
    const QRegularExpression caixa(QStringLiteral("/MediaBox \\[ 0 0 ([\\d.]+) ([\\d.]+) \\]"));
    QList<QSizeF> tamanhos;
    for (auto it = caixa.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        tamanhos << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    ASSERT_EQ(tamanhos.size(), 2);
    EXPECT_NEAR(tamanhos[0].width(), 595.28, 0.05);
    EXPECT_NEAR(tamanhos[0].height(), 841.89, 0.05);
    EXPECT_NEAR(tamanhos[1].width(), 841.89, 0.05);
    EXPECT_NEAR(tamanhos[1].height(), 595.28, 0.05);
}

TEST(PdfRelatorio, TextsWithTheStringDelimitersReadBackAsWritten)
{
    // The characters that delimit a string inside the file, alone, unpaired, paired and
    // beside accented letters: one text a page, so that each is one text block.
    const QStringList casos = {QStringLiteral("Total (R$) 50%"), QStringLiteral("("), QStringLiteral(")"),
                               QStringLiteral("fim)"), QStringLiteral("(início"), QStringLiteral("C:\\pasta\\(x)"),
                               QStringLiteral("\\"), QStringLiteral("a\\)b"), QStringLiteral("Ação (\\) é")};
    Documento d;
    for (const QString &c : casos) {
        Pagina p;
        p.tamanho = QSizeF(MmParaUnidades(210), MmParaUnidades(297));
        p.itens << texto(QRectF(40, 40, 400, 20), c, FonteRelatorio(QStringLiteral("Arial"), 10));
        d.paginas << p;
    }
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("d.pdf"));
    ASSERT_TRUE(EscrevePdf(d, arquivo));
    const QStringList linhas = vx::teste::TextoPdf(lePdf(arquivo)).split(QLatin1Char('\n'));
    EXPECT_EQ(linhas.size(), casos.size()) << linhas.join(QLatin1Char('|')).toStdString();
    for (const QString &c : casos)
        EXPECT_TRUE(linhas.contains(c)) << c.toStdString();
}

TEST(PdfRelatorio, WrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    QFile antigo(arquivo);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();

    // An empty document is one blank page.
    Documento vazio;
    ASSERT_TRUE(EscrevePdf(vazio, arquivo));
    const QByteArray pdf = lePdf(arquivo);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdf.count("/Type /Page\n"), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.pdf")});

    // Where it cannot be written, nothing is, and the reason is told.
    QString erro;
    EXPECT_FALSE(EscrevePdf(vazio, dir.filePath(QStringLiteral("nao/existe.pdf")), &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível criar o arquivo \"%1\": a pasta \"%2\" não existe.")
                        .arg(dir.filePath(QStringLiteral("nao/existe.pdf")), dir.filePath(QStringLiteral("nao"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.pdf")));
    EXPECT_FALSE(EscrevePdf(vazio, dir.filePath(QStringLiteral("pasta.pdf")), &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível criar o arquivo \"%1\": já existe uma pasta com esse nome.")
                        .arg(dir.filePath(QStringLiteral("pasta.pdf"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("pasta.pdf"))).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.pdf")});
}

// A disk that fills while the PDF is written: the reason in Portuguese, the old file kept,
// no temporary left; what a killed run left of this file goes with the next run.
TEST(Pdf, DiscoCheioEPedacoDeExecucaoMorta)
{
    QTemporaryDir dir;
    vx::teste::DiscoCheio disco(dir.filePath(QStringLiteral("cheio")), 256);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    const QString arquivo = QDir(disco.pasta()).filePath(QStringLiteral("r.pdf"));
    {
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    disco.enche();
    Documento d;
    for (int i = 0; i < 40; ++i) {
        Pagina p;
        p.tamanho = QSizeF(794, 1123);
        d.paginas << p;
    }
    QString erro;
    EXPECT_FALSE(EscrevePdf(d, arquivo, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(arquivo));
    EXPECT_EQ(lePdf(arquivo), QByteArray("antigo"));
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("r.pdf")});

    // Space again, and the piece of a killed run beside it: it goes, the new file comes.
    disco.esvazia();
    {
        QFile pedaco(QDir(disco.pasta()).filePath(QStringLiteral("~r.pdf.Ab12Cd.gerando")));
        ASSERT_TRUE(pedaco.open(QIODevice::WriteOnly));
        pedaco.write("%PDF-1.4 cortado");
    }
    ASSERT_TRUE(EscrevePdf(d, arquivo, &erro)) << erro.toStdString();
    EXPECT_TRUE(lePdf(arquivo).startsWith("%PDF-"));
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("r.pdf")});
}

namespace {

// Texts whose widths kerning or whole-pixel font sizes would change (pairs such as "AV",
// "Wa", "To"; capitals and accents), in the report fonts, bold and not.
struct AmostraLargura {
    QString texto;
    QFont fonte;
};
QList<AmostraLargura> amostrasLargura()
{
    const QString textos[] = {QStringLiteral("Vr. Total Liq."), QStringLiteral("AVATAR WAVE Tô Ty LT"),
                              QStringLiteral("Cód. Vendedor"), QStringLiteral("9.999.999,99"),
                              QStringLiteral("COMERCIAL DE CALÇADOS E ACESSÓRIOS NOSSA SENHORA APARECIDA LTDA"),
                              QStringLiteral("Mês/Ano : Dezembro de 2025")};
    const QFont fontes[] = {FonteRelatorio(QStringLiteral("Arial"), 8), FonteRelatorio(QStringLiteral("Arial"), 8, true),
                            FonteRelatorio(QStringLiteral("Arial"), 10, true),
                            FonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true),
                            FonteRelatorio(QStringLiteral("Courier New"), 8)};
    QList<AmostraLargura> r;
    for (const QFont &f : fontes)
        for (const QString &t : textos)
            r << AmostraLargura{t, f};
    return r;
}

} // namespace

// The PDF file prints every line where the layout put it and as wide as the layout measured
// it: a line aligned at the right of a box sized to it starts at the box's left, whatever
// pairs of letters it holds.
TEST(PdfRelatorio, PlacesEachLineWhereTheLayoutMeasuresIt)
{
    const QList<AmostraLargura> amostras = amostrasLargura();
    Pagina p;
    p.tamanho = QSizeF(MmParaUnidades(297), MmParaUnidades(210));
    const Qt::Alignment alinhamentos[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    double y = 10;
    for (const AmostraLargura &a : amostras) {
        const double w = MedidaFonte(a.fonte).largura(a.texto);
        for (int k = 0; k < 3; ++k)
            p.itens << texto(QRectF(10 + k * 360, y, w, 20), a.texto, a.fonte, alinhamentos[k]);
        y += 22;
    }
    Documento d;
    d.paginas << p;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("larguras.pdf"));
    ASSERT_TRUE(EscrevePdf(d, arquivo));
    const QList<teste::LinhaPdf> linhas = teste::LinhasPdf(lePdf(arquivo));
    ASSERT_EQ(linhas.size(), p.itens.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const ItemPagina &item = p.itens[i];
        const teste::LinhaPdf &l = linhas[i];
        SCOPED_TRACE(item.texto.toStdString() + " " + item.fonte.family().toStdString() + " "
                     + std::to_string(item.fonte.pointSizeF()) + (item.fonte.bold() ? " bold" : ""));
        ASSERT_EQ(l.texto, item.texto);
        // The font's widths are whole thousandths of its size: a line may be shorter by that.
        const double em = item.fonte.pointSizeF() * UNIDADES_POR_PONTO;
        const double tolerancia = 0.05 + item.texto.size() * em / 1000.0;
        const double larguraPdf = l.largura / 0.75;
        EXPECT_NEAR(larguraPdf, item.ret.width(), tolerancia);
        const double inicio = l.x / 0.75;
        const double fim = inicio + larguraPdf;
        EXPECT_GE(inicio, item.ret.left() - 0.05);
        EXPECT_LE(fim, item.ret.right() + 0.05);
        EXPECT_NEAR(fim - inicio, item.ret.width(), tolerancia);
    }
}

// The painter draws each glyph where the layout's measure puts it, at the preview's zooms and
// at a printer's resolution: a line ends where the layout says, not a few per cent further
// as a font drawn at a whole pixel size would.
TEST(PintorRelatorio, DrawsEachLineAsWideAsTheLayoutMeasuresIt)
{
    const QList<AmostraLargura> amostras = amostrasLargura();
    for (double zoom : {1.0, 1.5, 2.0, 600.0 / 96.0}) {
        for (const AmostraLargura &a : amostras) {
            SCOPED_TRACE(a.texto.toStdString() + " " + a.fonte.family().toStdString() + " "
                         + std::to_string(a.fonte.pointSizeF()) + (a.fonte.bold() ? " bold" : "") + " zoom "
                         + std::to_string(zoom));
            const MedidaFonte m(a.fonte);
            const double w = m.largura(a.texto);
            // In a box twice as wide, so that nothing is cut: left and right aligned.
            for (const Qt::Alignment al : {Qt::AlignLeft, Qt::AlignRight}) {
                Pagina p;
                p.tamanho = QSizeF(std::ceil(w * 2 + 20), 40);
                p.itens << texto(QRectF(10, 10, w * 2, 20), a.texto, a.fonte, al);
                const QImage img = ImagemPagina(p, zoom);
                const Tinta t = tintaEm(img, img.rect(), [](QRgb c) { return qGray(c) < 160; });
                ASSERT_GT(t.pixels, 0);
                const double inicio = (al == Qt::AlignLeft ? 10 : 10 + w) * zoom;
                const double fim = (al == Qt::AlignLeft ? 10 + w : 10 + 2 * w) * zoom;
                // The ink lies between the line's ends (a glyph's side bearing, a pixel of
                // antialiasing, at most a unit past them).
                EXPECT_GE(t.caixa.left(), inicio - zoom - 1);
                EXPECT_LE(t.caixa.right() + 1, fim + zoom + 1);
                // And reaches near both ends (the last glyph's side bearing apart).
                EXPECT_LE(t.caixa.left(), inicio + 2.5 * zoom + 1);
                EXPECT_GE(t.caixa.right() + 1, fim - 2.5 * zoom - 1);
            }
        }
    }
}
