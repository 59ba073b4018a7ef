/*
 * Registers the purchasing entry forms, raw-material order forms and reports under their names,
 * and installs the calculated fields of the received-document and bill datasets. The entry and
 * order forms are named here one by one, while the report dialogs and layouts come from the report
 * modules' own registration functions.
 */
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

void RegistraFormulariosCompras()
{
    recebido::InstalaCalculados();
    RegistraFormComo<TFMPDFInc>("TFMPDFInc");
    RegistraFormComo<TFMDDFInc>("TFMDDFInc");

    // Energy, telecom and transport bills.
    contas::InstalaCalculados();
    RegistraFormComo<TFEletInc>("TFEletInc");
    RegistraFormComo<TFTelecInc>("TFTelecInc");
    RegistraFormComo<TFTranspInc>("TFTranspInc");
    // Raw-material purchase orders and their confirmations.
    RegistraRelatoriosPedidoMP();
    // Grade is the one setting carried over: the lambda copies it into ComGrade on the form, so a
    // single class serves orders with and without the grid. The three registrations below do the
    // same.
    RegistraFormComo<TFMPPedInc>("TFMPPedInc", AceitaGrade, [](TFMPPedInc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFMPPedExc>("TFMPPedExc", AceitaGrade, [](TFMPPedExc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFMPConfT>("TFMPConfT", AceitaGrade, [](TFMPConfT &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFMPConfP>("TFMPConfP", AceitaGrade, [](TFMPConfP &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraRelatoriosDFRecebido();
    // Bill reports and received-document histories.
    RegistraRelatoriosContasConsumo();
    RegistraRelatoriosHistoricoDF();
}

} // namespace vx
