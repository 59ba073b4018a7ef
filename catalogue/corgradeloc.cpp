/*
 * Pick list of composite colours, run over the same IBDSCorGrade data set that TFCorGrade edits,
 * so the chosen row is read there directly.
 */
#include "catalogue/corgradeloc.h"

#include "ui_TFCorGradeLoc.h"

#include "core/modulos/tfmodulepa.h"

#include <stdexcept>

namespace vx {

TFCorGradeLoc *FCorGradeLoc = nullptr;

TFCorGradeLoc::TFCorGradeLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFCorGradeLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFCorGradeLoc made before the data modules");
    configuraLista(FModulePA->IBDSCorGrade,
                   {QStringLiteral("CorGrade"), QStringLiteral("Tipo"), QStringLiteral("Tipo, Grade"),
                    {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")},
                    {QStringLiteral("GRADE")}});
    configuraCatalogo();
}

TFCorGradeLoc::~TFCorGradeLoc()
{
    // TFCorGrade makes a new list when this pointer is null, so it must not outlive the object it
    // points to.
    if (FCorGradeLoc == this)
        FCorGradeLoc = nullptr;
    delete ui;
}

} // namespace vx
