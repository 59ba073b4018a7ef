#pragma once
// Production entry by composition ("Composição do Produto Acabado - Entrada"): the user
// names a finished product, colour and type that has a composition and the quantity made
// (per size slot with the grid, as one quantity without); "Gravar" takes the raw
// materials out of stock and puts the product in (producao_regras.h).
//
// The opener sets ComGrade (grid mode) before showing the form.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

class QLineEdit;

namespace Ui {
class TFPAComposEntInc;
}

namespace vx {

class TFPAComposEntInc : public FormBase {
    Q_OBJECT
public:
    explicit TFPAComposEntInc(QWidget *pai = nullptr);
    ~TFPAComposEntInc() override;

    bool ComGrade = false;

    // The quantity produced: the sum of the quantity edits, recomputed when one is left.
    Fixo QuantidadeProduzida() const { return produzido_; }

    // Handlers.
    void FormShow();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    bool EdQt1Exit(QLineEdit *campo);
    void BtnGravarClick();
    void LimpaCampos();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<QLineEdit *> edicoesQuantidade() const;
    void somaProduzido();

    Ui::TFPAComposEntInc *ui;
    QList<QLineEdit *> slots_;
    Fixo produzido_;
};

} // namespace vx
