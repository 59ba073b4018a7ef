#include "stock/registro_estoque.h"

namespace vx {

void registraFormulariosEstoque()
{
}

} // namespace vx
