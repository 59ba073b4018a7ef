/*
 * Sets up the composition lookup list and keeps one shared instance in FPAComposLoc. The data
 * modules have to be made first, because the constructor binds the list to a dataset of
 * FModulePA2.
 */
#include "catalogue/compos_loc.h"

#include "ui_TFPAComposLoc.h"

#include "core/modulos/tfmodulepa2.h"

#include <stdexcept>

namespace vx {

TFPAComposLoc *FPAComposLoc = nullptr;

TFPAComposLoc::TFPAComposLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFPAComposLoc)
{
    ui->setupUi(this);
    if (!FModulePA2)
        throw std::logic_error("TFPAComposLoc made before the data modules");
    configuraLista(FModulePA2->IBDSPACompos,
                   {QStringLiteral("PACompos"), QStringLiteral("Prod"), QStringLiteral("Prod, CodCor, CodTipo"),
                    {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODPROD"), QStringLiteral("Código")},
                    {QStringLiteral("PROD"), QStringLiteral("Produto")},
                    {QStringLiteral("CODCOR"), QStringLiteral("Cor")},
                    {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")}});
}

TFPAComposLoc::~TFPAComposLoc()
{
    // When a parent widget deletes the list, the global goes back to null and the next
    // GaranteFPAComposLoc makes a new one.
    if (FPAComposLoc == this)
        FPAComposLoc = nullptr;
    delete ui;
}

TFPAComposLoc *GaranteFPAComposLoc(QWidget *pai)
{
    if (!FPAComposLoc)
        FPAComposLoc = new TFPAComposLoc(pai);
    return FPAComposLoc;
}

} // namespace vx
