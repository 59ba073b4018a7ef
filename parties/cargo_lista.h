#pragma once
// Registers of names that are only added or deleted, shown in a grid: roles (TFCargo) and
// document types (TFTipDoc).  The database gives each row its code; the rows that the
// database comes with under the protected codes can never be deleted.
//
// A name typed enables "Gravar", which appends it and says what it stored; the Delete key in the grid deletes the
// current row (marks it deleted) after a confirmation, or refuses a protected row.

#include "core/ui/formbase.h"

#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;

namespace vx::db {
class DataSet;
}

namespace vx {

class GradeConjunto;

class CadastroNomes : public FormBase {
    Q_OBJECT
public:
    // What the register is.
    struct Definicao {
        QString tabela;            // "Cargo"
        QString coluna;            // "NOME"
        QString titulo;            // grid column title
        QList<int> protegidos;     // codes never deleted
        QString rotulo;            // "Cargo : " in the messages
        QString msgProtegido;      // "Cargo padrão.  Exclusão cancelada."
        QString rotuloExclusao;    // "Cargo : " in the confirmation
    };

    ~CadastroNomes() override;

    // Handlers.
    void FormShow();
    void EdNomeChange();
    void BtnGravarClick();
    // The Delete key in the grid.
    void DBGrid1Exclui();

    QLineEdit *EdNome = nullptr;   // the name field (EdNome or EdTipo)
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

protected:
    CadastroNomes(QWidget *pai, db::DataSet *ds, const Definicao &def);
    // After setupUi.
    void configura(QLineEdit *nome);

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abre();

    db::DataSet *ds_;
    Definicao def_;
    GradeConjunto *grade_ = nullptr;
};

} // namespace vx
