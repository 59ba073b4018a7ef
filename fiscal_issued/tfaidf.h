#pragma once
// TFAIDF ("AIDF"): generates the AIDF rows of a range of document numbers, with the
// authorisation, the fiscal seal counted up from the first one and the form number.

#include "core/ui/formbase.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace Ui {
class TFAIDF;
}

namespace vx {

class TFAIDF : public FormBase {
    Q_OBJECT
public:
    explicit TFAIDF(QWidget *pai = nullptr);
    ~TFAIDF() override;

    QLineEdit *EdAIDFNum, *EdAIDFAno, *EdAIDFSerie, *EdAIDFSubse, *EdSerieNum, *EdSerie, *EdSubSerie, *EdFormulario,
        *EdInicial, *EdFinal;
    QProgressBar *PBarAIDF;
    QPushButton *BtnGerar, *BtnAbandonar;

    void FormShow();
    void BtnGerarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFAIDF *ui;
};

} // namespace vx
