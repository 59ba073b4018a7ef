/*
 * Fills the registries the catalogue's screens are opened from and manages the lookup lists kept
 * for the whole run. Forms and report dialogs go into one registry and printed reports into
 * another, each under a text name; the composition group is chained on at the end. The lists live
 * in globals that other forms use directly, so creation and destruction have to name the same
 * ones.
 */
#include "catalogue/registro_catalogo.h"

#include "catalogue/cor.h"
#include "catalogue/corgrade.h"
#include "catalogue/corgradeloc.h"
#include "catalogue/cor_tipo_rel.h"
#include "catalogue/corloc.h"
#include "catalogue/enf.h"
#include "catalogue/enfloc.h"
#include "catalogue/fornectam.h"
#include "catalogue/grade.h"
#include "catalogue/gradeloc.h"
#include "catalogue/registro_composicao.h"
#include "catalogue/tipcalc.h"
#include "catalogue/tabela.h"
#include "catalogue/tabela_rel.h"
#include "catalogue/tabelaloc.h"
#include "catalogue/tamanho.h"
#include "catalogue/tipcalcloc.h"
#include "catalogue/unid.h"
#include "catalogue/unid_kg.h"
#include "reporting/base/registro_relatorios.h"
#include "catalogue/listas_estoque.h"

namespace vx {

void RegistraFormulariosCatalogo()
{
    RegistraFormComo<TFCor>("TFCor");
    RegistraFormComo<TFTipCalc>("TFTipCalc");
    RegistraFormComo<TFTamanho>("TFTamanho");
    RegistraFormComo<TFGrade>("TFGrade");
    RegistraFormComo<TFCorGrade>("TFCorGrade");
    RegistraFormComo<TFUnid>("TFUnid");
    RegistraFormComo<TFClM2toKg>("TFClM2toKg");
    RegistraFormComo<TFClUntoKg>("TFClUntoKg");
    RegistraFormComo<TFPATabela>("TFPATabela");
    RegistraFormComo<TFFornecTam>("TFFornecTam");
    RegistraFormComo<TFRelPACor>("TFRelPACor");
    RegistraFormComo<TFRelPATipo>("TFRelPATipo");

    // These go into the report registry of rel, while the TFRel dialogs above are registered as
    // ordinary forms.
    rel::RegistraRelatorio<TFRPACor>(QStringLiteral("TFRPACor"));
    rel::RegistraRelatorio<TFRPATipo>(QStringLiteral("TFRPATipo"));
    rel::RegistraRelatorio<TFRPATabela>(QStringLiteral("TFRPATabela"));
    RegistraFormComo<TFEnfCorInc>("TFEnfCorInc");
    RegistraFormComo<TFEnfTipo>("TFEnfTipo");

    RegistraFormulariosComposicao();
}

void CriaListasCatalogo(QWidget *pai)
{
    // FPATabelaLoc may exist before this runs, since TFPATabela makes it on demand.
    CriaLista(FCorLoc, pai);
    CriaLista(FTipCalcLoc, pai);
    CriaLista(FGradeLoc, pai);
    CriaLista(FCorGradeLoc, pai);
    CriaLista(FPATabelaLoc, pai);
    CriaLista(FEnfCorLoc, pai);
    CriaLista(FEnfTipoLoc, pai);
}

void DestroiListasCatalogo()
{
    // Mirrors CriaListasCatalogo: a list added there needs its line here too.
    DestroiLista(FCorLoc);
    DestroiLista(FTipCalcLoc);
    DestroiLista(FGradeLoc);
    DestroiLista(FCorGradeLoc);
    DestroiLista(FPATabelaLoc);
    DestroiLista(FEnfCorLoc);
    DestroiLista(FEnfTipoLoc);
}

} // namespace vx
