#include "parties/registro_fornecfunc.h"

#include "core/menus/registro_formularios.h"
#include "parties/bancoloc.h"
#include "parties/cargoloc.h"
#include "parties/fornecalt.h"
#include "parties/fornecinc.h"
#include "parties/fornecloc.h"
#include "parties/funcloc.h"

namespace vx {

namespace {

// By the name the menu items give (the meta-object's name carries the namespace).
template <class F>
void registra(const char *classe)
{
    registraForm(QString::fromLatin1(classe),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new F(pai); });
}

} // namespace

void registraFormulariosFornecFunc()
{
    registra<TFFornecInc>("TFFornecInc");
    registra<TFFornecFInc>("TFFornecFInc");
    registra<TFFornecAlt>("TFFornecAlt");
    registra<TFFornecFAlt>("TFFornecFAlt");
}

void criaListasFornecFunc(QWidget *pai)
{
    fornecLoc(pai);
    funcLoc(pai);
    cargoLoc(pai);
    bancoLoc(pai);
}

} // namespace vx
