#pragma once
// The finished-product lookup list FPAProdLoc, on FModulePA->IBDSPAEstoque: stock rows not
// deleted, with their colour and type names, searched by product name, in name, colour
// name and type name order.
//
// Switches (kept between uses; the opening form sets the ones it needs):
//   ComGrade        the grid kind a restricted search keeps and a product included from
//                   the list gets;
//   FiltraGrade     the search keeps only rows of ComGrade's grid kind, and "&Incluir"
//                   asks for the grid kind;
//   PermiteIncluir  "&Incluir" (the finished-product entry form) is enabled.
// The stock total column shows only when CONTROLE.PAConfBaixa is "Sim".

#include "catalogue/listas_estoque.h"

namespace Ui {
class TFPAProdLoc;
}

namespace vx {

class TFPAProdLoc : public ListaProdutos {
    Q_OBJECT
public:
    explicit TFPAProdLoc(QWidget *pai = nullptr);
    ~TFPAProdLoc() override;

    bool ComGrade = false;
    bool FiltraGrade = false;

    QStringList sqlPesquisa() const override;

protected:
    QStringList inclui() override;
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFPAProdLoc *ui;
};

extern TFPAProdLoc *FPAProdLoc;

// FPAProdLoc, made (child of pai) when it does not exist yet.
TFPAProdLoc *GaranteFPAProdLoc(QWidget *pai);

} // namespace vx
