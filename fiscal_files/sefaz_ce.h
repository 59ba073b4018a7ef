#pragma once
// The form that writes the item files for the state tax office (sefaz_ce_regras.h) for a
// range of months into a folder the user picks.

#include "core/ui/formbase.h"

namespace Ui {
class TFSEFAZ_CE;
}

class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vx {

class TFSEFAZ_CE : public FormBase
{
    Q_OBJECT
public:
    explicit TFSEFAZ_CE(QWidget *pai = nullptr);
    ~TFSEFAZ_CE() override;

    void FormShow();
    void BtnGerarClick();

    QLineEdit *MEdInicial, *MEdFinal;
    QSpinBox *SEdLayout;
    QLineEdit *DirListBoxDest;   // the destination folder
    QPushButton *BtnDest;        // picks the folder
    QPushButton *BtnGerar, *BtnAband;
    QProgressBar *PrgBarTable, *PrgBarReg;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFSEFAZ_CE *ui;
};

} // namespace vx
