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
    // Called with the main form just before the event loop (what only a user who is in
    // needs is made after the login).
    std::function<void(TFPrincipal &)> antesDoLaco;
};

// Each subsystem's lookup lists (owned by principal) and its forms on the menus, once the data
// modules exist; the whole-program tests make them as the program does.  The program
// registers the forms before the login and makes the lists after it.
void CriaFormulariosSubsistemas(QWidget *principal);
void RegistraFormulariosSubsistemas();
void CriaListasSubsistemas(QWidget *principal);
void DestroiFormulariosSubsistemas();

// What the program makes before the event loop: the main data module, the main form (its
// folder set), the login, the location dialog and every subsystem's forms on the menus.
// The main form makes the rest (criaAposLogin) once the first login is accepted.
TFPrincipal *MontaAteLogin(const QString &pastaPrograma);
// What only a user who is in needs: the other data modules, the users, company and about
// forms and each subsystem's lookup lists.
void CriaAposLogin(QWidget *principal);

// The application, the process-wide data modules and forms, each subsystem's forms on the
// menus, the event loop, and everything destroyed in reverse order; the exit code.
int ProgramaVorelix(int &argc, char **argv, const OpcoesPrograma &opcoes = {});

} // namespace vx
