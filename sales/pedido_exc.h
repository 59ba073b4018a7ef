#pragma once
// The order deletion form TFPAPedExc: the orders of the form's grid kind listed by number,
// client or date (read a page at a time) with an incremental search, the items of the
// current order, and the deletion of the current order with its items, its open documents
// and the stock given back (sales/entrada_pedido_regras.h, one transaction).

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace Ui {
class TFPAPedExc;
}

namespace vx {

namespace db {
class DataSet;
}
class ListaGradual;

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
    struct Pedido {
        QString codigo, cliente, vend;
        QDate data;
        int codCliente = 0, codVend = 0;
    };
    void abreItens();
    QStringList celulas(db::DataSet &ds);
    // Moves the list to its first order for which achou holds (reading on as far as
    // needed); false when none does.
    bool vaiPara(const std::function<bool(const Pedido &)> &achou);
    Ui::TFPAPedExc *ui;
    QLineEdit *EdExc, *MEdDtPedido;
    QPushButton *BtnExcluir;
    QTableWidget *DBGrdPed, *DBGrdItem;
    // The orders read so far, one per line of the list.
    std::vector<Pedido> pedidos_;
    ListaGradual *lista_ = nullptr;
    Busca busca_ = Busca::Cliente;
};

} // namespace vx
