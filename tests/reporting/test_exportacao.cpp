// Exports, saved reports and PDF, checked by what the files hold.

#include "apoio_relatorio.h"
#include "fonte_memoria.h"
#include "support/texto_pdf.h"

#include "core/relogio.h"
#include "core/texto1252.h"
#include "reporting/exportacao.h"
#include "reporting/pdf.h"
#include "reporting/fontes.h"
#include "reporting/pintor.h"
#include "reporting/relatorio.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;
using vx::teste::FonteMemoria;

namespace {

// A client list: page header with title, column titles, detail of code, name, limit.
struct ListaClientes {
    // Declared before rel, which keeps a pointer to it, so the source is destroyed after the
    // report.
    FonteMemoria fonte{QStringLiteral("IBDSCliente"), {QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                                                       QStringLiteral("LIMITE")}};
    Relatorio rel;

    // Builds the report but does not run prepara(), so a test can still add to the bands. Rows
    // repeat the three base ones with new codes: the fifth (i = 4) is base[1] with code 5.
    explicit ListaClientes(int linhas = 3)
    {
        // The texts hold what the formats have to deal with: accents, a comma, double quotes, and
        // the characters HTML escapes.
        const QList<QVariantList> base = {
            {1, QStringLiteral("Calçados Ávila, Ltda"), 1234.5},
            {2, QStringLiteral("José \"Zé\" Souza"), 50.0},
            {3, QStringLiteral("Maria <Ana> & Cia"), 1000000.0},
        };
        for (int i = 0; i < linhas; ++i) {
            QVariantList l = base[i % 3];
            l[0] = i + 1;
            fonte.adiciona(l);
        }
        rel.defineTitulo(QStringLiteral("Relatório de Clientes"));
        rel.defineFonteDados(&fonte);
        Banda *cab = rel.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("QRBndCabecalho"), 50);
        // The title is a system datum, so its text comes from defineTitulo and not from the band.
        auto *t = cab->criaDadoSistema(QStringLiteral("QRLblTitulo"), QRectF(0, 0, 300, 20), TipoDadoSistema::Titulo);
        // Family, bold, italic and the red below are looked for again in the HTML cell style; the
        // red also in the painted page.
        t->defineFonte(FonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true));
        t->defineCorFonte(Qt::red);
        cab->criaRotulo(QStringLiteral("QRLblCodigo"), QRectF(0, 30, 50, 16), QStringLiteral("Código"));
        cab->criaRotulo(QStringLiteral("QRLblNome"), QRectF(60, 30, 300, 16), QStringLiteral("Nome"));
        // Same x and width as the LIMITE field below, both right-aligned, so title and values end
        // together at x 650.
        auto *lim = cab->criaRotulo(QStringLiteral("QRLblLimite"), QRectF(500, 30, 150, 16),
                                    QStringLiteral("Limite de Crédito"));
        lim->defineAlinhamento(Alinhamento::Direita);
        Banda *det = rel.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 18);
        det->criaCampo(QStringLiteral("QRDBTxtCodigo"), QRectF(0, 1, 50, 16), &fonte, QStringLiteral("CODIGO"));
        det->criaCampo(QStringLiteral("QRDBTxtNome"), QRectF(60, 1, 300, 16), &fonte, QStringLiteral("NOME"));
        // With this pattern 1234.5 is printed as "1.234,50".
        det->criaCampo(QStringLiteral("QRDBTxtLimite"), QRectF(500, 1, 150, 16), &fonte, QStringLiteral("LIMITE"),
                       QStringLiteral("###,###,##0.00"))
            ->defineAlinhamento(Alinhamento::Direita);
        // The fourth item of the detail band; PaginaPintadaMostraTextoEFundoBranco finds it as the
        // band's first item plus 3.
        det->criaForma(QStringLiteral("QRShpLinha"), QRectF(0, 17, 650, 1), TipoForma::LinhaHorizontal);
    }
};

