#pragma once
// The role register (TFCargo, "Cargo"): roles are added and deleted, never renamed.  The
// role with code 1 is the default role and cannot be deleted; employees keep the name of
// a deleted role.

#include "parties/cargo_lista.h"

namespace Ui {
class TFCargo;
}

namespace vx {

class TFCargo : public CadastroNomes {
    Q_OBJECT
public:
    explicit TFCargo(QWidget *pai = nullptr);
    ~TFCargo() override;

private:
    Ui::TFCargo *ui;
};

} // namespace vx
