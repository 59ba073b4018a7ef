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
    registraFormComo<TFPagInc>("TFPagInc");
    registraFormComo<TFPagBaixa>("TFPagBaixa");
    registraFormComo<TFCCInc>("TFCCInc");
    registraFormComo<TFEChInc>("TFEChInc");
    registraFormComo<TFEChBaixa>("TFEChBaixa");
    registraFormComo<TFEChPrint>("TFEChPrint");
    registraFormComo<TFRelPag>("TFRelPag");
    registraFormComo<TFRelECh>("TFRelECh");
    registraFormComo<TFRelCC>("TFRelCC");
    RegistraRelatoriosPag();
    RegistraRelatoriosECh();
    registraFormComo<TFRelMoviment>("TFRelMoviment");
    RegistraRelatoriosMoviment();
    RegistraFormulariosRecebimento();
    RegistraFormulariosTroca();
}

} // namespace vx
