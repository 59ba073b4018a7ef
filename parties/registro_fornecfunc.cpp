/*
 * Ties class-name strings to the form types of suppliers, employees, roles, banks and document
 * types, and has their lookup lists made. Registration builds no form in this code; it only pairs
 * a name with a type. The lists, in contrast, are requested at once through their accessor
 * functions, whose results are dropped because the calls matter only for the creation.
 */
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
    // The string is the key a form is looked up by, so renaming a class means changing it together
    // with whoever asks for that name.
    RegistraFormComo<TFFornecInc>("TFFornecInc");
    RegistraFormComo<TFFornecFInc>("TFFornecFInc");
    RegistraFormComo<TFFornecAlt>("TFFornecAlt");
    RegistraFormComo<TFFornecFAlt>("TFFornecFAlt");
    RegistraFormComo<TFFuncInc>("TFFuncInc");
    RegistraFormComo<TFFuncAlt>("TFFuncAlt");
    RegistraFormComo<TFCargo>("TFCargo");
    RegistraFormComo<TFBancoInc>("TFBancoInc");
    RegistraFormComo<TFTipDoc>("TFTipDoc");
    RegistraFormComo<TFRelFunc>("TFRelFunc");
    RegistraFormComo<TFRelCargo>("TFRelCargo");
    RegistraFormComo<TFRelBanco>("TFRelBanco");
    RegistraFormComo<TFRelFornecPJ>("TFRelFornecPJ");
    RegistraFormComo<TFRelFornecPF>("TFRelFornecPF");
    RegistraFormComo<TFRelFornecRef>("TFRelFornecRef");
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
