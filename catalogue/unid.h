#pragma once
// The non-standard units TFUnid ("Converter unidade padrão"): each with the standard unit
// it converts to, whether it is a submultiple of it, and the conversion value.  A standard
// unit is never registered as a new one.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFUnid;
}

namespace vx {

class TFUnid : public FormBase {
    Q_OBJECT
public:
    explicit TFUnid(QWidget *pai = nullptr);
    ~TFUnid() override;

    QLineEdit *EdUnid;
    QComboBox *CBoxUnid;
    QGroupBox *RGrpSubmult;   // "Sim", "Não"
    QLineEdit *EdValor;
    QTableView *DBGrid1;
    QPushButton *BtnGravar;
    QPushButton *BtnAband;

    // Handlers.
    void FormShow();
    void Reinicia();
    bool confereUnid();
    bool EdUnidExit();
    bool EdValorExit();
    void BtnGravarClick();
    void DBGrid1DblClick();
    void DBGrid1Delete();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abre();

    Ui::TFUnid *ui;
    LinhaCarregada carregada_;   // the unit as shown when its name was left
};

} // namespace vx
