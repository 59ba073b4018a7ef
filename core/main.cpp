// Program entry: the application, the process-wide data modules and forms, each
// subsystem's forms on the menus, then the event loop.
//
// Forms of the subsystems after the core reach the menus and the run's form list only
// through the functions of their subsystem called here (one registration per subsystem):
// a static library's self-registering object would be dropped by the linker.

#include "catalogue/registro_catalogo.h"
#include "catalogue/tabelaloc.h"
#include "confirmation/registro_confirmacao.h"
#include "core/modulos/modulos.h"
#include "core/principal/aplicacao.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "finance/registro_financeiro.h"
#include "parties/cliente_campos.h"
#include "parties/historico_modulorel.h"
#include "parties/loc/listas_loc.h"
#include "parties/registro_fornecfunc.h"
#include "parties/registro_parties.h"
#include "reporting/designer/registro_designer.h"
#include "reporting/texto/registro_impressao.h"
#include "sales/registro_vendas.h"
#include "stock/listas_estoque.h"
#include "stock/registro_estoque.h"

int main(int argc, char **argv)
{
    vx::AplicacaoVorelix app(argc, argv);
    vx::iniciaAplicacao();

    // The data modules first (the main one holds the connection), then the main form and
    // the forms that live for the whole run.
    vx::criaModulos();
    vx::TFPrincipal *principal = vx::criaFormulariosNucleo();
    vx::criaListasLoc(principal);
    vx::criaListasFornecFunc(principal);
    vx::criaListasCatalogo(principal);
    vx::criaListasEstoque(principal);
    // The client forms pick a price table from the catalogue's list.
    vx::cliente::defineListaTabelaPreco([]() -> vx::FormLoc * { return vx::FPATabelaLoc; });

    // The forms of each subsystem on the menus.
    vx::registraFormulariosNucleo();
    vx::registraFormulariosImpressao();
    vx::rel::registraFormulariosLayout();
    vx::registraFormulariosParties();
    vx::registraFormulariosCatalogo();
    vx::registraFormulariosEstoque();
    vx::registraFormulariosFinanceiro();
    vx::registraFormulariosVendas();
    vx::registraFormulariosConfirmacao();

    const int resultado = vx::executaPrograma(app);
    vx::destroiListasEstoque();
    vx::destroiListasCatalogo();
    vx::destroiModuloRel();
    vx::destroiFormulariosNucleo();
    return resultado;
}
