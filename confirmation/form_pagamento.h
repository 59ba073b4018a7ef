#pragma once
// The base of the dialogs that pay a sale by documents linked to it (receivables or
// received cheques): the sale's header and totals, the amount on account, the list of
// what was linked, and the dialog's opening and closing.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <QVariant>
#include <QVariantList>

#include <functional>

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
    // The code typed in ed as a number; null when empty.
    static QVariant codigoOuNulo(QLineEdit *ed);
    // Points the header, totals, buttons and list of the base at the form's own widgets.
    template <class Ui>
    void ligaCamposVenda(Ui *ui)
    {
        EdCodVend = ui->EdCodVend; EdVend = ui->EdVend; EdCodCliente = ui->EdCodCliente; EdCliente = ui->EdCliente;
        RBtnFisica = ui->RBtnFisica; RBtnJuridica = ui->RBtnJuridica;
        REdTBrPed = ui->REdTBrPed; REdTLiqPed = ui->REdTLiqPed; REdVrFinal = ui->REdVrFinal; PnlVrFinal = ui->PnlVrFinal;
        EdVrPC = ui->EdVrPC; EdVrRest = ui->EdVrRest; EdVrAcert = ui->EdVrAcert;
        BtnAcresc = ui->BtnAcresc; BtnElim = ui->BtnElim; DBGrid1 = ui->DBGrid1;
    }
    // An amount field's exit rule: a number, rewritten with two decimals; leaving the amount
    // on account tests the settlement, leaving any other runs depois (when given).
    void regraValorVenda(QLineEdit *ed, std::function<void()> depois = {});
    // The order row (CodVend, Vend, CodCliente, Cliente, PJ, VrBruto, VrLiq, then
    // colunasExtra) into p, the sale's header and totals shown and nothing settled yet.
    // False, with the message, when the order or the confirmation is not found.
    bool abreVenda(const QString &colunasExtra, QVariantList &p);
    // The list of what is linked to the sale, from sql (the link code its one parameter),
    // each value shown as texto gives it; the first row selected.
    void carregaLista(const QString &sql, const std::function<QString(int col, const QVariant &v)> &texto);
    // The settlement: the amount on account plus lancado against the final value, shown as
    // settled and still open.  With pergunta and settled, asks whether to close the sale.
    bool confereAcertoCom(Fixo lancado, bool pergunta);
    // The list's current row to exclui (which asks and deletes), then the delete button
    // and the settlement brought up to date.
    void eliminaDaLista(const std::function<void(int linha)> &exclui);
    // The sale's header and totals from its order row p (seller, customer, person kind,
    // gross and net value), or from the confirmation's row when the payment is of a
    // confirmation (its freight added to the final value).  False, with the message, when
    // the confirmation is not found.
    bool mostraVenda(const QVariantList &p);

private:
    bool mostrado_ = false;
};

} // namespace vx
