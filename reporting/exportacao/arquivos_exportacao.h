#pragma once
// The files the table export writes from its result: fixed-width text, text with ";"
// separators, XML, HTML, a Word document and an Excel workbook.
//
// Every writer walks the result from its first row, writing each record as it reaches it
// (a result read forward only, DataSet::abreSoAdiante, is never held whole; the Escreve* and
// Grava* writers never hold the file whole either).  Texts are the fields' display texts
// (display pattern applied, nulls empty); the text files are Windows-1252 with CR LF line
// ends, XML and HTML are UTF-8.  The Word and Excel files are Office Open XML packages
// (.docx, .xlsx), which both programs (and the free office suites) open; their first row
// holds the field names, the other formats' the display labels.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace vx::db {
class Conjunto;
class Campo;
}

namespace vx::exportacao {

// Characters a column of the fixed-width text takes at least: the field's display width
// (text fields: their size; other types: the usual width of their values).
int LarguraExibicao(const db::Campo &campo);

// Called after each record written, with the records written so far; false stops the
// writing: the writer returns false and (Grava*) no file is made.
using Avanco = std::function<bool(qint64 registros)>;

// Each column 4 + the larger of its label's length and its display width wide; texts
// padded with blanks on the right and never cut (a longer text shifts the rest of its
// line); the first line holds the labels.  A line break or tab inside a text (a memo, an
// address typed on two lines) becomes one blank, so each record stays on one line.
QByteArray TextoFixo(db::Conjunto &dados);
bool EscreveTextoFixo(db::Conjunto &dados, QIODevice &saida, const Avanco &avanco = {});
// The text with each line break (CR LF, CR, LF and the Unicode ones), tab, vertical tab and
// form feed replaced by one blank.
QString EmUmaLinha(const QString &texto);
// Each text followed by ";" (the last one too); the first line holds the labels.  A text
// holding ";", a double quote or a line break is written between double quotes, its
// quotes doubled, so that it stays one field.
QByteArray TextoSeparado(db::Conjunto &dados);
bool EscreveTextoSeparado(db::Conjunto &dados, QIODevice &saida, const Avanco &avanco = {});
// <TableExport><row><LABEL>text</LABEL>...</row>...</TableExport>; labels that are not
// valid element names are mended (see nomeElementoXml).
QByteArray TabelaXml(db::Conjunto &dados);
bool EscreveTabelaXml(db::Conjunto &dados, QIODevice &saida, const Avanco &avanco = {});
// One HTML table with border 1: a header row of labels and a row per record.
QByteArray TabelaHtml(db::Conjunto &dados, const QString &titulo = QString());
bool EscreveTabelaHtml(db::Conjunto &dados, QIODevice &saida, const QString &titulo, const Avanco &avanco = {});
// Word document: one table, the first row the field names, then a row per record.
bool GravaDocx(db::Conjunto &dados, const QString &arquivo, QString *erro = nullptr, const Avanco &avanco = {});
// Excel workbook: sheet "Plan1", row 1 the field names, then a row per record.
bool GravaXlsx(db::Conjunto &dados, const QString &arquivo, QString *erro = nullptr, const Avanco &avanco = {});

// A valid XML element name for a label: characters that a name cannot hold become "_",
// and a name that cannot start as it does gets "_" in front ("Código" stays, "Vr. Total"
// becomes "Vr._Total", "1a Parcela" becomes "_1a_Parcela", an empty label "_").
QString NomeElementoXml(const QString &rotulo);

// Opens a file with the desktop's handler for its type.  Tests install their own.
void AbreNoSistema(const QString &caminho);
void InstalaAbridorArquivos(std::function<void(const QString &)> abridor);

} // namespace vx::exportacao
