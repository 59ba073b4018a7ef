#pragma once
// The composite colours TFCorGrade ("Cor Composta"): a code "E" + two digits, a name and
// a size grid, and its components, each an ordinary colour with a whole percentage; the
// percentages of a composite colour add up to at most 100.  A component may be limited to
// some size slots (TFCorGradeCorTam).  A composite colour comes into being with its first
// component and is never deleted here.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFCorGrade;
}

namespace vx {

class TFCorGrade : public FormBase {
    Q_OBJECT
public:
    explicit TFCorGrade(QWidget *pai = nullptr);
    ~TFCorGrade() override;

    QLineEdit *EdCodigo;       // the two digits after "E"
    QLineEdit *EdTipo;
    QComboBox *CBoxGrade;
    QGroupBox *PnlCorGradeCor;
    QLineEdit *EdCodCor;
    QLineEdit *EdCor;
    QLineEdit *IEdQuant;
    QPushButton *BtnAcresc;
    QPushButton *BtnElim;
    QPushButton *BtnRestr;
    QTableView *DBGrdCor;
    QPushButton *BtnNovo;
    QPushButton *BtnAband;

    // Whether the component on a line of the grid is limited to some slots ("Restr.").
    bool Restrito(int linha) const;

    // Handlers.
    void FormShow();
    void BtnNovoClick();
    bool EdCodigoExit();
    bool PnlCorGradeCorEnter();
    bool EdCodCorExit();
    bool IEdQuantExit();
    void BtnAcrescClick();
    void BtnElimClick();
    void BtnRestrClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString codigoComposta() const;   // "E05"
    void mostraComposta();            // the current CORGRADE row into the upper panel
    void abreComposta(const QString &codigo, const QString &grade);
    void carregaComponentes();
    Fixo somaComponentes(const QString &exceto = QString());
    void limpaComponente();
    void trocaFoco(QWidget *antigo, QWidget *novo);
    bool pulaSaidaComponente() const;

    Ui::TFCorGrade *ui;
    bool entrandoPainel_ = false;
};

} // namespace vx
