#pragma once
// The role lookup list FCargoLoc, on FModulePA->IBDSCargo: roles not deleted, searched
// by name, in code order.

#include "core/loc/formloc.h"

namespace Ui {
class TFCargoLoc;
}

namespace vx {

class TFCargoLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFCargoLoc(QWidget *pai = nullptr);
    ~TFCargoLoc() override;


private:
    Ui::TFCargoLoc *ui;
};

// The run's instance (made at start-up by criaListasFornecFunc); nullptr before.
extern TFCargoLoc *FCargoLoc;
// FCargoLoc, made on first use (as a child of pai) when start-up did not make it.
TFCargoLoc &CargoLoc(QWidget *pai = nullptr);

} // namespace vx
