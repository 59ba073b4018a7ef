#include "confirmation/registro_confirmacao.h"

#include "confirmation/cancelamento_conf.h"
#include "confirmation/conf_parcial.h"
#include "confirmation/conf_total.h"
#include "confirmation/confirmacao_regras.h"
#include "confirmation/lista_conf.h"
#include "confirmation/rel_conf_dialogos.h"
#include "confirmation/devolucao.h"
#include "confirmation/tfpapgto.h"
#include "core/menus/registro_formularios.h"
#include "confirmation/servicos_confirmacao.h"
#include "sales/servicos_vendas.h"
#include "core/ui/modal.h"

namespace vx {

void RegistraFormulariosConfirmacao()
{
    // The confirmation forms, with the grid mode of the menu item that opens them.
    RegistraFormComo<TFPAConfT>("TFPAConfT", AceitaGrade, [](TFPAConfT &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFPAConfP>("TFPAConfP", AceitaGrade, [](TFPAConfP &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFPAPedDev>("TFPAPedDev", AceitaGrade, [](TFPAPedDev &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFPAPedCanc>("TFPAPedCanc", AceitaGrade, [](TFPAPedCanc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    // (code, order): the payment form of the sale, shown modally.
    servicos::RegistraAbrePAPgto([](const QString &cod, const QString &codPed) {
        TFPAPgto f(cod == QLatin1String("PD"), cod, codPed);
        ExecutaModal(f);
    });
    // (code, order, order side) -> bool
    servicos::RegistraVerificaPgtoVinc([](const QString &cod, const QString &codPed, bool ladoPedido) {
        return MostraResultado(confirmacao::VerificaPgtoVinc(cod, codPed, ladoPedido));
    });
    servicos::RegistraGeraRecVinc([](const QString &cod, const QString &codPed, bool ladoPedido) {
        return MostraResultado(confirmacao::GeraRecVinc(cod, codPed, ladoPedido));
    });
    // (order, confirmation): the confirmation printed in the configured layout, with copies.
    servicos::RegistraListaConf([](const QString &codPed, const QString &codConf) { ListaConf(codPed, codConf); });
    RegistraRelatoriosConf();
    RegistraDialogosConf();
    // (scheme, client, date dd/mm/yy, value) -> the value after the discount
    servicos::RegistraDescMetaCliente(confirmacao::DescMetaCliente);
}

} // namespace vx
