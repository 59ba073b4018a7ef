// The table export: the files it writes (read back), the filters it puts into SQL, and
// the wizard from the choice of tables to the exported file.

#include "widget_teste.h"

#include "reporting/exportacao/arquivos_exportacao.h"
#include "reporting/exportacao/consulta_exportacao.h"
#include "reporting/exportacao/tftableexport.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/gravador_mensagens.h"
#include "support/qt_impressao.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::exportacao;
using vx::teste::WidgetDe;

namespace {

// A small result: a code, a name of 8 characters, an amount with its display pattern and
// caption, and a note that holds the characters that break naive files.
struct Resultado
{
    // The sizes given to the fields matter: the fixed text takes its column widths from them and
    // from the captions.
    db::TabelaMemoria t{QStringLiteral("IBDSTableExport")};
    Resultado()
    {
        t.adicionaCampo(QStringLiteral("CODIGO"), db::TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("NOME"), db::TipoCampo::Texto, 8);
        t.adicionaCampo(QStringLiteral("VALOR"), db::TipoCampo::Real);
        t.adicionaCampo(QStringLiteral("OBS"), db::TipoCampo::Texto, 60);
        // VALOR has both a pattern and a caption, which shows which writers use the shown text,
        // the raw number, the caption or the field name.
        t.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("###,###,##0.00"));
        t.setRotulo(QStringLiteral("VALOR"), QStringLiteral("Vr. Total"));
        t.setRotulo(QStringLiteral("OBS"), QStringLiteral("Observação"));
        t.cria();
        linha(1, QStringLiteral("Ana"), 1234.5, QStringLiteral("simples"));
        // The note has a separator, quotes, a line break and markup characters, so one row tries
        // the escaping of the different writers.
        linha(22, QStringLiteral("Bê"), 0.5, QStringLiteral("a;b \"c\"\r\nd <e> & f"));
    }
    // Adds one record; values are set between append and post, which stores them.
    void linha(int c, const QString &n, double v, const QString &o)
    {
        t.append();
        t.campo(QStringLiteral("CODIGO")).setValor(c);
        t.campo(QStringLiteral("NOME")).setValor(n);
        t.campo(QStringLiteral("VALOR")).setValor(v);
        t.campo(QStringLiteral("OBS")).setValor(o);
        t.post();
    }
};

const QString obs2 = QStringLiteral("a;b \"c\"\r\nd <e> & f");

