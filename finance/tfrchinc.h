#pragma once
// The received-cheque forms: the hand entry "Cheque Recebido" (TFRChInc), the clearing
// "Baixa Cheque Recebido" (TFRChBaixa) and the repass "Cheque Repassado" (TFRChRepInc).
// A cheque is named by bank, number and account; each save is one write of the cheque
// rules (finance/rch_regras.h), which check the cheque's state on the locked row.

#include "core/ui/formbase.h"
#include "finance/rch_regras.h"

#include <QVariantMap>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFRChInc;
class TFRChBaixa;
class TFRChRepInc;
}

namespace vx {

// The key fields every cheque form shares, and their checks.
class FormChequeChave : public FormBase {
    Q_OBJECT
public:
    QLineEdit *EdCodBanco = nullptr, *EdBanco = nullptr, *MEdCheque = nullptr, *EdConta = nullptr;

    chequerec::ChaveCheque chave() const;
    // The first missing one of bank, number and account is reported (focus on it).
    bool chaveCompleta();
    // The cheque row of the key as a column map; empty when there is none.
    QVariantMap leCheque() const;
    // The key checked and its cheque read; nullopt when the focus must go back (a key field
    // missing, or no such cheque: the error shown and the bank field focused).
    std::optional<QVariantMap> leChequeCadastrado();
    // The cheque's date, value, holder, customer and remarks shown in the given fields.
    static void mostraDadosCheque(const QVariantMap &c, QLineEdit *data, QLineEdit *valor, QLineEdit *titular,
                                  QLineEdit *codCliente, QLineEdit *cliente, QLineEdit *obs);

protected:
    using FormBase::FormBase;
    void configuraChave(bool ofereceInclusaoBanco, QWidget *abandonar, QWidget *novo);
};

class TFRChInc : public FormChequeChave {
    Q_OBJECT
public:
    explicit TFRChInc(QWidget *pai = nullptr);
    ~TFRChInc() override;

    QGroupBox *PnlCheque;
    QCheckBox *ChBoxTPJ;
    QLineEdit *MEdCNPJ_CPF, *MEdData, *EdValor, *EdTitular, *EdCodCliente, *EdCliente, *EdObs, *EdAgencia, *EdCodVend, *EdVend;
    QRadioButton *RBtnJuridica, *RBtnFisica;
    QPushButton *BtnGravar, *BtnExcluir, *BtnNovo, *BtnAbandonar;

    void LimpaCampos();
    // Entering the cheque panel: a cheque that moved on or belongs to a payment is refused.
    bool MEdChequeEnter();
    void TitularPJ(bool pj);
    void BtnGravarClick();
    void BtnExcluirClick();

private:
    Ui::TFRChInc *ui;
    bool carregado_ = false;
};

class TFRChBaixa : public FormChequeChave {
    Q_OBJECT
public:
    explicit TFRChBaixa(QWidget *pai = nullptr);
    ~TFRChBaixa() override;

    QGroupBox *PnlComp;
    QLineEdit *MEdDtComp1, *MEdDtComp2, *EdObs, *MEdData, *EdValor, *EdTitular, *EdCodCliente, *EdCliente;
    QCheckBox *ChBoxDevol;
    QPushButton *BtnGravar, *BtnAbandonar;

    void LimpaCampos();
    bool PnlCompEnter();
    void BtnGravarClick();

private:
    Ui::TFRChBaixa *ui;
    bool carregado_ = false;
};

class TFRChRepInc : public FormChequeChave {
    Q_OBJECT
public:
    explicit TFRChRepInc(QWidget *pai = nullptr);
    ~TFRChRepInc() override;

    QGroupBox *PnlRep, *PnlFornec, *PnlOutros;
    QLineEdit *MEdDtRep, *EdCodFornec, *EdFornec, *EdOutros, *EdObs, *MEdData, *EdVrCheque, *EdTitular, *EdCodCliente,
        *EdCliente;
    QRadioButton *RBtnFornec, *RBtnOutros;
    QCheckBox *ChBoxFPJ;
    QPushButton *BtnGravar, *BtnExcluir, *BtnNovo, *BtnAbandonar;

    void LimpaCampos();
    bool PnlRepEnter();
    void RGrpEmClick(bool fornecedor);
    void BtnGravarClick();
    void BtnExcluirClick();

private:
    Ui::TFRChRepInc *ui;
    bool carregado_ = false;
};

} // namespace vx
