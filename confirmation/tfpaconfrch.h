#pragma once
// Paying a sale by received cheques linked to it: the twin of the receivables dialog,
// with cheques (bank, account and number) in place of documents and no instalments.  The
// amount on account is never turned into a cheque; it is kept in the sale's VRPC.

#include "confirmation/form_pagamento.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace Ui {
class TFPAConfRCh;
}

namespace vx {

class TFPAConfRCh : public PagamentoVenda {
    Q_OBJECT
public:
    TFPAConfRCh(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai = nullptr);
    ~TFPAConfRCh() override;

    QLineEdit *EdCodBanco, *EdBanco, *MEdCheque, *EdConta, *EdAgencia, *MEdData, *EdValor, *EdTitular, *MEdCNPJ_CPF, *EdObs;
    QCheckBox *ChBoxTPJ;
    QLabel *LblCPF_CNPJ;


    bool FormShow() override;
    void LimpaLancamento();
    bool ConfereAcerto(bool pergunta) override;
    // The account's check: bank, cheque and account given.
    bool chequeInformado();
    // Leaving the account: refused when the cheque is linked elsewhere or has moved on;
    // one of the sale's cheques is loaded for alteration.
    bool EntraDadosCheque();
    void BtnAcrescClick();
    void BtnElimClick();
    // Holder kind: CNPJ (legal person) or CPF, the number cleared.
    void TitularPJ(bool pj);

private:
    void carregaGrade();
    Ui::TFPAConfRCh *ui;
};

} // namespace vx
