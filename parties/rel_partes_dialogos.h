#pragma once
// The dialogs of the party list reports: each builds the select of its register's shared
// dataset from the user's choices and previews the matching report.
//
//  - TFRelFunc ("Funcionário"): employees by code or name range (TFRFunc);
//  - TFRelCargo ("Cargo"): roles by name range (TFRCargo);
//  - TFRelBanco ("Banco"): every bank, by number or name (TFRBanco);
//  - TFRelFornecPJ / TFRelFornecPF ("Fornecedor - Pessoa Jurídica" / "- Pessoa Física"):
//    suppliers of a kind by code, name or city range, optionally of one state
//    (TFRFornecPJ / TFRFornecPF).
//
// Ranges: an empty initial or final value leaves that side open; a name or city range
// includes every name that begins with the final value.

#include "core/ui/formbase.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFRelFunc;
class TFRelCargo;
class TFRelBanco;
class TFRelFornecPJ;
class TFRelFornecPF;
}

namespace vx {

// What the range dialogs share: the group box with "Inicial" and "Final" (upper case).
class DialogoFaixa : public FormBase {
    Q_OBJECT
public:
    QGroupBox *GrpBoxFaixa = nullptr;
    QLineEdit *EdInicial = nullptr;
    QLineEdit *EdFinal = nullptr;
    QPushButton *BtnAbandonar = nullptr;

protected:
    explicit DialogoFaixa(QWidget *pai) : FormBase(pai) {}
    // After setupUi.
    void configuraFaixa();
    void showEvent(QShowEvent *evento) override;
    virtual void FormShow() = 0;
    // Both range fields hold integers (or nothing); else the message and the focus on the
    // first that does not.
    bool faixaInteira();
};

class TFRelFunc : public DialogoFaixa {
    Q_OBJECT
public:
    explicit TFRelFunc(QWidget *pai = nullptr);
    ~TFRelFunc() override;

    void FormShow() override;
    void RGrpRelClick();
    void BtnRelatorioClick();
    // The select the choices give.
    QStringList sqlRelatorio() const;

    QRadioButton *RBtnCodigo = nullptr;
    QRadioButton *RBtnNome = nullptr;
    QPushButton *BtnRelatorio = nullptr;

private:
    Ui::TFRelFunc *ui;
};

class TFRelCargo : public DialogoFaixa {
    Q_OBJECT
public:
    explicit TFRelCargo(QWidget *pai = nullptr);
    ~TFRelCargo() override;

    void FormShow() override;
    void BtnRelatorioClick();
    QStringList sqlRelatorio() const;

    QPushButton *BtnRelatorio = nullptr;

private:
    Ui::TFRelCargo *ui;
};

class TFRelBanco : public FormBase {
    Q_OBJECT
public:
    explicit TFRelBanco(QWidget *pai = nullptr);
    ~TFRelBanco() override;

    void FormShow();
    void BtnPesquisarClick();
    QStringList sqlRelatorio() const;

    QRadioButton *RBtnCodigo = nullptr;
    QRadioButton *RBtnNome = nullptr;
    QPushButton *BtnPesquisar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFRelBanco *ui;
};

// The two supplier lists.
class DialogoFornec : public DialogoFaixa {
    Q_OBJECT
public:
    void FormShow() override;
    void RGrpRelClick();
    void BtnPesquisarClick();
    QStringList sqlRelatorio() const;

    QRadioButton *RBtnCodigo = nullptr;
    QRadioButton *RBtnNome = nullptr;
    QRadioButton *RBtnCidade = nullptr;
    QComboBox *CBoxUF = nullptr;
    QPushButton *BtnPesquisar = nullptr;

protected:
    DialogoFornec(QWidget *pai, bool juridica);
    void configuraFornec();

private:
    bool juridica_;
};

class TFRelFornecPJ : public DialogoFornec {
    Q_OBJECT
public:
    explicit TFRelFornecPJ(QWidget *pai = nullptr);
    ~TFRelFornecPJ() override;

private:
    Ui::TFRelFornecPJ *ui;
};

class TFRelFornecPF : public DialogoFornec {
    Q_OBJECT
public:
    explicit TFRelFornecPF(QWidget *pai = nullptr);
    ~TFRelFornecPF() override;

private:
    Ui::TFRelFornecPF *ui;
};

} // namespace vx
