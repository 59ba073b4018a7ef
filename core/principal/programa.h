#pragma once
// The parts of the program entry that belong to the core (app/main.cpp runs them, with
// one registration call per subsystem):
//
//     vx::AplicacaoVorelix app(argc, argv);
//     vx::IniciaAplicacao();
//     vx::CriaModuloPrincipal();
//     auto *principal = vx::CriaFormulariosInicio();
//     ... the other subsystems' registrations ...
//     principal->aposLogin = [] { vx::CriaModulos(); vx::CriaFormulariosNucleo(); ... lists ... };
//     const int r = vx::ExecutaPrograma(app);
//     ... the other subsystems' lists destroyed ...
//     vx::DestroiFormulariosNucleo();
//     return r;

class QApplication;

namespace vx {

class TFPrincipal;

// Before any form: the application title, the process-wide number and date formats
// (thousands ".", decimals ",", dates dd/mm/yy) and the keeping of keys typed ahead of a
// modal window at the window system (core/ui/teclado_adiante.h).
void IniciaAplicacao();

// The core's process-wide forms: FPrincipal (the main window), the login, FConfigBD, then
// the users, company and about forms (those that exist are kept).  The data modules must
// exist.
TFPrincipal *CriaFormulariosNucleo();
// Only what the start-up needs until the login: FPrincipal, the login and FConfigBD (the
// main data module must exist).  criaFormulariosNucleo makes the rest later.
TFPrincipal *CriaFormulariosInicio();

// The core's forms on the menus: the login's subsystem, the backup and "TFConfigBD".
void RegistraFormulariosNucleo();
// "TFConfigBD" alone: the run's FConfigBD, shown from the menu so that a save leaves it
// open (the new location is used from the next start).
void RegistraConfigBD();

// Shows the main window maximised (its first showing runs the start-up sequence) and runs
// the event loop; the program's exit code.
int ExecutaPrograma(QApplication &app);
// After the loop: the core's forms, the main form (with the forms it parents) and the
// data modules, in that order.
void DestroiFormulariosNucleo();

} // namespace vx
