#pragma once
// Reads the text back out of a PDF written by the program: inflates the streams, maps the
// glyph codes of each font through its ToUnicode table (Qt's PDF writer, used by printing to
// a file) or reads literal strings in Windows-1252 (the report PDF writer), and gives one
// line per text block (blanks normalised).  Enough for those two writers; not a general
// reader.

#include <QByteArray>
#include <QString>

namespace vx::teste {

QString textoPdf(const QByteArray &pdf);

} // namespace vx::teste
