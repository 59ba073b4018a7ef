#pragma once
// The composite-colour lookup list FCorGradeLoc, on FModulePA->IBDSCorGrade: composite
// colours not deleted, searched by name, in name and grid order (a code may stand for
// several grids, each listed).

#include "catalogue/catalogo_loc.h"

namespace Ui {
class TFCorGradeLoc;
}

namespace vx {

class TFCorGradeLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFCorGradeLoc(QWidget *pai = nullptr);
    ~TFCorGradeLoc() override;

private:
    Ui::TFCorGradeLoc *ui;
};

extern TFCorGradeLoc *FCorGradeLoc;

} // namespace vx
