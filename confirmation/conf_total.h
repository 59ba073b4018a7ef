#pragma once
// The total confirmation form: an order is confirmed whole as "CT" (every item with all
// its quantities, the stock debited when the settings say so), then the payment, the
// fiscal-document offer and the print follow.  An order that already has "CT" is offered
// the document, payment and print again.

#include "core/ui/formbase.h"

namespace Ui {
class TFPAConfT;
}

namespace vx {

class TFPAConfT : public FormBase {
    Q_OBJECT
public:
    explicit TFPAConfT(QWidget *pai = nullptr);
    ~TFPAConfT() override;

    bool ComGrade = false;
    Ui::TFPAConfT *ui;

    void Reinicia();
    bool EdCodPedidoExit();
    void BtnConfClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool confereVolume(QWidget *campo);
    bool emConfirmacao_ = false;
};

} // namespace vx
