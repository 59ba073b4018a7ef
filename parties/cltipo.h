#pragma once
// The client types "Tipo de Cliente" (TFClTipo, one modal use): names added and deleted,
// never altered.  The type of code 1 is the default type and cannot be deleted; a deleted
// type stays in its table marked deleted and leaves every list of types (the clients
// that have it keep its name).

#include "core/ui/formbase.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFClTipo;
}

namespace vx {

class TFClTipo : public FormBase
{
    Q_OBJECT
public:
    explicit TFClTipo(QWidget *pai = nullptr);
    ~TFClTipo() override;

    // Handlers.
    void FormShow();
    void BtnGravarClick();
    // The Delete key in the grid: the current type deleted after a confirmation.
    void DBGrid1KeyDown(int tecla);

    QLineEdit *EdTipo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Ui::TFClTipo *ui;
};

} // namespace vx