// Reads one part of a zip package. A package that does not open, a part that is missing and one
// that cannot be read all give an empty array, so the callers' checks on content fail.
QByteArray entrada(const QString &zip, const QString &nome)
{
    QuaZip z(zip);
    if (!z.open(QuaZip::mdUnzip) || !z.setCurrentFile(nome))
        return QByteArray();
    // Reads the part chosen by setCurrentFile through z, so z has to stay open as long as f is
    // used; being declared later, f is destroyed first.
    QuaZipFile f(&z);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// A sheet read back: each cell by reference ("B2"), whether it is a number cell, its value
// (the number's text, or the inline text), its style; and the styles' number formats.
struct CelulaLida
{
    bool numero = false;
    QString texto;
    // The index into the cellXfs list of the styles part; 0 when the cell names no style.
    int estilo = 0;
};

struct PlanilhaLida
{
    QHash<QString, CelulaLida> celulas;
    QList<int> formatosDosEstilos;         // numFmtId per cellXfs entry
    QHash<int, QString> codigos;           // numFmtId -> formatCode
    // Follows cell style to numFmtId to formatCode. An id without a numFmt entry gives an empty
    // text, so a cell with no pattern of its own is expected as "".
    QString formato(const CelulaLida &c) const { return codigos.value(formatosDosEstilos.value(c.estilo)); }
};

// Reads the sheet part first and the styles part after it; the link between them is made later by
// formato().
PlanilhaLida lePlanilha(const QString &xlsx)
{
    PlanilhaLida p;
    QXmlStreamReader x(entrada(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    // True inside a value or text element, so blanks between other elements are not added to a
    // cell.
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            // The cell is stored at its opening tag, so even one without a value would be found in
            // the map. A reference that is absent means that no cell element was written.
            CelulaLida c;
            const QStringView t = x.attributes().value(QLatin1String("t"));
            // In the sheet format a cell without a type is a number; texts carry a type such as an
            // inline string.
            c.numero = t.isEmpty() || t == QLatin1String("n");
            c.estilo = x.attributes().value(QLatin1String("s")).toInt();
            p.celulas.insert(ref, c);
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            dentro = true;
        } else if (x.isEndElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            dentro = false;
        } else if (x.isCharacters() && dentro) {
            // Appended, because the reader may hand over one text in several pieces.
            p.celulas[ref].texto += x.text();
        }
    }
    // A broken document also ends the loop, so the error has to be asked for afterwards.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    QXmlStreamReader e(entrada(xlsx, QStringLiteral("xl/styles.xml")));
    // xf elements also occur in cellStyleXfs, but a cell's style counts through cellXfs, so
    // entries are collected just between its tags.
    bool xfs = false;
    while (!e.atEnd()) {
        e.readNext();
        if (e.isStartElement() && e.name() == QLatin1String("numFmt"))
            p.codigos.insert(e.attributes().value(QLatin1String("numFmtId")).toInt(),
                             e.attributes().value(QLatin1String("formatCode")).toString());
        else if (e.isStartElement() && e.name() == QLatin1String("cellXfs"))
            xfs = true;
        else if (e.isEndElement() && e.name() == QLatin1String("cellXfs"))
            xfs = false;
        else if (xfs && e.isStartElement() && e.name() == QLatin1String("xf"))
            p.formatosDosEstilos << e.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    EXPECT_FALSE(e.hasError()) << e.errorString().toStdString();
    return p;
}

// The texts of the elements named `celula` grouped by the elements named `linha`.
QList<QStringList> tabelaXml(const QByteArray &xml, const QString &linha, const QString &celula)
{
    // Used for the Word document as well as plain XML: name() leaves out the namespace prefix, so
    // "tr" matches w:tr.
    QList<QStringList> r;
    QXmlStreamReader x(xml);
    QString texto;
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == linha)
            r.append(QStringList());
        else if (x.isStartElement() && x.name() == celula) {
            dentro = true;
            // Cleared at the start of a cell, so text is gathered over the several runs a cell may
            // have.
            texto.clear();
        } else if (x.isStartElement() && x.name() == QLatin1String("br"))
            texto += QLatin1Char('\n');
        else if (x.isCharacters() && dentro)
            texto += x.text();
        else if (x.isEndElement() && x.name() == celula) {
            dentro = false;
            // Needs an open row: a cell element must come after a row element.
            r.last() << texto;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}


// A column is 4 wider than the larger of its caption and its field's width.
TEST(ExportacaoTabelaArquivos, FixedTextColumnsAreWideEnoughAndNeverCut)
{
    Resultado r;
    // CODIGO: 4 + 11; NOME: 4 + 8; Vr. Total: 4 + 10; Observação: 4 + 60.
    const QByteArray esperado = QByteArray("CODIGO         NOME        Vr. Total     Observa\xe7\xe3o")
                                + QByteArray(64 - 10, ' ') + "\r\n"
                                + "1              Ana         1.234,50      simples" + QByteArray(64 - 7, ' ') + "\r\n";
    const QByteArray texto = TextoFixo(r.t);
    EXPECT_TRUE(texto.startsWith(esperado)) << texto.constData();

    // A text longer than its column shifts the rest of its line.
    r.t.setRotulo(QStringLiteral("CODIGO"), QStringLiteral("C"));
    r.t.campo(QStringLiteral("NOME"));
    // One-character fields under a longer caption: "Um rótulo longo" has 15 characters, so column
    // A is 19 wide and B is 1 + 4 = 5.
    db::TabelaMemoria curta{QStringLiteral("T")};
    curta.adicionaCampo(QStringLiteral("A"), db::TipoCampo::Texto, 1);
    curta.adicionaCampo(QStringLiteral("B"), db::TipoCampo::Texto, 1);
    curta.cria();
    curta.append();
    curta.campo(QStringLiteral("A")).setValor(QStringLiteral("x"));
    curta.campo(QStringLiteral("B")).setValor(QStringLiteral("y"));
    curta.post();
    // Set after the table was created and filled: the caption is read when the text is written.
    curta.setRotulo(QStringLiteral("A"), QStringLiteral("Um rótulo longo"));
    EXPECT_EQ(TextoFixo(curta), QByteArray("Um r\xf3tulo longo    B    \r\nx                  y    \r\n"));
}

TEST(ExportacaoTabelaArquivos, FixedTextKeepsEachRecordOnOneLine)
{
    // The second row's note holds a CR LF: in the file it is one blank, and every line of
    // the file is one record, as wide as the columns make it.
    Resultado r;
    // Split at the LF, so the lines keep their CR, and the text after the last CR LF is an empty
    // fourth entry.
    const QList<QByteArray> linhas = TextoFixo(r.t).split('\n');
    ASSERT_EQ(linhas.size(), 4) << TextoFixo(r.t).constData();   // header, two rows, the end
    EXPECT_TRUE(linhas[3].isEmpty());
    // CR LF has turned into one blank, which leaves 17 characters of note to be filled up to 64.
    EXPECT_EQ(linhas[2], QByteArray("22             B\xea          0,50          a;b \"c\" d <e> & f")
                             + QByteArray(64 - 17, ' ') + "\r");
    // The four widths plus the CR give 106 bytes, for the labels as well as for the rows.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(linhas[i].size(), 15 + 12 + 14 + 64 + 1) << i;

    // Each kind of break or tab becomes one blank; CR LF counts as one break.
    const struct {
        // Besides CR and LF the table covers tab, vertical tab, form feed, and the Unicode line,
        // paragraph and next-line characters. A break at the end becomes a blank too and is not
        // trimmed.
        const char *texto;
        const char *esperado;
    } casos[] = {
        {"a\r\nb", "a b"},
        {"a\nb", "a b"},
        {"a\rb", "a b"},
        {"a\n\rb", "a  b"},           // LF then CR: two breaks
        {"a\r\n\r\nb", "a  b"},      // an empty line between
        {"a\tb\vc\fd", "a b c d"},
        {"a\u2028b\u2029c\u0085d", "a b c d"},
        {"linha\r\n", "linha "},
        {"sem quebra", "sem quebra"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EmUmaLinha(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

// A semicolon follows the last field as well. Amounts are not quoted, since the decimal comma is
// no separator here, and a quoted note keeps its line break, so one record may cover two lines.
TEST(ExportacaoTabelaArquivos, SeparatedTextQuotesWhatWouldBreakIt)
{
    Resultado r;
    EXPECT_EQ(TextoSeparado(r.t), QByteArray("CODIGO;NOME;Vr. Total;Observa\xe7\xe3o;\r\n"
                                             "1;Ana;1.234,50;simples;\r\n"
                                             "22;B\xea;0,50;\"a;b \"\"c\"\"\r\nd <e> & f\";\r\n"));
}

// Captions become element names and values their text; the document is read with a parser, so
// wrong escaping or an invalid name shows as an error.
TEST(ExportacaoTabelaArquivos, XmlReadsBackWithValidElementNames)
{
    Resultado r;
    const QByteArray doc = TabelaXml(r.t);
    QXmlStreamReader x(doc);
    QList<QList<QPair<QString, QString>>> linhas;
    QString raiz;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // The first element is the root, "row" starts a record, and what is left is a field.
        // readElementText moves past the end tag, so the loop goes on with the next field.
        if (raiz.isEmpty())
            raiz = x.name().toString();
        else if (x.name() == QLatin1String("row"))
            linhas.append(QList<QPair<QString, QString>>());
        else
            linhas.last().append({x.name().toString(), x.readElementText()});
    }
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    EXPECT_EQ(raiz, QStringLiteral("TableExport"));
    ASSERT_EQ(linhas.size(), 2);
    // An XML parser turns CR LF into LF, so the note comes back with a single line feed.
    const QList<QPair<QString, QString>> segunda{{QStringLiteral("CODIGO"), QStringLiteral("22")},
                                                 {QStringLiteral("NOME"), QStringLiteral("Bê")},
                                                 {QStringLiteral("Vr._Total"), QStringLiteral("0,50")},
                                                 {QStringLiteral("Observação"), QStringLiteral("a;b \"c\"\nd <e> & f")}};
    EXPECT_EQ(linhas[1], segunda);

    // A name may not begin with a digit or a hyphen, so an underscore is put before it; characters
    // that do not fit become one underscore each, such as the five after the N in "Nº (%)". The
    // colon is replaced too, as it would mark a namespace prefix.
    const struct {
        const char *rotulo;
        const char *nome;
    } nomes[] = {{"Código", "Código"}, {"Vr. Total", "Vr._Total"}, {"1a Parcela", "_1a_Parcela"},
                 {"", "_"}, {"a:b", "a_b"}, {"-x", "_-x"}, {"Nº (%)", "N_____"}};
    for (const auto &n : nomes)
        EXPECT_EQ(NomeElementoXml(QString::fromUtf8(n.rotulo)), QString::fromUtf8(n.nome)) << n.rotulo;
}

// Captions are the header cells, and the values are the shown texts.
TEST(ExportacaoTabelaArquivos, HtmlTableCells)
{
    Resultado r;
    const QString h = QString::fromUtf8(TabelaHtml(r.t, QStringLiteral("TXPEDIDO")));
    EXPECT_TRUE(h.contains(QStringLiteral("<table border=\"1\">")));
    // Matches header and data cells alike; the dot has to match line breaks because a note may
    // contain one.
    static const QRegularExpression reCelula(QStringLiteral("<t([dh])>(.*?)</t[dh]>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QStringList celulas;
    // A text document reads the cell much as a browser does: entities are decoded and the line
    // break collapses into one blank, which is why the last expected text has a blank after "c".
    for (auto it = reCelula.globalMatch(h); it.hasNext();) {
        QTextDocument d;
        d.setHtml(it.next().captured(2));
        celulas << d.toPlainText();
    }
    EXPECT_EQ(celulas, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("Vr. Total"),
                                    QStringLiteral("Observação"), QStringLiteral("1"), QStringLiteral("Ana"),
                                    QStringLiteral("1.234,50"), QStringLiteral("simples"), QStringLiteral("22"),
                                    QStringLiteral("Bê"), QStringLiteral("0,50"), QStringLiteral("a;b \"c\" d <e> & f")}));
}

// Here the header holds the field names and not the captions: VALOR where the text formats have
// "Vr. Total".
TEST(ExportacaoTabelaArquivos, WordAndExcelPackagesHoldTheTable)
{
    QTemporaryDir pasta;
    Resultado r;
    const QString docx = pasta.filePath(QStringLiteral("t.docx"));
    const QString xlsx = pasta.filePath(QStringLiteral("t.xlsx"));
    ASSERT_TRUE(GravaDocx(r.t, docx));
    ASSERT_TRUE(GravaXlsx(r.t, xlsx));

    const QList<QStringList> esperado{
        {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("OBS")},
        {QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("1.234,50"), QStringLiteral("simples")},
        {QStringLiteral("22"), QStringLiteral("Bê"), QStringLiteral("0,50"), QStringLiteral("a;b \"c\"\nd <e> & f")}};

    // The content types, the relationships and the main part are what a program needs to find its
    // way into the package.
    EXPECT_TRUE(entrada(docx, QStringLiteral("[Content_Types].xml")).contains("wordprocessingml.document.main+xml"));
    EXPECT_TRUE(entrada(docx, QStringLiteral("_rels/.rels")).contains("word/document.xml"));
    // The same reader is used as for plain XML, with table rows and cells as its two levels.
    EXPECT_EQ(tabelaXml(entrada(docx, QStringLiteral("word/document.xml")), QStringLiteral("tr"), QStringLiteral("tc")),
              esperado);

    EXPECT_TRUE(entrada(xlsx, QStringLiteral("[Content_Types].xml")).contains("spreadsheetml.sheet.main+xml"));
    // The sheet is named in the workbook, and the workbook's relationships lead to the part that
    // holds it.
    EXPECT_TRUE(entrada(xlsx, QStringLiteral("xl/workbook.xml")).contains("name=\"Plan1\""));
    EXPECT_TRUE(entrada(xlsx, QStringLiteral("xl/_rels/workbook.xml.rels")).contains("worksheets/sheet1.xml"));
    // Numbers are number cells (a spreadsheet sums them), shown with the field's pattern;
    // texts are texts.
    const PlanilhaLida p = lePlanilha(xlsx);
    const QStringList cabecalho{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                                QStringLiteral("OBS")};
    // Builds the references A1 to D1.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.celulas.value(QString(QChar(u'A' + k)) + QLatin1Char('1')).texto, cabecalho[k]);
    // Row 1 holds the names, so the second record is in row 3.
    const CelulaLida codigo = p.celulas.value(QStringLiteral("A3"));
    EXPECT_TRUE(codigo.numero) << codigo.texto.toStdString();
    EXPECT_EQ(codigo.texto, QStringLiteral("22"));
    const CelulaLida valor = p.celulas.value(QStringLiteral("C2"));
    EXPECT_TRUE(valor.numero);
    // The cell stores 1234.5 itself; "1.234,50" comes from the pattern reached through its style.
    EXPECT_EQ(valor.texto.toDouble(), 1234.5);
    EXPECT_EQ(p.formato(valor), QStringLiteral("###,###,##0.00"));
    EXPECT_FALSE(p.celulas.value(QStringLiteral("B3")).numero);
    EXPECT_EQ(p.celulas.value(QStringLiteral("B3")).texto, QStringLiteral("Bê"));
    // The CR is taken out before comparing, so the break may be stored with or without it.
    EXPECT_EQ(p.celulas.value(QStringLiteral("D3")).texto.remove(QLatin1Char('\r')), QStringLiteral("a;b \"c\"\nd <e> & f"));
}

// One full row and one with nulls, over the field types that need a conversion for a spreadsheet.
TEST(ExportacaoTabelaArquivos, ExcelDatesAndAmountsAreDateAndNumberCells)
{
    QTemporaryDir pasta;
    db::TabelaMemoria t{QStringLiteral("IBDSTableExport")};
    t.adicionaCampo(QStringLiteral("EMISSAO"), db::TipoCampo::Data);
    t.adicionaCampo(QStringLiteral("MOMENTO"), db::TipoCampo::DataHora);
    t.adicionaCampo(QStringLiteral("HORA"), db::TipoCampo::Hora);
    t.adicionaCampo(QStringLiteral("TOTAL"), db::TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("GRANDE"), db::TipoCampo::Grande);
    // The field pattern writes minutes as nn; the sheet is expected to have mm.
    t.setDisplayFormat(QStringLiteral("MOMENTO"), QStringLiteral("dd/mm/yyyy hh:nn"));
    t.cria();
    // Takes QVariant so that an empty one can stand for null.
    auto linha = [&](const QVariant &d, const QVariant &m, const QVariant &h, const QVariant &v, const QVariant &g) {
        t.append();
        t.campo(QStringLiteral("EMISSAO")).setValor(d);
        t.campo(QStringLiteral("MOMENTO")).setValor(m);
        t.campo(QStringLiteral("HORA")).setValor(h);
        t.campo(QStringLiteral("TOTAL")).setValor(v);
        t.campo(QStringLiteral("GRANDE")).setValor(g);
        t.post();
    };
    // The large integer is 2^53 + 1, which a double cannot hold, so passing it through one would
    // change its last digit.
    linha(QDate(2026, 12, 9), QDateTime(QDate(1900, 3, 1), QTime(18, 0)), QTime(6, 0),
          QVariant::fromValue(Fixo::deTexto(QStringLiteral("-1234,5678"))), qint64(9007199254740993));
    // Null values leave their cells empty; a date the spreadsheets cannot hold stays text.
    linha(QDate(1899, 1, 2), QVariant(), QVariant(), QVariant::fromValue(Fixo::deTexto(QStringLiteral("0,01"))), QVariant());
    const QString xlsx = pasta.filePath(QStringLiteral("d.xlsx"));
    ASSERT_TRUE(GravaXlsx(t, xlsx));
    const PlanilhaLida p = lePlanilha(xlsx);

    // Dates are day numbers and times fractions of a day: 1 March 1900 is 61, 18:00 adds 0.75, and
    // 06:00 alone is 0.25. Amounts without a pattern have an empty format.
    const struct {
        const char *celula;
        bool numero;
        const char *valor;
        const char *formato;
    } casos[] = {
        {"A2", true, "46365", "dd/mm/yyyy"},
        {"B2", true, "61.75", "dd/mm/yyyy hh:mm"},
        {"C2", true, "0.25", "hh:mm:ss"},
        {"D2", true, "-1234.5678", ""},
        {"E2", true, "9007199254740993", ""},
        {"A3", false, "02/01/1899", ""},
        {"D3", true, "0.01", ""},
    };
    for (const auto &c : casos) {
        const CelulaLida lida = p.celulas.value(QLatin1String(c.celula));
        EXPECT_EQ(lida.numero, c.numero) << c.celula;
        if (c.numero) {
            // Compared as numbers, since the same value may be spelled in more than one way.
            EXPECT_DOUBLE_EQ(lida.texto.toDouble(), QString::fromLatin1(c.valor).toDouble()) << c.celula;
        }
        // Big integers go digit for digit, and texts as shown.
        if (QByteArray(c.celula) == "E2" || !c.numero) {
            EXPECT_EQ(lida.texto, QString::fromLatin1(c.valor)) << c.celula;
        }
        EXPECT_EQ(p.formato(lida), QString::fromLatin1(c.formato)) << c.celula;
    }
    // For a null no cell element is written at all, not an empty one.
    for (const char *vazia : {"B3", "C3", "E3"})
        EXPECT_FALSE(p.celulas.contains(QLatin1String(vazia))) << vazia;
}

TEST(ExportacaoTabelaArquivos, ExcelFileThatCannotBeWrittenLeavesTheOldOne)
{
    QTemporaryDir pasta;
    Resultado r;
    // A folder where the file should go: nothing is written and the folder stays.
    const QString ocupado = pasta.filePath(QStringLiteral("ocupado.xlsx"));
    // A folder with the name of the file cannot be replaced by it, so the write has to fail.
    ASSERT_TRUE(QDir().mkdir(ocupado));
    QString erro;
    EXPECT_FALSE(GravaXlsx(r.t, ocupado, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
    // Written over an earlier file, the new one replaces it whole, and no temporary is left.
    const QString xlsx = pasta.filePath(QStringLiteral("t.xlsx"));
    QFile antigo(xlsx);
    // Holds text that is no package, so reading the sheet back proves that the content was
    // replaced.
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();
    ASSERT_TRUE(GravaXlsx(r.t, xlsx));
    EXPECT_EQ(lePlanilha(xlsx).celulas.value(QStringLiteral("B2")).texto, QStringLiteral("Ana"));
    // Lists files and not folders, so "ocupado.xlsx" does not show, while a leftover temporary
    // file would.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.xlsx")});
}

// Stopped by its caller after the first record, a writer stops there: the packages leave
// no file (an earlier one stays as it was) and the text says it did not end.
TEST(ExportacaoTabelaArquivos, WriterStoppedLeavesNoFile)
{
    QTemporaryDir pasta;
    Resultado r;
    QList<qint64> vistos;
    // The writer passes the number of records written so far and goes on while the answer is true:
    // 1 < 1 is false, so it stops after the first.
    const Avanco paraNoPrimeiro = [&](qint64 n) {
        vistos << n;
        return n < 1;
    };
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    // The return value is how a caller learns that the text is incomplete, as the buffer keeps
    // what was already written.
    EXPECT_FALSE(EscreveTextoSeparado(r.t, buffer, paraNoPrimeiro));
    EXPECT_EQ(vistos, (QList<qint64>{1}));
    EXPECT_EQ(b.count("\r\n"), 2);   // the labels and the record written before it stopped
    // Both package writers have the same parameters, so they go through one loop; no error text is
    // asked for.
    for (const auto &grava : {GravaXlsx, GravaDocx}) {
        const QString arquivo = pasta.filePath(QStringLiteral("parado"));
        // Put back in each round, so both writers meet an earlier file under this name.
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        antigo.close();
        vistos.clear();
        EXPECT_FALSE(grava(r.t, arquivo, nullptr, paraNoPrimeiro));
        EXPECT_EQ(vistos, (QList<qint64>{1}));
        // Opened again by path, which reads what is on the disk after the stopped write.
        ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
        EXPECT_EQ(antigo.readAll(), QByteArray("antigo"));
        antigo.close();
        // Exactly one file: no partly written package is left beside the old one.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("parado")});
    }
}

// Numbers go into the SQL without quotes, so the typed text must be a value of the field's type as
// a whole; otherwise it is refused with one message.
TEST(ExportacaoTabelaFiltro, ValuesGoIntoSqlCheckedOrQuoted)
{
    teste::GravadorMensagens msgs;
    using T = db::TipoCampo;
    // The operators seen here are 0 =, 1 <>, 2 >, 5 <=, 6 begins with and 7 contains. The two like
    // forms quote the value even for an integer field.
    const struct {
        int operador;
        T tipo;
        const char *valor;
        const char *sql;   // nullptr: refused
    } casos[] = {
        {6, T::Inteiro, "12", " like '12%'"},
        {0, T::Inteiro, "12", " = 12"},
        {7, T::Texto, "o'c", " like '%o''c%'"},
        {0, T::Texto, "D'Avila", " = 'D''Avila'"},
        {2, T::Fixo, "1,5", " > 1.5"},
        {5, T::Grande, "123", " <= 123"},
        {0, T::Data, "05/03/2024", " = '03/05/2024'"},
        {1, T::Hora, "10:20", " <> '10:20'"},
        {0, T::Logico, "sim", " = TRUE"},
        {0, T::Inteiro, "1 or 1=1", nullptr},
        {0, T::Fixo, "1;drop", nullptr},
        {0, T::Logico, "1) or (1=1", nullptr},
        {0, T::Data, "32/01/2024", nullptr},
    };
    for (const auto &c : casos) {
        // Cleared for each case, so the count of messages belongs to this value.
        msgs.limpa();
        QString sql;
        const bool ok = CondicaoFiltro(c.operador, c.tipo, QString::fromUtf8(c.valor), &sql);
        if (c.sql) {
            EXPECT_TRUE(ok) << c.valor;
            EXPECT_EQ(sql, QString::fromUtf8(c.sql)) << c.valor;
            EXPECT_TRUE(msgs.vazio()) << c.valor;
        } else {
            EXPECT_FALSE(ok) << c.valor;
            EXPECT_EQ(msgs.mensagens().size(), 1) << c.valor;
        }
    }
    // Integers join large integers, and reals join fixed amounts. Date and time together joins
    // nothing here, not even its own type.
    EXPECT_TRUE(TiposCompativeis(T::Inteiro, T::Grande));
    EXPECT_TRUE(TiposCompativeis(T::Real, T::Fixo));
    EXPECT_FALSE(TiposCompativeis(T::Texto, T::Inteiro));
    EXPECT_FALSE(TiposCompativeis(T::DataHora, T::DataHora));
    EXPECT_FALSE(TiposCompativeis(T::Data, T::Hora));
}

// ---------------------------------------------------------------------------------------


class ExportacaoTabelaAssistente : public ::testing::Test
{
protected:
    // Creates three tables and fills two of them before the form is made, so that it can offer
    // them.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        auto &cx = banco.conexao();
        // CODIGO is an integer while PEDIDO in TXITEM is a bigint, so the join has to accept two
        // integer types. UDHUM and FLAG are columns the form must hold back.
        cx.executa(QStringLiteral("create table TXPEDIDO (CODIGO integer, CLIENTE varchar(30), TOTAL numeric(18,2),"
                                  " EMISSAO date, UDHUM varchar(75), FLAG integer)"));
        // Has no FLAG column, so a query on it gets no condition for deleted rows.
        cx.executa(QStringLiteral("create table TXITEM (PEDIDO bigint, DESCR varchar(40), QTD integer)"));
        cx.executa(QStringLiteral("create table TXOBS (PEDIDO integer, TEXTO varchar(20), FLAG integer)"));
        const char *pedidos = "insert into TXPEDIDO (CODIGO, CLIENTE, TOTAL, EMISSAO, FLAG) values (?, ?, ?, ?, ?)";
        // Codes 120, 121 and 125 begin with 12 and 9 does not, for the "begins with" filter. The
        // row of 125 has FLAG 3, the mark the queries leave out.
        cx.executa(QString::fromLatin1(pedidos), {120, QStringLiteral("D'Avila"), 10.5, QDate(2024, 3, 5), 1});
        cx.executa(QString::fromLatin1(pedidos), {121, QStringLiteral("Bruno"), 20, QDate(2024, 3, 6), 2});
        cx.executa(QString::fromLatin1(pedidos), {125, QStringLiteral("Apagado"), 30, QDate(2024, 3, 7), 3});
        cx.executa(QString::fromLatin1(pedidos), {9, QStringLiteral("Outro"), 40, QDate(2024, 3, 8), 1});
        const char *itens = "insert into TXITEM (PEDIDO, DESCR, QTD) values (?, ?, ?)";
        cx.executa(QString::fromLatin1(itens), {120, QStringLiteral("Sapato"), 2});
        cx.executa(QString::fromLatin1(itens), {120, QStringLiteral("Bota"), 1});
        cx.executa(QString::fromLatin1(itens), {121, QStringLiteral("Sandália"), 3});
        cx.executa(QString::fromLatin1(itens), {125, QStringLiteral("Chinelo"), 4});
        // Stands in for the program that opens finished files: paths are written down in abertos
        // instead.
        InstalaAbridorArquivos([this](const QString &c) { abertos << c; });
        form = std::make_unique<TFTableExport>(nullptr, &cx);
        form->show();
    }
    void TearDown() override
    {
        // The form goes first, while the database and the file opener it works with are still
        // there.
        form.reset();
        InstalaAbridorArquivos({});
    }

    // Widgets are found by object name, so renaming one in the form breaks the tests that use it.
    QComboBox *combo(const char *nome) { return WidgetDe<QComboBox>(*form, nome); }
    // The page index is compared with the page constants of TFTableExport.
    int pagina() { return WidgetDe<QStackedWidget>(*form, "NoteBook")->currentIndex(); }
    // The state of the forward button shows whether the page has what it needs.
    bool avancar() { return WidgetDe<QPushButton>(*form, "BtnAvancar")->isEnabled(); }
    // The fields a list offers, in its order.
    QStringList oferecidos(const char *lista)
    {
        QListWidget *campos = WidgetDe<QListWidget>(*form, lista);
        QStringList nomes;
        for (int i = 0; i < campos->count(); ++i)
            nomes << campos->item(i)->text();
        return nomes;
    }
    // Ticks fields by their exact name. A failed ASSERT leaves this helper but not the calling
    // test, which goes on with fewer fields ticked.
    void marca(const char *lista, const QStringList &campos)
    {
        QListWidget *l = WidgetDe<QListWidget>(*form, lista);
        for (const QString &c : campos) {
            const auto itens = l->findItems(c, Qt::MatchExactly);
            ASSERT_EQ(itens.size(), 1) << c.toStdString();
            itens.first()->setCheckState(Qt::Checked);
        }
    }

    teste::BancoTeste banco;
    QTemporaryDir pasta;
    teste::GravadorMensagens msgs;
    QStringList abertos;
    // Declared last and so destroyed first, should TearDown not have released it.
    std::unique_ptr<TFTableExport> form;
};


// The program's own control and layout tables are held back, and so are the system tables of the
// database.
TEST_F(ExportacaoTabelaAssistente, OffersOnlyBusinessTables)
{
    QStringList oferecidas;
    for (int i = 0; i < combo("CBoxTableMaster")->count(); ++i)
        oferecidas << combo("CBoxTableMaster")->itemText(i);
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("TXPEDIDO")));
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("CLIENTE")));
    for (const char *fora : {"ACESSO", "CONTROLE", "EMPRESA", "LISTAGEM", "MOVBCK", "PRNLPT", "PRNPADF", "SENHA",
                             "NEWLAYOUT", "NEWLAYOUTOBJECT"})
        EXPECT_FALSE(oferecidas.contains(QString::fromLatin1(fora))) << fora;
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("RDB$RELATIONS")));
    // The empty first entry lets the user go on without a detail table.
    EXPECT_EQ(combo("CBoxTableDetail1")->itemText(0), QString());
}

