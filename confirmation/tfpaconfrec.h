#pragma once
// Paying a sale by receivables linked to it: one document, or instalments of the amount
// still open with an optional document for the amount paid on account.  The dialog ends
// confirmed only when the documents and the amount on account add up to the sale's final
// value; leaving it otherwise offers to delete what was entered (all of it or nothing).
// Every write is a rule of confirmation/pagamento_regras.h: one transaction each.

#include "confirmation/form_pagamento.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace Ui {
class TFPAConfRec;
}

namespace vx {

class TFPAConfRec : public PagamentoVenda {
    Q_OBJECT
public:
    TFPAConfRec(bool doPedido, const QString &codConf, const QString &codPed, const QString &dataVenda,
                QWidget *pai = nullptr);
    ~TFPAConfRec() override;

    QLineEdit *EdCodigo, *MEdDtDoc, *EdQtParc, *EdParcP, *EdParcR;
    QComboBox *CBoxTipo;
    QLineEdit *MEdDtVenc, *EdValor, *EdJrMes, *EdVrJuro, *EdMulta, *EdVrMulta, *EdDescont, *EdVrDesc, *EdVrLiq;

    QString DataVenda;

    // False when the sale was not found (the dialog then ends at once, not confirmed).
    bool FormShow() override;
    void LimpaLancamento();
    // Settled test; with pergunta and settled, asks whether to close the sale and closes
    // the dialog on Yes.
    bool ConfereAcerto(bool pergunta) override;
    // The code typed in "Nº Doc.": refused when linked elsewhere, loaded when it is one of
    // the sale's documents.
    bool EntraLancamento();
    void BtnAcrescClick();
    void BtnElimClick();

private:
    void carregaGrade();
    void recalcula();
    Ui::TFPAConfRec *ui;
};

} // namespace vx
