/*
 * Turns the page model of a prepared report into bytes of text, CSV or HTML and writes them to a
 * file. Plain text is rebuilt from positions: the texts of a page are grouped into rows by height
 * and set at character columns. CSV and HTML follow the printed bands instead, one record or table
 * row for each band that has text. A single entry point picks the export by format and hands the
 * bytes to the file writer, while PDF takes a path of its own.
 */
#include "reporting/exportacao.h"

#include "core/gravacao_arquivo.h"
#include "core/texto1252.h"
#include "reporting/pdf.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vx::rel {

namespace {

// A left-aligned text that starts 60 units to the right of the page's leftmost text goes to column
// 10.
constexpr double UNIDADES_POR_CARACTER = 6.0;

// Height of one line of a text item, for placing the lines of a several-line text.
double alturaLinha(const ItemPagina &i)
{
    // A font sized in pixels reports a point size of -1; 10 points are assumed for it.
    const double pontos = i.fonte.pointSizeF() > 0 ? i.fonte.pointSizeF() : 10.0;
    return pontos * UNIDADES_POR_PONTO * 1.15;
}

double tolerancia(const ItemPagina &i)
{
    // Half a line, so neighbouring lines of one several-line text stay on separate rows while
    // slightly shifted texts still meet on one.
    return alturaLinha(i) / 2;
}

// One line of a text item. A several-line item gives one of these per line that is not blank, all
// with the item's left and right edges.
struct Trecho {
    double y;
    double x;
    double direita;
    Qt::Alignment alinhamento;
    QString texto;
    double tolerancia;
};

// Splits the items into single lines, sorts them by height, cuts that sequence into rows and then
// sets each row from left to right.
QList<QString> linhasTexto(const Pagina &p)
{
    QList<Trecho> trechos;
    // Starts at the page width and shrinks to the leftmost text, which becomes column 0; the
    // page's own left margin does not turn into blanks.
    double esquerda = p.tamanho.width();
    for (const ItemPagina &i : p.itens) {
        if (i.tipo != TipoItem::Texto || i.texto.isEmpty())
            continue;
        const QStringList linhas = i.texto.split(QLatin1Char('\n'));
        for (int k = 0; k < linhas.size(); ++k) {
            // A blank line gives no piece, but k still counts it, so the lines below keep their
            // height.
            if (linhas[k].trimmed().isEmpty())
                continue;
            trechos << Trecho{i.ret.top() + k * alturaLinha(i), i.ret.left(), i.ret.right(),
                              i.alinhamento, linhas[k], tolerancia(i)};
            esquerda = std::min(esquerda, i.ret.left());
        }
    }
    // Stable, so pieces at the same height keep the order of the page's items.
    std::stable_sort(trechos.begin(), trechos.end(), [](const Trecho &a, const Trecho &b) { return a.y < b.y; });

    QList<QString> saida;
    for (int k = 0; k < trechos.size();) {
        const double y0 = trechos[k].y;
        const double tol = trechos[k].tolerancia;
        int fim = k;
        // Heights are compared with the row's first piece, not with the previous one, so a row
        // cannot creep downwards: with a tolerance of 20, tops 0, 15 and 25 give a row of two and
        // then a new one.
        while (fim < trechos.size() && trechos[fim].y - y0 < tol)
            ++fim;
        QList<Trecho> linha = trechos.mid(k, fim - k);
        std::stable_sort(linha.begin(), linha.end(), [](const Trecho &a, const Trecho &b) { return a.x < b.x; });
        QString s;
        for (const Trecho &t : linha) {
            const int n = int(t.texto.size());
            int coluna;
            // A right-aligned text ends at its edge's column: an edge 300 units from the left is
            // column 50, so 8 characters begin at 42.
            if (t.alinhamento & Qt::AlignRight)
                coluna = int(std::lround((t.direita - esquerda) / UNIDADES_POR_CARACTER)) - n;
            else if (t.alinhamento & Qt::AlignHCenter)
                coluna = int(std::lround(((t.x + t.direita) / 2 - esquerda) / UNIDADES_POR_CARACTER)) - n / 2;
            else
                coluna = int(std::lround((t.x - esquerda) / UNIDADES_POR_CARACTER));
            // A text whose column is already taken moves right, past one blank, instead of
            // overwriting or being cut. This also lifts negative columns to 0 and keeps the number
            // of padding blanks from going below zero.
            const int minimo = s.isEmpty() ? 0 : int(s.size()) + 1;
            coluna = std::max(coluna, minimo);
            s += QString(coluna - s.size(), QLatin1Char(' '));
            s += t.texto;
        }
        // Blanks can only be left here by the texts themselves, as padding is written before a
        // text and not after it.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        saida << s;
        k = fim;
    }
    return saida;
}

// The texts of a printed band, top to bottom and left to right.
QList<ItemPagina> textosDaBanda(const Pagina &p, const BandaImpressa &b)
{
    QList<ItemPagina> r;
    // Items of other kinds and empty texts give no field, so records can differ in their number of
    // fields.
    for (const ItemPagina &i : p.itensDe(b))
        if (i.tipo == TipoItem::Texto && !i.texto.isEmpty())
            r << i;
    std::stable_sort(r.begin(), r.end(), [](const ItemPagina &a, const ItemPagina &c) {
        const double tol = std::min(tolerancia(a), tolerancia(c));
        if (std::abs(a.ret.top() - c.ret.top()) >= tol)
            return a.ret.top() < c.ret.top();
        return a.ret.left() < c.ret.left();
    });
    return r;
}

// Line feeds become blanks first, so they do not force quotes; a carriage return, the separator or
// a quote does. With a comma as separator 1.234,50 is written "1.234,50", and a quote inside the
// text is doubled.
QString campoCsv(QString texto, QChar separador)
{
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (texto.contains(separador) || texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\r'))) {
        texto.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + texto + QLatin1Char('"');
    }
    return texto;
}

QString escapaHtml(const QString &t)
{
    QString r = t.toHtmlEscaped();
    // Done after the escaping, which would otherwise turn the inserted tags into visible text.
    r.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return r;
}

// Writes only what differs from a table cell's defaults: black text, no fill and left alignment
// add nothing to the style.
QString estiloHtml(const ItemPagina &i)
{
    QString s = QStringLiteral("font-family:'%1';font-size:%2pt")
                    .arg(i.fonte.family().toHtmlEscaped())
                    .arg(i.fonte.pointSizeF() > 0 ? i.fonte.pointSizeF() : 10.0);
    if (i.fonte.bold())
        s += QLatin1String(";font-weight:bold");
    if (i.fonte.italic())
        s += QLatin1String(";font-style:italic");
    if (i.fonte.underline())
        s += QLatin1String(";text-decoration:underline");
    if (i.cor.isValid() && i.cor != QColor(Qt::black))
        s += QLatin1String(";color:") + i.cor.name();
    // Only a fully transparent fill is left out; name() gives the colour without its alpha, so a
    // partly transparent one is written as solid.
    if (i.preenchimento.isValid() && i.preenchimento.alpha() > 0)
        s += QLatin1String(";background-color:") + i.preenchimento.name();
    if (i.alinhamento & Qt::AlignRight)
        s += QLatin1String(";text-align:right");
    else if (i.alinhamento & Qt::AlignHCenter)
        s += QLatin1String(";text-align:center");
    return s;
}

} // namespace

