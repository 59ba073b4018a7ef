#pragma once
// The return of confirmed items: the user chooses the order and the confirmation (its
// linked payments deleted first when payments belong to confirmations), then returns
// quantities of an item ("De&volver") or a whole item ("&Eliminar"); the payment is
// entered again when done.

#include "confirmation/confirmacao_regras.h"
#include "core/ui/formbase.h"

#include <vector>

namespace Ui {
class TFPAPedDev;
}

namespace vx {

class TFPAPedDev : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedDev(QWidget *pai = nullptr);
    ~TFPAPedDev() override;

    bool ComGrade = false;
    Ui::TFPAPedDev *ui;

    void configura();
    void LimpaTela();
    void LimpaItem();
    bool EdCodPedidoExit();
    bool EdCodConfExit();
    bool EdCodProdExit();
    bool PnlQtEnter();
    void BtnDevolverClick();
    void BtnEliminarClick();
    void BtnNovoClick(bool listar);
    void selecionaItem(int linha);
    void reject() override;

    struct ItemLido {
        QString codProd, prod, codCor, cor, codTipo, tipo, grade, unid;
        Fixo vrBruto, vrLiq;
        confirmacao::Quantidades qt{};
    };

protected:
    void showEvent(QShowEvent *e) override;

private:
    void leItens();
    void devolve(const ItemLido &chave, const confirmacao::Quantidades &qt);
    const ItemLido *itemAtual() const;
    QLineEdit *edQt(int n) const;
    QString codPed() const;
    QString codConf() const;
    QString chaveDoPainel() const;

    std::vector<ItemLido> itens_;
    // The item the quantity panel was last entered for (its step runs once per item).
    QString itemDoPainel_;
    QStringList nomesTam_;
};

} // namespace vx
