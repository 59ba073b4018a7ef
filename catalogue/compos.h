#pragma once
// The bill of raw materials of a finished product in one colour and type, with its cost
// ("Composição do Produto Acabado").
//
// The user names the finished product, colour and type and the quantity to which the
// composition refers, the energy, labour and other costs of making that quantity, and
// the raw materials (each in its colour and type) with the quantity consumed.  Every
// change recalculates the unit cost (compos_custo.h) into the composition header and the
// product's stock row (VRCUSTO).  An item's unit value is the raw material's purchase
// value when the item is saved; a raw material occurs once per composition (adding it
// again replaces its quantity and value).

#include "core/ui/formbase.h"
#include "catalogue/regras_estoque.h"

#include <functional>

class QLineEdit;
class QWidget;

namespace Ui {
class TFPACompos;
}

namespace vx::rel {
class TFRPadraoRel;
}

namespace vx {

class TFPACompos : public FormBase {
    Q_OBJECT
public:
    explicit TFPACompos(QWidget *pai = nullptr);
    ~TFPACompos() override;

    // How the printed composition is shown: with preview (true) or printed at once.
    // Tests replace it.
    std::function<void(rel::TFRPadraoRel &relatorio, bool previa)> mostraRelatorio;

    // Handlers.
    void FormShow();
    void BtnNovoClick() { FormShow(); }
    bool EdCodProdPAExit();
    bool EdCodCorPAExit();
    bool EdCodTipoPAExit();
    void IEdQtPAEnter();
    void PnlComposEnter();
    bool EdCodProdMPExit();
    bool EdCodCorMPExit();
    bool EdCodTipoMPExit();
    void IEdQtMPEnter();
    bool IEdQtPAExit(QLineEdit *campo);
    void BtnAcrescClick(bool gravar);
    void BtnCalcClick();
    void BtnEliminarClick();
    void BtnListarClick();

    // Methods.
    bool ValidaCampos(bool comQuantidade);
    void CriaComposicao();
    void CarregaComposicao();
    void LimpaItem(bool comFoco);

protected:
    void showEvent(QShowEvent *e) override;

private:
    estoque::ChaveItem produtoDigitado() const;
    void preencheNomesPA();
    // The cost formula; with grava, the unit cost into the header and the stock row.
    void Recalcular(bool grava);
    void mostraCusto();
    bool confereMateriaPrima();
    // A check (acao false) or an action on leaving, skipped when the focus goes to isentos.
    void regra(QWidget *campo, QList<QWidget *> isentos, std::function<bool()> f, bool acao);

    Ui::TFPACompos *ui;
};

} // namespace vx