// Gives the tests a fixed clock and a folder that is removed afterwards. With the clock fixed,
// whatever an export takes from it is the same in two runs of one test.
class ExportacaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalaRelogio([] { return QDateTime(QDate(2026, 12, 9), QTime(14, 35, 7)); });
        ASSERT_TRUE(dir.isValid());
    }
    // The clock is shared by the whole program, so the fixed one must not stay on for later tests.
    void TearDown() override { InstalaRelogio({}); }
    QString caminho(const QString &nome) const { return dir.filePath(nome); }
    // A file that cannot be opened reads as empty, so comparing it with real content fails.
    static QByteArray le(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Gives the cells of each table row as they stand in the source, with entities still escaped. The
// dot does not match a line break, so a row is found just when it is written on one line.
QList<QStringList> celulasHtml(const QByteArray &html)
{
    QList<QStringList> linhas;
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
    // Cells may carry attributes such as a style; the row tag is expected bare.
    static const QRegularExpression td(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (auto l = tr.globalMatch(QString::fromUtf8(html)); l.hasNext();) {
        QStringList celulas;
        for (auto c = td.globalMatch(l.next().captured(1)); c.hasNext();)
            celulas << c.next().captured(1);
        linhas << celulas;
    }
    return linhas;
}

// A line of comma-separated values, quotes respected.
QStringList camposCsv(const QString &linha)
{
    QStringList campos;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            // Inside quotes a doubled quote stands for one: the first is kept and the index jumps
            // over the second, so "" does not close the field.
            if (c == QLatin1Char('"') && i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
                atual += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            // An opening quote is not part of the value; from here commas are text until the
            // closing quote.
            aspas = true;
        } else if (c == QLatin1Char(',')) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // No comma follows the last field, so it is added here; an empty line therefore gives one
    // empty field.
    campos << atual;
    return campos;
}


// Column positions are compared as character offsets, which works because the decoded text has one
// character per column.
TEST_F(ExportacaoTeste, TextoPoeCadaLinhaEmColunasAlinhadas)
{
    ListaClientes l;
    ASSERT_TRUE(l.rel.prepara());
    const QByteArray bytes = ExportaTexto(l.rel.documento());
    // Windows-1252 with CRLF line ends.
    EXPECT_TRUE(bytes.contains(ParaCp1252(QStringLiteral("Calçados Ávila, Ltda"))));
    // These two bytes are the UTF-8 form of ç, which Windows-1252 writes as the single byte E7.
    EXPECT_FALSE(bytes.contains("\xC3\xA7"));  // no UTF-8
    const QStringList linhas = DeCp1252(bytes).split(QStringLiteral("\r\n"));
    // Stops the test before the lines of the title, the column titles and the three rows are read
    // by index.
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QStringLiteral("Relatório de Clientes"));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("Código")));
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("Limite de Crédito")));
    const QStringList esperadas[] = {
        {"1", "Calçados Ávila, Ltda", "1.234,50"},
        {"2", "José \"Zé\" Souza", "50,00"},
        {"3", "Maria <Ana> & Cia", "1.000.000,00"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString &linha = linhas[2 + i];
        // The blank after the code shows that the code stands alone at the start of the line, so
        // "1" cannot be the beginning of a longer number.
        EXPECT_TRUE(linha.startsWith(esperadas[i][0] + QLatin1Char(' ')));
        // Names start at the offset where the title "Nome" starts.
        EXPECT_EQ(linha.indexOf(esperadas[i][1]), linhas[1].indexOf(QStringLiteral("Nome")));
        // Right-aligned values end where the right-aligned title ends.
        EXPECT_TRUE(linha.endsWith(esperadas[i][2]));
        // Equal lengths, together with the matching ends, put the last digit under the last letter
        // of the title.
        EXPECT_EQ(linha.size(), linhas[1].size());
    }
    EXPECT_EQ(linhas[5], QString());  // the text ends with CRLF
}

// The whole header band becomes one record, even though the report title stands above the column
// titles on paper.
TEST_F(ExportacaoTeste, CsvUmRegistroPorBandaComCamposEntreAspasQuandoPreciso)
{
    ListaClientes l;
    ASSERT_TRUE(l.rel.prepara());
    const QStringList linhas = DeCp1252(ExportaCsv(l.rel.documento())).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 5);  // header band, three rows, and the final CRLF
    EXPECT_EQ(camposCsv(linhas[0]),
              (QStringList{"Relatório de Clientes", "Código", "Nome", "Limite de Crédito"}));
    EXPECT_EQ(camposCsv(linhas[1]), (QStringList{"1", "Calçados Ávila, Ltda", "1.234,50"}));
    EXPECT_EQ(camposCsv(linhas[2]), (QStringList{"2", "José \"Zé\" Souza", "50,00"}));
    EXPECT_EQ(camposCsv(linhas[3]), (QStringList{"3", "Maria <Ana> & Cia", "1.000.000,00"}));
    // The exact bytes matter besides the parsed values: amounts are quoted because of their
    // decimal comma, the plain code is not, and quotes inside a text are doubled.
    EXPECT_EQ(linhas[1], QStringLiteral("1,\"Calçados Ávila, Ltda\",\"1.234,50\""));
    EXPECT_EQ(linhas[2], QStringLiteral("2,\"José \"\"Zé\"\" Souza\",\"50,00\""));
}

