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
#include "core/menus/registro_formularios.h"
#include "reporting/base/registro_relatorios.h"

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
    registra<TFTamanho>("TFTamanho");
    registra<TFGrade>("TFGrade");
    registra<TFCorGrade>("TFCorGrade");
    registra<TFUnid>("TFUnid");
    registra<TFClM2toKg>("TFClM2toKg");
    registra<TFClUntoKg>("TFClUntoKg");
    registra<TFPATabela>("TFPATabela");
    registra<TFFornecTam>("TFFornecTam");
    registra<TFRelPACor>("TFRelPACor");
    registra<TFRelPATipo>("TFRelPATipo");

    rel::registraRelatorio<TFRPACor>(QStringLiteral("TFRPACor"));
    rel::registraRelatorio<TFRPATipo>(QStringLiteral("TFRPATipo"));
    rel::registraRelatorio<TFRPATabela>(QStringLiteral("TFRPATabela"));
    registra<TFEnfCorInc>("TFEnfCorInc");
    registra<TFEnfTipo>("TFEnfTipo");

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
    cria(FGradeLoc, pai);
    cria(FCorGradeLoc, pai);
    cria(FPATabelaLoc, pai);
    cria(FEnfCorLoc, pai);
    cria(FEnfTipoLoc, pai);
}

void destroiListasCatalogo()
{
    destroi(FCorLoc);
    destroi(FTipCalcLoc);
    destroi(FGradeLoc);
    destroi(FCorGradeLoc);
    destroi(FPATabelaLoc);
    destroi(FEnfCorLoc);
    destroi(FEnfTipoLoc);
}

} // namespace vx
