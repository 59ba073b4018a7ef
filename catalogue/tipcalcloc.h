#pragma once
// The product-type lookup list FTipCalcLoc, on FModulePA->IBDSTipCalc: types not deleted,
// searched by name, in name order.  "&Incluir" opens the type register and leaves the
// list open.

#include "catalogue/catalogo_loc.h"

namespace Ui {
class TFTipCalcLoc;
}

namespace vx {

class TFTipCalcLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFTipCalcLoc(QWidget *pai = nullptr);
    ~TFTipCalcLoc() override;

private:
    Ui::TFTipCalcLoc *ui;
};

extern TFTipCalcLoc *FTipCalcLoc;

} // namespace vx
