#pragma once
// The payable lookup list FPagLoc ("Pagamento"), on FModuleDoc->IBDSPag: live payables,
// open and settled alike, searched by the supplier's name, in order of that name.  Shared
// by the entry and the settlement forms.

#include "core/loc/formloc.h"

namespace Ui {
class TFPagLoc;
}

namespace vx {

class TFPagLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFPagLoc(QWidget *pai = nullptr);
    ~TFPagLoc() override;

private:
    Ui::TFPagLoc *ui;
};

extern TFPagLoc *FPagLoc;
// FPagLoc, made on first use (as a child of pai) when start-up did not make it.
TFPagLoc &PagLoc(QWidget *pai = nullptr);

} // namespace vx
