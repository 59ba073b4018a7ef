#pragma once
// The dialogs of the confirmation family's reports: confirmations (TFRelPAPedConf),
// returned orders (TFRelPAPedDev), commissions on receipts and on sales (TFRelFuncComiss,
// TFRelFuncComiss2) and the client targets of a range of months (TFRelMetaCliente).  Each
// reads its fields, fills its working table or selection through the rules of its report
// and previews the layout chosen; afterwards it is reset as when shown.

#include "core/ui/formbase.h"

#include <QList>

#include <memory>

class QLineEdit;
class QRadioButton;

namespace Ui {
class TFRelPAPedConf;
class TFRelPAPedDev;
class TFRelFuncComiss;
class TFRelMetaCliente;
}

namespace vx::db {
class TabelaMemoria;
}

namespace vx {

class TFRelPAPedConf : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPAPedConf(QWidget *pai = nullptr);
    ~TFRelPAPedConf() override;
    Ui::TFRelPAPedConf *ui;
    bool ComGrade = false;
    QList<QRadioButton *> RGrpTipo, RGrpTipo4;

    void FormShow();
    void BtnRelClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    int tipo() const;
    bool exitCor();
    bool exitTipo();
    std::unique_ptr<db::TabelaMemoria> pedConf_, prodConf_;
};

class TFRelPAPedDev : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPAPedDev(QWidget *pai = nullptr);
    ~TFRelPAPedDev() override;
    Ui::TFRelPAPedDev *ui;
    bool ComGrade = false;
    QList<QRadioButton *> RGrpTipo;

    void FormShow();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    int tipo() const;
};

class DialogoComissao : public FormBase {
    Q_OBJECT
public:
    DialogoComissao(QWidget *pai, bool venda);
    ~DialogoComissao() override;
    Ui::TFRelFuncComiss *ui;
    QString TipoComiss;

    void FormShow();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool venda_;
    std::unique_ptr<db::TabelaMemoria> tabela_;
};
class TFRelFuncComiss : public DialogoComissao {
    Q_OBJECT
public:
    explicit TFRelFuncComiss(QWidget *pai = nullptr) : DialogoComissao(pai, false) {}
};
class TFRelFuncComiss2 : public DialogoComissao {
    Q_OBJECT
public:
    explicit TFRelFuncComiss2(QWidget *pai = nullptr) : DialogoComissao(pai, true) {}
};

class TFRelMetaCliente : public FormBase {
    Q_OBJECT
public:
    explicit TFRelMetaCliente(QWidget *pai = nullptr);
    ~TFRelMetaCliente() override;
    Ui::TFRelMetaCliente *ui;

    void FormShow();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<db::TabelaMemoria> tabela_;
};

// Registers the forms of the confirmation family's reports and registers.
void RegistraDialogosConf();

} // namespace vx
