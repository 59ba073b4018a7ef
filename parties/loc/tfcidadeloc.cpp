/*
 * Hands the municipalities dataset to the shared lookup form once its widgets exist, and refuses
 * to be built before the data module.
 */
#include "parties/loc/tfcidadeloc.h"

#include "ui_TFCidadeLoc.h"

#include "core/modulos/modulos.h"

#include <stdexcept>

namespace vx {

TFCidadeLoc *FCidadeLoc = nullptr;

TFCidadeLoc::TFCidadeLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFCidadeLoc)
{
    ui->setupUi(this);
    if (!FModuleSif)
        throw std::logic_error("TFCidadeLoc made before the data modules");
    // The municipalities table has no deletion mark: every row counts.
    configuraLista(FModuleSif->IBDSMunic,
                   {QStringLiteral("Munic"), QStringLiteral("Cidade"), QStringLiteral("Cidade, UF"), {}},
                   {{QStringLiteral("CIDADE")}, {QStringLiteral("UF")}});
}

TFCidadeLoc::~TFCidadeLoc()
{
    // Another instance may be destroyed while the global list lives on, so only the registered
    // object clears the pointer.
    if (FCidadeLoc == this)
        FCidadeLoc = nullptr;
    delete ui;
}

} // namespace vx
