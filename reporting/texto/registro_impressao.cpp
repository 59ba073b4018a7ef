/*
 * Enters three dialogs in the form registry under the text names a menu can ask for, each with a
 * factory that builds a new dialog on the parent it is handed and makes no use of the opening
 * settings.
 */
#include "reporting/texto/registro_impressao.h"

#include "core/menus/registro_formularios.h"
#include "reporting/exportacao/tftableexport.h"
#include "reporting/texto/tfarqprnlpt.h"
#include "reporting/texto/tfprnlpt.h"

namespace vx {

void RegistraFormulariosImpressao()
{
    // The menus name the classes without their namespace.
    RegistraForm(QStringLiteral("TFPRNLPT"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFPRNLPT(pai); });
    RegistraForm(QStringLiteral("TFArqPRNLPT"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFArqPRNLPT(pai); });
    RegistraForm(QStringLiteral("TFTableExport"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFTableExport(pai); });
}

} // namespace vx
