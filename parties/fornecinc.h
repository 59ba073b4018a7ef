#pragma once
// Insertion of suppliers: TFFornecInc (legal persons, "Fornecedor - Pessoa Jurídica") and
// TFFornecFInc (natural persons, "Fornecedor - Pessoa Física").  Each save inserts one
// supplier (the database gives it its code) and leaves the form empty for the next one; a
// CNPJ (CPF) that an active supplier of the same kind already has is refused.

#include "parties/fornec_form.h"

namespace Ui {
class TFFornecInc;
class TFFornecFInc;
}

namespace vx {

class TFFornecInc : public FormFornec {
    Q_OBJECT
public:
    explicit TFFornecInc(QWidget *pai = nullptr);
    ~TFFornecInc() override;

    bool CNPJDuplicado() { return Duplicado(); }

private:
    Ui::TFFornecInc *ui;
};

class TFFornecFInc : public FormFornec {
    Q_OBJECT
public:
    explicit TFFornecFInc(QWidget *pai = nullptr);
    ~TFFornecFInc() override;

    bool CPFDuplicado() { return Duplicado(); }

private:
    Ui::TFFornecFInc *ui;
};

} // namespace vx
