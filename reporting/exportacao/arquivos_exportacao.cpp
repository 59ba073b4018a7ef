/*
 * Writes a dataset to fixed-width text, separated text, XML, HTML, DOCX or XLSX, and opens the
 * resulting files. Each writer takes the list of columns once, then walks the dataset from first
 * to last record and reads the cells of the current one. After each record a progress function may
 * stop the run. The two Office formats go through a zip package that remembers its first failure
 * and takes the target name only when it is concluded; its parts are written one after the other.
 * The plain formats write to any device, and a variant of each collects the output in memory.
 */
#include "reporting/exportacao/arquivos_exportacao.h"

#include "core/db/conjunto.h"
#include "core/gravacao_arquivo.h"
#include "core/texto1252.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QFile>
#include <QUrl>
#include <QXmlStreamWriter>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vx::exportacao {

namespace {

// One opener for the whole process, empty until InstalaAbridorArquivos sets it.
std::function<void(const QString &)> &abridor()
{
    static std::function<void(const QString &)> a;
    return a;
}

// A column keeps its position and copies of its names, not the field itself; values are looked up
// by position on whichever record is current. The text, XML and HTML exports head their columns
// with rotulo, DOCX and XLSX with nome.
struct Coluna
{
    int indice;
    QString nome;
    QString rotulo;
};

// Takes every field of the dataset in its own order; that order is the column order of all the
// exports.
std::vector<Coluna> colunas(db::Conjunto &dados)
{
    std::vector<Coluna> r;
    for (int i = 0; i < dados.contagemCampos(); ++i) {
        const db::Campo &c = dados.campo(i);
        r.push_back({i, c.nome(), c.rotulo()});
    }
    return r;
}

// Reads the record the dataset stands on, as formatted for display, so it must be called inside
// the record loop.
QString textoDe(db::Conjunto &dados, const Coluna &c)
{
    return dados.campo(c.indice).displayText();
}


// Characters that XML 1.0 cannot carry are left out.
QString textoXml(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Tab, line feed and carriage return are the only control characters kept: "A", character
        // 1, "B" becomes "AB". Surrogate halves pass, so characters beyond the 16-bit range
        // survive.
        if (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D)
            if (u != 0xFFFE && u != 0xFFFF)
                r.append(c);
    }
    return r;
}

// The characters that may begin an XML name. The colon is not accepted, though XML allows it,
// because it would read as a namespace prefix. Surrogate halves are outside these ranges, so
// characters beyond 16 bits are not accepted either.
bool inicioNome(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || (u >= 0xC0 && u <= 0xD6)
           || (u >= 0xD8 && u <= 0xF6) || (u >= 0xF8 && u <= 0x2FF) || (u >= 0x370 && u <= 0x37D)
           || (u >= 0x37F && u <= 0x1FFF) || (u >= 0x200C && u <= 0x200D) || (u >= 0x2070 && u <= 0x218F)
           || (u >= 0x2C00 && u <= 0x2FEF) || (u >= 0x3001 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFDCF)
           || (u >= 0xFDF0 && u <= 0xFFFD);
}

// Digits, hyphen and dot are allowed only after the first character, which is why NomeElementoXml
// checks the beginning separately.
bool caractereNome(char16_t u)
{
    return inicioNome(u) || u == '-' || u == '.' || (u >= '0' && u <= '9') || u == 0xB7
           || (u >= 0x300 && u <= 0x36F) || (u >= 0x203F && u <= 0x2040);
}

QByteArray linhaCp1252(const QString &s)
{
    return ParaCp1252(s) + QByteArrayLiteral("\r\n");
}

// One more record written: false when the writing is to stop.
bool segue(const Avanco &avanco, qint64 &registros)
{
    // Counted before the call, so the function gets 1 after the first record. Without a function
    // the run goes on to the end.
    ++registros;
    return !avanco || avanco(registros);
}

// A writer to a device, run into a byte array.
QByteArray emBytes(const std::function<bool(QIODevice &)> &escreve)
{
    // The writer's own answer is not used: the callers here pass no progress function, so the run
    // is not stopped halfway.
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    escreve(buffer);
    return b;
}

// An Office Open XML package written as it is zipped, through the file writer: it takes
// the file's name when everything went well (a failure leaves any earlier file as it was).
class Pacote
{
public:
    // Opens the temporary file and a zip on top of it. A failure here only clears ok_; the later
    // calls then do nothing and conclui reports it.
    explicit Pacote(const QString &arquivo) : arquivo_(arquivo), saida_(arquivo)
    {
        ok_ = saida_.abre();
        if (ok_) {
            zip_ = std::make_unique<QuaZip>(saida_.dispositivo());
            // By default QuaZip closes its device when it is closed itself. The writer still needs
            // that device in conclui, so closing is left to it.
            zip_->setAutoClose(false);
            ok_ = zip_->open(QuaZip::mdCreate);
        }
    }
    // Covers the exits without conclui, such as a stopped run: the part is closed before the zip
    // that it writes into.
    ~Pacote()
    {
        if (parte_)
            parte_->close();
        if (zip_ && zip_->isOpen())
            zip_->close();
        // Unless concluded, the temporary file goes away with the writer.
    }

