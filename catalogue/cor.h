#pragma once
// The colour register TFCor ("Cor") and what it shares with the trim-colour register:
// a three-digit code, filled with zeros when left and looked up among the rows shown; a
// name; saving adds the colour or renames the one with that code; Delete in the grid marks
// the row deleted after a confirmation.  The panel shows the highest code in use.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFCor;
}

namespace vx::db {
class DataSet;
}

namespace vx {

class CadastroCor : public FormBase {
    Q_OBJECT
public:
    QLineEdit *EdCodigo = nullptr;
    QLineEdit *EdTipo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *PnlUltCod = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    // Handlers.
    void FormShow();
    void EdCodigoEnter();
    bool confereCodigo();
    bool EdCodigoExit();
    void EdTipoChange();
    void BtnGravarClick();
    void DBGrid1Delete();

protected:
    struct Config {
        db::DataSet *dataSet;
        QString tabela;             // "Cor"
        bool codigoObrigatorio;     // an empty code is refused instead of becoming 000
    };
    explicit CadastroCor(QWidget *pai = nullptr);
    // After setupUi.
    void configura(const Config &c);
    void showEvent(QShowEvent *e) override;

private:
    Config config_{};
    LinhaCarregada carregada_;   // the colour as shown when its code was left
};

class TFCor : public CadastroCor {
    Q_OBJECT
public:
    explicit TFCor(QWidget *pai = nullptr);
    ~TFCor() override;

private:
    Ui::TFCor *ui;
};

} // namespace vx
