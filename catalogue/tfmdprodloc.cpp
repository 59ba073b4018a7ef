/*
 * Offers a lookup list over the stock rows of FModuleMD, with its own search query and an entry
 * form for adding stock. The data module must exist before the list is constructed.
 */
#include "catalogue/tfmdprodloc.h"

#include "ui_TFMDProdLoc.h"

#include "core/menus/registro_formularios.h"
#include "core/modulos/tfmodulemd.h"

#include <stdexcept>

namespace vx {

TFMDProdLoc *FMDProdLoc = nullptr;

TFMDProdLoc::TFMDProdLoc(QWidget *pai) : ListaProdutos(QStringLiteral("TFMDEntInc"), pai), ui(new Ui::TFMDProdLoc)
{
    ui->setupUi(this);
    if (!FModuleMD)
        throw std::logic_error("TFMDProdLoc made before the data modules");
    // The last two settings stay empty because sqlPesquisa states the filter and the order itself.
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

QStringList TFMDProdLoc::inclui()
{
    const QStringList gravado = AbreEntradaEstoque(this, formInclusao(), false, 0);
    // Inclusion is switched on again once the entry form returns, whatever it gave back, and
    // before the result goes to the caller.
    PermiteIncluir = true;
    return gravado;
}

TFMDProdLoc *GaranteFMDProdLoc(QWidget *pai)
{
    return GaranteLista(FMDProdLoc, pai);
}

} // namespace vx
