#pragma once
// How a key reads in a keys' path written by the real-X tests and the keyboard bench: its text,
// or "Enter"/"Esc", or "#" and its code for a key that types nothing printable.

#include <QKeyEvent>
#include <QString>

namespace vx::teste {

inline QString NomeDaTecla(const QKeyEvent &k)
{
    if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter)
        return QStringLiteral("Enter");
    if (k.key() == Qt::Key_Escape)
        return QStringLiteral("Esc");
    const QString texto = k.text();
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return QStringLiteral("#%1").arg(k.key());
    return texto;
}

}  // namespace vx::teste
