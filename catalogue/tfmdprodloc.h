#pragma once
// The miscellaneous-material lookup list FMDProdLoc, on FModuleMD->IBDSMDEstoque: stock
// rows not deleted, searched by product name, in name order.  PermiteIncluir enables
// "&Incluir" (the miscellaneous-material entry form); the list stays open after it.

#include "catalogue/listas_estoque.h"

namespace Ui {
class TFMDProdLoc;
}

namespace vx {

class TFMDProdLoc : public ListaProdutos {
    Q_OBJECT
public:
    explicit TFMDProdLoc(QWidget *pai = nullptr);
    ~TFMDProdLoc() override;

    QStringList sqlPesquisa() const override;

protected:
    QStringList inclui() override;

private:
    Ui::TFMDProdLoc *ui;
};

extern TFMDProdLoc *FMDProdLoc;

TFMDProdLoc *GaranteFMDProdLoc(QWidget *pai);

} // namespace vx
