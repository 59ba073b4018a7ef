#include "reporting/designer/registro_designer.h"

#include "core/menus/registro_formularios.h"
#include "reporting/designer/TFRPadraoNewLayout.h"

namespace vx::rel {

void RegistraFormulariosLayout()
{
    registraForm(QStringLiteral("TFRPadraoNewLayout"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFRPadraoNewLayout(pai); });
}

} // namespace vx::rel
