#pragma once
// Windows-1252: the byte encoding of everything that leaves the program as bytes
// (enciphered texts, fixed-format files, printer output).  Inside, texts are QString.

#include <QByteArray>
#include <QString>

namespace vx {

// Characters with no Windows-1252 byte become '?'.
QByteArray ParaCp1252(const QString &texto);
QString DeCp1252(const QByteArray &bytes);
// The byte of one character (0 when it has none).
unsigned char ByteCp1252(QChar c);
QChar CharCp1252(unsigned char b);

} // namespace vx
