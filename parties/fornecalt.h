#pragma once
// Alteration and deletion of suppliers: TFFornecAlt (legal persons) and TFFornecFAlt
// (natural persons).  The supplier is loaded by its code, or chosen in the lookup list
// (of the form's kind) when the code is empty or finds nobody; "Gravar" writes it back,
// "Excluir" marks it deleted.

#include "parties/fornec_form.h"

namespace Ui {
class TFFornecAlt;
class TFFornecFAlt;
}

namespace vx {

class TFFornecAlt : public FormFornec {
    Q_OBJECT
public:
    explicit TFFornecAlt(QWidget *pai = nullptr);
    ~TFFornecAlt() override;

private:
    Ui::TFFornecAlt *ui;
};

class TFFornecFAlt : public FormFornec {
    Q_OBJECT
public:
    explicit TFFornecFAlt(QWidget *pai = nullptr);
    ~TFFornecFAlt() override;

private:
    Ui::TFFornecFAlt *ui;
};

} // namespace vx
