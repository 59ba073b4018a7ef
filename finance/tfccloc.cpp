/*
 * Binds one shared account list to FModuleDoc->IBDSCC, made on demand by CcLoc.
 */
#include "finance/tfccloc.h"

#include "ui_TFCCLoc.h"

#include "core/modulos/modulos.h"

#include <stdexcept>

namespace vx {

TFCCLoc *FCCLoc = nullptr;

TFCCLoc::TFCCLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFCCLoc)
{
    ui->setupUi(this);
    if (!FModuleDoc)
        throw std::logic_error("TFCCLoc made before the data modules");
    configuraLista(FModuleDoc->IBDSCC,
                   {QStringLiteral("CC"), QStringLiteral("Titular"), QStringLiteral("Titular"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("TITULAR")}, {QStringLiteral("CONTA")}, {QStringLiteral("CODBANCO")}, {QStringLiteral("BANCO")},
                    {QStringLiteral("AGENCIA")}});
    // The list must not outlive its dataset. FCCLoc is dropped at once so that CcLoc makes a new
    // list, while deletion waits for the event loop.
    connect(FModuleDoc->IBDSCC, &QObject::destroyed, this, [this] {
        if (FCCLoc == this)
            FCCLoc = nullptr;
        deleteLater();
    });
}

TFCCLoc::~TFCCLoc()
{
    // Covers deletion by the parent, which would leave FCCLoc dangling.
    if (FCCLoc == this)
        FCCLoc = nullptr;
    delete ui;
}

TFCCLoc &CcLoc(QWidget *pai)
{
    if (!FCCLoc)
        FCCLoc = new TFCCLoc(pai);
    return *FCCLoc;
}

} // namespace vx
