#pragma once
// The trim lookup lists FEnfCorLoc and FEnfTipoLoc, on FModulePA2->IBDSEnfCor and
// IBDSEnfTipo: rows not deleted, searched by name, in name order.  "&Incluir" opens the
// matching register and leaves the list open.

#include "catalogue/catalogo_loc.h"

namespace Ui {
class TFEnfCorLoc;
class TFEnfTipoLoc;
}

namespace vx {

class TFEnfCorLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFEnfCorLoc(QWidget *pai = nullptr);
    ~TFEnfCorLoc() override;

private:
    Ui::TFEnfCorLoc *ui;
};

class TFEnfTipoLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFEnfTipoLoc(QWidget *pai = nullptr);
    ~TFEnfTipoLoc() override;

private:
    Ui::TFEnfTipoLoc *ui;
};

extern TFEnfCorLoc *FEnfCorLoc;
extern TFEnfTipoLoc *FEnfTipoLoc;

} // namespace vx