    // Starts a part; what is written to the device returned goes into it.
    QIODevice *abreParte(const QString &nome)
    {
        // A zip takes one part at a time, so the previous one is closed first. The device returned
        // belongs to the package and is valid only until the next part is started or the package
        // is concluded.
        fechaParte();
        if (!ok_)
            return nullptr;
        parte_ = std::make_unique<QuaZipFile>(zip_.get());
        ok_ = parte_->open(QIODevice::WriteOnly, QuaZipNewInfo(nome));
        return ok_ ? parte_.get() : nullptr;
    }
    void parte(const QString &nome, const QByteArray &dados)
    {
        // When the part cannot be opened ok_ is already false, so nothing more is to be recorded
        // here. A short write counts as a failure.
        if (QIODevice *d = abreParte(nome))
            ok_ = d->write(dados) == dados.size();
    }
    // A part could not be written whole.
    void falha() { ok_ = false; }
    // Closing the last part, closing the zip and taking the file name must happen in this order,
    // because the zip's directory of parts is written only when the zip is closed.
    bool conclui(QString *erro)
    {
        fechaParte();
        if (ok_) {
            zip_->close();
            // The tests run from left to right, so the file takes its name only after the zip and
            // the writer have both reported no error.
            ok_ = zip_->getZipError() == 0 && !saida_.falhou() && saida_.conclui();
        }
        // The writer's own message is preferred; the general one serves failures that only the zip
        // noticed.
        if (!ok_ && erro)
            *erro = saida_.erro().isEmpty() ? QStringLiteral("Erro ao gravar \"%1\"").arg(arquivo_) : saida_.erro();
        return ok_;
    }

private:
    void fechaParte()
    {
        if (!parte_)
            return;
        parte_->close();
        // Read after close(), which still writes out compressed data. An earlier failure is kept,
        // whatever this part reports.
        ok_ = ok_ && parte_->getZipError() == 0;
        parte_.reset();
    }

    // Members are destroyed from last to first: the part, then the zip it writes into, then the
    // file under both. Keep this order of declaration.
    QString arquivo_;
    GravadorArquivo saida_;
    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> parte_;
    bool ok_ = false;
};

// A part's relationships: its one relation (rId1), of that kind, to the part alvo.
QByteArray relacoes(const QString &alvo, const QString &tipo = QStringLiteral("officeDocument"))
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("Relationships"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
    x.writeStartElement(QStringLiteral("Relationship"));
    x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
    x.writeAttribute(QStringLiteral("Type"),
                     QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + tipo);
    // The target is relative to the folder that holds the _rels folder; for "_rels/.rels" that is
    // the root of the package.
    x.writeAttribute(QStringLiteral("Target"), alvo);
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

// Gives a default type to the endings rels and xml, then one exact type for each part listed.
// Without its own entry a document or sheet would pass as plain XML and the reading program would
// not recognise it.
QByteArray tiposConteudo(const std::vector<std::pair<QString, QString>> &partes)
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("Types"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    x.writeStartElement(QStringLiteral("Default"));
    x.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
    x.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("Default"));
    x.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
    x.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
    x.writeEndElement();
    for (const auto &p : partes) {
        // Part names here begin with a slash, unlike the names under which the same parts are put
        // into the zip.
        x.writeStartElement(QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), p.first);
        x.writeAttribute(QStringLiteral("ContentType"), p.second);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

// Column letters for an index from 0. The letters have no zero, so one is taken off before each
// division: 0 gives A, 25 gives Z, 26 gives AA and 701 gives ZZ.
QString colunaExcel(int i)
{
    QString r;
    for (++i; i > 0; i = (i - 1) / 26)
        r.prepend(QChar(u'A' + (i - 1) % 26));
    return r;
}

} // namespace

// The width in characters that a column gets at least in the fixed-width text. It depends on the
// field's type alone, not on the values; a text field without a declared size counts as 20.
int LarguraExibicao(const db::Campo &campo)
{
    switch (campo.tipo()) {
    case db::TipoCampo::Texto:
        return campo.tamanho() > 0 ? campo.tamanho() : 20;
    case db::TipoCampo::Inteiro:
        // Enough for -2147483648, which has 11 characters.
        return 11;
    case db::TipoCampo::Grande:
        return 15;
    case db::TipoCampo::Fixo:
    case db::TipoCampo::Real:
    case db::TipoCampo::Data:
    case db::TipoCampo::Hora:
        return 10;
    case db::TipoCampo::DataHora:
        return 18;
    case db::TipoCampo::Logico:
        return 5;
    default:
        return 10;
    }
}

