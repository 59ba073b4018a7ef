#pragma once
// Reads the text back out of a PDF written by the program: inflates the streams, maps the
// glyph codes of each font through its ToUnicode table (Qt's PDF writer, used by printing to
// a file) or reads literal strings in Windows-1252 (the report PDF writer), and gives one
// line per text block (blanks normalised).  Enough for those two writers; not a general
// reader.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vx::teste {

QString TextoPdf(const QByteArray &pdf);

// A line of text as the report PDF writer placed it (literal strings of fonts with a
// single-byte encoding): its start and baseline in points from the page's bottom-left
// corner, its size, and its advance by the /Widths of its font.
struct LinhaPdf {
    QString texto;
    double x = 0;
    double y = 0;
    double tamanho = 0;
    double largura = 0;
};
QList<LinhaPdf> LinhasPdf(const QByteArray &pdf);

} // namespace vx::teste
