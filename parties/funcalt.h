#pragma once
// Alteration and deletion of employees (TFFuncAlt, "Funcionário"): the employee is loaded
// by code, or chosen in the employee list (every employee) when the code is empty or finds
// nobody; "Gravar" writes him back, "Excluir" marks him deleted.

#include "parties/func_form.h"

namespace Ui {
class TFFuncAlt;
}

namespace vx {

class TFFuncAlt : public FormFunc {
    Q_OBJECT
public:
    explicit TFFuncAlt(QWidget *pai = nullptr);
    ~TFFuncAlt() override;

private:
    Ui::TFFuncAlt *ui;
};

} // namespace vx
