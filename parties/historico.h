#pragma once
// The dialogs of the histories:
//
//   TFRelClHist    "Histórico do Cliente": one client (picked by code or in the client
//                  list of the kind "Pessoa Jurídica" says), a period, and the sections to
//                  print (purchases, receivables, cheques; settled ones or not).
//   TFRelFuncHist  "Histórico do(a) Vendedor(a)": one salesperson (any employee code is
//                  looked up; the employee list opens as its last caller left it), a
//                  period, receivables and cheques of every client whose salesperson it is.
//
// They select the datasets of the report data module FModuleRel and bind the detail
// datasets to their masters while they live (unbound when they close).  The period
// applies to the order date, and to the entry date of receivables and cheques; a date
// left as its bare mask is no bound.  After a printed report the dialog is back at its
// start.

#include "core/ui/formbase.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFRelClHist;
class TFRelFuncHist;
} // namespace Ui

namespace vx {

class HistoricoDialogo : public FormBase
{
    Q_OBJECT
public:
    ~HistoricoDialogo() override;

    QLineEdit *EdCodigo = nullptr;
    QLineEdit *EdNome = nullptr;
    QLineEdit *MEdDtInicial = nullptr;
    QLineEdit *MEdDtFinal = nullptr;
    QCheckBox *ChBoxRec = nullptr;
    QCheckBox *ChBoxRecBaixa = nullptr;
    QCheckBox *ChBoxRCh = nullptr;
    QCheckBox *ChBoxRChBaixa = nullptr;
    QPushButton *BtnRelatorio = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    // Handlers.
    virtual void FormShow();
    void FormClose();
    bool MEdDtInicialExit(QLineEdit *campo);
    void ChBoxRecClick();
    void ChBoxRChClick();
    virtual bool EdCodigoExit() = 0;
    virtual void BtnRelatorioClick() = 0;

    // "Período : " and the two dates ("Inicial"/"Final" for a date left empty).
    QString linhaPeriodo() const;
    // The period condition on a date column ("and DtCad between ..."), empty without dates.
    QString condicaoPeriodo(const QString &coluna) const;

    void done(int resultado) override;

protected:
    explicit HistoricoDialogo(QWidget *pai);
    // After setupUi.
    void ligaHistorico();
    void showEvent(QShowEvent *evento) override;

    // Selects the receivables and their partial payments (clienteSql: the line that names
    // the client), or closes both when "Documentos" is unchecked.
    void selecionaRecebiveis(const QString &clienteSql);
    // The same for the cheques.
    void selecionaCheques(const QString &clienteSql);
    // The dates, whatever was left unchecked (a date typed and not left yet).
    bool conferePeriodo();
};

class TFRelClHist : public HistoricoDialogo
{
    Q_OBJECT
public:
    explicit TFRelClHist(QWidget *pai = nullptr);
    ~TFRelClHist() override;

    QCheckBox *ChBoxPJ = nullptr;
    QCheckBox *ChBoxCompras = nullptr;
    QRadioButton *RBtnAnalitico = nullptr;
    QRadioButton *RBtnSintetico = nullptr;

    void FormCreate();
    void FormShow() override;
    void ChBoxPJClick();
    bool EdCodigoExit() override;
    void BtnRelatorioClick() override;

private:
    Ui::TFRelClHist *ui;
};

class TFRelFuncHist : public HistoricoDialogo
{
    Q_OBJECT
public:
    explicit TFRelFuncHist(QWidget *pai = nullptr);
    ~TFRelFuncHist() override;

    void FormCreate();
    void FormShow() override;
    bool EdCodigoExit() override;
    void BtnRelatorioClick() override;

private:
    Ui::TFRelFuncHist *ui;
};

} // namespace vx
