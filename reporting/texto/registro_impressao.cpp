#include "reporting/texto/registro_impressao.h"

#include "core/menus/registro_formularios.h"
#include "reporting/exportacao/tftableexport.h"
#include "reporting/texto/tfarqprnlpt.h"
#include "reporting/texto/tfprnlpt.h"

namespace vx {

void RegistraFormulariosImpressao()
{
    // The menus name the classes without their namespace.
    registraForm(QStringLiteral("TFPRNLPT"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFPRNLPT(pai); });
    registraForm(QStringLiteral("TFArqPRNLPT"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFArqPRNLPT(pai); });
    registraForm(QStringLiteral("TFTableExport"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFTableExport(pai); });
}

} // namespace vx
