#pragma once
// The order report dialog TFRelPAPed: a range of order numbers, salesperson or client
// codes or names, or lots, a range of order dates, the confirmation state, and the layout
// (grouped by item, orders with their items, or the list of orders).

#include "core/ui/formbase.h"

#include <QList>

class QRadioButton;

namespace Ui {
class TFRelPAPed;
}

namespace vx {

class TFRelPAPed : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPAPed(QWidget *pai = nullptr);
    ~TFRelPAPed() override;
    Ui::TFRelPAPed *ui;
    bool ComGrade = false;
    QList<QRadioButton *> RGrpTipo, RGrpTipo2;

    void FormShow();
    void BtnRelClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    int tipo() const;
    void RGrpTipoClick();
    void ChBoxGroupItemClick();
};

void RegistraDialogoPedidos();

} // namespace vx