// The blank line goes before each page but the first, so the text does not end with one. A page
// without text adds no row of its own.
QByteArray ExportaTexto(const Documento &documento)
{
    QString saida;
    for (int n = 0; n < documento.paginas.size(); ++n) {
        if (n > 0)
            saida += QLatin1String("\r\n");
        for (const QString &l : linhasTexto(documento.paginas[n]))
            saida += l + QLatin1String("\r\n");
    }
    return ParaCp1252(saida);
}

// Pages leave no mark: their records follow each other without a break.
QByteArray ExportaCsv(const Documento &documento, QChar separador)
{
    QString saida;
    for (const Pagina &p : documento.paginas) {
        for (const BandaImpressa &b : p.bandas) {
            const QList<ItemPagina> textos = textosDaBanda(p, b);
            if (textos.isEmpty())
                continue;
            QStringList campos;
            for (const ItemPagina &i : textos)
                campos << campoCsv(i.texto, separador);
            saida += campos.join(separador) + QLatin1String("\r\n");
        }
    }
    return ParaCp1252(saida);
}

QByteArray ExportaHtml(const Documento &documento)
{
    QString h;
    h += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>")
         + documento.titulo.toHtmlEscaped() + QLatin1String("</title>\n<style>\n")
         + QLatin1String("table { border-collapse: collapse; margin-bottom: 12pt; }\n"
                         "td { padding: 1px 6px; vertical-align: top; white-space: nowrap; }\n"
                         "table.quebra { page-break-after: always; }\n")
         + QLatin1String("</style>\n</head>\n<body>\n");
    // A page without text still gets its table, empty. The class that forces a page break is left
    // off the last table, which would otherwise be followed by an empty sheet in print.
    for (int n = 0; n < documento.paginas.size(); ++n) {
        const Pagina &p = documento.paginas[n];
        h += n + 1 < documento.paginas.size() ? QLatin1String("<table class=\"quebra\">\n")
                                              : QLatin1String("<table>\n");
        for (const BandaImpressa &b : p.bandas) {
            const QList<ItemPagina> textos = textosDaBanda(p, b);
            if (textos.isEmpty())
                continue;
            h += QLatin1String("<tr>");
            for (const ItemPagina &i : textos)
                h += QLatin1String("<td style=\"") + estiloHtml(i) + QLatin1String("\">")
                     + escapaHtml(i.texto) + QLatin1String("</td>");
            h += QLatin1String("</tr>\n");
        }
        h += QLatin1String("</table>\n");
    }
    h += QLatin1String("</body>\n</html>\n");
    // Must stay UTF-8, as the meta line in the head declares it.
    return h.toUtf8();
}

