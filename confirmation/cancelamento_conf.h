#pragma once
// The cancellation of a confirmation: the order and the confirmation are chosen, and
// "Cancelar" undoes it whole after the question about its linked documents.

#include "core/ui/formbase.h"

namespace Ui {
class TFPAPedCanc;
}

namespace vx {

class TFPAPedCanc : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedCanc(QWidget *pai = nullptr);
    ~TFPAPedCanc() override;

    bool ComGrade = false;
    Ui::TFPAPedCanc *ui;

    void Reinicia();
    bool EdCodPedidoExit();
    bool EdCodConfExit();
    void BtnCancClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool emCurso_ = false;
};

} // namespace vx
