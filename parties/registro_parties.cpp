#include "parties/registro_parties.h"

#include "core/menus/registro_formularios.h"
#include "parties/cliente_alt.h"
#include "parties/cliente_inc.h"
#include "parties/cltipo.h"
#include "parties/etiqueta_maladireta.h"
#include "parties/historico.h"
#include "parties/historico_relatorios.h"
#include "parties/registro_fornecfunc.h"
#include "parties/rel_cliente.h"
#include "parties/rel_cliente_relatorios.h"
#include "reporting/base/registro_relatorios.h"

namespace vx {

namespace {

// A form made for one showing, by its class name.
template <class F>
void registra(const char *classe)
{
    registraForm(QString::fromLatin1(classe),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new F(pai); });
}

} // namespace

void registraFormulariosParties()
{
    registraFormulariosFornecFunc();

    registra<TFCLPJInc>("TFCLPJInc");
    registra<TFClPFInc>("TFClPFInc");
    registra<TFCLPJAlt>("TFCLPJAlt");
    registra<TFClPFAlt>("TFClPFAlt");
    registra<TFClTipo>("TFClTipo");
    registra<TFRelCJ>("TFRelCJ");
    registra<TFRelCF>("TFRelCF");
    registra<TFRelCliente>("TFRelCliente");
    registra<TFRelClHist>("TFRelClHist");
    registra<TFRelFuncHist>("TFRelFuncHist");
    registra<TFClMDir>("TFClMDir");

    rel::registraRelatorio<TFRCJ>(QStringLiteral("TFRCJ"));
    rel::registraRelatorio<TFRCF>(QStringLiteral("TFRCF"));
    rel::registraRelatorio<TFRCliente>(QStringLiteral("TFRCliente"));
    rel::registraRelatorio<TFRClHist>(QStringLiteral("TFRClHist"));
    rel::registraRelatorio<TFRFuncHist>(QStringLiteral("TFRFuncHist"));
}

} // namespace vx
