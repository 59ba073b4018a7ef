/*
 * Builds the colour list on IBDSMPCor and hands out one shared form through FMPCorLoc.
 * GaranteFMPCorLoc makes it at the first call; while it exists, later calls return it and ignore
 * their pai.
 */
#include "catalogue/tfmpcorloc.h"

#include "ui_TFMPCorLoc.h"

#include "core/modulos/tfmodulemp.h"

#include <stdexcept>

namespace vx {

TFMPCorLoc *FMPCorLoc = nullptr;

TFMPCorLoc::TFMPCorLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFMPCorLoc)
{
    ui->setupUi(this);
    if (!FModuleMP)
        throw std::logic_error("TFMPCorLoc made before the data modules");
    configuraLista(FModuleMP->IBDSMPCor,
                   {QStringLiteral("MPCor"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO"), QStringLiteral("Cód.")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
}

TFMPCorLoc::~TFMPCorLoc()
{
    // Cleared so that the next GaranteFMPCorLoc builds a new list instead of returning a destroyed
    // one.
    if (FMPCorLoc == this)
        FMPCorLoc = nullptr;
    delete ui;
}

TFMPCorLoc *GaranteFMPCorLoc(QWidget *pai)
{
    if (!FMPCorLoc)
        FMPCorLoc = new TFMPCorLoc(pai);
    return FMPCorLoc;
}

} // namespace vx