// Puts one blank in place of each line break or tab, so that one record stays on one line. "a", CR
// LF, "b" becomes "a b", while two line feeds in a row leave two blanks.
QString EmUmaLinha(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        switch (u) {
        case u'\r':
            // The index is checked first, since a carriage return may be the last character.
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;   // CR LF is one break
            r += QLatin1Char(' ');
            break;
        case u'\n':
        case u'\t':
        case u'\v':
        case u'\f':
        case 0x85:     // next line
        case 0x2028:   // line separator
        case 0x2029:   // paragraph separator
            r += QLatin1Char(' ');
            break;
        default:
            r += texto.at(i);
        }
    }
    return r;
}

// Column widths are fixed before the first record, from labels and field types, so the data is
// read only once. False means that the progress function stopped the run; what was written until
// then stays in the device.
bool EscreveTextoFixo(db::Conjunto &dados, QIODevice &saida, const Avanco &avanco)
{
    const std::vector<Coluna> cols = colunas(dados);
    std::vector<int> larguras;
    QString cabecalho;
    for (const Coluna &c : cols) {
        // The widest of label and field, plus 4 blanks of distance: an integer field labelled
        // "Total" gets 4 + max(5, 11) = 15.
        larguras.push_back(4 + qMax(int(c.rotulo.size()), LarguraExibicao(dados.campo(c.indice))));
        // leftJustified pads but does not cut, so a longer text is kept whole and pushes the rest
        // of its line to the right.
        cabecalho += EmUmaLinha(c.rotulo).leftJustified(larguras.back(), QLatin1Char(' '));
    }
    saida.write(linhaCp1252(cabecalho));
    qint64 registros = 0;
    for (dados.first(); !dados.eof(); dados.next()) {
        QString linha;
        for (size_t k = 0; k < cols.size(); ++k)
            linha += EmUmaLinha(textoDe(dados, cols[k])).leftJustified(larguras[k], QLatin1Char(' '));
        saida.write(linhaCp1252(linha));
        // Asked after the line is written, so the record that is counted is in the output even
        // when the run stops there.
        if (!segue(avanco, registros))
            return false;
    }
    return true;
}

QByteArray TextoFixo(db::Conjunto &dados)
{
    return emBytes([&](QIODevice &d) { return EscreveTextoFixo(dados, d); });
}

// One line of labels, then one per record. Unlike the fixed-width text, line breaks inside a value
// are kept, within quotes.
bool EscreveTextoSeparado(db::Conjunto &dados, QIODevice &saida, const Avanco &avanco)
{
    // Every field ends with its own semicolon, the last one too, so a line of two fields reads
    // a;b; and not a;b. A text holding a semicolon, quote or line break is quoted with its quotes
    // doubled: x"y becomes "x""y"; with the separator after it.
    auto campo = [](const QString &s) {
        if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
            && !s.contains(QLatin1Char('\r')))
            return s + QLatin1Char(';');
        QString q = s;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QStringLiteral("\";");
    };
    const std::vector<Coluna> cols = colunas(dados);
    QString cabecalho;
    for (const Coluna &c : cols)
        cabecalho += campo(c.rotulo);
    saida.write(linhaCp1252(cabecalho));
    qint64 registros = 0;
    for (dados.first(); !dados.eof(); dados.next()) {
        QString linha;
        for (const Coluna &c : cols)
            linha += campo(textoDe(dados, c));
        saida.write(linhaCp1252(linha));
        if (!segue(avanco, registros))
            return false;
    }
    return true;
}

QByteArray TextoSeparado(db::Conjunto &dados)
{
    return emBytes([&](QIODevice &d) { return EscreveTextoSeparado(dados, d); });
}

// Each character that a name cannot hold becomes an underscore, and one more is put in front when
// the result is empty or begins wrongly: "Preço (R$)" gives "Preço__R__", "2a" gives "_2a" and an
// empty label gives "_". Different labels can end up with the same name.
QString NomeElementoXml(const QString &rotulo)
{
    QString r;
    for (QChar c : rotulo)
        r.append(caractereNome(c.unicode()) ? c : QLatin1Char('_'));
    if (r.isEmpty() || !inicioNome(r.at(0).unicode()))
        r.prepend(QLatin1Char('_'));
    return r;
}

bool EscreveTabelaXml(db::Conjunto &dados, QIODevice &saida, const Avanco &avanco)
{
    const std::vector<Coluna> cols = colunas(dados);
    QStringList nomes;
    // Made once, before the records, as the names are the same for each row.
    for (const Coluna &c : cols)
        nomes << NomeElementoXml(c.rotulo);
    QXmlStreamWriter x(&saida);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("TableExport"));
    qint64 registros = 0;
    for (dados.first(); !dados.eof(); dados.next()) {
        x.writeStartElement(QStringLiteral("row"));
        for (size_t k = 0; k < cols.size(); ++k)
            x.writeTextElement(nomes[int(k)], textoXml(textoDe(dados, cols[k])));
        x.writeEndElement();
        if (!segue(avanco, registros))
            return false;
    }
    x.writeEndElement();
    x.writeEndDocument();
    // The stream writer remembers a failed write to the device, so one test at the end covers all
    // the rows.
    return !x.hasError();
}

