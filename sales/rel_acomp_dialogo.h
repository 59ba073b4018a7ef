#pragma once
// The sales follow-up dialog TFRelPAAcomp: a period, the subject (client, salesperson or
// product) with a range of its names, a colour and a type, the kind of report and whether
// colour and type are shown.

#include "core/ui/formbase.h"

#include <QList>

class QRadioButton;

namespace Ui {
class TFRelPAAcomp;
}

namespace vx {

class TFRelPAAcomp : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPAAcomp(QWidget *pai = nullptr);
    ~TFRelPAAcomp() override;
    Ui::TFRelPAAcomp *ui;
    QList<QRadioButton *> RGrpTipo, RGrpTipoRel;

    void FormShow();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    int assunto() const;
    int tipoRel() const;
    void RGrpTipoClick();
    bool exitCor();
    bool exitTipo();
};

void RegistraDialogoAcomp();

} // namespace vx
