#pragma once
// The bank lookup list FBancoLoc, on FModuleDoc->IBDSBanco: banks not deleted, searched by
// name, in order of their number.

#include "core/loc/formloc.h"

namespace Ui {
class TFBancoLoc;
}

namespace vx {

class TFBancoLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFBancoLoc(QWidget *pai = nullptr);
    ~TFBancoLoc() override;


private:
    Ui::TFBancoLoc *ui;
};

// The run's instance (made at start-up by criaListasFornecFunc); nullptr before.
extern TFBancoLoc *FBancoLoc;
// FBancoLoc, made on first use (as a child of pai) when start-up did not make it.
TFBancoLoc &BancoLoc(QWidget *pai = nullptr);

} // namespace vx