// Seventy rows are enough for a second page, so tables and repeated headers can be counted.
TEST_F(ExportacaoTeste, HtmlUmaTabelaPorPaginaUmaCelulaPorTexto)
{
    ListaClientes l(70);
    ASSERT_TRUE(l.rel.prepara());
    ASSERT_GE(l.rel.documento().quantidadePaginas(), 2);
    const QByteArray html = ExportaHtml(l.rel.documento());
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<title>Relatório de Clientes</title>"));
    // The opening of the tag without its end also matches a table that carries attributes.
    EXPECT_EQ(html.count("<table"), l.rel.documento().quantidadePaginas());
    const QList<QStringList> linhas = celulasHtml(html);
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[0], (QStringList{"Relatório de Clientes", "Código", "Nome", "Limite de Crédito"}));
    EXPECT_EQ(linhas[1], (QStringList{"1", "Calçados Ávila, Ltda", "1.234,50"}));
    // celulasHtml does not decode entities, so the escaped form is what is expected here.
    EXPECT_EQ(linhas[2], (QStringList{"2", "José &quot;Zé&quot; Souza", "50,00"}));
    EXPECT_EQ(linhas[3], (QStringList{"3", "Maria &lt;Ana&gt; &amp; Cia", "1.000.000,00"}));
    // Detail rows have three cells and page headers four, so the header repeated on the second
    // page is not counted.
    int detalhes = 0;
    for (const QStringList &c : linhas)
        if (c.size() == 3)
            ++detalhes;
    EXPECT_EQ(detalhes, 70);
    // The title's style goes with its cell.
    static const QRegularExpression titulo(
        QStringLiteral("<td style=\"([^\"]*)\">Relatório de Clientes</td>"));
    // The pattern picks the style of the first title cell. The font name is in single quotes
    // because the attribute itself is in double ones.
    const QString estilo = titulo.match(QString::fromUtf8(html)).captured(1);
    EXPECT_TRUE(estilo.contains(QLatin1String("font-family:'Times New Roman'")));
    EXPECT_TRUE(estilo.contains(QLatin1String("font-weight:bold")));
    EXPECT_TRUE(estilo.contains(QLatin1String("font-style:italic")));
    EXPECT_TRUE(estilo.contains(QLatin1String("color:#ff0000")));
}

