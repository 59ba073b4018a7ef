/*
 * Registers the finance dialogs under text names, then calls the functions with which the other
 * finance modules register their own reports and forms. A single call to
 * RegistraFormulariosFinanceiro covers the whole list.
 */
#include "finance/registro_financeiro.h"

#include "core/menus/registro_formularios.h"
#include "finance/ech_relatorio.h"
#include "finance/financeiro_regras.h"
#include "finance/pag_relatorio.h"
#include "finance/rel_moviment.h"
#include "finance/tfccinc.h"
#include "finance/tfechinc.h"
#include "finance/tfpagbaixa.h"
#include "finance/tfpaginc.h"
#include "finance/troca_forms.h"
#include "finance/rec_registro.h"

namespace vx {

void RegistraFormulariosFinanceiro()
{
    // The name is a literal separate from the type, so renaming a class leaves the registered name
    // as it was.
    RegistraFormComo<TFPagInc>("TFPagInc");
    RegistraFormComo<TFPagBaixa>("TFPagBaixa");
    RegistraFormComo<TFCCInc>("TFCCInc");
    RegistraFormComo<TFEChInc>("TFEChInc");
    RegistraFormComo<TFEChBaixa>("TFEChBaixa");
    RegistraFormComo<TFEChPrint>("TFEChPrint");
    RegistraFormComo<TFRelPag>("TFRelPag");
    RegistraFormComo<TFRelECh>("TFRelECh");
    RegistraFormComo<TFRelCC>("TFRelCC");
    RegistraRelatoriosPag();
    RegistraRelatoriosECh();
    RegistraFormComo<TFRelMoviment>("TFRelMoviment");
    RegistraRelatoriosMoviment();
    RegistraFormulariosRecebimento();
    RegistraFormulariosTroca();
}

} // namespace vx
