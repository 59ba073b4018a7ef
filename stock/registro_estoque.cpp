#include "stock/registro_estoque.h"

#include "core/menus/registro_formularios.h"
#include "stock/tfmpcor.h"

namespace vx {

void registraFormulariosEstoque()
{
    registraForm(QStringLiteral("TFMPCor"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFMPCor(pai); });
    registraForm(QStringLiteral("TFMPTipo"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFMPTipo(pai); });
}

} // namespace vx
