#pragma once
// What a test reads back from a file the program wrote.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vx::teste {

// The file's bytes; "<sem arquivo>" when it cannot be read, so that a failed comparison
// says why.
inline QByteArray ConteudoArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

} // namespace vx::teste
