#pragma once
// The order deletion form TFPAPedExc: the orders of the form's grid kind listed by number,
// client or date with an incremental search, the items of the current order, and the
// deletion of the current order with its items, its open documents and the stock given
// back (sales/entrada_pedido_regras.h, one transaction).

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <QDate>
#include <QStringList>

#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace Ui {
class TFPAPedExc;
}

namespace vx {

class TFPAPedExc : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedExc(QWidget *pai = nullptr);
    ~TFPAPedExc() override;

    bool ComGrade = false;

    enum class Busca { Codigo, Cliente, Data };
    void FormShow();
    void RGrpPedidoClick(Busca b);
    void EdExcChange();
    bool MEdDtPedidoExit();
    void BtnExcluirClick();
    // The number of the current order ("" : none).
    QString pedidoAtual() const;
    // Positions the list on the order given (true when it is listed).
    bool posiciona(const QString &codPed);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abreItens();
    struct Pedido {
        QString codigo, cliente, vend;
        QDate data;
        int codCliente = 0, codVend = 0;
    };
    Ui::TFPAPedExc *ui;
    QLineEdit *EdExc, *MEdDtPedido;
    QPushButton *BtnExcluir;
    QTableWidget *DBGrdPed, *DBGrdItem;
    std::vector<Pedido> pedidos_;
    Busca busca_ = Busca::Cliente;
};

} // namespace vx
