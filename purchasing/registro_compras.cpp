#include "purchasing/registro_compras.h"

#include "core/menus/registro_formularios.h"
#include "purchasing/contas_consumo.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/tfdfrecebido.h"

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
}

} // namespace vx
