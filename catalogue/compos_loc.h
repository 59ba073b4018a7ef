#pragma once
// The composition lookup list FPAComposLoc, on FModulePA2->IBDSPACompos: composition
// headers not deleted, searched by product name, in name, colour and type order; no
// "&Incluir".  On OK the chosen header is current in IBDSPACompos.

#include "core/loc/formloc.h"

namespace Ui {
class TFPAComposLoc;
}

namespace vx {

class TFPAComposLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFPAComposLoc(QWidget *pai = nullptr);
    ~TFPAComposLoc() override;

private:
    Ui::TFPAComposLoc *ui;
};

extern TFPAComposLoc *FPAComposLoc;

// FPAComposLoc, made (child of pai) when it does not exist yet.
TFPAComposLoc *GaranteFPAComposLoc(QWidget *pai);

} // namespace vx
