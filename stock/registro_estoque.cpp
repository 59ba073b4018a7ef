/*
 * Fills the form registry with the stock subsystem's entries, each keyed by class name. A name is
 * bound to a dialog factory, to a form type that may also take the grid setting from the opening
 * options, or to an action that shows a report directly. The report layouts are registered from
 * the same call, through their own function. The names are plain strings, so a misspelt one
 * compiles and simply registers under the wrong key.
 */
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
    // F must have an accessible ComGrade member that a.Grade can be assigned to, otherwise the
    // template does not compile for it. AceitaGrade goes with the entry, and the callback copies
    // the option into the form it is handed.
    RegistraFormComo<F>(classe, AceitaGrade, [](F &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
}

} // namespace

void RegistraFormulariosEstoque()
{
    // These two constructors take only the parent, so the factories leave the opening options
    // unnamed.
    RegistraForm(QStringLiteral("TFMPCor"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFMPCor(pai); });
    RegistraForm(QStringLiteral("TFMPTipo"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFMPTipo(pai); });

    comGrade<TFPAEntInc>("TFPAEntInc");
    comGrade<TFMPEntInc>("TFMPEntInc");
    // The TFMD forms skip comGrade(), so no grid option is copied into them.
    RegistraFormComo<TFMDEntInc>("TFMDEntInc");
    comGrade<TFPASaidaInc>("TFPASaidaInc");
    comGrade<TFMPSaidaInc>("TFMPSaidaInc");
    RegistraFormComo<TFMDSaidaInc>("TFMDSaidaInc");
    comGrade<TFPAEntExc>("TFPAEntExc");
    comGrade<TFMPEntExc>("TFMPEntExc");
    RegistraFormComo<TFMDEntExc>("TFMDEntExc");
    comGrade<TFPASaidaExc>("TFPASaidaExc");
    comGrade<TFMPSaidaExc>("TFMPSaidaExc");
    RegistraFormComo<TFMDSaidaExc>("TFMDSaidaExc");
    comGrade<TFPAEstExc>("TFPAEstExc");
    comGrade<TFMPEstExc>("TFMPEstExc");
    RegistraFormComo<TFMDEstExc>("TFMDEstExc");

    using namespace estoque;
    RegistraFormComo<TFRelPAEst>("TFRelPAEst");
    RegistraFormComo<TFRelMPEst>("TFRelMPEst");
    RegistraFormComo<TFRelMDEst>("TFRelMDEst");
    RegistraFormComo<TFRelPAEnt>("TFRelPAEnt");
    RegistraFormComo<TFRelPASaida>("TFRelPASaida");
    RegistraFormComo<TFRelMPEnt>("TFRelMPEnt");
    RegistraFormComo<TFRelMPSaida>("TFRelMPSaida");
    RegistraFormComo<TFRelMDEnt>("TFRelMDEnt");
    RegistraFormComo<TFRelMDSaida>("TFRelMDSaida");
    RegistraFormComo<TFPAInventCria>("TFPAInventCria");
    RegistraFormComo<TFMPInventCria>("TFMPInventCria");
    RegistraFormComo<TFMDInventCria>("TFMDInventCria");
    RegistraFormComo<TFPAInventEst>("TFPAInventEst");
    RegistraFormComo<TFMPInventEst>("TFMPInventEst");
    RegistraFormComo<TFMDInventEst>("TFMDInventEst");
    RegistraFormComo<TFRelPAInvent>("TFRelPAInvent");
    RegistraFormComo<TFRelMPInvent>("TFRelMPInvent");
    RegistraFormComo<TFRelMDInvent>("TFRelMDInvent");
    RegistraFormComo<TFRelInvent>("TFRelInvent");

    // The report layouts, for the layout designer; the minimum-stock lists straight from
    // their menu items (the menu selected the rows already).
    estoque::RegistraRelatoriosEstoque();
    for (const char *c : {"TFRPAEstMin", "TFRMPEstMin", "TFRMDEstMin"}) {
        // Each lambda holds its own QString copy, because it runs after this loop has ended; the
        // name later tells MostraEstoqueMinimo() which material to list.
        const QString classe = QString::fromLatin1(c);
        RegistraExecucao(classe, [classe](QWidget *pai, const AjustesAbertura &) { estoque::MostraEstoqueMinimo(classe, pai); });
    }
}

} // namespace vx
