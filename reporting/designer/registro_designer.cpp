/*
 * Ties the form name TFRPadraoNewLayout to a factory that builds a new designer under the given
 * parent, ignoring the opening settings.
 */
#include "reporting/designer/registro_designer.h"

#include "core/menus/registro_formularios.h"
#include "reporting/designer/TFRPadraoNewLayout.h"

namespace vx::rel {

void RegistraFormulariosLayout()
{
    RegistraForm(QStringLiteral("TFRPadraoNewLayout"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFRPadraoNewLayout(pai); });
}

} // namespace vx::rel