QByteArray TabelaXml(db::Conjunto &dados)
{
    return emBytes([&](QIODevice &d) { return EscreveTabelaXml(dados, d); });
}

// The same string is filled anew for each record and written at once, so memory does not grow with
// the number of records. Title, labels and values are escaped; the bytes are UTF-8, as the head
// declares.
bool EscreveTabelaHtml(db::Conjunto &dados, QIODevice &saida, const QString &titulo, const Avanco &avanco)
{
    const std::vector<Coluna> cols = colunas(dados);
    QString h = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>")
                + titulo.toHtmlEscaped() + QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\">\n<tr>");
    for (const Coluna &c : cols)
        h += QStringLiteral("<th>") + c.rotulo.toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n");
    saida.write(h.toUtf8());
    qint64 registros = 0;
    for (dados.first(); !dados.eof(); dados.next()) {
        h = QStringLiteral("<tr>");
        for (const Coluna &c : cols)
            h += QStringLiteral("<td>") + textoDe(dados, c).toHtmlEscaped() + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\n");
        saida.write(h.toUtf8());
        if (!segue(avanco, registros))
            return false;
    }
    saida.write(QByteArrayLiteral("</table>\n</body>\n</html>\n"));
    return true;
}

QByteArray TabelaHtml(db::Conjunto &dados, const QString &titulo)
{
    return emBytes([&](QIODevice &d) { return EscreveTabelaHtml(dados, d, titulo); });
}

// Builds the smallest package a word processor needs: content types, the root relation and the
// document, which is a single table. A file already under that name stays until conclui succeeds.
bool GravaDocx(db::Conjunto &dados, const QString &arquivo, QString *erro, const Avanco &avanco)
{
    const QString w = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    const std::vector<Coluna> cols = colunas(dados);
    Pacote pacote(arquivo);
    pacote.parte(QStringLiteral("[Content_Types].xml"),
                 tiposConteudo({{QStringLiteral("/word/document.xml"),
                                 QStringLiteral("application/vnd.openxmlformats-officedocument."
                                                "wordprocessingml.document.main+xml")}}));
    pacote.parte(QStringLiteral("_rels/.rels"), relacoes(QStringLiteral("word/document.xml")));
    // The document goes into the zip row by row, never whole in memory.
    QIODevice *destino = pacote.abreParte(QStringLiteral("word/document.xml"));
    // The package has recorded the failure, so conclui gives the message and returns false.
    if (!destino)
        return pacote.conclui(erro);
    QXmlStreamWriter x(destino);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    // Declared before the root element, so the prefix w is set there and used throughout;
    // otherwise the stream writer would make up a prefix of its own.
    x.writeNamespace(w, QStringLiteral("w"));
    x.writeStartElement(w, QStringLiteral("document"));
    x.writeStartElement(w, QStringLiteral("body"));
    x.writeStartElement(w, QStringLiteral("tbl"));
    x.writeStartElement(w, QStringLiteral("tblPr"));
    // Attributes written after an empty element still belong to it, until the next element begins.
    // The width 0 of type auto leaves the sizing to the word processor.
    x.writeEmptyElement(w, QStringLiteral("tblW"));
    x.writeAttribute(w, QStringLiteral("w"), QStringLiteral("0"));
    x.writeAttribute(w, QStringLiteral("type"), QStringLiteral("auto"));
    x.writeStartElement(w, QStringLiteral("tblBorders"));
    for (const char *borda : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        x.writeEmptyElement(w, QString::fromLatin1(borda));
        x.writeAttribute(w, QStringLiteral("val"), QStringLiteral("single"));
        x.writeAttribute(w, QStringLiteral("sz"), QStringLiteral("4"));
        x.writeAttribute(w, QStringLiteral("space"), QStringLiteral("0"));
        x.writeAttribute(w, QStringLiteral("color"), QStringLiteral("auto"));
    }
    x.writeEndElement();   // tblBorders
    x.writeEndElement();   // tblPr
    // One grid entry per column, the same count as the cells that each row gets.
    x.writeStartElement(w, QStringLiteral("tblGrid"));
    for (size_t k = 0; k < cols.size(); ++k)
        x.writeEmptyElement(w, QStringLiteral("gridCol"));
    x.writeEndElement();
    // Writes one table row, each text in a paragraph with one run. The header and the records
    // share it, so they have the same shape.
    auto linha = [&](const QStringList &textos) {
        x.writeStartElement(w, QStringLiteral("tr"));
        for (const QString &t : textos) {
            x.writeStartElement(w, QStringLiteral("tc"));
            x.writeStartElement(w, QStringLiteral("p"));
            x.writeStartElement(w, QStringLiteral("r"));
            // Carriage returns go first, so CR LF makes one break: "a", CR LF, "b" gives two text
            // elements with one br between them. An empty text still gives one empty part, so its
            // cell keeps the paragraph that a table cell must have.
            const QStringList partes = textoXml(t).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
            for (int k = 0; k < partes.size(); ++k) {
                if (k > 0)
                    x.writeEmptyElement(w, QStringLiteral("br"));
                x.writeStartElement(w, QStringLiteral("t"));
                // Without it blanks at the beginning and end of a text would be dropped on
                // reading.
                x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                x.writeCharacters(partes[k]);
                x.writeEndElement();
            }
            x.writeEndElement();   // r
            x.writeEndElement();   // p
            x.writeEndElement();   // tc
        }
        x.writeEndElement();   // tr
    };
    // A first row of field names, then one row of display texts per record.
    QStringList textos;
    for (const Coluna &c : cols)
        textos << c.nome;
    linha(textos);
    qint64 registros = 0;
    for (dados.first(); !dados.eof(); dados.next()) {
        textos.clear();
        for (const Coluna &c : cols)
            textos << textoDe(dados, c);
        linha(textos);
        // The package is marked as failed and left to its destructor, so no file takes the name;
        // erro stays as the caller set it.
        if (!segue(avanco, registros)) {
            pacote.falha();
            return false;
        }
    }
    x.writeEndElement();   // tbl
    // Word expects a paragraph after a table that ends the body, so an empty one closes the
    // document.
    x.writeEmptyElement(w, QStringLiteral("p"));
    x.writeEndElement();   // body
    x.writeEndElement();   // document
    x.writeEndDocument();
    // Must come before conclui, which would otherwise give the file its name although part of the
    // table was not written.
    if (x.hasError())
        pacote.falha();
    return pacote.conclui(erro);
}

