#pragma once
// Qt's own dialogs (file chooser, print dialog, print setup, the standard buttons) speak
// the user's language only with Qt's translations loaded.  The program is Portuguese
// (Brazil): at start-up it loads "qtbase_pt_BR" from Qt's translations folder (Debian
// package qt6-translations-l10n).

#include <QString>

namespace vx {

// Loads Qt's Portuguese translations into the application once; false when they are not
// installed (the dialogs then stay in English; nothing else changes).  The application
// object must exist.
bool CarregaTraducoesQt();

// The folder searched (Qt's translations folder).
QString PastaTraducoesQt();

} // namespace vx
