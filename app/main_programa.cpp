// The program: the application, the process-wide data modules and forms, each subsystem's
// forms on the menus, then the event loop.
//
// Forms of the subsystems after the core reach the menus and the run's form list only
// through the functions of their subsystem called here (one registration per subsystem):
// a static library's self-registering object would be dropped by the linker.

#include "app/main_programa.h"

#include "catalogue/registro_catalogo.h"
#include "catalogue/tabelaloc.h"
#include "confirmation/conf_item.h"
#include "confirmation/registro_confirmacao.h"
#include "core/modulos/modulos.h"
#include "core/principal/aplicacao.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "core/principal/traducoes.h"
#include "finance/registro_financeiro.h"
#include "fiscal_files/registro_arquivos_fiscais.h"
#include "fiscal_issued/registro_fiscal_emitido.h"
#include "purchasing/registro_compras.h"
#include "parties/cliente_campos.h"
#include "parties/historico_modulorel.h"
#include "parties/loc/listas_loc.h"
#include "parties/registro_fornecfunc.h"
#include "parties/registro_parties.h"
#include "reporting/designer/registro_designer.h"
#include "reporting/texto/registro_impressao.h"
#include "sales/pedido_loc.h"
#include "sales/registro_vendas.h"
#include "catalogue/listas_estoque.h"
#include "stock/registro_estoque.h"

#include <QApplication>
#include <QFileInfo>

namespace vx {

void CriaListasSubsistemas(QWidget *principal)
{
    CriaListasLoc(principal);
    CriaListasFornecFunc(principal);
    CriaListasCatalogo(principal);
    CriaListasEstoque(principal);
}

void RegistraFormulariosSubsistemas()
{
    // The client forms pick a price table from the catalogue's list.
    cliente::DefineListaTabelaPreco([]() -> FormLoc * { return FPATabelaLoc; });

    // The forms of each subsystem on the menus.
    RegistraFormulariosNucleo();
    RegistraFormulariosImpressao();
    rel::RegistraFormulariosLayout();
    RegistraFormulariosParties();
    RegistraFormulariosCatalogo();
    RegistraFormulariosEstoque();
    RegistraFormulariosFinanceiro();
    RegistraFormulariosVendas();
    RegistraFormulariosConfirmacao();
    // The confirmation forms choose their order in the sales order list.
    confirmacao::DefineEscolhaPedido([](bool comGrade) -> QString {
        if (!EscolhePedido(comGrade, QApplication::activeWindow()))
            return QString();
        return FModulePA->IBDSPAPed->campo(QStringLiteral("CODIGO")).asString().trimmed();
    });
    RegistraFormulariosFiscalEmitido();
    RegistraFormulariosCompras();
    RegistraFormulariosArquivosFiscais();
}

void CriaFormulariosSubsistemas(QWidget *principal)
{
    CriaListasSubsistemas(principal);
    RegistraFormulariosSubsistemas();
}

void DestroiFormulariosSubsistemas()
{
    DestroiListasEstoque();
    DestroiListasCatalogo();
}

TFPrincipal *MontaAteLogin(const QString &pastaPrograma)
{
    // Until the login only what it needs: the main data module (it holds the connection),
    // the main form with its menus, the login and the forms on the menus by name.
    CriaModuloPrincipal();
    TFPrincipal *principal = CriaFormulariosInicio();
    principal->PastaPrograma = pastaPrograma;
    RegistraFormulariosSubsistemas();
    principal->aposLogin = [principal] { CriaAposLogin(principal); };
    return principal;
}

void CriaAposLogin(QWidget *principal)
{
    CriaModulos();
    CriaFormulariosNucleo();
    CriaListasSubsistemas(principal);
}

int ProgramaVorelix(int &argc, char **argv, const OpcoesPrograma &opcoes)
{
    // The program folder is the executable's, as the application reports it.
    const QString pasta = opcoes.pastaPrograma.isEmpty()
                              ? QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath()
                              : opcoes.pastaPrograma;
    AplicacaoVorelix app(argc, argv);
    IniciaAplicacao();
    CarregaTraducoesQt();

    TFPrincipal *principal = MontaAteLogin(pasta);
    if (opcoes.antesDoLaco)
        opcoes.antesDoLaco(*principal);
    const int resultado = ExecutaPrograma(app);
    DestroiFormulariosSubsistemas();
    DestroiModuloRel();
    DestroiFormulariosNucleo();
    return resultado;
}

} // namespace vx
