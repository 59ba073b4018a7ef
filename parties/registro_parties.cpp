/*
 * Fills two registries for the parties: dialogs go to the form registry, printed reports to the
 * report registry, both keyed by class name. The supplier and employee group is registered through
 * its own function, so one call covers them all.
 */
#include "parties/registro_parties.h"

#include "core/menus/registro_formularios.h"
#include "parties/cliente_alt.h"
#include "parties/cliente_inc.h"
#include "parties/cltipo.h"
#include "parties/etiqueta_maladireta.h"
#include "parties/historico.h"
#include "parties/historico_relatorios.h"
#include "parties/registro_fornecfunc.h"
#include "parties/rel_cliente.h"
#include "parties/rel_cliente_relatorios.h"
#include "reporting/base/registro_relatorios.h"

namespace vx {

void RegistraFormulariosParties()
{
    RegistraFormulariosFornecFunc();

    // TFClLoc::classeInclusao() returns these two insertion names, including their differing
    // capitals, so both places must keep the same spelling.
    RegistraFormComo<TFCLPJInc>("TFCLPJInc");
    RegistraFormComo<TFClPFInc>("TFClPFInc");
    RegistraFormComo<TFCLPJAlt>("TFCLPJAlt");
    RegistraFormComo<TFClPFAlt>("TFClPFAlt");
    RegistraFormComo<TFClTipo>("TFClTipo");
    RegistraFormComo<TFRelCJ>("TFRelCJ");
    RegistraFormComo<TFRelCF>("TFRelCF");
    RegistraFormComo<TFRelCliente>("TFRelCliente");
    RegistraFormComo<TFRelClHist>("TFRelClHist");
    RegistraFormComo<TFRelFuncHist>("TFRelFuncHist");
    RegistraFormComo<TFClMDir>("TFClMDir");

    // These are the reports themselves; the dialogs that select their data are registered above
    // under names of their own.
    rel::RegistraRelatorio<TFRCJ>(QStringLiteral("TFRCJ"));
    rel::RegistraRelatorio<TFRCF>(QStringLiteral("TFRCF"));
    rel::RegistraRelatorio<TFRCliente>(QStringLiteral("TFRCliente"));
    rel::RegistraRelatorio<TFRClHist>(QStringLiteral("TFRClHist"));
    rel::RegistraRelatorio<TFRFuncHist>(QStringLiteral("TFRFuncHist"));
}

} // namespace vx
