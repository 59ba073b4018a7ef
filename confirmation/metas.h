#pragma once
// The four target registers: a client's target and discount of a month (TFMetaCliente), the
// commission tiers of everyone (TFMetaComiss), of a salesperson (TFMetaVend) and of a
// salesperson in a month (TFMetaVend2).  One behaviour, four designs: the key panel (client
// or salesperson, and month), the target panel (target amount and rate, "Gravar") and the
// grid of the key's rows, where the Del key deletes the current row.

#include "confirmation/metas_regras.h"
#include "core/ui/formbase.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFMetaCliente;
class TFMetaComiss;
class TFMetaVend;
class TFMetaVend2;
}

namespace vx {

class GradeConjunto;

class FormMeta : public FormBase {
    Q_OBJECT
public:
    ~FormMeta() override;

    QLineEdit *EdCodigo = nullptr;   // EdCodCliente / EdCodVend
    QLineEdit *EdNome = nullptr;     // EdCliente / EdVend
    QLineEdit *MEdCompet = nullptr;
    QLineEdit *EdMeta = nullptr;
    QLineEdit *EdTaxa = nullptr;     // EdDescont / EdComiss
    QCheckBox *ChBoxPJ = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAband = nullptr;
    QTableView *DBGrid1 = nullptr;

    // Entering the key panel: everything cleared, the grid empty, the focus on the code.
    void PnlChaveEnter();
    // Selects the key's rows for the grid; false (after the warning) without a key.
    bool PnlMetaEnter();
    void BtnGravarClick();
    // The Del key in the grid.
    void ExcluiAtual();

protected:
    FormMeta(QWidget *pai, metas::Tabela tabela);
    void inicia();
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    metas::Meta meta() const;
    void reiniciaMeta();
    bool exitCodigo();
    bool exitCompet();
    db::DataSet *dataset() const;

    metas::Tabela tabela_;
    GradeConjunto *grade_ = nullptr;
    bool mostrado_ = false;
};

class TFMetaCliente : public FormMeta {
    Q_OBJECT
public:
    explicit TFMetaCliente(QWidget *pai = nullptr);
    ~TFMetaCliente() override;
    Ui::TFMetaCliente *ui;
};
class TFMetaComiss : public FormMeta {
    Q_OBJECT
public:
    explicit TFMetaComiss(QWidget *pai = nullptr);
    ~TFMetaComiss() override;
    Ui::TFMetaComiss *ui;
};
class TFMetaVend : public FormMeta {
    Q_OBJECT
public:
    explicit TFMetaVend(QWidget *pai = nullptr);
    ~TFMetaVend() override;
    Ui::TFMetaVend *ui;
};
class TFMetaVend2 : public FormMeta {
    Q_OBJECT
public:
    explicit TFMetaVend2(QWidget *pai = nullptr);
    ~TFMetaVend2() override;
    Ui::TFMetaVend2 *ui;
};

} // namespace vx
