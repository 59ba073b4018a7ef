#pragma once
// The size grids TFGrade ("Grade"): a code, open or closed, the name series its slots take
// (INF "Sim" series 1, else series 2) and a standard quantity per slot.  Only the slots that
// a series names are shown; the total counts every slot.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Ui {
class TFGrade;
}

namespace vx {

class TFGrade : public FormBase {
    Q_OBJECT
public:
    explicit TFGrade(QWidget *pai = nullptr);
    ~TFGrade() override;

    QLineEdit *EdCodigo;
    QLineEdit *EdTotal;
    QGroupBox *RGrpTipo;   // "Fechada", "Aberta"
    QGroupBox *RGrpTam;    // "Tam 001", "Tam 002"
    QGroupBox *PnlGrade;
    QList<QLineEdit *> EdQt;     // slots 1-15
    QList<QLabel *> LblITam;     // series 1 names
    QList<QLabel *> LblATam;     // series 2 names
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnAbandonar;

    // The sum of the quantity fields that are not empty, hidden ones included.
    Fixo SomaQtGrade() const;

    // Handlers.
    void FormShow();
    void Reinicia();
    bool EdCodigoExit();
    bool EdQtExit(QLineEdit *campo);
    bool RGrpTipoExit();
    void BtnGravarClick();
    void BtnExcluirClick();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void abreGrade(const QString &codigo);
    void centraPainel();

    Ui::TFGrade *ui;
    LinhaCarregada carregada_;   // the grid as shown when its code was left
};

} // namespace vx
