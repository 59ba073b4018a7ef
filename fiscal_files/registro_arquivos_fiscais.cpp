#include "fiscal_files/registro_arquivos_fiscais.h"

#include "core/menus/registro_formularios.h"
#include "fiscal_files/registros_fiscais.h"

namespace vx {

void registraFormulariosArquivosFiscais()
{
    // The registers of the state returns.
    registraFormComo<TFTransmissor>("TFTransmissor");
    registraFormComo<TFContabilista>("TFContabilista");
    registraFormComo<TFSOCD>("TFSOCD");
}

} // namespace vx
