#pragma once
// The whole program as one call: what app/main.cpp runs.  The start-up bench runs it too,
// on a program folder of its own, and looks at the login when it appears.

#include <QString>

class QWidget;

#include <functional>

namespace vx {

class TFPrincipal;

struct OpcoesPrograma
{
    // The folder of DatabaseName.INI and the news file; empty: the program's own folder.
    QString pastaPrograma;
    // Called with the main form once every window is built, just before the event loop.
    std::function<void(TFPrincipal &)> antesDoLaco;
    // The database opened on a worker thread while the windows are built (off: the bench's
    // comparison with a start-up that attaches only when the main window is up).
    bool anexoAntecipado = true;
};

// The application, the process-wide data modules and forms, each subsystem's forms on the
// menus, the event loop, and everything destroyed in reverse order; the exit code.
// Each subsystem's lookup lists (owned by principal) and its forms on the menus, once the data
// modules exist; the whole-program tests make them as the program does.
void criaFormulariosSubsistemas(QWidget *principal);
void destroiFormulariosSubsistemas();

int programaVorelix(int &argc, char **argv, const OpcoesPrograma &opcoes = {});

} // namespace vx
