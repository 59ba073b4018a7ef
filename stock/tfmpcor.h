#pragma once
// The raw-material colour and type registers ("Cor", "Tipo"): a list of names, each saved
// as a new row with the code the database gives it; Delete in the list marks the chosen
// row deleted after a confirmation.  Names are not renamed: a name is changed by deleting
// it and saving the new one.

#include "core/ui/formbase.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFMPCor;
class TFMPTipo;
}

namespace vx::db {
class DataSet;
}

namespace vx {

class CadastroMP : public FormBase {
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
    void DBGrid1KeyDown();

protected:
    // tabela: "MPCor" or "MPTipo"; coluna: the grid's caption; prefixo: the delete
    // question's ("Cor : ").
    CadastroMP(QWidget *pai, db::DataSet *ds, const QString &tabela, const QString &coluna, const QString &prefixo);
    // After setupUi.
    void configura();
    void showEvent(QShowEvent *e) override;

private:
    db::DataSet *ds_;
    QString tabela_, coluna_, prefixo_;
};

class TFMPCor : public CadastroMP {
    Q_OBJECT
public:
    explicit TFMPCor(QWidget *pai = nullptr);
    ~TFMPCor() override;

private:
    Ui::TFMPCor *ui;
};

class TFMPTipo : public CadastroMP {
    Q_OBJECT
public:
    explicit TFMPTipo(QWidget *pai = nullptr);
    ~TFMPTipo() override;

private:
    Ui::TFMPTipo *ui;
};

} // namespace vx
