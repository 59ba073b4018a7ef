#include "catalogue/registro_composicao.h"

namespace vx {

void registraFormulariosComposicao()
{
}

} // namespace vx
