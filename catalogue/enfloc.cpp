/*
 * Sets up two lists of the same shape, one for trim colours and one for trim types, over datasets
 * of FModulePA2. Each constructor hands the base list its query parts and columns, and a function
 * that opens the matching register.
 */
#include "catalogue/enfloc.h"

#include "ui_TFEnfCorLoc.h"
#include "ui_TFEnfTipoLoc.h"

#include "catalogue/enf.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/ui/modal.h"

#include <stdexcept>

namespace vx {

TFEnfCorLoc *FEnfCorLoc = nullptr;
TFEnfTipoLoc *FEnfTipoLoc = nullptr;

TFEnfCorLoc::TFEnfCorLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFEnfCorLoc)
{
    ui->setupUi(this);
    // The dataset pointer is taken from the module just below, so a list built too early stops
    // here with an exception.
    if (!FModulePA2)
        throw std::logic_error("TFEnfCorLoc made before the data modules");
    configuraLista(FModulePA2->IBDSEnfCor,
                   {QStringLiteral("EnfCor"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    configuraCatalogo([this] {
        // The register lives on the stack and is gone once the modal call returns.
        TFEnfCorInc f(this);
        ExecutaModal(f);
    }, QStringLiteral("TFEnfCorInc"));
}

TFEnfCorLoc::~TFEnfCorLoc()
{
    if (FEnfCorLoc == this)
        FEnfCorLoc = nullptr;
    delete ui;
}

TFEnfTipoLoc::TFEnfTipoLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFEnfTipoLoc)
{
    ui->setupUi(this);
    if (!FModulePA2)
        throw std::logic_error("TFEnfTipoLoc made before the data modules");
    configuraLista(FModulePA2->IBDSEnfTipo,
                   {QStringLiteral("EnfTipo"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    configuraCatalogo([this] {
        TFEnfTipo f(this);
        ExecutaModal(f);
    }, QStringLiteral("TFEnfTipo"));
}

TFEnfTipoLoc::~TFEnfTipoLoc()
{
    // Only the instance the global points to clears it, so destroying another one leaves the
    // global valid.
    if (FEnfTipoLoc == this)
        FEnfTipoLoc = nullptr;
    delete ui;
}

} // namespace vx
