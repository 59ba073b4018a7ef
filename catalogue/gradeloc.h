#pragma once
// The grid lookup list FGradeLoc, on FModulePA->IBDSGrade: grids not deleted, searched by
// part of the code, in code order, with their quantities, kind, series and total.

#include "catalogue/catalogo_loc.h"

namespace Ui {
class TFGradeLoc;
}

namespace vx {

class TFGradeLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFGradeLoc(QWidget *pai = nullptr);
    ~TFGradeLoc() override;

private:
    Ui::TFGradeLoc *ui;
};

extern TFGradeLoc *FGradeLoc;

} // namespace vx
