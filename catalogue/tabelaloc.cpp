/*
 * Sets up a searchable list of price tables over the IBDSTabela dataset, which the data module
 * must already provide when the form is made.
 */
#include "catalogue/tabelaloc.h"

#include "ui_TFPATabelaLoc.h"

#include "core/modulos/tfmodulepa2.h"

#include <stdexcept>

namespace vx {

TFPATabelaLoc *FPATabelaLoc = nullptr;

TFPATabelaLoc::TFPATabelaLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFPATabelaLoc)
{
    ui->setupUi(this);
    if (!FModulePA2)
        throw std::logic_error("TFPATabelaLoc made before the data modules");
    configuraLista(FModulePA2->IBDSTabela,
                   {QStringLiteral("PATabela"), QStringLiteral("Descr"), QStringLiteral("Descr"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("DESCR")}});
    configuraCatalogo();
}

TFPATabelaLoc::~TFPATabelaLoc()
{
    // The global is cleared only when it points to this instance, so destroying another one leaves
    // it valid.
    if (FPATabelaLoc == this)
        FPATabelaLoc = nullptr;
    delete ui;
}

} // namespace vx
