#pragma once
// The form that writes the state fiscal return SISIF.TXT (sisif_regras.h) of a fortnight or a
// month into a folder the user picks.

#include "core/ui/formbase.h"

namespace Ui {
class TFSISIF;
}

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

class TFSISIF : public FormBase
{
    Q_OBJECT
public:
    explicit TFSISIF(QWidget *pai = nullptr);
    ~TFSISIF() override;

    void FormShow();
    void BtnGerarClick();
    bool MEdMesAnoExit();

    QLineEdit *DirListBoxDest;   // the destination folder
    QPushButton *BtnDest;        // picks the folder
    QComboBox *CBoxFinalidade;
    QGroupBox *RGrpPFiscal;
    QRadioButton *RBtnQuinzena1, *RBtnQuinzena2, *RBtnMes;
    QLineEdit *MEdMesAno;
    QCheckBox *ChBoxItens;
    QPushButton *BtnGerar, *BtnAband;
    QProgressBar *PrgBarTable, *PrgBarReg;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFSISIF *ui;
};

} // namespace vx
