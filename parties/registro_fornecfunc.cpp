#include "parties/registro_fornecfunc.h"

#include "core/menus/registro_formularios.h"
#include "parties/bancoinc.h"
#include "parties/bancoloc.h"
#include "parties/cargo.h"
#include "parties/cargoloc.h"
#include "parties/fornecalt.h"
#include "parties/fornecinc.h"
#include "parties/fornecloc.h"
#include "parties/funcalt.h"
#include "parties/funcinc.h"
#include "parties/funcloc.h"
#include "parties/rel_partes_dialogos.h"
#include "parties/rel_partes_fornecref.h"
#include "parties/rel_partes_relatorios.h"
#include "parties/tipdoc.h"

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
    registra<TFFuncInc>("TFFuncInc");
    registra<TFFuncAlt>("TFFuncAlt");
    registra<TFCargo>("TFCargo");
    registra<TFBancoInc>("TFBancoInc");
    registra<TFTipDoc>("TFTipDoc");
    registra<TFRelFunc>("TFRelFunc");
    registra<TFRelCargo>("TFRelCargo");
    registra<TFRelBanco>("TFRelBanco");
    registra<TFRelFornecPJ>("TFRelFornecPJ");
    registra<TFRelFornecPF>("TFRelFornecPF");
    registra<TFRelFornecRef>("TFRelFornecRef");
    registraRelatoriosPartes();
}

void criaListasFornecFunc(QWidget *pai)
{
    fornecLoc(pai);
    funcLoc(pai);
    cargoLoc(pai);
    bancoLoc(pai);
}

} // namespace vx
