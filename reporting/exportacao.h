#pragma once
// Exports of a prepared report, read from the page model.
//
//   Texto: plain text, one line per row of text on the page (texts whose tops lie within
//          half a line of each other), each text at the character column of its position
//          (6 units, about 1.6 mm, per column; right-aligned texts end at the column of
//          their right edge), at least one blank between texts; a blank line between
//          pages.  Windows-1252, CRLF.
//   Csv:   one record per printed band that has text, its texts as fields from top to
//          bottom and left to right; a field holding the separator, a quote or a line
//          break is quoted (quotes doubled), so "1.234,50" stays one field.
//          Windows-1252, CRLF.
//   Html:  one table per page, one row per printed band with text, one cell per text,
//          with its font, colour and alignment.  UTF-8.
//   Word:  the text export (under the ".doc" name the user chose).
//   Excel: the HTML export (under the ".xls" name the user chose).
//   Pdf:   the report's PDF (pdf.h), the same file that "Salvar" as PDF and a print to a
//          PDF file write.

#include "reporting/pagina.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace vx::rel {

enum class FormatoExportacao { Texto, Csv, Html, Word, Excel, Pdf };

QByteArray ExportaTexto(const Documento &documento);
QByteArray ExportaCsv(const Documento &documento, QChar separador = QLatin1Char(','));
QByteArray ExportaHtml(const Documento &documento);

// Writes the export to the file through the file writer (core/gravacao_arquivo.h): whole or
// not at all; on failure false with the sentence naming the file and the cause in erro.
bool Exporta(const Documento &documento, FormatoExportacao formato, const QString &arquivo,
             QString *erro = nullptr);

// The format that a file name's extension stands for (txt, csv, doc, xls, htm, html, pdf,
// any letter case); false for any other extension or none.
bool FormatoPorExtensao(const QString &arquivo, FormatoExportacao *formato);

} // namespace vx::rel
