#include "parties/bancoloc.h"

#include "ui_TFBancoLoc.h"

#include "core/modulos/modulos.h"

#include <stdexcept>

namespace vx {

TFBancoLoc *FBancoLoc = nullptr;

TFBancoLoc::TFBancoLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFBancoLoc)
{
    ui->setupUi(this);
    if (!FModuleDoc)
        throw std::logic_error("TFBancoLoc made before the data modules");
    configuraLista(FModuleDoc->IBDSBanco,
                   {QStringLiteral("Banco"), QStringLiteral("Banco"), QStringLiteral("Codigo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("BANCO")}});
    // A list lives as long as the dataset it shows: when the data modules go (the
    // database closed, or made anew), the list goes too and the run's pointer is cleared.
    connect(FModuleDoc->IBDSBanco, &QObject::destroyed, this, [this] {
        if (FBancoLoc == this)
            FBancoLoc = nullptr;
        deleteLater();
    });
}

TFBancoLoc::~TFBancoLoc()
{
    if (FBancoLoc == this)
        FBancoLoc = nullptr;
    delete ui;
}

TFBancoLoc &BancoLoc(QWidget *pai)
{
    if (!FBancoLoc)
        FBancoLoc = new TFBancoLoc(pai);
    return *FBancoLoc;
}

} // namespace vx
