#include "confirmation/form_pagamento.h"

#include "confirmation/pagamento_regras.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "finance/financeiro_regras.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace vx {

PagamentoVenda::PagamentoVenda(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), DoPedido(doPedido), CodConf(codConf), CodPed(codPed)
{
}

void PagamentoVenda::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (mostrado_)
        return;
    mostrado_ = true;
    if (!FormShow())
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

void PagamentoVenda::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        Fecha();
        return;
    }
    FormBase::keyPressEvent(e);
}
Fixo PagamentoVenda::valorDe(QLineEdit *ed) const
{
    return Fixo::deTexto(ed->text().trimmed().isEmpty() ? QStringLiteral("0") : ed->text().trimmed());
}

bool PagamentoVenda::mostraVenda(const QVariantList &p)
{
    EdCodVend->setText(p[0].toString());
    EdVend->setText(p[1].toString());
    EdCodCliente->setText(p[2].toString());
    EdCliente->setText(p[3].toString());
    (p[4].toString().trimmed() == QLatin1String("Sim") ? RBtnJuridica : RBtnFisica)->setChecked(true);
    if (DoPedido) {
        PnlVrFinal->hide();
        REdTBrPed->setText(financeiro::TextoValor(financeiro::FixoDe(p[5])));
        REdTLiqPed->setText(financeiro::TextoValor(financeiro::FixoDe(p[6])));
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
    REdTBrPed->setText(financeiro::TextoValor(financeiro::FixoDe(f[0])));
    REdTLiqPed->setText(financeiro::TextoValor(financeiro::FixoDe(f[1])));
    const Fixo frete = (Fixo(f[2].toInt()) * financeiro::FixoDe(f[3])).arredonda(4);
    REdVrFinal->setText(financeiro::TextoValor(financeiro::FixoDe(f[1]) + frete));
    return true;
}

void PagamentoVenda::Fecha()
{
    if (!isVisible())
        return;
    const pagamento::Venda v{DoPedido, CodConf, CodPed};
    if (ConfereAcerto(false)) {
        pagamento::FechaPagamento(v, valorDe(EdVrPC), std::nullopt);
        done(QDialog::Accepted);
        return;
    }
    if (DBGrid1->rowCount() > 0) {
        if (!MsgSimNao(QStringLiteral("Valor da compra : ") + REdVrFinal->text() + QStringLiteral("\rValor acertado : ")
                       + EdVrAcert->text()
                       + QStringLiteral("\r\rValor da compra está diferente do valor acertado.\r\rDeseja cancelar os lançamentos ?")))
            return;
        if (pagamento::CancelaLancamentos(v) != pagamento::Resultado::Gravado)
            return;
    } else {
        pagamento::CancelaLancamentos(v);
    }
    done(QDialog::Rejected);
}

} // namespace vx
