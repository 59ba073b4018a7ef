#pragma once
// The stock entry forms: finished product (TFPAEntInc, "Entrada - Produto Acabado"), raw
// material (TFMPEntInc, "Entrada - Matéria Prima", per supplier, with the production-line
// options) and miscellaneous material (TFMDEntInc, "Entrada - Material Diverso", per
// supplier, one quantity).
//
// One entry names the launch date and the item; entering the data panel loads the item's
// stock row (or, answering "Deseja incluir novo Produto?" Yes, keeps the panel for a new
// item); "Gravar" adds the quantities to the day's entry row and the stock row and writes
// the master data from the panel (stock/movimento_regras.h), then clears the form for the
// next entry.  The opener sets ComGrade (finished product and raw material) before showing.

#include "stock/form_movimento.h"

class QLineEdit;

namespace Ui {
class TFPAEntInc;
class TFMPEntInc;
class TFMDEntInc;
}

namespace vx {

class EntradaEstoque : public MovimentoEstoque {
    Q_OBJECT
public:
    // Handlers.
    bool EdCodProdExit();
    void PnlDadosEnter();
    bool REdVrCustoExit(QLineEdit *campo);
    bool EdQt1Exit(QLineEdit *campo);
    void ChBoxLPIndivClick();
    void BtnGravarClick();
    void LimpaCampos() override;

protected:
    EntradaEstoque(estoque::Familia f, QWidget *pai);
    // After setupUi: finds the widgets and wires the handlers.
    void inicia();

private:
    void carregaDados(db::DataSet *ds);
    estoque::Entrada entrada() const;

    QWidget *PnlDados = nullptr;
    // The product code the user has just answered "Deseja incluir novo Produto?" with Yes
    // for: a code with no stock row at all has none of the colour and type named after it
    // either, so entering the data panel does not ask it again.
    QString novoProduto_;
};

class TFPAEntInc : public EntradaEstoque {
    Q_OBJECT
public:
    explicit TFPAEntInc(QWidget *pai = nullptr);
    ~TFPAEntInc() override;

private:
    Ui::TFPAEntInc *ui;
};

class TFMPEntInc : public EntradaEstoque {
    Q_OBJECT
public:
    explicit TFMPEntInc(QWidget *pai = nullptr);
    ~TFMPEntInc() override;

private:
    Ui::TFMPEntInc *ui;
};

class TFMDEntInc : public EntradaEstoque {
    Q_OBJECT
public:
    explicit TFMDEntInc(QWidget *pai = nullptr);
    ~TFMDEntInc() override;

private:
    Ui::TFMDEntInc *ui;
};

} // namespace vx