// The receivables offer their own columns only: not the stamp, the row version or the mark
// the database keeps of their payments on account.
TEST_F(ExportacaoTabelaAssistente, TheDatabasesBookkeepingIsNeverOffered)
{
    // BtnAvancarClick takes the direction: 1 goes forward and -1 back.
    form->BtnAvancarClick(1);
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("REC"));
    ASSERT_TRUE(avancar());
    form->BtnAvancarClick(1);
    // With no detail table there is nothing to join, so the filters follow the choice of tables
    // directly.
    ASSERT_EQ(pagina(), TFTableExport::Filtros);
    const QStringList nomes = oferecidos("ChLstBoxMaster");
    EXPECT_TRUE(nomes.contains(QStringLiteral("CODIGO")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("USERRECONF")));
    for (const char *fora : {"TEMPC", "VERSAOREG", "UDHUM", "FLAG"})
        EXPECT_FALSE(nomes.contains(QLatin1String(fora))) << fora;
}

// Walks the shortest way through the wizard, from one table to the result.
TEST_F(ExportacaoTabelaAssistente, WithOnlyAMasterTheJoinPageIsPassedOverBothWays)
{
    form->BtnAvancarClick(1);
    EXPECT_EQ(pagina(), TFTableExport::Tabelas);
    EXPECT_FALSE(avancar());
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("TXPEDIDO"));
    EXPECT_TRUE(avancar());
    // The second detail table cannot be chosen before there is a first.
    EXPECT_FALSE(combo("CBoxTableDetail2")->isEnabled());
    form->BtnAvancarClick(1);
    EXPECT_EQ(pagina(), TFTableExport::Filtros);
    // FLAG and UDHUM are never offered.
    const QStringList nomes = oferecidos("ChLstBoxMaster");
    // The order of the columns in the table is kept.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"), QStringLiteral("TOTAL"),
                                  QStringLiteral("EMISSAO")}));
    form->BtnAvancarClick(-1);
    EXPECT_EQ(pagina(), TFTableExport::Tabelas);

    // Fields: at least one master field before going on.
    form->BtnAvancarClick(1);
    form->BtnAvancarClick(1);
    EXPECT_EQ(pagina(), TFTableExport::Campos);
    EXPECT_FALSE(avancar());
    // The handler is called directly although its button is disabled, which shows that it makes
    // the check itself and stays on the page.
    form->BtnAvancarClick(1);
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Gentiliza selecionar um campo da tabela Master"));
    EXPECT_EQ(pagina(), TFTableExport::Campos);
    marca("ChLstBoxMaster", {QStringLiteral("CODIGO")});
    EXPECT_TRUE(avancar());
    // Two steps: from the fields to the sort keys, which may stay empty, and on to the result.
    form->BtnAvancarClick(1);
    form->BtnAvancarClick(1);
    EXPECT_EQ(pagina(), TFTableExport::Resultado);
    // The query comes as one entry per clause; without sort keys there is no order by.
    EXPECT_EQ(form->sqlResultado(),
              (QStringList{QStringLiteral("select a.CODIGO from TXPEDIDO a"), QStringLiteral("where a.Flag <> 3")}));
    EXPECT_EQ(form->IBDSTableExport->recordCount(), 3);   // the deleted order is not exported
}

