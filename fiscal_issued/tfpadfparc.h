#pragma once
// TFPADFParc ("Doc. Fiscal Emitido - Parcelamento"): replaces a document's duplicatas by a
// number of equal instalments at fixed intervals (the instalment rule of df_regras.h).
// TFPADFSimplesCredICMS: the Simples Nacional ICMS credit (value and rate) of a document.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <QDate>

class QLineEdit;
class QPushButton;

namespace Ui {
class TFPADFParc;
class TFPADFSimplesCredICMS;
}

namespace vx {

class TFPADFParc : public FormBase {
    Q_OBJECT
public:
    explicit TFPADFParc(QWidget *pai = nullptr);
    ~TFPADFParc() override;

    // Given by the opener before showing.
    Fixo Total;
    QDate DtEmissao;
    QString CodDF;
    bool PJ = true;
    int CodCliente = 0;
    QString Cliente;

    QLineEdit *IEdQtParc, *IEdParcP, *IEdParcR, *REdJrMes;
    QPushButton *BtnGerar, *BtnAbandonar;

    void FormShow();
    void BtnGerarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // False, with the refusal naming the rate, when the daily interest of an instalment at
    // the rate typed is beyond what its column holds.
    bool juroDiaCabe();

    Ui::TFPADFParc *ui;
};

class TFPADFSimplesCredICMS : public FormBase {
    Q_OBJECT
public:
    // Shows the header's values (0 for a new document) with the document's decimals.
    TFPADFSimplesCredICMS(Fixo valor, Fixo aliquota, QWidget *pai = nullptr);
    ~TFPADFSimplesCredICMS() override;

    QLineEdit *REdVrCredICMS, *REdCredICMS;
    QPushButton *BtnConfirmar;

    Fixo valor() const;
    Fixo aliquota() const;

private:
    Ui::TFPADFSimplesCredICMS *ui;
};

} // namespace vx
