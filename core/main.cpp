// Program entry: the application, the process-wide data modules and forms, each
// subsystem's forms on the menus, then the event loop.
//
// Forms of the subsystems after the core reach the menus and the run's form list only
// through the registration function of their subsystem, called here: a static library's
// self-registering object would be dropped by the linker.

#include "core/modulos/modulos.h"
#include "core/principal/aplicacao.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "parties/loc/listas_loc.h"
#include "reporting/texto/registro_impressao.h"

int main(int argc, char **argv)
{
    vx::AplicacaoVorelix app(argc, argv);
    vx::iniciaAplicacao();

    // The data modules first (the main one holds the connection), then the main form.
    vx::criaModulos();
    vx::TFPrincipal *principal = vx::criaFormulariosNucleo();
    vx::criaListasLoc(principal);

    // One call per subsystem.
    vx::registraFormulariosNucleo();
    vx::registraFormulariosImpressao();

    return vx::executaPrograma(app);
}
