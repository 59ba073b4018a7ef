#pragma once
// The bank account lookup list FCCLoc ("Conta Corrente"), on FModuleDoc->IBDSCC: live
// accounts searched by their holder, in order of the holder.  Shared by the account form
// and the three issued-cheque forms.

#include "core/loc/formloc.h"

namespace Ui {
class TFCCLoc;
}

namespace vx {

class TFCCLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFCCLoc(QWidget *pai = nullptr);
    ~TFCCLoc() override;

private:
    Ui::TFCCLoc *ui;
};

extern TFCCLoc *FCCLoc;
// FCCLoc, made on first use (as a child of pai) when start-up did not make it.
TFCCLoc &CcLoc(QWidget *pai = nullptr);

} // namespace vx
