#pragma once
// Texts the parties' report dialogs share.

#include <QString>

namespace vx::partes {

// A report whose selection found nothing.
inline const QString MsgNadaEncontrado =
    QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente.");

} // namespace vx::partes
