#pragma once
// The form that writes the state economic and fiscal return DIEF.TXT (dief_regras.h) of a
// fortnight or a month into a folder the user picks.

#include "core/ui/formbase.h"

namespace Ui {
class TFDIEF;
}

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

class TFDIEF : public FormBase
{
    Q_OBJECT
public:
    explicit TFDIEF(QWidget *pai = nullptr);
    ~TFDIEF() override;

    void FormShow();
    void BtnGerarClick();
    bool MEdMesAnoExit();

    QLineEdit *DirListBoxDest;   // the destination folder
    QPushButton *BtnDest;        // picks the folder
    QComboBox *CBoxFinalidade, *CBoxMotivo;
    QGroupBox *RGrpPFiscal;
    QRadioButton *RBtnQuinzena1, *RBtnQuinzena2, *RBtnMes;
    QLineEdit *MEdMesAno;
    QCheckBox *ChBoxItens;
    QPushButton *BtnGerar, *BtnAband;
    QProgressBar *PrgBarTable, *PrgBarReg;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFDIEF *ui;
};

} // namespace vx
