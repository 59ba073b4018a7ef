#include "sales/registro_vendas.h"

#include "core/menus/registro_formularios.h"
#include "sales/cadastros_venda.h"
#include "sales/lote_forms.h"
#include "sales/pcp_forms.h"
#include "sales/pcp_relatorio.h"
#include "sales/rel_pedido.h"

namespace vx {

void registraFormulariosVendas()
{
    registraFormComo<TFFPgto>("TFFPgto");
    registraFormComo<TFPAPedTipo>("TFPAPedTipo");
    registraRelatoriosPedido();
    registraForm<TFPALotGerar>(AceitaGrade, [](TFPALotGerar &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraForm<TFPALotCanc>();
    registraForm<TFPAPedPCPInc>(AceitaGrade, [](TFPAPedPCPInc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraRelatorioPedidoPCP();
}

} // namespace vx