// Goes through the pages with two joined tables, checks the SQL built from the entries, and then
// the files written from its rows.
TEST_F(ExportacaoTabelaAssistente, JoinsFiltersSortKeysAndTheExportedFiles)
{
    form->BtnAvancarClick(1);
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("TXPEDIDO"));
    combo("CBoxTableDetail1")->setCurrentText(QStringLiteral("TXITEM"));
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Uniao);
    EXPECT_FALSE(avancar());

    // Refusals first.
    form->SBtnUniaoClick();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Tem que ser informado condição para união"));
    // Entry 0 of the conditions is equality, shown as "Igual a" in the list of joins.
    combo("CBoxUniao")->setCurrentIndex(0);
    combo("CBoxMasterUniao")->setCurrentText(QStringLiteral("CODIGO"));
    form->SBtnUniaoClick();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Tem que ser informado campos de duas tabelas"));
    combo("CBoxUniao")->setCurrentIndex(0);
    // A text column against a large integer: the types are not compatible, and no join is
    // recorded.
    combo("CBoxMasterUniao")->setCurrentText(QStringLiteral("CLIENTE"));
    combo("CBoxDetail1Uniao")->setCurrentText(QStringLiteral("PEDIDO"));
    form->SBtnUniaoClick();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Campos informado não são compatíveis"));
    EXPECT_EQ(form->CDSUniao->recordCount(), 0);

    // An integer joins a large integer.
    combo("CBoxUniao")->setCurrentIndex(0);
    combo("CBoxMasterUniao")->setCurrentText(QStringLiteral("CODIGO"));
    combo("CBoxDetail1Uniao")->setCurrentText(QStringLiteral("PEDIDO"));
    form->SBtnUniaoClick();
    ASSERT_EQ(form->CDSUniao->recordCount(), 1);
    EXPECT_EQ(form->CDSUniao->campo(QStringLiteral("Condicao")).asString(), QStringLiteral("CODIGO Igual a PEDIDO"));
    // The type names the two tables joined: 1 for the master and 2 for the first detail.
    EXPECT_EQ(form->CDSUniao->campo(QStringLiteral("Tipo")).asString(), QStringLiteral("12"));
    // One detail table needs one join, so the page is now complete.
    EXPECT_TRUE(avancar());
    EXPECT_EQ(combo("CBoxMasterUniao")->currentIndex(), -1);   // the page starts afresh

    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Filtros);
    // Fills in one filter the way a user would. Position 0 takes the field from the master's list
    // and 1 from the first detail's; the same number tells the form which was used.
    auto filtro = [&](int op, const char *valor, const char *campo, int posicao) {
        combo("CBoxFiltro")->setCurrentIndex(op);
        WidgetDe<QLineEdit>(*form, "EdFiltro")->setText(QString::fromUtf8(valor));
        combo(posicao == 0 ? "CBoxMasterFiltro" : "CBoxDetail1Filtro")->setCurrentText(QString::fromLatin1(campo));
        form->SBtnFiltroClick(posicao);
    };
    filtro(0, "1x", "CODIGO", 0);                    // not an integer: refused
    EXPECT_EQ(form->CDSFiltro->recordCount(), 0);
    // The number is compared as text, so 12 lets 120, 121 and 125 through.
    filtro(6, "12", "CODIGO", 0);                    // "Comece com" on an integer field
    filtro(4, "2", "QTD", 1);
    // Entered after the filter on QTD, yet in the SQL it stands before it, as the filters of the
    // master come first.
    filtro(1, "Zé d'Ávila", "CLIENTE", 0);
    ASSERT_EQ(form->CDSFiltro->recordCount(), 3);

    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Campos);
    marca("ChLstBoxMaster", {QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"), QStringLiteral("TOTAL")});
    marca("ChLstBoxDetail1", {QStringLiteral("DESCR"), QStringLiteral("QTD")});
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Ordem);
    // The sort lists offer the fields ticked on the page before, here DESCR and QTD.
    EXPECT_EQ(combo("CBoxDetail1Ordem")->count(), 2);
    EXPECT_FALSE(combo("CBoxDetail2Ordem")->isEnabled());
    // Keys are sorted by in the order they were added: CODIGO first, then DESCR.
    combo("CBoxMasterOrdem")->setCurrentText(QStringLiteral("CODIGO"));
    form->SBtnOrdemClick(0);
    combo("CBoxDetail1Ordem")->setCurrentText(QStringLiteral("DESCR"));
    WidgetDe<QCheckBox>(*form, "ChBoxDetail1Ordem")->setChecked(true);
    form->SBtnOrdemClick(1);
    // Adding a key leaves the list on it, so this reads the entry just made.
    EXPECT_EQ(form->CDSOrdem->campo(QStringLiteral("Ordem")).asString(), QStringLiteral("DESCR Ordem Decrescente"));

    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Resultado);
    // Tables get the letters a and b, and the condition on Flag stands for TXPEDIDO alone, as
    // TXITEM has no such column.
    EXPECT_EQ(form->sqlResultado(),
              (QStringList{QStringLiteral("select a.CODIGO, a.CLIENTE, a.TOTAL, b.DESCR, b.QTD from TXPEDIDO a"),
                           QStringLiteral("join TXITEM b on ( a.CODIGO = b.PEDIDO )"),
                           QStringLiteral("where a.Flag <> 3 and a.CODIGO like '12%' and a.CLIENTE <> 'Zé d''Ávila'"
                                          " and b.QTD >= 2"),
                           QStringLiteral("order by a.CODIGO, b.DESCR desc")}));
    // Orders 120 and 121 remain, since 125 is marked 3 and 9 fails the prefix; of their items,
    // Bota with quantity 1 fails QTD >= 2.
    ASSERT_EQ(form->IBDSTableExport->recordCount(), 2);   // Sapato (2) and Sandália (3)
    form->IBDSTableExport->first();
    EXPECT_EQ(form->IBDSTableExport->campo(QStringLiteral("DESCR")).asString(), QStringLiteral("Sapato"));
    EXPECT_TRUE(avancar());

    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Exportar);
    // On the last page the cancel button ends the wizard, and its text says so.
    EXPECT_EQ(WidgetDe<QPushButton>(*form, "BtnCancelar")->text(), QStringLiteral("&Finalizar"));
    // The folder ends in a slash; the message below has a single one, so no second is added.
    WidgetDe<QLineEdit>(*form, "DirListBoxDest")->setText(pasta.path() + QStringLiteral("/"));
    msgs.limpa();
    form->SBtnXMLClick();
    // Without a file name nothing is written and a warning is shown.
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Tem que ser informado o nome do arquivo"));
    EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Cuidado);

    // Blanks and dots are taken out of the name before the extension is added, which gives
    // "pedidosdemarço".
    WidgetDe<QLineEdit>(*form, "EdArqExp")->setText(QStringLiteral("pedidos de. março"));
    msgs.limpa();
    form->SBtnXMLClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Arquivo \"pedidosdemarço.xml\" gerado em \"") + pasta.path()
                                + QStringLiteral("/\""));
    EXPECT_TRUE(abertos.isEmpty());   // XML is not opened
    QFile xmlGerado(pasta.filePath(QStringLiteral("pedidosdemarço.xml")));
    ASSERT_TRUE(xmlGerado.open(QIODevice::ReadOnly));
    // Reads just the DESCR element of each row, enough to check the rows and their order.
    const QList<QStringList> linhas = tabelaXml(xmlGerado.readAll(), QStringLiteral("row"), QStringLiteral("DESCR"));
    EXPECT_EQ(linhas, (QList<QStringList>{{QStringLiteral("Sapato")}, {QStringLiteral("Sandália")}}));

    // Unlike the XML, the text and the sheet are handed to the opener once they are written.
    form->SBtnTXT2Click();
    form->SBtnXLSClick();
    EXPECT_EQ(abertos, (QStringList{pasta.filePath(QStringLiteral("pedidosdemarço.txt")),
                                    pasta.filePath(QStringLiteral("pedidosdemarço.xlsx"))}));
    QFile txt(abertos.first());
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // TOTAL has no display pattern in this query, so 10.5 is written as "10,5" and 20 without
    // decimals.
    EXPECT_EQ(txt.readAll(), QByteArray("CODIGO;CLIENTE;TOTAL;DESCR;QTD;\r\n120;D'Avila;10,5;Sapato;2;\r\n"
                                        "121;Bruno;20;Sand\xe1lia;3;\r\n"));
}

