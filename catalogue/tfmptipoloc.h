#pragma once
// The raw-material type lookup list FMPTipoLoc, on FModuleMP->IBDSMPTipo: types not deleted,
// searched by name, in name order; no "&Incluir".  On OK the chosen row is current in
// IBDSMPTipo (CODIGO, TIPO).

#include "core/loc/formloc.h"

namespace Ui {
class TFMPTipoLoc;
}

namespace vx {

class TFMPTipoLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFMPTipoLoc(QWidget *pai = nullptr);
    ~TFMPTipoLoc() override;

private:
    Ui::TFMPTipoLoc *ui;
};

extern TFMPTipoLoc *FMPTipoLoc;

TFMPTipoLoc *GaranteFMPTipoLoc(QWidget *pai);

} // namespace vx
