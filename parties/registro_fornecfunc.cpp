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

void RegistraFormulariosFornecFunc()
{
    registraFormComo<TFFornecInc>("TFFornecInc");
    registraFormComo<TFFornecFInc>("TFFornecFInc");
    registraFormComo<TFFornecAlt>("TFFornecAlt");
    registraFormComo<TFFornecFAlt>("TFFornecFAlt");
    registraFormComo<TFFuncInc>("TFFuncInc");
    registraFormComo<TFFuncAlt>("TFFuncAlt");
    registraFormComo<TFCargo>("TFCargo");
    registraFormComo<TFBancoInc>("TFBancoInc");
    registraFormComo<TFTipDoc>("TFTipDoc");
    registraFormComo<TFRelFunc>("TFRelFunc");
    registraFormComo<TFRelCargo>("TFRelCargo");
    registraFormComo<TFRelBanco>("TFRelBanco");
    registraFormComo<TFRelFornecPJ>("TFRelFornecPJ");
    registraFormComo<TFRelFornecPF>("TFRelFornecPF");
    registraFormComo<TFRelFornecRef>("TFRelFornecRef");
    RegistraRelatoriosPartes();
}

void CriaListasFornecFunc(QWidget *pai)
{
    FornecLoc(pai);
    FuncLoc(pai);
    CargoLoc(pai);
    BancoLoc(pai);
}

} // namespace vx
