#pragma once
// The parts of the program entry that belong to the core (core/main.cpp runs them, with
// one registration call per subsystem):
//
//     vx::AplicacaoVorelix app(argc, argv);
//     vx::iniciaAplicacao();
//     vx::criaModulos();
//     auto *principal = vx::criaFormulariosNucleo();
//     ... the other subsystems' process-wide forms and registrations ...
//     return vx::executaPrograma(app);

class QApplication;

namespace vx {

class TFPrincipal;

// Before any form: the application title and the process-wide number and date formats
// (thousands ".", decimals ",", dates dd/mm/yy).
void iniciaAplicacao();

// The core's process-wide forms, in order: FPrincipal (the main window), the login,
// users, company and about forms, FConfigBD.  The data modules must exist.
TFPrincipal *criaFormulariosNucleo();

// The core's forms on the menus: the login's subsystem and "TFConfigBD" (shown from the
// menu, a save leaves it open).
void registraFormulariosNucleo();

// Shows the main window maximised (its first showing runs the start-up sequence), runs
// the event loop, then destroys the forms and the data modules.  The program's exit code.
int executaPrograma(QApplication &app);

} // namespace vx
