/*
 * Builds the type list on IBDSMPTipo and hands out one shared form through FMPTipoLoc.
 * GaranteFMPTipoLoc makes it at the first call; while it exists, later calls return it and ignore
 * their pai.
 */
#include "catalogue/tfmptipoloc.h"

#include "ui_TFMPTipoLoc.h"

#include "core/modulos/tfmodulemp.h"

#include <stdexcept>

namespace vx {

TFMPTipoLoc *FMPTipoLoc = nullptr;

TFMPTipoLoc::TFMPTipoLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFMPTipoLoc)
{
    ui->setupUi(this);
    if (!FModuleMP)
        throw std::logic_error("TFMPTipoLoc made before the data modules");
    configuraLista(FModuleMP->IBDSMPTipo,
                   {QStringLiteral("MPTipo"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO"), QStringLiteral("Cód.")}, {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
}

TFMPTipoLoc::~TFMPTipoLoc()
{
    // Without this, a form destroyed by its parent would leave GaranteFMPTipoLoc returning a
    // dangling pointer.
    if (FMPTipoLoc == this)
        FMPTipoLoc = nullptr;
    delete ui;
}

TFMPTipoLoc *GaranteFMPTipoLoc(QWidget *pai)
{
    if (!FMPTipoLoc)
        FMPTipoLoc = new TFMPTipoLoc(pai);
    return FMPTipoLoc;
}

} // namespace vx