namespace {

// Word and Excel take no conversion of their own; they are the text and HTML bytes under another
// file name.
QByteArray exportacao(const Documento &documento, FormatoExportacao formato)
{
    switch (formato) {
    case FormatoExportacao::Texto:
    case FormatoExportacao::Word:
        return ExportaTexto(documento);
    case FormatoExportacao::Csv:
        return ExportaCsv(documento);
    case FormatoExportacao::Html:
    case FormatoExportacao::Excel:
        return ExportaHtml(documento);
    case FormatoExportacao::Pdf:
        // Exporta sends PDF elsewhere before it gets here, so the empty result is not written for
        // it.
        break;
    }
    return QByteArray();
}

} // namespace

// PDF goes straight to its own writer, which takes the file name itself. For the other formats the
// whole export is built in memory before the file is touched. The message is filled only on
// failure and only when the caller passed a place for it.
bool Exporta(const Documento &documento, FormatoExportacao formato, const QString &arquivo, QString *erro)
{
    if (formato == FormatoExportacao::Pdf)
        return EscrevePdf(documento, arquivo, erro);
    const ResultadoRegra r = GravaArquivo(arquivo, exportacao(documento, formato));
    if (!r && erro)
        *erro = r.mensagem;
    return r.feito();
}

// Looks at what follows the last dot, in lower case, so "vendas.2.CSV" is CSV. On an unknown
// extension formato keeps its value; it may be null when only the answer matters.
bool FormatoPorExtensao(const QString &arquivo, FormatoExportacao *formato)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    FormatoExportacao f;
    if (ext == QLatin1String("txt"))
        f = FormatoExportacao::Texto;
    else if (ext == QLatin1String("csv"))
        f = FormatoExportacao::Csv;
    else if (ext == QLatin1String("doc"))
        f = FormatoExportacao::Word;
    else if (ext == QLatin1String("xls"))
        f = FormatoExportacao::Excel;
    else if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        f = FormatoExportacao::Html;
    else if (ext == QLatin1String("pdf"))
        f = FormatoExportacao::Pdf;
    else
        return false;
    if (formato)
        *formato = f;
    return true;
}

} // namespace vx::rel
