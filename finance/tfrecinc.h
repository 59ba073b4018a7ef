#pragma once
// The hand entry of receivables "Recebimento" (TFRecInc), and the listing of document
// prints "Listar Recebimentos" (TFRecPrint).  After a save the document may be printed
// through the text layout of its type (finance/rec_regras.h).  Receivables that moved on,
// or that a sale, a fiscal document or an exchange made, are not changed here.

#include "core/ui/formbase.h"
#include "finance/rec_regras.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFRecInc;
class TFRecPrint;
}

namespace vx {

class TFRecInc : public FormBase {
    Q_OBJECT
public:
    explicit TFRecInc(QWidget *pai = nullptr);
    ~TFRecInc() override;

    QLineEdit *EdCodigo, *MEdDtDoc, *EdCodCliente, *EdCliente, *MEdDtVenc, *EdValor, *EdJrMes, *EdVrJuro, *EdCodVend,
        *EdVend, *EdMulta, *EdVrMulta, *EdDescont, *EdVrDesc, *EdVrLiq;
    QComboBox *CBoxTipo;
    QRadioButton *RBtnJuridica, *RBtnFisica;
    QPushButton *BtnGravar, *BtnExcluir, *BtnNovo, *BtnAbandonar;

    void LimpaCampos(bool novoNumero);
    bool EdCodigoExit();
    // Recomputes the amounts after leaving the value, interest, fine or discount.
    void calculaValores(QLineEdit *deixado);
    void BtnGravarClick();
    void BtnExcluirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Loads the receivable's current row of IBDSRec; false (after the refusal) when it
    // cannot be changed here.
    bool carrega();
    Ui::TFRecInc *ui;
    std::optional<recebimento::RecCarregado> carregado_;
    bool mostrado_ = false;
};

class TFRecPrint : public FormBase {
    Q_OBJECT
public:
    explicit TFRecPrint(QWidget *pai = nullptr);
    ~TFRecPrint() override;

    QComboBox *CBoxTipo;
    QLineEdit *EdCodInicial, *EdCodFinal;
    QProgressBar *PBar;
    QPushButton *BtnListar, *BtnAbandonar;

    void LimpaCampos();
    void BtnListarClick();

private:
    Ui::TFRecPrint *ui;
};

} // namespace vx
