#include "purchasing/registro_compras.h"

#include "core/menus/registro_formularios.h"
#include "purchasing/contas_consumo.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/rel_df_recebido.h"
#include "purchasing/rel_contas_consumo.h"
#include "purchasing/rel_historico_df.h"
#include "purchasing/tfdfrecebido.h"
#include "purchasing/conf_mp_forms.h"
#include "purchasing/pedido_mp_impressao.h"
#include "purchasing/pedido_mp_inc.h"

namespace vx {

void registraFormulariosCompras()
{
    recebido::InstalaCalculados();
    registraFormComo<TFMPDFInc>("TFMPDFInc");
    registraFormComo<TFMDDFInc>("TFMDDFInc");

    // Energy, telecom and transport bills.
    contas::InstalaCalculados();
    registraFormComo<TFEletInc>("TFEletInc");
    registraFormComo<TFTelecInc>("TFTelecInc");
    registraFormComo<TFTranspInc>("TFTranspInc");
    // Raw-material purchase orders and their confirmations.
    registraRelatoriosPedidoMP();
    registraFormComo<TFMPPedInc>("TFMPPedInc", AceitaGrade, [](TFMPPedInc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraFormComo<TFMPPedExc>("TFMPPedExc", AceitaGrade, [](TFMPPedExc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraFormComo<TFMPConfT>("TFMPConfT", AceitaGrade, [](TFMPConfT &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraFormComo<TFMPConfP>("TFMPConfP", AceitaGrade, [](TFMPConfP &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraRelatoriosDFRecebido();
    // Bill reports and received-document histories.
    registraRelatoriosContasConsumo();
    registraRelatoriosHistoricoDF();
}

} // namespace vx
