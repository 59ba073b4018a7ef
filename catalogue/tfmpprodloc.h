#pragma once
// The raw-material lookup list FMPProdLoc, on FModuleMP->IBDSMPEstoque: stock rows not
// deleted, with their colour and type names, searched by product name, in name, colour
// name and type name order.
//
// Switches (kept between uses):
//   ComGrade        the grid kind a restricted search keeps and a product included from
//                   the list gets;
//   TodasGrades     every grid kind is listed, and "&Incluir" asks for the grid kind;
//                   false keeps only rows of ComGrade's kind;
//   PermiteIncluir  "&Incluir" (the raw-material entry form) is enabled.

#include "catalogue/listas_estoque.h"

namespace Ui {
class TFMPProdLoc;
}

namespace vx {

class TFMPProdLoc : public ListaProdutos {
    Q_OBJECT
public:
    explicit TFMPProdLoc(QWidget *pai = nullptr);
    ~TFMPProdLoc() override;

    bool ComGrade = false;
    bool TodasGrades = false;

    QStringList sqlPesquisa() const override;

protected:
    QStringList inclui() override;

private:
    Ui::TFMPProdLoc *ui;
};

extern TFMPProdLoc *FMPProdLoc;

TFMPProdLoc *GaranteFMPProdLoc(QWidget *pai);

} // namespace vx
