#pragma once
// The CFOP register (TFCFOP): the codes come with the database; the form marks a code as in
// use and edits its two default ICMS rates.  TFCFOPLoc: the lookup list of the codes in use.

#include "core/loc/formloc.h"
#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFCFOP;
class TFCFOPLoc;
}

namespace vx {

class TFCFOP : public FormBase {
    Q_OBJECT
public:
    explicit TFCFOP(QWidget *pai = nullptr);
    ~TFCFOP() override;

    QLineEdit *MEdCodigo, *EdDescr, *EdAliqPJ, *EdAliqPF;
    QCheckBox *CBoxUtil;
    QTableView *DBGrid1;
    QPushButton *SBtnGravar, *SBtnAbandonar;

    void FormShow();
    bool MEdCodigoExit();
    void SBtnGravarClick();
    void reinicia();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFCFOP *ui;
    LinhaCarregada carregada_;
};

class TFCFOPLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFCFOPLoc(QWidget *pai = nullptr);
    ~TFCFOPLoc() override;

    // Shown when no code of the register is in use: where to mark the company's codes.
    QLabel *LblSemCFOP = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFCFOPLoc *ui;
};

} // namespace vx
