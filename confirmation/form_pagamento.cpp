/*
 * Holds what payment dialogs for a whole order or for one confirmation have in common, with
 * DoPedido choosing between the two. abreVenda loads the sale and its final value, carregaLista
 * lists the entries already made, and each change of an amount goes through ConfereAcerto, which
 * compares the settled value with the final one. Closing goes through Fecha, which either closes
 * the payment or cancels its entries, so a sale isn't left partly settled without the user being
 * asked.
 */
#include "confirmation/form_pagamento.h"

#include "confirmation/pagamento_regras.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace vx {

PagamentoVenda::PagamentoVenda(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), DoPedido(doPedido), CodConf(codConf), CodPed(codPed)
{
}

// FormShow runs on the first show only; showing the dialog again keeps what was entered.
void PagamentoVenda::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (mostrado_)
        return;
    mostrado_ = true;
    // Closing waits for the event loop, because the dialog is still in the middle of being shown
    // here.
    if (!FormShow())
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

void PagamentoVenda::keyPressEvent(QKeyEvent *e)
{
    // Escape goes through Fecha; the default handling would reject the dialog without checking the
    // settlement.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        Fecha();
        return;
    }
    FormBase::keyPressEvent(e);
}
Fixo PagamentoVenda::valorDe(QLineEdit *ed) const
{
    return ValorDoCampo(ed);
}

// A blank field gives a null value, so "no code" isn't mistaken for code 0. Text that isn't a
// number becomes 0.
QVariant PagamentoVenda::codigoOuNulo(QLineEdit *ed)
{
    const QString t = ed->text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.toInt());
}

// Checks the amount and rewrites it in the standard format on leaving. EdVrPC then settles the
// account directly, while other fields run depois, if one was given.
void PagamentoVenda::regraValorVenda(QLineEdit *ed, std::function<void()> depois)
{
    defineFaixa(ed);
    regraSaida(ed, [this, ed] {
        if (!ValidaReal(ed->text(), true))
            return false;
        ed->setText(financeiro::TextoValor(valorDe(ed)));
        return true;
    });
    // Leaving an amount settles the account again (and may close the payment).
    acaoSaida(ed, [this, ed, depois] {
        if (ed == EdVrPC)
            ConfereAcerto(true);
        else if (depois)
            depois();
        return true;
    });
}

// Fills p with the order's row: columns 0 to 6 are fixed and those of colunasExtra follow from 7.
// As colunasExtra is glued to the column list, it must start with a comma.
bool PagamentoVenda::abreVenda(const QString &colunasExtra, QVariantList &p)
{
    const auto ped = FModule->conexao()->linhas(QStringLiteral("select CodVend, Vend, CodCliente, Cliente, PJ, VrBruto, VrLiq")
                                                    + colunasExtra
                                                    + QStringLiteral(" from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"),
                                                {CodPed});
    if (ped.empty()) {
        MsgErro(QStringLiteral("Número do Pedido : ") + CodPed + QStringLiteral("\rFalha na localização do pedido.  Tente novamente!"));
        return false;
    }
    p = ped.front();
    if (!mostraVenda(p))
        return false;
    // Nothing is settled yet, so the remainder is the whole final value; mostraVenda must have
    // filled that field before.
    EdVrPC->setText(QStringLiteral("0,00"));
    EdVrRest->setText(REdVrFinal->text());
    EdVrAcert->setText(QStringLiteral("0,00"));
    return true;
}

// The query takes a single parameter, the link code of this sale, and must return at least as many
// columns as the grid has. The grid owns the cells created here.
void PagamentoVenda::carregaLista(const QString &sql, const std::function<QString(int col, const QVariant &v)> &texto)
{
    const auto l = FModule->conexao()->linhas(sql, {pagamento::Venda{DoPedido, CodConf, CodPed}.codVinc()});
    DBGrid1->setRowCount(int(l.size()));
    for (int r = 0; r < int(l.size()); ++r)
        for (int col = 0; col < DBGrid1->columnCount(); ++col)
            DBGrid1->setItem(r, col, new QTableWidgetItem(texto(col, l[size_t(r)][col])));
    if (!l.empty())
        DBGrid1->selectRow(0);
}

