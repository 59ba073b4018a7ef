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
#include "core/registro_servicos.h"
#include "core/ui/modal.h"

namespace vx {

void registraFormulariosConfirmacao()
{
    // The confirmation forms, with the grid mode of the menu item that opens them.
    registraFormComo<TFPAConfT>("TFPAConfT", AceitaGrade, [](TFPAConfT &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraFormComo<TFPAConfP>("TFPAConfP", AceitaGrade, [](TFPAConfP &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraFormComo<TFPAPedDev>("TFPAPedDev", AceitaGrade, [](TFPAPedDev &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registraFormComo<TFPAPedCanc>("TFPAPedCanc", AceitaGrade, [](TFPAPedCanc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    // (code, order): the payment form of the sale, shown modally.
    servicos::registra(QStringLiteral("AbrePAPgto"), [](const QVariantList &a) {
        const QString cod = a.value(0).toString();
        TFPAPgto f(cod == QLatin1String("PD"), cod, a.value(1).toString());
        return QVariant(ExecutaModal(f));
    });
    // (code, order, order side) -> bool
    servicos::registra(QStringLiteral("VerificaPgtoVinc"), [](const QVariantList &a) {
        return QVariant(mostra(confirmacao::VerificaPgtoVinc(a.value(0).toString(), a.value(1).toString(), a.value(2).toBool())));
    });
    servicos::registra(QStringLiteral("GeraRecVinc"), [](const QVariantList &a) {
        return QVariant(mostra(confirmacao::GeraRecVinc(a.value(0).toString(), a.value(1).toString(), a.value(2).toBool())));
    });
    // (order, confirmation): the confirmation printed in the configured layout, with copies.
    servicos::registra(QStringLiteral("ListaConf"), [](const QVariantList &a) {
        ListaConf(a.value(0).toString(), a.value(1).toString());
        return QVariant();
    });
    registraRelatoriosConf();
    registraDialogosConf();
    // (scheme, client, date dd/mm/yy, value as text) -> the value after the discount, as text
    servicos::registra(QStringLiteral("DescMetaCliente"), [](const QVariantList &a) {
        return QVariant(confirmacao::DescMetaCliente(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(),
                                                     Fixo::deTexto(a.value(3).toString()))
                            .paraTexto(2));
    });
}

} // namespace vx
