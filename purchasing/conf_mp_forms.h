#pragma once
// The confirmation forms of raw-material purchase orders: TFMPConfT ("Confirmação Total -
// Matéria Prima", the whole order as "CT") and TFMPConfP ("Confirmação Parcial do Pedido -
// Matéria Prima", numbered partial confirmations item by item, offering the quantity still
// open).  The writes are those of purchasing/conf_mp_regras.h, one transaction each.

#include "core/ui/formbase.h"
#include "purchasing/itens_mp_form.h"
#include "purchasing/conf_mp_regras.h"
#include "purchasing/pedido_mp_comum.h"

#include <optional>
#include <vector>

class QLineEdit;

namespace Ui {
class TFMPConfT;
class TFMPConfP;
}

namespace vx {

class TFMPConfT : public FormBase {
    Q_OBJECT
public:
    explicit TFMPConfT(QWidget *pai = nullptr);
    ~TFMPConfT() override;

    bool ComGrade = false;
    Ui::TFMPConfT *ui;

    void Reinicia();
    bool EdCodFornecExit();
    bool EdCodPedidoExit();
    void BtnConfClick();
    void ImprimeConfirmacao(const QString &codPed, int codFornec);

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::optional<pedidomp::PedidoLido> pedido_;
    bool emConfirmacao_ = false;
};

class TFMPConfP : public FormItensMP {
    Q_OBJECT
public:
    explicit TFMPConfP(QWidget *pai = nullptr);
    ~TFMPConfP() override;

    bool ComGrade = false;
    Ui::TFMPConfP *ui;

    void FormShow() override;
    void LimpaCampos();
    void LimpaItem();
    bool EdCodFornecExit();
    bool EdCodPedidoExit();
    bool EdCodConfEnter();
    bool EdCodConfExit();
    bool GrpBoxProdutoEnter();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    bool REdVrUnitEnter(QLineEdit *campo);
    bool REdVrUnitExit(QLineEdit *campo);
    bool EdQtExit(QLineEdit *campo);
    void TotalizaItem();
    void BtnAcrescClick();
    void BtnEliminarClick();
    void BtnListarClick();
    void ListaItens();
    void TotalizaPedido();

    const std::vector<pedidomp::LinhaItem> &itensConfirmacao() const { return itensConf_; }

private:
    void focoMudou(QWidget *antigo, QWidget *novo);
    bool falta(QWidget *campo, const QString &nome);
    const pedidomp::LinhaItem *itemDe(const std::vector<pedidomp::LinhaItem> &lista) const;
    confmp::ItemParcial itemDaTela() const;

    std::optional<pedidomp::PedidoLido> pedido_;
    std::vector<pedidomp::LinhaItem> itensPed_;
    std::vector<pedidomp::LinhaItem> itensConf_;
    pedidomp::NomesTamanho nomes_;
    bool confNova_ = false;
};

} // namespace vx
