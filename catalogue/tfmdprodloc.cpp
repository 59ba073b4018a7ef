#include "catalogue/tfmdprodloc.h"

#include "ui_TFMDProdLoc.h"

#include "core/menus/registro_formularios.h"
#include "core/modulos/tfmodulemd.h"

#include <stdexcept>

namespace vx {

TFMDProdLoc *FMDProdLoc = nullptr;

namespace {
const QString EntradaMD = QStringLiteral("TFMDEntInc");
}

TFMDProdLoc::TFMDProdLoc(QWidget *pai) : ListaEstoque(pai), ui(new Ui::TFMDProdLoc)
{
    ui->setupUi(this);
    if (!FModuleMD)
        throw std::logic_error("TFMDProdLoc made before the data modules");
    configuraLista(FModuleMD->IBDSMDEstoque, {QStringLiteral("MDEstoque"), QStringLiteral("Prod"), QString(), {}},
                   {{QStringLiteral("CODPROD"), QStringLiteral("Código")}, {QStringLiteral("PROD"), QStringLiteral("Produto")}});
    configuraEstoque();
}

TFMDProdLoc::~TFMDProdLoc()
{
    if (FMDProdLoc == this)
        FMDProdLoc = nullptr;
    delete ui;
}

QStringList TFMDProdLoc::sqlPesquisa() const
{
    return {QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
            QStringLiteral("and ") + condicaoBusca(QStringLiteral("Prod")), QStringLiteral("order by Prod")};
}

QString TFMDProdLoc::formInclusao() const
{
    return EntradaMD;
}

bool TFMDProdLoc::inclusaoPermitida() const
{
    return PermiteIncluir && formRegistrado(EntradaMD);
}

void TFMDProdLoc::inclui()
{
    abreEntradaEstoque(this, EntradaMD, false, 0);
    PermiteIncluir = true;
}

TFMDProdLoc *garanteFMDProdLoc(QWidget *pai)
{
    if (!FMDProdLoc)
        FMDProdLoc = new TFMDProdLoc(pai);
    return FMDProdLoc;
}

} // namespace vx
