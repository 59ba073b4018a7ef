#pragma once
// The slot limit of a composite colour's component, TFCorGradeCorTam ("Restringir Cor"):
// the slots in use, each with a box; the component is used only in the ticked slots.  With
// no box ticked the limit goes (the component is used in every slot again).  Works on the
// current rows of FModulePA->IBDSCorGrade (the composite colour) and IBDSCorGradeCor (the
// component).

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFCorGradeCorTam;
}

namespace vx {

class TFCorGradeCorTam : public FormBase {
    Q_OBJECT
public:
    explicit TFCorGradeCorTam(QWidget *pai = nullptr);
    ~TFCorGradeCorTam() override;

    QGroupBox *PnlTam;
    QList<QCheckBox *> CBoxQt;   // slots 1-15
    QList<QLabel *> LblITam;
    QList<QLabel *> LblATam;
    QPushButton *BtnGravar;
    QPushButton *BtnAbandonar;

    // Opens FModulePA2->IBDSCorGradeCorTam on the live limit row of the component.
    static void abreRestricao(int codGrade, const QString &codCor);

    // Handlers.
    void FormShow();
    void BtnGravarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    int codGrade() const;
    QString codCor() const;
    void centraPainel();

    Ui::TFCorGradeCorTam *ui;
    LinhaCarregada carregada_;   // the restriction as shown
};

} // namespace vx
