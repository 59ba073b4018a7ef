#pragma once
// The receivable settlement "Recebimento Baixa" (TFRecBaixa): in full on a payment date,
// with the days late, interest and amount computed and the amount open to overwrite; or by
// payments on account in cash or by cheques (TFRecBaixaRCh), the user asked whether to
// settle when they reach the net value.  Every change is one write of the receivable rules
// (finance/rec_regras.h), made after the questions, on the row as it was loaded.

#include "core/ui/formbase.h"
#include "finance/rec_regras.h"

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QGroupBox;

namespace Ui {
class TFRecBaixa;
class TFRecBaixaRCh;
}

namespace vx {

class TFRecBaixa : public FormBase {
    Q_OBJECT
public:
    explicit TFRecBaixa(QWidget *pai = nullptr);
    ~TFRecBaixa() override;

    QLineEdit *EdCodigo, *EdTipo, *MEdDtDoc, *EdCodCliente, *EdCliente, *EdCodVend, *EdVend, *MEdDtVenc, *EdValor,
        *EdJrMes, *EdVrJuro, *EdMulta, *EdVrMulta, *EdDescont, *EdVrDesc, *EdVrLiq;
    QRadioButton *RBtnJuridica, *RBtnFisica, *RBtnBaixar, *RBtnConta;
    QGroupBox *PnBaixa, *PnVrPC;
    QLineEdit *MEdDtPgto, *EdAtraso, *EdVrPgto, *EdJrPgto, *MEdDtVrConta, *EdVrConta, *EdVrPgtoPC, *EdVrRest;
    QComboBox *CBoxFormaPgto;
    QPushButton *BtnGravar, *BtnAcrescentar, *BtnEliminar, *BtnAbandonar;
    QTableWidget *DBGrid1;

    void FormShow();
    // Loads the receivable of the number typed (or chosen in the list); false keeps the focus.
    bool EdCodigoExit();
    void MEdDtPgtoExit();
    void EdVrPgtoExit();
    void BtnGravarClick();
    // Choosing "Dar por Conta" on a document settled in full offers to undo that settlement;
    // false when the user would not (the form is reset).
    bool PnVrPCEnter();
    void BtnAcrescentarClick();
    void BtnEliminarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void carrega();
    void escolheModo(bool conta);
    recebimento::ValoresRec valores() const;
    Fixo totalConta() const;

    Ui::TFRecBaixa *ui;
    std::optional<recebimento::RecCarregado> carregado_;
    std::vector<recebimento::LinhaPC> pcs_;
    bool mostrado_ = false;
};

// The cheques of one payment on account: the cash part and the cheques must add up to
// the amount before the dialog closes settled; the cheques are written with the payment.
class TFRecBaixaRCh : public FormBase {
    Q_OBJECT
public:
    TFRecBaixaRCh(const QString &codigo, const QDate &data, Fixo valorConta, QWidget *pai = nullptr);
    ~TFRecBaixaRCh() override;

    QLineEdit *EdVrPC, *EdVrAcert, *EdVrRest, *EdCodBanco, *EdBanco, *MEdCheque, *EdConta, *EdAgencia, *MEdData, *EdValor,
        *EdTitular, *MEdCNPJ_CPF, *EdObs;
    QCheckBox *ChBoxTPJ;
    QPushButton *BtnAcresc, *BtnElim, *BtnFechar;
    QTableWidget *DBGrid1;

    // The cash part and the cheques, as the dialog closed.
    Fixo VrPC;
    std::vector<chequerec::DadosCheque> Cheques;

    // Settled: cash part + cheques equal the amount; asks whether to close when pergunta.
    bool AtualizaAcerto(bool pergunta);
    void LimpaCheque();
    // Bank, number and account given: refused when the cheque exists already; a cheque of
    // the list is shown for alteration.
    bool chequeInformado();
    bool chequeVinculado();
    bool EntraCheque();
    void BtnAcrescClick();
    void BtnElimClick();
    void TitularPJ(bool pj);

    // Closing (Esc, "&Fechar", the window): settled closes accepted; otherwise, after the
    // question when cheques are listed, the cheques are given up.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void listaCheques();
    Ui::TFRecBaixaRCh *ui;
    QString codigo_;
    QDate data_;
    Fixo valorConta_;
    bool fechando_ = false;
};

} // namespace vx
