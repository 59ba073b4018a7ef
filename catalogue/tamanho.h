#pragma once
// The size names TFTamanho ("Tamanho"): the one row of TAMANHO, two series of 15 names
// (series 1 "Tamanhos 001", series 2 "Tamanhos 002").  Within a series the names stay
// consecutive from slot 1: leaving a field clears every name after the first empty one.
// Saving writes the row (the first save appends it).

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace Ui {
class TFTamanho;
}

namespace vx {

class TFTamanho : public FormBase {
    Q_OBJECT
public:
    explicit TFTamanho(QWidget *pai = nullptr);
    ~TFTamanho() override;

    QList<QLineEdit *> EdITam;  // slots 1-15 of series 1
    QList<QLineEdit *> EdATam;  // slots 1-15 of series 2
    QPushButton *BtnGravar;
    QPushButton *BtnAbandonar;

    // Handlers.
    void FormShow();
    bool EdITamExit(QLineEdit *campo);
    bool EdATamExit(QLineEdit *campo);
    void BtnGravarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFTamanho *ui;
    LinhaCarregada carregada_;   // the size names as shown
};

} // namespace vx
