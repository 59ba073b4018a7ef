#pragma once
// Insertion of employees (TFFuncInc, "Funcionário"): each save inserts one employee (the
// database gives the code) and leaves the form empty for the next one.

#include "parties/func_form.h"

namespace Ui {
class TFFuncInc;
}

namespace vx {

class TFFuncInc : public FormFunc {
    Q_OBJECT
public:
    explicit TFFuncInc(QWidget *pai = nullptr);
    ~TFFuncInc() override;

private:
    Ui::TFFuncInc *ui;
};

} // namespace vx
