#pragma once
// The price-table lookup list FPATabelaLoc, on FModulePA2->IBDSTabela: tables not deleted,
// searched by description, in description order.

#include "catalogue/catalogo_loc.h"

namespace Ui {
class TFPATabelaLoc;
}

namespace vx {

class TFPATabelaLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFPATabelaLoc(QWidget *pai = nullptr);
    ~TFPATabelaLoc() override;

private:
    Ui::TFPATabelaLoc *ui;
};

extern TFPATabelaLoc *FPATabelaLoc;

} // namespace vx