// Exporta must write the same bytes as the function called directly. The extension is read without
// regard to case; .doc holds the text export and .xls the HTML one.
TEST_F(ExportacaoTeste, CadaEscolhaGravaOFormatoDaSuaExtensao)
{
    ListaClientes l;
    ASSERT_TRUE(l.rel.prepara());
    const Documento &d = l.rel.documento();
    const struct {
        const char *arquivo;
        FormatoExportacao formato;
        QByteArray conteudo;
    } casos[] = {
        {"a.txt", FormatoExportacao::Texto, ExportaTexto(d)},
        {"a.CSV", FormatoExportacao::Csv, ExportaCsv(d)},
        {"a.doc", FormatoExportacao::Word, ExportaTexto(d)},
        {"a.xls", FormatoExportacao::Excel, ExportaHtml(d)},
        {"a.htm", FormatoExportacao::Html, ExportaHtml(d)},
        {"a.html", FormatoExportacao::Html, ExportaHtml(d)},
        {"a.PDF", FormatoExportacao::Pdf, [&] {
             EXPECT_TRUE(EscrevePdf(d, caminho(QStringLiteral("referencia.pdf"))));
             return le(caminho(QStringLiteral("referencia.pdf")));
         }()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Starts from a known value, so for the cases other than Texto a match shows that the call
        // has set it.
        FormatoExportacao f = FormatoExportacao::Texto;
        ASSERT_TRUE(FormatoPorExtensao(QString::fromLatin1(c.arquivo), &f));
        EXPECT_EQ(f, c.formato);
        ASSERT_TRUE(Exporta(d, f, caminho(QString::fromLatin1(c.arquivo))));
        EXPECT_EQ(le(caminho(QString::fromLatin1(c.arquivo))), c.conteudo);
    }
    // The last extension decides, so "a.txt.bak" is refused. These calls pass no place for the
    // format, as none is found.
    for (const char *sem : {"a", "a.qrp", "a.txt.bak"})
        EXPECT_FALSE(FormatoPorExtensao(QString::fromLatin1(sem), nullptr)) << sem;
    QString erro;
    // The folder does not exist: the export returns false and gives the reason in erro.
    EXPECT_FALSE(Exporta(d, FormatoExportacao::Texto, caminho(QStringLiteral("nao/existe/a.txt")), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// A saved report must come back item by item, since the pages are painted and exported from these
// items and bands alone.
TEST_F(ExportacaoTeste, RelatorioGravadoVoltaIgual)
{
    ListaClientes l(60);
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // Added before prepara(), so that the pages contain an image item to save and compare.
    l.rel.bandaCabecalhoPagina()->criaImagem(QStringLiteral("QRImgLogo"), QRectF(600, 0, 20, 10), logo);
    ASSERT_TRUE(l.rel.prepara());
    const Documento &d = l.rel.documento();
    const QString arquivo = caminho(QStringLiteral("clientes.qrp"));
    ASSERT_TRUE(d.grava(arquivo));

    Documento lido;
    ASSERT_TRUE(lido.carrega(arquivo));
    EXPECT_EQ(lido.titulo, d.titulo);
    // The counts are asserted first because the loops below index both documents by the size of
    // the original.
    ASSERT_EQ(lido.quantidadePaginas(), d.quantidadePaginas());
    for (int n = 0; n < d.quantidadePaginas(); ++n) {
        const Pagina &a = d.paginas[n];
        const Pagina &b = lido.paginas[n];
        EXPECT_EQ(a.tamanho, b.tamanho);
        ASSERT_EQ(a.itens.size(), b.itens.size());
        ASSERT_EQ(a.bandas.size(), b.bandas.size());
        for (int i = 0; i < a.itens.size(); ++i) {
            const ItemPagina &x = a.itens[i];
            const ItemPagina &y = b.itens[i];
            EXPECT_EQ(x.tipo, y.tipo);
            EXPECT_EQ(x.ret, y.ret);
            EXPECT_EQ(x.texto, y.texto);
            EXPECT_EQ(x.fonte.family(), y.fonte.family());
            EXPECT_EQ(x.fonte.pointSizeF(), y.fonte.pointSizeF());
            EXPECT_EQ(x.fonte.bold(), y.fonte.bold());
            EXPECT_EQ(x.fonte.italic(), y.fonte.italic());
            EXPECT_EQ(x.cor, y.cor);
            EXPECT_EQ(x.alinhamento, y.alinhamento);
            EXPECT_EQ(x.origem, y.origem);
            // Both must agree on having an image; pixels are compared just for items that have
            // one.
            EXPECT_EQ(x.imagem.isNull(), y.imagem.isNull());
            if (!x.imagem.isNull()) {
                // Brought to one pixel format first, as the stored image may be read back in
                // another format with the same pixels.
                EXPECT_EQ(x.imagem.convertToFormat(QImage::Format_RGB32), y.imagem.convertToFormat(QImage::Format_RGB32));
            }
        }
        for (int i = 0; i < a.bandas.size(); ++i) {
            EXPECT_EQ(a.bandas[i].nome, b.bandas[i].nome);
            EXPECT_EQ(a.bandas[i].ret, b.bandas[i].ret);
            // A band refers to its items by first index and count, so these must survive along
            // with the items' order.
            EXPECT_EQ(a.bandas[i].primeiroItem, b.bandas[i].primeiroItem);
            EXPECT_EQ(a.bandas[i].quantidadeItens, b.bandas[i].quantidadeItens);
        }
    }
    // What is not a saved report, or is cut short, is refused and leaves the document empty.
    QByteArray inteiro = le(arquivo);
    // The three inputs are foreign text, the first half of a good file, and nothing at all.
    for (const QByteArray &ruim : {QByteArray("texto qualquer"), inteiro.left(inteiro.size() / 2), QByteArray()}) {
        QBuffer b;
        b.setData(ruim);
        b.open(QIODevice::ReadOnly);
        // Starts as a copy of a full document, so being empty afterwards shows that the failed
        // load cleared it.
        Documento x = d;
        EXPECT_FALSE(x.carrega(b));
        EXPECT_TRUE(x.vazio());
    }
}

// gravaPdf is called without prepara() before it; the document is read afterwards for the number
// of pages.
TEST_F(ExportacaoTeste, PdfTemOTextoDoRelatorio)
{
    ListaClientes l(70);
    const QString arquivo = caminho(QStringLiteral("clientes.pdf"));
    QString erro;
    ASSERT_TRUE(l.rel.gravaPdf(arquivo, &erro)) << erro.toStdString();
    const QByteArray pdf = le(arquivo);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The line break keeps "/Type /Pages", the node above the pages, out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n"), l.rel.documento().quantidadePaginas());
    const QString texto = vx::teste::TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Clientes"))) << texto.left(500).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Calçados Ávila, Ltda")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.000.000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Maria <Ana> & Cia")));
    // The title is in the page header, so it appears once on each page.
    EXPECT_EQ(texto.count(QStringLiteral("Relatório de Clientes")), l.rel.documento().quantidadePaginas());

    // The free function takes a finished document and reports a folder that does not exist in the
    // same way as Exporta.
    EXPECT_FALSE(GravaPdf(l.rel.documento(), caminho(QStringLiteral("nao/existe/x.pdf")), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// At scale 1.0 a page unit is a pixel, so rectangles of the document can be used as image
// coordinates.
TEST_F(ExportacaoTeste, PaginaPintadaMostraTextoEFundoBranco)
{
    ListaClientes l;
    ASSERT_TRUE(l.rel.prepara());
    const Pagina &p = l.rel.documento().paginas[0];
    const QImage img = ImagemPagina(p, 1.0);
    EXPECT_EQ(img.size(), QSize(qRound(p.tamanho.width()), qRound(p.tamanho.height())));
    // Red pixels of the title inside its rectangle, none elsewhere on the page's top.
    const QRectF titulo = p.itensDe(QStringLiteral("QRLblTitulo")).value(0).ret;
    int vermelhos = 0;
    for (int y = int(titulo.top()); y < int(titulo.bottom()); ++y)
        for (int x = int(titulo.left()); x < int(titulo.right()); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The limits are loose because glyph edges are blends of red and the white page.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++vermelhos;
        }
    EXPECT_GT(vermelhos, 50);
    // A point in the blank corner of the page shows that the background was painted.
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
    // A text wider than its box is cut at the box.
    const QRectF longo(200, 300, 60, 20);
    // A page made by hand with one item, so nothing else can darken the area to the right of the
    // box.
    Pagina corte;
    corte.tamanho = p.tamanho;
    ItemPagina t;
    t.ret = longo;
    t.texto = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    t.fonte = FonteRelatorio(QStringLiteral("Arial"), 10);
    corte.itens << t;
    const QImage cortada = ImagemPagina(corte, 1.0);
    int dentro = 0, fora = 0;
    // Counts dark pixels inside the box (x 200 to 259) and to its right from x 262; the two
    // columns between are left for softened edges. Each comparison adds 0 or 1.
    for (int y = 300; y < 320; ++y) {
        for (int x = 200; x < 260; ++x)
            dentro += cortada.pixelColor(x, y).lightness() < 128;
        for (int x = 262; x < 400; ++x)
            fora += cortada.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_GT(dentro, 20);
    EXPECT_EQ(fora, 0);
    // The line under each row is drawn.
    const ItemPagina linha = p.itens[p.bandas[1].primeiroItem + 3];
    ASSERT_EQ(linha.tipo, TipoItem::Linha);
    // Sampled 10 units in from the left end, away from the tip of the line.
    EXPECT_EQ(img.pixelColor(int(linha.ret.left()) + 10, int(linha.ret.top())), QColor(Qt::black));
}

} // namespace
