#include "parties/cargoloc.h"

#include "ui_TFCargoLoc.h"

#include "core/modulos/modulos.h"

#include <stdexcept>

namespace vx {

TFCargoLoc *FCargoLoc = nullptr;

TFCargoLoc::TFCargoLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFCargoLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFCargoLoc made before the data modules");
    configuraLista(FModulePA->IBDSCargo,
                   {QStringLiteral("Cargo"), QStringLiteral("Nome"), QStringLiteral("Codigo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME"), QStringLiteral("Descrição")}});
    // A list lives as long as the dataset it shows: when the data modules go (the
    // database closed, or made anew), the list goes too and the run's pointer is cleared.
    connect(FModulePA->IBDSCargo, &QObject::destroyed, this, [this] {
        if (FCargoLoc == this)
            FCargoLoc = nullptr;
        deleteLater();
    });
}

TFCargoLoc::~TFCargoLoc()
{
    if (FCargoLoc == this)
        FCargoLoc = nullptr;
    delete ui;
}

TFCargoLoc &CargoLoc(QWidget *pai)
{
    if (!FCargoLoc)
        FCargoLoc = new TFCargoLoc(pai);
    return *FCargoLoc;
}

} // namespace vx
