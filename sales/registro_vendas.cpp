#include "sales/registro_vendas.h"

#include "core/menus/registro_formularios.h"
#include "sales/cadastros_venda.h"
#include "sales/rel_pedido.h"

namespace vx {

void registraFormulariosVendas()
{
    registraFormComo<TFFPgto>("TFFPgto");
    registraFormComo<TFPAPedTipo>("TFPAPedTipo");
    registraRelatoriosPedido();
}

} // namespace vx
