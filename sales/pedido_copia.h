#pragma once
// The order copy form TFPAPedCopia: an order of the form's grid kind chosen by number or
// in the order list is shown and copied under a new number and today's date, in one
// transaction (sales/entrada_pedido_regras.h); then the payment of the new order and its
// print are offered.

#include "core/ui/formbase.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class TFPAPedCopia;
}

namespace vx {

class TFPAPedCopia : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedCopia(QWidget *pai = nullptr);
    ~TFPAPedCopia() override;

    bool ComGrade = false;

    void FormShow();
    bool EdCodPedidoExit();
    void BtnCopiarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool mostra(const QString &codPed);
    void AbreItens(const QString &codPed);
    void focoMudou(QWidget *antigo, QWidget *novo);
    Ui::TFPAPedCopia *ui;
    QLineEdit *EdCodPedido;
    QPushButton *BtnCopiar;
    QTableWidget *DBGrdItem;
    QString origem_;
};

} // namespace vx