namespace {

// How a column's values go into the sheet.
enum class CelulaXlsx { Texto, Numero, Data, DataHora, Hora };

// Numbers, dates and times become real cell values that can be summed and sorted; the remaining
// kinds, logical fields among them, go as their display text.
CelulaXlsx celulaDe(db::TipoCampo t)
{
    switch (t) {
    case db::TipoCampo::Inteiro:
    case db::TipoCampo::Grande:
    case db::TipoCampo::Fixo:
    case db::TipoCampo::Real:
        return CelulaXlsx::Numero;
    case db::TipoCampo::Data:
        return CelulaXlsx::Data;
    case db::TipoCampo::DataHora:
        return CelulaXlsx::DataHora;
    case db::TipoCampo::Hora:
        return CelulaXlsx::Hora;
    default:
        return CelulaXlsx::Texto;
    }
}

// The sheet's number format for a column: the field's display pattern where it is one the
// spreadsheet reads the same way ("###,###,##0.00"; "dd/mm/yyyy" with "nn" for minutes
// becoming "mm"), else the usual one of its kind.  Empty: the general format.
QString formatoXlsx(CelulaXlsx tipo, const QString &padrao)
{
    if (tipo == CelulaXlsx::Numero) {
        // Only digits' places, separators and section marks are accepted. A pattern with letters
        // or a currency sign, as well as an empty one, leaves the column in the general format.
        static const QRegularExpression numerico(QStringLiteral("^[#0,.;]+$"));
        return numerico.match(padrao).hasMatch() ? padrao : QString();
    }
    if (tipo == CelulaXlsx::Texto)
        return QString();
    // The pattern may hold only day, month, year, hour, minute and second letters with plain
    // separators; anything else falls to the usual format below.
    static const QRegularExpression data(QStringLiteral("^[dmyhns/:. ]+$"), QRegularExpression::CaseInsensitiveOption);
    // The spreadsheet has no "n": it reads "mm" next to hours or seconds as minutes. So
    // "dd/mm/yyyy hh:nn" becomes "dd/mm/yyyy hh:mm".
    if (!padrao.isEmpty() && data.match(padrao).hasMatch())
        return QString(padrao).replace(QLatin1Char('n'), QLatin1Char('m')).replace(QLatin1Char('N'), QLatin1Char('m'));
    switch (tipo) {
    case CelulaXlsx::Data: return QStringLiteral("dd/mm/yyyy");
    case CelulaXlsx::DataHora: return QStringLiteral("dd/mm/yyyy hh:mm:ss");
    case CelulaXlsx::Hora: return QStringLiteral("hh:mm:ss");
    default: return QString();
    }
}

// Days since the spreadsheets' day 0 (30/12/1899), for dates from 01/03/1900 on: before it
// the spreadsheets count a 29/02/1900 that never was, and before 1900 they hold no date.
bool serialData(const QDate &d, double *serial)
{
    // Counting from this day gives 61 for 01/03/1900, the number that spreadsheets use for that
    // date.
    static const QDate base(1899, 12, 30);
    // Leaves *serial untouched when it answers false.
    if (!d.isValid() || d < QDate(1900, 3, 1))
        return false;
    *serial = double(base.daysTo(d));
    return true;
}

// Writes the number from its stored integer, without passing through a double, so no digit is
// lost. The decimal mark is a dot whatever the system's language, as the sheet's XML requires.
QString textoFixoDecimal(const Fixo &f)
{
    const qint64 bruto = f.bruto();
    // The lowest 64-bit value has no positive counterpart, so one is added before the sign is
    // changed and given back afterwards in unsigned arithmetic.
    const quint64 absoluto = bruto < 0 ? quint64(-(bruto + 1)) + 1 : quint64(bruto);
    QString r = QString::number(absoluto / quint64(Fixo::ESCALA));
    const quint64 fracao = absoluto % quint64(Fixo::ESCALA);
    if (fracao) {
        // The zeros on the left belong to the fraction and must be restored; those on the right
        // are dropped. With a scale of four places, a stored 10500 has the fraction 500, padded to
        // 0500 and written as 1.05.
        QString casas = QString::number(fracao).rightJustified(Fixo::CASAS, QLatin1Char('0'));
        while (casas.endsWith(QLatin1Char('0')))
            casas.chop(1);
        r += QLatin1Char('.') + casas;
    }
    return bruto < 0 ? QLatin1Char('-') + r : r;
}

// The value of a cell as the sheet stores it (the text of a number); empty when the value
// is null or cannot be a number or date there (then its display text goes as text).
QString valorXlsx(const db::Campo &c, CelulaXlsx tipo)
{
    if (c.isNull())
        return QString();
    switch (tipo) {
    case CelulaXlsx::Numero:
        switch (c.tipo()) {
        case db::TipoCampo::Fixo:
            return textoFixoDecimal(c.asFixo());
        case db::TipoCampo::Real: {
            const double v = c.asFloat();
            // Seventeen significant digits bring back the same double when read. Infinity and "not
            // a number" have no form in a sheet, so they go as text.
            return std::isfinite(v) ? QString::number(v, 'g', 17) : QString();
        }
        default:
            return QString::number(c.asLargeInt());
        }
    case CelulaXlsx::Data: {
        double s = 0;
        return serialData(c.asDate(), &s) ? QString::number(s, 'f', 0) : QString();
    }
    case CelulaXlsx::DataHora: {
        const QDateTime dh = c.asDateTime();
        double s = 0;
        if (!serialData(dh.date(), &s))
            return QString();
        // The day is the whole part and the time a fraction of 86400000 milliseconds: 18:00 adds
        // 0.75. Ten decimals are finer than one millisecond.
        return QString::number(s + dh.time().msecsSinceStartOfDay() / 86400000.0, 'f', 10);
    }
    case CelulaXlsx::Hora: {
        const QTime t = c.asTime();
        // A time alone is only the fraction, without a day: 06:00 is 0.25.
        return t.isValid() ? QString::number(t.msecsSinceStartOfDay() / 86400000.0, 'f', 10) : QString();
    }
    case CelulaXlsx::Texto:
        break;
    }
    return QString();
}

// The workbook's parts other than the sheet: the workbook, its relations and the styles
// (0: general; 1.. one per number format).
QByteArray xlsxPasta()
{
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString nsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    QByteArray pasta;
    {
        QXmlStreamWriter x(&pasta);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("workbook"));
        x.writeDefaultNamespace(ns);
        // Declared on the root for the r:id below, which ties the sheet to its relation.
        x.writeNamespace(nsR, QStringLiteral("r"));
        x.writeStartElement(QStringLiteral("sheets"));
        x.writeStartElement(QStringLiteral("sheet"));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Plan1"));
        x.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        // Must match the identifier that xlsxRelacoesPasta gives the worksheet, its first entry.
        x.writeAttribute(nsR, QStringLiteral("id"), QStringLiteral("rId1"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
    }
    return pasta;
}

// The identifiers follow the order of the table, so the worksheet has to stay first to be rId1.
// The targets are relative to the folder xl, where the workbook is.
QByteArray xlsxRelacoesPasta()
{
    const QString nsRel = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    QByteArray relPasta;
    {
        QXmlStreamWriter x(&relPasta);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("Relationships"));
        x.writeDefaultNamespace(nsRel);
        const std::pair<const char *, const char *> rels[] = {{"worksheet", "worksheets/sheet1.xml"},
                                                              {"styles", "styles.xml"}};
        for (int k = 0; k < 2; ++k) {
            x.writeStartElement(QStringLiteral("Relationship"));
            x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(k + 1));
            x.writeAttribute(QStringLiteral("Type"), QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/")
                                                         + QLatin1String(rels[k].first));
            x.writeAttribute(QStringLiteral("Target"), QLatin1String(rels[k].second));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndDocument();
    }
    return relPasta;
}

// Style 0 is the general format and style k uses formatos[k - 1]. The sections must keep this
// order, which the format's schema prescribes.
QByteArray xlsxEstilos(const QStringList &formatos)
{
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    QByteArray estilosXml;
    {
        QXmlStreamWriter x(&estilosXml);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("styleSheet"));
        x.writeDefaultNamespace(ns);
        // Left out altogether when no column has a pattern of its own, so no empty list is
        // written.
        if (!formatos.isEmpty()) {
            x.writeStartElement(QStringLiteral("numFmts"));
            x.writeAttribute(QStringLiteral("count"), QString::number(formatos.size()));
            for (int k = 0; k < formatos.size(); ++k) {
                x.writeEmptyElement(QStringLiteral("numFmt"));
                // Numbers below 164 are kept for the spreadsheet's built-in formats, so the file's
                // own begin there.
                x.writeAttribute(QStringLiteral("numFmtId"), QString::number(164 + k));
                x.writeAttribute(QStringLiteral("formatCode"), formatos[k]);
            }
            x.writeEndElement();
        }
        x.writeStartElement(QStringLiteral("fonts"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeStartElement(QStringLiteral("font"));
        x.writeEmptyElement(QStringLiteral("sz"));
        x.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
        x.writeEmptyElement(QStringLiteral("name"));
        x.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("fills"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        // Spreadsheets reserve the first two fills for these patterns, so both are written
        // although the cells use only the first.
        for (const char *padrao : {"none", "gray125"}) {
            x.writeStartElement(QStringLiteral("fill"));
            x.writeEmptyElement(QStringLiteral("patternFill"));
            x.writeAttribute(QStringLiteral("patternType"), QLatin1String(padrao));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("borders"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeStartElement(QStringLiteral("border"));
        for (const char *lado : {"left", "right", "top", "bottom", "diagonal"})
            x.writeEmptyElement(QLatin1String(lado));
        x.writeEndElement();
        x.writeEndElement();
        // The one base style, to which each cell style below refers through xfId 0.
        x.writeStartElement(QStringLiteral("cellStyleXfs"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("xf"));
        for (const char *a : {"numFmtId", "fontId", "fillId", "borderId"})
            x.writeAttribute(QLatin1String(a), QStringLiteral("0"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellXfs"));
        x.writeAttribute(QStringLiteral("count"), QString::number(formatos.size() + 1));
        for (int k = 0; k <= formatos.size(); ++k) {
            x.writeEmptyElement(QStringLiteral("xf"));
            // The styles count from 1 and the formats from 0, hence 163: style 1 points to format
            // 164, the first one written above.
            x.writeAttribute(QStringLiteral("numFmtId"), QString::number(k == 0 ? 0 : 163 + k));
            for (const char *a : {"fontId", "fillId", "borderId", "xfId"})
                x.writeAttribute(QLatin1String(a), QStringLiteral("0"));
            if (k > 0)
                x.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        }
        x.writeEndElement();
        x.writeEndElement();   // styleSheet
        x.writeEndDocument();
    }
    return estilosXml;
}

// How each column's cells go, and its style.
struct ColunasXlsx {
    // One entry per column, in the order of the columns; estilos has the same length.
    std::vector<CelulaXlsx> tipos;
    // 0 for a column in the general format, for which the sheet writes no style attribute.
    std::vector<int> estilos;
    QStringList formatos;   // the number formats, style k being formatos[k - 1]
};

// Decides by field type and display pattern, before any record is read. Columns with the same
// pattern share a style: "0.00", "dd/mm/yyyy" and "0.00" again give the styles 1, 2 and 1.
ColunasXlsx colunasXlsx(db::Conjunto &dados, const std::vector<Coluna> &cols)
{
    ColunasXlsx r;
    for (const Coluna &c : cols) {
        const db::Campo &campo = dados.campo(c.indice);
        r.tipos.push_back(celulaDe(campo.tipo()));
        const QString f = formatoXlsx(r.tipos.back(), campo.displayFormat());
        int estilo = 0;
        if (!f.isEmpty()) {
            if (!r.formatos.contains(f))
                r.formatos << f;
            estilo = int(r.formatos.indexOf(f)) + 1;
        }
        r.estilos.push_back(estilo);
    }
    return r;
}

// The sheet, written row by row to destino; false when the writing failed or was stopped.
bool xlsxFolha(QIODevice *destino, db::Conjunto &dados, const std::vector<Coluna> &cols, const ColunasXlsx &cx,
               const Avanco &avanco)
{
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const std::vector<CelulaXlsx> &tipos = cx.tipos;
    const std::vector<int> &estilos = cx.estilos;
    QXmlStreamWriter x(destino);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("worksheet"));
    x.writeDefaultNamespace(ns);
    x.writeStartElement(QStringLiteral("sheetData"));
    // Worked out once per column, as they are needed again for every cell.
    std::vector<QString> letras;
    for (size_t k = 0; k < cols.size(); ++k)
        letras.push_back(colunaExcel(int(k)));
    // The row number within the sheet. The header takes 1, so the first record is on row 2.
    int numero = 0;
    // Call it right after the cell's own attributes, since it adds one more before it opens a
    // child element. The text is stored in the cell itself, so the package needs no table of
    // shared strings.
    auto texto = [&](const QString &t) {
        x.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        x.writeStartElement(QStringLiteral("is"));
        x.writeStartElement(QStringLiteral("t"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(textoXml(t));
        x.writeEndElement();
        x.writeEndElement();
    };
    auto inicioLinha = [&] {
        ++numero;
        x.writeStartElement(QStringLiteral("row"));
        x.writeAttribute(QStringLiteral("r"), QString::number(numero));
    };
    inicioLinha();
    for (size_t k = 0; k < cols.size(); ++k) {
        x.writeStartElement(QStringLiteral("c"));
        x.writeAttribute(QStringLiteral("r"), letras[k] + QString::number(numero));
        // The header cells are text even over number and date columns, and carry no style.
        texto(cols[k].nome);
        x.writeEndElement();
    }
    x.writeEndElement();
    qint64 registros = 0;
    for (dados.first(); !dados.eof(); dados.next()) {
        inicioLinha();
        for (size_t k = 0; k < cols.size(); ++k) {
            // Read again for each record by position, as the cell depends on the record the
            // dataset stands on.
            const db::Campo &campo = dados.campo(cols[k].indice);
            if (campo.isNull())
                continue;   // an empty cell
            x.writeStartElement(QStringLiteral("c"));
            x.writeAttribute(QStringLiteral("r"), letras[k] + QString::number(numero));
            // Empty both for text columns and for values that the sheet cannot hold; the branches
            // below then choose the text to write.
            const QString valor = tipos[k] == CelulaXlsx::Texto ? QString() : valorXlsx(campo, tipos[k]);
            if (valor.isEmpty() && tipos[k] == CelulaXlsx::Data) {
                // A date the spreadsheet cannot hold as a date: its text with the whole
                // year, since a two-digit year would read as another century.
                texto(campo.asDate().toString(QStringLiteral("dd/MM/yyyy")));
            } else if (valor.isEmpty()) {
                // Also takes the numbers, dates with time and times that valorXlsx could not
                // store, as they are shown on screen.
                texto(campo.displayText());
            } else {
                // The attribute has to come before the value element, because attributes can only
                // be added while the cell's opening tag is unfinished.
                if (estilos[k] > 0)
                    x.writeAttribute(QStringLiteral("s"), QString::number(estilos[k]));
                x.writeTextElement(QStringLiteral("v"), valor);
            }
            x.writeEndElement();
        }
        x.writeEndElement();
        if (!segue(avanco, registros))
            return false;
    }
    x.writeEndElement();   // sheetData
    x.writeEndElement();   // worksheet
    x.writeEndDocument();
    return !x.hasError();
}

} // namespace

// Columns and styles are settled first, since the styles part is written before the sheet and its
// numbering must agree with the cells. Any failure on the way is kept in the package and reported
// once, at the end.
bool GravaXlsx(db::Conjunto &dados, const QString &arquivo, QString *erro, const Avanco &avanco)
{
    const std::vector<Coluna> cols = colunas(dados);
    const ColunasXlsx cx = colunasXlsx(dados, cols);

    Pacote pacote(arquivo);
    // Each part written below needs its entry here; a new part must be added in both places.
    pacote.parte(QStringLiteral("[Content_Types].xml"),
                 tiposConteudo({{QStringLiteral("/xl/workbook.xml"),
                                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")},
                                {QStringLiteral("/xl/worksheets/sheet1.xml"),
                                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")},
                                {QStringLiteral("/xl/styles.xml"),
                                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml")}}));
    pacote.parte(QStringLiteral("_rels/.rels"), relacoes(QStringLiteral("xl/workbook.xml")));
    pacote.parte(QStringLiteral("xl/workbook.xml"), xlsxPasta());
    pacote.parte(QStringLiteral("xl/_rels/workbook.xml.rels"), xlsxRelacoesPasta());
    pacote.parte(QStringLiteral("xl/styles.xml"), xlsxEstilos(cx.formatos));

    // The sheet goes into the zip row by row, never whole in memory.
    if (QIODevice *destino = pacote.abreParte(QStringLiteral("xl/worksheets/sheet1.xml"))) {
        if (!xlsxFolha(destino, dados, cols, cx, avanco))
            pacote.falha();
    }
    return pacote.conclui(erro);
}

// Uses the installed opener when there is one, and otherwise the program that the desktop ties to
// the file's type. The path is turned into a file address, so blanks and accents in it need no
// care from the caller.
void AbreNoSistema(const QString &caminho)
{
    if (abridor())
        abridor()(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

// Replaces the opener for the whole program; an empty function returns to the desktop's own way.
void InstalaAbridorArquivos(std::function<void(const QString &)> a)
{
    abridor() = std::move(a);
}

} // namespace vx::exportacao
