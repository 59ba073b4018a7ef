/*
 * Builds the product-type list on IBDSTipCalc and ties its inclusion to the type register. The
 * destructor clears FTipCalcLoc when it points at this form.
 */
#include "catalogue/tipcalcloc.h"

#include "ui_TFTipCalcLoc.h"

#include "catalogue/tipcalc.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/modal.h"

#include <stdexcept>

namespace vx {

TFTipCalcLoc *FTipCalcLoc = nullptr;

TFTipCalcLoc::TFTipCalcLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFTipCalcLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFTipCalcLoc made before the data modules");
    configuraLista(FModulePA->IBDSTipCalc,
                   {QStringLiteral("TipCalc"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    // A new register is made for each inclusion and destroyed when it closes. It works on the same
    // IBDSTipCalc, so its own query replaces the list's while it is open.
    configuraCatalogo([this] {
        TFTipCalc f(this);
        ExecutaModal(f);
    }, QStringLiteral("TFTipCalc"));
}

TFTipCalcLoc::~TFTipCalcLoc()
{
    if (FTipCalcLoc == this)
        FTipCalcLoc = nullptr;
    delete ui;
}

} // namespace vx
