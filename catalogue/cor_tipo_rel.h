#pragma once
// The list reports of colours and product types: the dialogs TFRelPACor and TFRelPATipo
// ("Relatório por..." code or name) and their report forms TFRPACor ("Cores") and TFRPATipo
// ("Tipos"), two columns of code and name.  With production lots in use the colour list
// includes the composite colours.

#include "core/ui/formbase.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QStringList>

class QGroupBox;
class QPushButton;

namespace Ui {
class TFRelPACor;
class TFRelPATipo;
}

namespace vx::db {
class DataSet;
}

namespace vx {

class TFRPACor : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPACor(QObject *dono = nullptr);
};

class TFRPATipo : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPATipo(QObject *dono = nullptr);
};

// The dialogs: "&Pesquisar" selects the rows in the order chosen and previews the report.
class DialogoListaCorTipo : public FormBase {
    Q_OBJECT
public:
    QGroupBox *RGrpRelPor = nullptr;
    QPushButton *BtnPesquisar = nullptr;
    QPushButton *BtnAband = nullptr;

    // The select for the order chosen.
    virtual QStringList sqlRelatorio() const = 0;

    // Handlers.
    void FormShow();
    void BtnPesquisarClick();

protected:
    explicit DialogoListaCorTipo(QWidget *pai = nullptr);
    void configura();
    void showEvent(QShowEvent *e) override;
    virtual db::DataSet *dataSet() const = 0;
    virtual rel::TFRPadraoRel *criaRelatorio() = 0;
};

class TFRelPACor : public DialogoListaCorTipo {
    Q_OBJECT
public:
    explicit TFRelPACor(QWidget *pai = nullptr);
    ~TFRelPACor() override;
    QStringList sqlRelatorio() const override;

protected:
    db::DataSet *dataSet() const override;
    rel::TFRPadraoRel *criaRelatorio() override { return new TFRPACor; }

private:
    Ui::TFRelPACor *ui;
};

class TFRelPATipo : public DialogoListaCorTipo {
    Q_OBJECT
public:
    explicit TFRelPATipo(QWidget *pai = nullptr);
    ~TFRelPATipo() override;
    QStringList sqlRelatorio() const override;

protected:
    db::DataSet *dataSet() const override;
    rel::TFRPadraoRel *criaRelatorio() override { return new TFRPATipo; }

private:
    Ui::TFRelPATipo *ui;
};

} // namespace vx