// Every button of the export page on a disk with no room, or one block: a file that does not
// fit is refused with its name and the cause, the old file of that name stays and nothing is
// opened; a file reported written is whole.
TEST_F(ExportacaoTabelaAssistente, DiscoCheioNuncaDeixaArquivoCortado)
{
    form->BtnAvancarClick(1);
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("TXPEDIDO"));
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Filtros);
    // On from the filters to the fields; the three calls after the ticks pass the sort keys and
    // the result and reach the export page.
    form->BtnAvancarClick(1);
    marca("ChLstBoxMaster", {QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"), QStringLiteral("TOTAL")});
    form->BtnAvancarClick(1);
    form->BtnAvancarClick(1);
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Exportar);
    WidgetDe<QLineEdit>(*form, "EdArqExp")->setText(QStringLiteral("pedidos"));
    // The slots are kept as member pointers so that one loop can press them all. Both text buttons
    // write the same file name.
    const struct {
        void (TFTableExport::*botao)();
        const char *arquivo;
    } botoes[] = {
        {&TFTableExport::SBtnTXT1Click, "pedidos.txt"}, {&TFTableExport::SBtnTXT2Click, "pedidos.txt"},
        {&TFTableExport::SBtnXMLClick, "pedidos.xml"},  {&TFTableExport::SBtnHTMClick, "pedidos.html"},
        {&TFTableExport::SBtnDOCClick, "pedidos.docx"}, {&TFTableExport::SBtnXLSClick, "pedidos.xlsx"},
    };
    // What each button writes with room to spare.
    WidgetDe<QLineEdit>(*form, "DirListBoxDest")->setText(pasta.path());
    QList<QByteArray> referencia;
    // Read straight after the button is pressed, because the second text button writes over the
    // file of the first.
    for (const auto &b : botoes) {
        (form.get()->*b.botao)();
        QFile f(pasta.filePath(QString::fromLatin1(b.arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << b.arquivo;
        referencia << f.readAll();
    }
    // A package is whole when every part reads back with its checksum (its parts carry the
    // time they were made).
    auto pacoteInteiro = [](const QString &arquivo) {
        QuaZip z(arquivo);
        if (!z.open(QuaZip::mdUnzip))
            return false;
        int partes = 0;
        // The count goes up with each step to the next part, so it equals the number of parts read
        // without error.
        for (bool mais = z.goToFirstFile(); mais; mais = z.goToNextFile(), ++partes) {
            QuaZipFile parte(&z);
            if (!parte.open(QIODevice::ReadOnly))
                return false;
            parte.readAll();
            parte.close();
            if (parte.getZipError() != UNZ_OK)
                return false;
        }
        return partes > 0;
    };

    const QString montagem = pasta.filePath(QStringLiteral("disco"));
    vx::teste::DiscoCheio disco(montagem, 1024);
    // If the small disk cannot be mounted the test fails here with the reason, before anything is
    // written to its folder.
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    WidgetDe<QLineEdit>(*form, "DirListBoxDest")->setText(montagem);
    int recusados = 0;
    // First no free byte at all, then 4096, where small files may fit and larger ones may not.
    for (const qint64 livre : {qint64(0), qint64(4096)}) {
        for (int i = 0; i < int(std::size(botoes)); ++i) {
            const QString nome = QString::fromLatin1(botoes[i].arquivo);
            SCOPED_TRACE(QStringLiteral("%1 (botão %2), %3 livres").arg(nome).arg(i).arg(livre).toStdString());
            const QString arquivo = QDir(montagem).filePath(nome);
            // The order matters: the disk is emptied so the old file can be written, and filled
            // only after that, leaving the given number of bytes.
            disco.esvazia();
            {
                // The inner block closes the file, so its content is on the disk before the space
                // is taken away.
                QFile f(arquivo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("ANTIGO");
            }
            disco.enche(livre);
            // Cleared so that the message and the opened files seen below come from this button.
            msgs.limpa();
            abertos.clear();
            (form.get()->*botoes[i].botao)();
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray lido = f.readAll();
            // A success message begins with the word Arquivo and the file name, a refusal does
            // not; this decides which of the two promises is checked.
            if (msgs.unica().startsWith(QStringLiteral("Arquivo \""))) {
                // The names ending in x are the .docx and .xlsx packages. The other formats can be
                // compared byte for byte with their reference.
                if (nome.endsWith(QStringLiteral("x")))
                    EXPECT_TRUE(pacoteInteiro(arquivo));
                else
                    EXPECT_EQ(lido, referencia[i]);
            } else {
                ++recusados;
                EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(arquivo));
                // A refusal must leave the earlier file exactly as it was.
                EXPECT_EQ(lido, "ANTIGO");
                EXPECT_TRUE(abertos.isEmpty());
            }
            // Holds for both outcomes: no temporary file stays behind on the disk.
            EXPECT_EQ(disco.arquivos(), QStringList{nome});
            f.close();
            // Removed so that the next round starts without it, whichever name that round uses.
            QFile::remove(arquivo);
        }
    }
    // With no free space the six buttons must be refused, so at least that many refusals are due;
    // without this the loop could pass by taking the success branch alone.
    EXPECT_GE(recusados, int(std::size(botoes)));
}

// The buttons under a field list act only where there are fields to tick: a click under the
// empty list of a table not chosen would forget the sort keys.
TEST_F(ExportacaoTabelaAssistente, ListButtonsOnlyForTablesChosen)
{
    // One line per field list, with its buttons to tick all, none, or the opposite.
    const char *botoes[3][3] = {{"SpBtnMasterTodos", "SpBtnMasterNenhum", "SpBtnMasterInverte"},
                                {"SpBtnDetail1Todos", "SpBtnDetail1Nenhum", "SpBtnDetail1Inverte"},
                                {"SpBtnDetail2Todos", "SpBtnDetail2Nenhum", "SpBtnDetail2Inverte"}};
    // Gives the state of the nine buttons in the same shape as the table above.
    auto ativos = [&] {
        QList<QList<bool>> r;
        for (const auto &lista : botoes) {
            QList<bool> l;
            for (const char *b : lista)
                l << WidgetDe<QPushButton>(*form, b)->isEnabled();
            r << l;
        }
        return r;
    };
    const QList<bool> sim{true, true, true}, nao{false, false, false};

    form->BtnAvancarClick(1);
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("TXPEDIDO"));
    form->BtnAvancarClick(1);
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Campos);
    EXPECT_EQ(ativos(), (QList<QList<bool>>{sim, nao, nao}));
    // Ticks the master's fields with a real click; the sort page then offers CLIENTE.
    QTest::mouseClick(WidgetDe<QPushButton>(*form, "SpBtnMasterTodos"), Qt::LeftButton);
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Ordem);
    combo("CBoxMasterOrdem")->setCurrentText(QStringLiteral("CLIENTE"));
    form->SBtnOrdemClick(0);
    form->BtnAvancarClick(-1);
    ASSERT_EQ(pagina(), TFTableExport::Campos);
    // Real mouse events are needed here: a disabled button ignores them, while a direct call of
    // its slot would run.
    for (const char *b : botoes[2])
        QTest::mouseClick(WidgetDe<QPushButton>(*form, b), Qt::LeftButton);
    EXPECT_EQ(form->CDSOrdem->recordCount(), 1);   // the sort key stays

    // With a first detail its buttons come; the second's stay off.
    form->BtnAvancarClick(-1);
    form->BtnAvancarClick(-1);
    ASSERT_EQ(pagina(), TFTableExport::Tabelas);
    combo("CBoxTableDetail1")->setCurrentText(QStringLiteral("TXITEM"));
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Uniao);
    // The states can be read while the join page is showing, because the buttons exist from the
    // start and follow the choice of tables.
    EXPECT_EQ(ativos(), (QList<QList<bool>>{sim, sim, nao}));
}

