#include "fiscal_files/registro_arquivos_fiscais.h"

#include "core/menus/registro_formularios.h"

namespace vx {

void registraFormulariosArquivosFiscais()
{
}

} // namespace vx
