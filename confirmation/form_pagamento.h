#pragma once
// The base of the dialogs that pay a sale by documents linked to it (receivables or
// received cheques): the sale's header and totals, the amount on account, the list of
// what was linked, and the dialog's opening and closing.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <QVariantList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vx {

class PagamentoVenda : public FormBase {
    Q_OBJECT
public:
    QLineEdit *EdCodVend, *EdVend, *EdCodCliente, *EdCliente;
    QRadioButton *RBtnFisica, *RBtnJuridica;
    QLineEdit *REdTBrPed, *REdTLiqPed, *REdVrFinal;
    QWidget *PnlVrFinal;
    QLineEdit *EdVrPC, *EdVrRest, *EdVrAcert;
    QPushButton *BtnAcresc, *BtnElim;
    QTableWidget *DBGrid1;

    bool DoPedido;
    QString CodConf, CodPed;

    // False when the sale was not found (the dialog then ends at once, not confirmed).
    virtual bool FormShow() = 0;
    // Settled test; with pergunta and settled, asks whether to close the sale and closes
    // the dialog on Yes.
    virtual bool ConfereAcerto(bool pergunta) = 0;
    // The closing rule (Esc, or Yes to "Deseja fechar a venda ?"): a settled sale is
    // closed; otherwise, after the question when documents were entered, every document
    // entered is cancelled together (one that moved on keeps them all).
    void Fecha();

protected:
    PagamentoVenda(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai);
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    Fixo valorDe(QLineEdit *ed) const;
    // The sale's header and totals from its order row p (seller, customer, person kind,
    // gross and net value), or from the confirmation's row when the payment is of a
    // confirmation (its freight added to the final value).  False, with the message, when
    // the confirmation is not found.
    bool mostraVenda(const QVariantList &p);

private:
    bool mostrado_ = false;
};

} // namespace vx
