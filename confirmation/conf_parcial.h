#pragma once
// The partial confirmation form: an order is confirmed in numbered parts ("01", "02",
// ...).  The user chooses the order and a code (a new one, or an existing open one to
// reopen it after its linked payments are deleted), then adds and removes items with the
// quantities delivered now, within what is still open per size slot.  Finishing offers the
// fiscal document or the payment and the print.

#include "confirmation/conf_item_regras.h"
#include "confirmation/confirmacao_regras.h"
#include "core/ui/formbase.h"

#include <optional>
#include <vector>

class QLineEdit;

namespace Ui {
class TFPAConfP;
}

namespace vx {

class TFPAConfP : public FormBase {
    Q_OBJECT
public:
    explicit TFPAConfP(QWidget *pai = nullptr);
    ~TFPAConfP() override;

    bool ComGrade = false;
    Ui::TFPAConfP *ui;

    // Setting up when shown (grid mode, sizes, grid codes), then the reset.
    void configura();
    void Reinicia();
    void ReiniciaItem();
    bool EdCodPedidoExit();
    bool EdCodConfExit();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    void PnlQtVrEnter();
    // Leaving the quantity and the price: each one's check, then its action (totals, net
    // price); ...Exit runs both as leaving the field does.
    bool IEdQtExit();
    bool IEdQtConfere();
    bool IEdQtAcao();
    bool REdVrUnitExit();
    bool REdVrUnitConfere();
    bool REdVrUnitAcao();
    void BtnAcrescClick();
    void BtnEliminarClick();
    void BtnNovoClick(bool listar);
    void reject() override;

    // An order item, as the item group reads it.
    struct ItemPedido {
        QString codProd, prod, codCor, cor, codTipo, tipo, grade, unid;
        Fixo vrBruto, vrLiq, qtGrade;
        confirmacao::Quantidades qt{};
    };
    // A confirmed item of the confirmation being edited.
    struct ItemConfirmadoLido {
        int codigo = 0;
        QString codProd, prod, codCor, cor, codTipo, tipo, grade, unid;
        Fixo vrBruto, vrLiq;
        double pesoReal = 0;
        confirmacao::Quantidades qt{};
    };
    const std::vector<ItemConfirmadoLido> &itensConfirmados() const { return itensConf_; }
    // The grid's current line (the item "&Eliminar" removes).
    void selecionaItem(int linha);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:

    bool confereVolume(QWidget *campo);
    void leItensPedido();
    void leItensConfirmados();
    void mostraTotais();
    void linhaTotais();
    const ItemPedido *itemPedido() const;
    const ItemConfirmadoLido *itemNaConfirmacao() const;
    QString nomesSlot(int n) const;
    QLineEdit *edQt(int n) const;
    Exato fatorDe(const QString &codProd, const QString &codCor, const QString &codTipo, const QString &unid,
                   QString *unidEstoque = nullptr) const;
    // The steps of adding an item to the confirmation (BtnAcrescClick).
    const ItemPedido *itemParaAcrescimo(Exato &fator, QString &unidEstoque);
    std::optional<confirmacao::Quantidades> quantidadesDigitadas() const;
    confirmacao::Quantidades estoqueParaAcrescimo(const ItemPedido &item, const ItemConfirmadoLido *existente,
                                                  const Exato &fatorExistente) const;
    std::optional<bool> confereQuantidades(const confirmacao::QuantidadesDoAcrescimo &q);
    bool confirmaSubstituicao(const ItemConfirmadoLido &existente, bool baixa, const Exato &fatorExistente);
    void avisaEstoqueMinimo(const ItemPedido &item) const;
    bool temPagamento() const;
    QString codPed() const;
    QString codConf() const;
    // Product, colour, type and grid of the item on the panel, as one text.
    QString chaveItem() const;

    std::vector<ItemPedido> itensPed_;
    std::vector<ItemConfirmadoLido> itensConf_;
    confirmacao::Quantidades pedido_{}, confirmado_{};
    QStringList nomesTam_;
    bool configurado_ = false;
    bool emReinicio_ = false;
    // The item (chaveItem) for which the quantity panel's step last ran.
    QString passoDoItem_;
};

} // namespace vx
