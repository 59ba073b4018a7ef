#pragma once
// The raw-material purchase order entry TFMPPedInc ("Pedido - Matéria Prima"), with or
// without the size grid (ComGrade, fixed by the opener): the supplier and the order number
// load or start an order, items are added, changed and removed one at a time (each one
// transaction of purchasing/pedido_mp_regras.h, the header and totals with it), and the
// order is printed.  Also the order deletion form TFMPPedExc.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "purchasing/itens_mp_form.h"
#include "purchasing/pedido_mp_comum.h"

#include <functional>
#include <vector>

class QLineEdit;

namespace Ui {
class TFMPPedInc;
class TFMPPedExc;
}

namespace vx {

class ListaGradual;

class TFMPPedInc : public FormItensMP {
    Q_OBJECT
public:
    explicit TFMPPedInc(QWidget *pai = nullptr);
    ~TFMPPedInc() override;

    bool ComGrade = false;
    Ui::TFMPPedInc *ui;

    // Handlers (public: the tests drive them as the focus events do).
    void FormShow() override;
    void LimpaCampos();
    void LimpaItem();
    bool EdCodFornecExit();
    bool EdCodPedidoExit();
    bool MEdDtPedidoExit();
    bool REdDescExit(QLineEdit *campo);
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
    void BtnNovoClick();
    void ListaItens();
    void TotalizaPedido();

    const std::vector<pedidomp::LinhaItem> &itens() const { return itens_; }

private:
    void focoMudou(QWidget *antigo, QWidget *novo);
    // Product, colour and type of the item on the panel, as one text.
    QString chaveItem() const;
    bool ehSlot(const QWidget *w) const;
    bool carrega(const pedidomp::PedidoLido &p);
    bool falta(QWidget *campo, const QString &nome);
    int codFornec() const;
    pedidomp::NomesTamanho nomes_;
    std::vector<pedidomp::LinhaItem> itens_;
    // The item (chaveItem) for which the unit price's step last ran.
    QString precoDoItem_;
};

// The order deletion: the orders of one grid kind, searched by number, supplier or date;
// "Excluir" deletes the order under the cursor with its items (one transaction), refused
// while anything of it was confirmed.
class TFMPPedExc : public FormBase {
    Q_OBJECT
public:
    explicit TFMPPedExc(QWidget *pai = nullptr);
    ~TFMPPedExc() override;

    bool ComGrade = false;
    Ui::TFMPPedExc *ui;

    void FormShow();
    void RGrpPedidoClick();
    void EdExcChange();
    bool MEdDtPedidoExit();
    void BtnExcluirClick();
    // The order under the cursor (-1: none).
    int atual() const;
    const std::vector<pedidomp::PedidoLido> &pedidos() const { return pedidos_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mostraItens();
    QStringList celulas(db::DataSet &ds);
    // Moves the list to its first order for which achou holds (reading on as far as
    // needed); false when none does.
    bool vaiPara(const std::function<bool(const pedidomp::PedidoLido &)> &achou);
    // The orders read so far, one per line of the list.
    std::vector<pedidomp::PedidoLido> pedidos_;
    ListaGradual *lista_ = nullptr;
    pedidomp::NomesTamanho nomes_;
};

} // namespace vx
