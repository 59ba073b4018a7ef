#pragma once
// Reads the text back out of a PDF written by the painter: inflates the streams, maps the
// glyph codes of each font through its ToUnicode table, and gives one line per text block
// (blanks normalised).  Enough for the files Qt's PDF writer makes; not a general reader.

#include <QByteArray>
#include <QString>

namespace vx::teste {

QString textoPdf(const QByteArray &pdf);

} // namespace vx::teste
