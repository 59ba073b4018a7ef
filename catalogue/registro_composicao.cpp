#include "catalogue/registro_composicao.h"

#include "catalogue/compos.h"
#include "catalogue/compos_loc.h"
#include "catalogue/compos_relatorio.h"
#include "catalogue/copia.h"
#include "catalogue/etiqueta.h"
#include "catalogue/producao.h"
#include "core/menus/registro_formularios.h"
#include "reporting/base/registro_relatorios.h"

#include <functional>

namespace vx {

namespace {

// Under the name the menus use (the class name without its namespace).
template <class F>
void registra(const char *classe, unsigned aceitos = 0, std::function<void(F &, const AjustesAbertura &)> aplica = {})
{
    registraForm(
        QString::fromLatin1(classe),
        [aplica](QWidget *pai, const AjustesAbertura &a) -> QDialog * {
            auto *f = new F(pai);
            if (aplica)
                aplica(*f, a);
            return f;
        },
        aceitos);
}

} // namespace

void registraFormulariosComposicao()
{
    registra<TFPACompos>("TFPACompos");
    registra<TFPAComposEntInc>("TFPAComposEntInc", AceitaGrade,
                               [](TFPAComposEntInc &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registra<TFPAEstCopia>("TFPAEstCopia", AceitaGrade,
                           [](TFPAEstCopia &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    registra<TFRelPAEtiq>("TFRelPAEtiq");
    rel::registraRelatorio<TFRPACompos>(QStringLiteral("TFRPACompos"));
}

void criaListasComposicao(QWidget *pai)
{
    garanteFPAComposLoc(pai);
}

void destroiListasComposicao()
{
    delete FPAComposLoc;  // the destructor clears the global
}

} // namespace vx