// Covers the limits on joins with two detail tables, the question before removal, and what a
// changed table does to the joins.
TEST_F(ExportacaoTabelaAssistente, RemovingEntriesAsksFirst)
{
    form->BtnAvancarClick(1);
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("TXPEDIDO"));
    combo("CBoxTableDetail1")->setCurrentText(QStringLiteral("TXITEM"));
    combo("CBoxTableDetail2")->setCurrentText(QStringLiteral("TXOBS"));
    form->BtnAvancarClick(1);
    // Tries one equality join; an empty string stands for a table that takes no part in it.
    auto une = [&](const char *c1, const char *c2, const char *c3) {
        combo("CBoxUniao")->setCurrentIndex(0);
        combo("CBoxMasterUniao")->setCurrentText(QString::fromLatin1(c1));
        combo("CBoxDetail1Uniao")->setCurrentText(QString::fromLatin1(c2));
        combo("CBoxDetail2Uniao")->setCurrentText(QString::fromLatin1(c3));
        form->SBtnUniaoClick();
    };
    // A join links exactly two tables, so naming fields of all three is refused.
    une("CODIGO", "PEDIDO", "PEDIDO");
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Tem que ser informado campos de apenas duas tabelas"));
    une("CODIGO", "PEDIDO", "");
    EXPECT_FALSE(avancar());   // two detail tables: two of the three links are needed
    // The second link ties the two details to each other, so the three tables are now connected.
    une("", "PEDIDO", "PEDIDO");
    EXPECT_TRUE(avancar());
    EXPECT_EQ(form->CDSUniao->recordCount(), 2);

    msgs.limpa();
    // Sets the answer the next question will get: No leaves the joins as they are.
    msgs.responde(BotaoMsg::Nao);
    form->excluiEntrada(0);
    // The question shows the tables and the condition of the entry, so the user sees what would
    // go.
    EXPECT_EQ(msgs.unica(),
              QStringLiteral("Tabelas : TXPEDIDO ---> TXITEM\rCondição : CODIGO Igual a PEDIDO\r\rConfirma Exclusão ?"));
    EXPECT_EQ(form->CDSUniao->recordCount(), 2);
    msgs.responde(BotaoMsg::Sim);
    form->excluiEntrada(0);
    EXPECT_EQ(form->CDSUniao->recordCount(), 1);
    // With one link left, a table is no longer connected and the way forward closes again.
    EXPECT_FALSE(avancar());

    // Changing a table forgets the joins.
    une("CODIGO", "PEDIDO", "");
    form->BtnAvancarClick(-1);
    // Entry 0 is the empty one, so this takes the second detail table away.
    combo("CBoxTableDetail2")->setCurrentIndex(0);
    EXPECT_EQ(form->CDSUniao->recordCount(), 0);
}


