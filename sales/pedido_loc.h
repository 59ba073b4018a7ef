#pragma once
// The order lookup list TFPAPedLoc, on FModulePA->IBDSPAPed: live orders of the grid kind
// the switch ComGrade selects, searched by client name, newest first within a client.
// Used by order entry, copy and the confirmation forms.

#include "core/loc/formloc.h"

namespace Ui {
class TFPAPedLoc;
}

namespace vx {

class TFPAPedLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFPAPedLoc(QWidget *pai = nullptr);
    ~TFPAPedLoc() override;

    // True: orders entered by size grid (GRADE "Sim"); false: the others.
    bool ComGrade = false;

protected:
    QStringList condicoesExtras() const override;

private:
    Ui::TFPAPedLoc *ui;
};

// Shows the order lookup list for the grid kind given; true when an order was chosen
// (FModulePA->IBDSPAPed then stands on it, whole).
bool EscolhePedido(bool comGrade, QWidget *pai = nullptr);

} // namespace vx
