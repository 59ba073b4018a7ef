#pragma once
// The city lookup list FCidadeLoc, on FModuleSif->IBDSMunic: the municipalities of the
// official list with their state, searched by name, in order of city and state.

#include "core/loc/formloc.h"

namespace Ui {
class TFCidadeLoc;
}

namespace vx {

class TFCidadeLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFCidadeLoc(QWidget *pai = nullptr);
    ~TFCidadeLoc() override;

private:
    Ui::TFCidadeLoc *ui;
};

extern TFCidadeLoc *FCidadeLoc;

} // namespace vx
