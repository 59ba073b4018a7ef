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

    registraFormComo<TFCLPJInc>("TFCLPJInc");
    registraFormComo<TFClPFInc>("TFClPFInc");
    registraFormComo<TFCLPJAlt>("TFCLPJAlt");
    registraFormComo<TFClPFAlt>("TFClPFAlt");
    registraFormComo<TFClTipo>("TFClTipo");
    registraFormComo<TFRelCJ>("TFRelCJ");
    registraFormComo<TFRelCF>("TFRelCF");
    registraFormComo<TFRelCliente>("TFRelCliente");
    registraFormComo<TFRelClHist>("TFRelClHist");
    registraFormComo<TFRelFuncHist>("TFRelFuncHist");
    registraFormComo<TFClMDir>("TFClMDir");

    rel::registraRelatorio<TFRCJ>(QStringLiteral("TFRCJ"));
    rel::registraRelatorio<TFRCF>(QStringLiteral("TFRCF"));
    rel::registraRelatorio<TFRCliente>(QStringLiteral("TFRCliente"));
    rel::registraRelatorio<TFRClHist>(QStringLiteral("TFRClHist"));
    rel::registraRelatorio<TFRFuncHist>(QStringLiteral("TFRFuncHist"));
}

} // namespace vx
