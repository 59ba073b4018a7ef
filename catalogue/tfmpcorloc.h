#pragma once
// The raw-material colour lookup list FMPCorLoc, on FModuleMP->IBDSMPCor: colours not deleted,
// searched by name, in name order; no "&Incluir".  On OK the chosen row is current in
// IBDSMPCor (CODIGO, TIPO).

#include "core/loc/formloc.h"

namespace Ui {
class TFMPCorLoc;
}

namespace vx {

class TFMPCorLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFMPCorLoc(QWidget *pai = nullptr);
    ~TFMPCorLoc() override;

private:
    Ui::TFMPCorLoc *ui;
};

extern TFMPCorLoc *FMPCorLoc;

TFMPCorLoc *GaranteFMPCorLoc(QWidget *pai);

} // namespace vx
