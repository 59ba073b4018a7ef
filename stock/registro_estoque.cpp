#include "stock/registro_estoque.h"

#include "core/menus/registro_formularios.h"
#include "stock/entrada_estoque.h"
#include "stock/exclusao_estoque.h"
#include "stock/rel_estoque.h"
#include "stock/rel_estoque_dialogos.h"
#include "stock/saida_estoque.h"
#include "stock/tfmpcor.h"

namespace vx {

namespace {

// A stock form that works with or without the size grid, as its menu item says.
template <class F>
void comGrade(const char *classe)
{
    registraFormComo<F>(classe, AceitaGrade, [](F &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
}

} // namespace

void RegistraFormulariosEstoque()
{
    registraForm(QStringLiteral("TFMPCor"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFMPCor(pai); });
    registraForm(QStringLiteral("TFMPTipo"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFMPTipo(pai); });

    comGrade<TFPAEntInc>("TFPAEntInc");
    comGrade<TFMPEntInc>("TFMPEntInc");
    registraFormComo<TFMDEntInc>("TFMDEntInc");
    comGrade<TFPASaidaInc>("TFPASaidaInc");
    comGrade<TFMPSaidaInc>("TFMPSaidaInc");
    registraFormComo<TFMDSaidaInc>("TFMDSaidaInc");
    comGrade<TFPAEntExc>("TFPAEntExc");
    comGrade<TFMPEntExc>("TFMPEntExc");
    registraFormComo<TFMDEntExc>("TFMDEntExc");
    comGrade<TFPASaidaExc>("TFPASaidaExc");
    comGrade<TFMPSaidaExc>("TFMPSaidaExc");
    registraFormComo<TFMDSaidaExc>("TFMDSaidaExc");
    comGrade<TFPAEstExc>("TFPAEstExc");
    comGrade<TFMPEstExc>("TFMPEstExc");
    registraFormComo<TFMDEstExc>("TFMDEstExc");

    using namespace estoque;
    registraFormComo<TFRelPAEst>("TFRelPAEst");
    registraFormComo<TFRelMPEst>("TFRelMPEst");
    registraFormComo<TFRelMDEst>("TFRelMDEst");
    registraFormComo<TFRelPAEnt>("TFRelPAEnt");
    registraFormComo<TFRelPASaida>("TFRelPASaida");
    registraFormComo<TFRelMPEnt>("TFRelMPEnt");
    registraFormComo<TFRelMPSaida>("TFRelMPSaida");
    registraFormComo<TFRelMDEnt>("TFRelMDEnt");
    registraFormComo<TFRelMDSaida>("TFRelMDSaida");
    registraFormComo<TFPAInventCria>("TFPAInventCria");
    registraFormComo<TFMPInventCria>("TFMPInventCria");
    registraFormComo<TFMDInventCria>("TFMDInventCria");
    registraFormComo<TFPAInventEst>("TFPAInventEst");
    registraFormComo<TFMPInventEst>("TFMPInventEst");
    registraFormComo<TFMDInventEst>("TFMDInventEst");
    registraFormComo<TFRelPAInvent>("TFRelPAInvent");
    registraFormComo<TFRelMPInvent>("TFRelMPInvent");
    registraFormComo<TFRelMDInvent>("TFRelMDInvent");
    registraFormComo<TFRelInvent>("TFRelInvent");

    // The report layouts, for the layout designer; the minimum-stock lists straight from
    // their menu items (the menu selected the rows already).
    estoque::RegistraRelatoriosEstoque();
    for (const char *c : {"TFRPAEstMin", "TFRMPEstMin", "TFRMDEstMin"}) {
        const QString classe = QString::fromLatin1(c);
        RegistraExecucao(classe, [classe](QWidget *pai, const AjustesAbertura &) { estoque::MostraEstoqueMinimo(classe, pai); });
    }
}

} // namespace vx
