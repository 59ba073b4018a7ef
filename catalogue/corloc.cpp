/*
 * Connects the colour list to IBDSCor and decides which query a search runs: the plain one of the
 * base list, or the one from SqlCores when ComGrade is set and lots are in use.
 */
#include "catalogue/corloc.h"

#include "ui_TFCorLoc.h"

#include "catalogue/confere_cor_tipo.h"
#include "catalogue/cor.h"
#include "core/controle.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/modal.h"

#include <stdexcept>

namespace vx {

TFCorLoc *FCorLoc = nullptr;

namespace {
// The backslash escapes a % or _ meant literally. Only Tipo is raised to upper case here, so BUSCA
// must already come in upper case.
const QString condicaoBusca = QStringLiteral("upper(Tipo) like cast(:BUSCA as varchar(250)) escape '\\'");
}

TFCorLoc::TFCorLoc(QWidget *pai) : ListaCatalogo(pai), ui(new Ui::TFCorLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFCorLoc made before the data modules");
    configuraLista(FModulePA->IBDSCor,
                   {QStringLiteral("Cor"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    configuraCatalogo([this] {
        TFCor f(this);
        ExecutaModal(f);
    }, QStringLiteral("TFCor"));
}

TFCorLoc::~TFCorLoc()
{
    if (FCorLoc == this)
        FCorLoc = nullptr;
    delete ui;
}

QStringList TFCorLoc::sqlPesquisa() const
{
    if (!(ComGrade && Controle::SimDoControle(QStringLiteral("Lote"))))
        return sqlBusca();
    QStringList sql = SqlCores(condicaoBusca, true);
    // The 2 is a column position, so the order follows whatever SqlCores selects second.
    sql << QStringLiteral("order by 2");
    return sql;
}

} // namespace vx
