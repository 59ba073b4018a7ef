/*
 * Registers the composition, production, copy and label forms with the printed composition, and
 * makes or destroys the composition lookup list held in the global FPAComposLoc.
 */
#include "catalogue/registro_composicao.h"

#include "catalogue/compos.h"
#include "catalogue/compos_loc.h"
#include "catalogue/compos_relatorio.h"
#include "catalogue/copia.h"
#include "catalogue/etiqueta.h"
#include "catalogue/producao.h"
#include "catalogue/registro_catalogo.h"
#include "reporting/base/registro_relatorios.h"

namespace vx {

void RegistraFormulariosComposicao()
{
    RegistraFormComo<TFPACompos>("TFPACompos");
    // This form takes a grid setting: the function given here copies the Grade of the opening
    // settings into the form's ComGrade.
    RegistraFormComo<TFPAComposEntInc>("TFPAComposEntInc", AceitaGrade,
                                           [](TFPAComposEntInc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFPAEstCopia>("TFPAEstCopia", AceitaGrade,
                                       [](TFPAEstCopia &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFRelPAEtiq>("TFRelPAEtiq");
    rel::RegistraRelatorio<TFRPACompos>(QStringLiteral("TFRPACompos"));
}

void CriaListasComposicao(QWidget *pai)
{
    GaranteFPAComposLoc(pai);
}

void DestroiListasComposicao()
{
    // Deleting a null pointer does nothing, so a list that was not made needs no test.
    delete FPAComposLoc;  // the destructor clears the global
}

} // namespace vx
