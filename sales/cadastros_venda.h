#pragma once
// The two small registers orders point to: payment forms (TFFPgto: instalments, financing
// rate, commission; saved by description, so one description names one row) and sale
// types (TFPAPedTipo: a list of names; every save adds one).  The rows that come with the
// database (payment form 1, sale types 1 and 2) cannot be deleted.

#include "core/ui/formbase.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFFPgto;
class TFPAPedTipo;
}

namespace vx {

class TFFPgto : public FormBase {
    Q_OBJECT
public:
    explicit TFFPgto(QWidget *pai = nullptr);
    ~TFFPgto() override;

    QLineEdit *EdDescr = nullptr;
    QFrame *PnlDados = nullptr;
    QLineEdit *EdTxFinanc = nullptr;
    QLineEdit *EdComiss = nullptr;
    QLineEdit *EdQtParc = nullptr;
    QLineEdit *EdParcP = nullptr;
    QLineEdit *EdParcR = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    void FormShow();
    // Clears the edits for a new entry (the defaults of the settings row).
    void NovaFPgto();
    // Entering the data panel: loads the values of the payment form of that description.
    bool PnlDadosEnter();
    void BtnGravarClick();
    void DBGrid1DblClick();
    void DBGrid1KeyDown();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abreLista();
    Ui::TFFPgto *ui;
};

class TFPAPedTipo : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedTipo(QWidget *pai = nullptr);
    ~TFPAPedTipo() override;

    QLineEdit *EdDescr = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    void FormShow();
    void EdDescrChange();
    void BtnGravarClick();
    void DBGrid1KeyDown();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFPAPedTipo *ui;
};

} // namespace vx
