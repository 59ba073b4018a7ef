/*
 * Makes the sales forms and reports known to the registry, each with the opening settings it
 * accepts. Where a form takes settings, a small function copies them into its public fields.
 */
#include "sales/registro_vendas.h"

#include "core/menus/registro_formularios.h"
#include "sales/cadastros_venda.h"
#include "sales/pedido_copia.h"
#include "sales/pedido_exc.h"
#include "sales/pedido_inc.h"
#include "sales/lote_forms.h"
#include "sales/pcp_forms.h"
#include "sales/pcp_relatorio.h"
#include "sales/rel_pedido.h"
#include "sales/rel_acomp_dialogo.h"
#include "sales/rel_lp_dialogos.h"
#include "sales/rel_pedidos_dialogo.h"

namespace vx {

void RegistraFormulariosVendas()
{
    // The registered name is given as text, so it has to stay the same as the one used to open the
    // form.
    RegistraFormComo<TFFPgto>("TFFPgto");
    RegistraFormComo<TFPAPedTipo>("TFPAPedTipo");
    RegistraRelatoriosPedido();
    // Order entry, deletion and copy, with the grid flag of the menu item.
    RegistraFormComo<TFPAPedInc>("TFPAPedInc", AceitaGrade | AceitaTipoComiss, [](TFPAPedInc &f, const AjustesAbertura &a) {
        // Both settings are plain fields of the form, to be set before it uses them.
        f.ComGrade = a.Grade;
        f.TipoComiss = a.TipoComiss;
    });
    RegistraFormComo<TFPAPedExc>("TFPAPedExc", AceitaGrade, [](TFPAPedExc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFPAPedCopia>("TFPAPedCopia", AceitaGrade, [](TFPAPedCopia &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraForm<TFPALotGerar>(AceitaGrade, [](TFPALotGerar &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraForm<TFPALotCanc>();
    RegistraForm<TFPAPedPCPInc>(AceitaGrade, [](TFPAPedPCPInc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraRelatorioPedidoPCP();
    // Production line, order and sales follow-up reports (dialogs and layouts).
    RegistraDialogosLP();
    RegistraDialogoPedidos();
    RegistraDialogoAcomp();
}

} // namespace vx
