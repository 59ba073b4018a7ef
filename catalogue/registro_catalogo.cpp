#include "catalogue/registro_catalogo.h"

#include "catalogue/cor.h"
#include "catalogue/corloc.h"
#include "catalogue/registro_composicao.h"
#include "catalogue/tipcalc.h"
#include "catalogue/tipcalcloc.h"
#include "core/menus/registro_formularios.h"

namespace vx {

namespace {

// Under the name the menu items give (the meta-object's name carries the namespace).
template <class F>
void registra(const char *classe)
{
    registraForm(QString::fromLatin1(classe),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new F(pai); });
}

} // namespace

void registraFormulariosCatalogo()
{
    registra<TFCor>("TFCor");
    registra<TFTipCalc>("TFTipCalc");

    registraFormulariosComposicao();
}

namespace {

template <class L>
void cria(L *&lista, QWidget *pai)
{
    if (!lista)
        lista = new L(pai);
}

template <class L>
void destroi(L *&lista)
{
    delete lista;  // the destructor clears the global
    lista = nullptr;
}

} // namespace

void criaListasCatalogo(QWidget *pai)
{
    cria(FCorLoc, pai);
    cria(FTipCalcLoc, pai);
}

void destroiListasCatalogo()
{
    destroi(FCorLoc);
    destroi(FTipCalcLoc);
}

} // namespace vx
