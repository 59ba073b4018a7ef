#pragma once
// The product-type register TFTipCalc ("Tipo") and what it shares with the trim-type
// register: each save adds a type with the name typed (the database gives the code; there
// is no renaming); Delete in the grid marks the row deleted after a confirmation.

#include "core/ui/formbase.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFTipCalc;
}

namespace vx::db {
class DataSet;
}

namespace vx {

class CadastroTipo : public FormBase {
    Q_OBJECT
public:
    QLineEdit *EdTipo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    // Handlers.
    void FormShow();
    void EdTipoChange();
    void BtnGravarClick();
    void DBGrid1Delete();

protected:
    struct Config {
        db::DataSet *dataSet;
        QString tabela;     // "TipCalc"
        QString exclusao;   // "Tipo de Calçado : "
    };
    explicit CadastroTipo(QWidget *pai = nullptr);
    void configura(const Config &c);
    void showEvent(QShowEvent *e) override;

private:
    void reabre();
    Config config_{};
};

class TFTipCalc : public CadastroTipo {
    Q_OBJECT
public:
    explicit TFTipCalc(QWidget *pai = nullptr);
    ~TFTipCalc() override;

private:
    Ui::TFTipCalc *ui;
};

} // namespace vx
