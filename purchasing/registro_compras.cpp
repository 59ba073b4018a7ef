#include "purchasing/registro_compras.h"

#include "core/menus/registro_formularios.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/rel_df_recebido.h"
#include "purchasing/tfdfrecebido.h"

namespace vx {

void registraFormulariosCompras()
{
    recebido::InstalaCalculados();
    registraFormComo<TFMPDFInc>("TFMPDFInc");
    registraFormComo<TFMDDFInc>("TFMDDFInc");
    registraRelatoriosDFRecebido();
}

} // namespace vx