// Settled is EdVrPC plus lancado: with a final value of 100, 30 in EdVrPC and 50 posted, 80 is
// settled and 20 remains. Paying too much makes the remainder negative.
bool PagamentoVenda::confereAcertoCom(Fixo lancado, bool pergunta)
{
    const Fixo acertado = valorDe(EdVrPC) + lancado;
    EdVrAcert->setText(financeiro::TextoValor(acertado));
    EdVrRest->setText(financeiro::TextoValor(valorDe(REdVrFinal) - acertado));
    // Compares the formatted texts, so a difference too small to be displayed doesn't keep the
    // payment open.
    const bool acertou = REdVrFinal->text() == EdVrAcert->text();
    // Fecha is queued because this may run while a field is being left. It checks again without
    // the question, so the user isn't asked twice.
    if (acertou && pergunta
        && MsgSimNao(QStringLiteral("Valor da compra : ") + REdVrFinal->text() + QStringLiteral("\rValor acertado : ")
                     + EdVrAcert->text() + QStringLiteral("\rPagamento acertado !\r\rDeseja fechar a venda ?")))
        QTimer::singleShot(0, this, [this] { Fecha(); });
    return acertou;
}

// exclui must also take the row out of the grid, since the button's state is read from the row
// count right after.
void PagamentoVenda::eliminaDaLista(const std::function<void(int linha)> &exclui)
{
    const int linha = DBGrid1->currentRow();
    if (linha >= 0 && DBGrid1->item(linha, 0))
        exclui(linha);
    BtnElim->setEnabled(DBGrid1->rowCount() > 0);
    ConfereAcerto(true);
}

bool PagamentoVenda::mostraVenda(const QVariantList &p)
{
    EdCodVend->setText(p[0].toString());
    EdVend->setText(p[1].toString());
    EdCodCliente->setText(p[2].toString());
    EdCliente->setText(p[3].toString());
    (p[4].toString().trimmed() == QLatin1String("Sim") ? RBtnJuridica : RBtnFisica)->setChecked(true);
    // For an order the final value is its net value, so the separate panel isn't needed.
    if (DoPedido) {
        PnlVrFinal->hide();
        REdTBrPed->setText(financeiro::TextoValor(FixoDe(p[5])));
        REdTLiqPed->setText(financeiro::TextoValor(FixoDe(p[6])));
        REdVrFinal->setText(REdTLiqPed->text());
        return true;
    }
    const auto conf = FModule->conexao()->linhas(
        QStringLiteral("select VrBruto, VrLiq, QtExp, VrExp from PAPedC where Flag <> 3 "
                       "and Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
        {CodConf, CodPed});
    if (conf.empty()) {
        MsgErro(QStringLiteral("Número do Pedido : ") + CodPed + QStringLiteral("\rNúmero da Confirmação : ") + CodConf
                + QStringLiteral("\r\rFalha na localização da confirmação.  Tente novamente!"));
        return false;
    }
    const QVariantList &f = conf.front();
    REdTBrPed->setText(financeiro::TextoValor(FixoDe(f[0])));
    REdTLiqPed->setText(financeiro::TextoValor(FixoDe(f[1])));
    // The confirmation's final value adds QtExp times VrExp to the net: 3 x 12.50 is 37.50, and a
    // net of 200.00 becomes 237.50. A null QtExp counts as 0.
    const Fixo frete = (Fixo(f[2].toInt()) * FixoDe(f[3])).arredonda(4);
    REdVrFinal->setText(financeiro::TextoValor(FixoDe(f[1]) + frete));
    return true;
}

void PagamentoVenda::Fecha()
{
    // A queued Fecha may arrive after the dialog has already closed, and must not act a second
    // time.
    if (!isVisible())
        return;
    const pagamento::Venda v{DoPedido, CodConf, CodPed};
    if (ConfereAcerto(false)) {
        MostraResultado(pagamento::FechaPagamento(v, valorDe(EdVrPC), std::nullopt));
        done(QDialog::Accepted);
        return;
    }
    // With entries in the list the user must agree to cancel them. A "no" or a failed cancellation
    // leaves the dialog open with the entries in place.
    if (DBGrid1->rowCount() > 0) {
        if (!MsgSimNao(QStringLiteral("Valor da compra : ") + REdVrFinal->text() + QStringLiteral("\rValor acertado : ")
                       + EdVrAcert->text()
                       + QStringLiteral("\r\rValor da compra está diferente do valor acertado.\r\rDeseja cancelar os lançamentos ?")))
            return;
        if (!MostraResultado(pagamento::CancelaLancamentos(v)))
            return;
    } else {
        MostraResultado(pagamento::CancelaLancamentos(v));
    }
    done(QDialog::Rejected);
}

} // namespace vx
