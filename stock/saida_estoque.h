#pragma once
// The stock exit forms: finished product (TFPASaidaInc, "Saída - Produto Acabado"), raw
// material (TFMPSaidaInc, "Saída - Matéria Prima") and miscellaneous material
// (TFMDSaidaInc, "Saída - Material Diverso").
//
// One exit names the date and the item; entering the quantities shows the item's stock
// row (read only); "Gravar" checks the stock slot by slot and writes the exit to the day's
// exit row and the stock row in one step (stock/movimento_regras.h), warns when the stock
// reached its minimum, and clears the form for the next exit.  The opener sets ComGrade
// (finished product and raw material) before showing.

#include "stock/form_movimento.h"

class QLineEdit;

namespace Ui {
class TFPASaidaInc;
class TFMPSaidaInc;
class TFMDSaidaInc;
}

namespace vx {

class SaidaEstoque : public MovimentoEstoque {
    Q_OBJECT
public:
    // Handlers.
    bool EdCodProdExit();
    void PnlQuantEnter();
    bool EdQt1Exit(QLineEdit *campo);
    bool IEdQtExit();
    void BtnGravarClick();

protected:
    SaidaEstoque(estoque::Familia f, QWidget *pai);
    void inicia();

private:
    QLineEdit *primeiraQuantidade() const;
    // The item's fields filled in (their refusal otherwise).
    bool exigeItem() const;
};

class TFPASaidaInc : public SaidaEstoque {
    Q_OBJECT
public:
    explicit TFPASaidaInc(QWidget *pai = nullptr);
    ~TFPASaidaInc() override;

private:
    Ui::TFPASaidaInc *ui;
};

class TFMPSaidaInc : public SaidaEstoque {
    Q_OBJECT
public:
    explicit TFMPSaidaInc(QWidget *pai = nullptr);
    ~TFMPSaidaInc() override;

private:
    Ui::TFMPSaidaInc *ui;
};

class TFMDSaidaInc : public SaidaEstoque {
    Q_OBJECT
public:
    explicit TFMDSaidaInc(QWidget *pai = nullptr);
    ~TFMDSaidaInc() override;

private:
    Ui::TFMDSaidaInc *ui;
};

} // namespace vx
