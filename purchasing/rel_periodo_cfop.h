#pragma once
// The dialog of a purchasing report chosen by period and CFOP (the utility bills' and the
// received documents' reports): the two dates, the CFOP, the report kind, the progress bar
// and the buttons, found by their names in the subclass's widgets and wired the same way.
// The subclass builds its widgets, calls iniciaPeriodoCfop and writes its own report.

#include "core/ui/formbase.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

class TFRelPeriodoCfop : public FormBase {
public:
    QLineEdit *MEdInicial = nullptr, *MEdFinal = nullptr, *MEdCFOP = nullptr;
    QRadioButton *RGrpTipo0 = nullptr, *RGrpTipo1 = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QPushButton *BtnRelatorio = nullptr;

    // Today in both dates, the first kind chosen, the focus on the first date.
    void FormShow();
    // Both dates are required: an empty one reads as an invalid date.
    bool MEdInicialExit(QLineEdit *campo);
    // Empty means every CFOP; a code not in use opens the CFOP list.
    bool MEdCFOPExit();
    virtual void BtnRelatorioClick() = 0;

protected:
    explicit TFRelPeriodoCfop(QWidget *pai);
    // Finds the shared widgets, sets their rules and buttons; gives the abandon button (its
    // object name is abandonar).
    QPushButton *iniciaPeriodoCfop(const QString &abandonar);
    void showEvent(QShowEvent *e) override;
};

} // namespace vx