// A result of thousands of rows: the grid holds its first page and reads on as it is
// scrolled; the file gets every row, in order, read again as it is written.
TEST_F(ExportacaoTabelaAssistente, LargeResultGridReadsAPageAndTheFileEveryRow)
{
    // The rows are made inside the database in one statement, with PEDIDO from 1001 to 3500 and
    // QTD from 1 to 2500.
    banco.conexao().executa(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 2500) do begin "
                                           "insert into TXITEM (PEDIDO, DESCR, QTD) values (1000 + :i, 'Item ' || :i, :i); "
                                           "i = i + 1; end end"));
    form->BtnAvancarClick(1);
    combo("CBoxTableMaster")->setCurrentText(QStringLiteral("TXITEM"));
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Filtros);
    form->BtnAvancarClick(1);
    marca("ChLstBoxMaster", {QStringLiteral("PEDIDO"), QStringLiteral("QTD")});
    form->BtnAvancarClick(1);
    // Sorting by PEDIDO fixes the place of each row, which the checks by index below depend on.
    combo("CBoxMasterOrdem")->setCurrentText(QStringLiteral("PEDIDO"));
    form->SBtnOrdemClick(0);
    form->BtnAvancarClick(1);
    ASSERT_EQ(pagina(), TFTableExport::Resultado);
    QTableView *grade = WidgetDe<QTableView>(*form, "DBGrdTableExport");
    // One page is 100 rows; showing the result does not read the 2,504 there are.
    EXPECT_EQ(form->IBDSTableExport->linhasLidas(), 100);
    EXPECT_EQ(grade->model()->rowCount(), 100);
    EXPECT_TRUE(grade->model()->canFetchMore(QModelIndex()));
    // What the view asks of its model when it is scrolled to the end; one call brings one more
    // page.
    grade->model()->fetchMore(QModelIndex());
    EXPECT_EQ(grade->model()->rowCount(), 200);
    // Index 199 is the 200th row: after the four items of SetUp it is the 196th generated one,
    // 1000 + 196.
    EXPECT_EQ(grade->model()->index(199, 0).data().toString(), QStringLiteral("1196"));   // 120, 120, 121, 125, then 1001 ...

    form->BtnAvancarClick(1);
    WidgetDe<QLineEdit>(*form, "DirListBoxDest")->setText(pasta.path());
    WidgetDe<QLineEdit>(*form, "EdArqExp")->setText(QStringLiteral("itens"));
    form->SBtnTXT2Click();
    // Writing the file neither reads more rows into the grid nor drops the ones it has.
    EXPECT_EQ(form->IBDSTableExport->linhasLidas(), 200);   // the grid's rows, as they were
    QFile txt(pasta.filePath(QStringLiteral("itens.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = txt.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 2 + 4 + 2500);   // labels, the four items of SetUp, the 2,500, the end
    // Index 0 is the label line and 1 to 4 are the items of SetUp, so the generated rows start at
    // 5 and the last is at 5 + 2499 = 2504.
    EXPECT_EQ(linhas[5], QByteArray("1001;1;\r"));
    EXPECT_EQ(linhas[2504], QByteArray("3500;2500;\r"));
}

} // namespace
