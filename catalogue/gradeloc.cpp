/*
 * Builds the grid lookup list: its constructor gives the base list the dataset, columns and
 * filter, then runs the base's catalogue setup.
 */
#include "catalogue/gradeloc.h"

#include "ui_TFGradeLoc.h"

#include "core/modulos/tfmodulepa.h"

#include <stdexcept>

namespace vx {

TFGradeLoc *FGradeLoc = nullptr;

TFGradeLoc::TFGradeLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFGradeLoc)
{
    ui->setupUi(this);
    // The dataset passed to configuraLista belongs to FModulePA, so the list can only be built
    // after it.
    if (!FModulePA)
        throw std::logic_error("TFGradeLoc made before the data modules");
    QList<ColunaGrade> colunas{{QStringLiteral("CODIGO")}};
    for (int i = 1; i <= 15; ++i)
        colunas << ColunaGrade(QStringLiteral("QT%1").arg(i), QStringLiteral("Qt%1").arg(i));
    colunas << ColunaGrade(QStringLiteral("ABERTA")) << ColunaGrade(QStringLiteral("INF"))
            << ColunaGrade(QStringLiteral("QtTotal"));
    configuraLista(FModulePA->IBDSGrade,
                   {QStringLiteral("Grade"), QStringLiteral("Codigo"), QStringLiteral("Codigo"), {QStringLiteral("Flag <> 3")}},
                   colunas);
    configuraCatalogo();
}

TFGradeLoc::~TFGradeLoc()
{
    // Destroying another instance must not clear the global.
    if (FGradeLoc == this)
        FGradeLoc = nullptr;
    delete ui;
}

} // namespace vx
