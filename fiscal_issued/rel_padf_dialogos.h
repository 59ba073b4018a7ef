#pragma once
// The dialogs of the issued-document reports: "DF Emitido" (TFRelPADF), "DF Emitido para o
// Cliente" (TFRelPADFCl), "Histórico do DF Emitido" (TFRelPADFHist) and "Histórico do DF
// Emitido - Produto" (TFRelPADFProd).  Each builds its selection from the filters, shows
// its report's preview and comes back ready for the next one.

#include "core/ui/formbase.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFRelPADF;
class TFRelPADFCl;
class TFRelPADFHist;
class TFRelPADFProd;
}

namespace vx {

namespace db {
class TabelaMemoria;
}

class TFRelPADF : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPADF(QWidget *pai = nullptr);
    ~TFRelPADF() override;
    Ui::TFRelPADF *ui;

    void FormShow();
    bool MEdCFOPExit();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;
};

class TFRelPADFCl : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPADFCl(QWidget *pai = nullptr);
    ~TFRelPADFCl() override;
    Ui::TFRelPADFCl *ui;

    void FormShow();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;
};

// What the two history dialogs share: dates, "Relatório por..." with its range box and the
// state beside it in the city mode.
class HistoricoPADF : public FormBase {
    Q_OBJECT
public:
    QLineEdit *MEdDtInicial = nullptr, *MEdDtFinal = nullptr, *EdInicial = nullptr, *EdFinal = nullptr;
    QRadioButton *RBtnOpcao0 = nullptr, *RBtnOpcao1 = nullptr;
    QGroupBox *GrpBoxTipo = nullptr;
    QComboBox *CBoxUF = nullptr;
    QPushButton *BtnPesquisar = nullptr, *BtnAband = nullptr;

    virtual void FormShow();
    bool porCidade() const;

protected:
    explicit HistoricoPADF(QWidget *pai);
    // After setupUi: finds the shared widgets and wires them.
    void liga();
    void mudaOpcao();
    virtual void BtnPesquisarClick() = 0;
    void showEvent(QShowEvent *e) override;
};

class TFRelPADFHist : public HistoricoPADF {
    Q_OBJECT
public:
    explicit TFRelPADFHist(QWidget *pai = nullptr);
    ~TFRelPADFHist() override;
    Ui::TFRelPADFHist *ui;
    void BtnPesquisarClick() override;
};

class TFRelPADFProd : public HistoricoPADF {
    Q_OBJECT
public:
    explicit TFRelPADFProd(QWidget *pai = nullptr);
    ~TFRelPADFProd() override;
    Ui::TFRelPADFProd *ui;
    void FormShow() override;
    void BtnPesquisarClick() override;

private:
    db::TabelaMemoria *tabela_;
};

} // namespace vx
