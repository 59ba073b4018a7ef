#pragma once
// What the confirmation forms (total, partial, return, cancellation) share: the choice of
// the order by its typed code or through the order lookup list, the order's header as
// they show it, the volume fields, and the finishing steps of a confirmation (payment
// guard, fiscal-document offer, payment form, print).

#include "confirmation/conf_item_regras.h"
#include "confirmation/confirmacao_regras.h"
#include "core/db/fixo.h"
#include "core/ui/campos.h"
#include "core/mensagens.h"
#include "core/usecundaria.h"

#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vx::confirmacao {

// The order lookup list: shown with the grid mode, it answers the chosen order's code
// ("" when abandoned).  Set at program start by the sales subsystem when it has the list;
// without it an order can only be typed.
using EscolhaPedido = std::function<QString(bool comGrade)>;
void DefineEscolhaPedido(EscolhaPedido escolha);
QString EscolhePedidoNaLista(bool comGrade);

struct PedidoLido {
    QString codigo, codVend, vend, codCliente, cliente, pgto, lote, codPgto;
    QDate data;
    bool pj = false;
    bool grade = false;
    Fixo vrBruto, vrLiq;
};
std::optional<PedidoLido> LePedido(const QString &codigo);

// Leaving the order field: a typed code must be an integer (rewritten without leading
// zeros); an empty code or an order not found opens the list.  nullopt when the focus
// must go back (the message was shown or the list abandoned).
std::optional<PedidoLido> SaidaPedido(QLineEdit *ed, bool comGrade);
// The grid kind of the order against the form's: the warning (ending with acao, e.g.
// "Confirmação cancelada.") when they differ; true when they agree.
bool ConfereTipoGrade(const PedidoLido &p, bool comGrade, const QString &acao);
// The first item of the order (in product, colour, type, grid order) against the grid
// mode: the error when it disagrees.
bool ConferePrimeiroItem(const QString &codPed, bool comGrade);

// The fields every confirmation form shows of the order.
template <class Ui>
void MostraPedido(Ui *ui, const PedidoLido &p)
{
    ui->EdCodPedido->setText(p.codigo);
    ui->EdFPgto->setText(p.pgto);
    ui->EdCodVend->setText(p.codVend);
    ui->EdVend->setText(p.vend);
    ui->EdCodCliente->setText(p.codCliente);
    ui->EdCliente->setText(p.cliente);
    (p.pj ? ui->RBtnPJ : ui->RBtnPF)->setChecked(true);
}

// The volume fields of the forms.
template <class Ui>
Volumes VolumesDe(Ui *ui)
{
    Volumes v;
    v.qtVol = ui->IEdQtVol->text().trimmed().toInt();
    v.pesoVol = ValorDoCampo(ui->REdPesoVol);
    v.unidVol = ui->EdUnidVol->text().trimmed();
    v.qtExp = ui->IEdQtExp->text().trimmed().toInt();
    v.vrExp = ValorDoCampo(ui->REdVrExp);
    return v;
}
// Shows the volume fields of a header (zeros and blanks when there is none).
template <class Ui>
void MostraVolumes(Ui *ui, const QString &codConf, const QString &codPed);
void LeVolumes(const QString &codConf, const QString &codPed, Volumes &v, bool &existe);
QString TextoVolume(double v);

// The finishing steps: the payment guard; when it passes, the fiscal-document offer and,
// when no document was issued now, the payment form.
void FinalizaConfirmacao(const QString &codConf, const QString &codPed);
// The wording of the questions and refusals about receipts and cheques linked to a
// confirmation that is about to be changed.
struct TextosVinculadosConf {
    QString perguntaRecebimento, perguntaCheque; // follow the order/confirmation header
    QString finalRecebimento, finalCheque;       // "%1" is the refusal of RecusaVinculados
    bool recusaComoErro = false;                 // a receivable's refusal shown as an error, else a warning
    bool chequeComoErro = false;                 // the same for a cheque's
};
// Before a confirmation is changed (unless documents are generated from orders): asks,
// receipts first, whether the linked receipts and cheques may be deleted, then refuses when
// any of them may not be, else deletes them all in one step.  false when the change must
// not go on (a question declined, a refusal, or the deletion failed).
bool LiberaVinculadosConf(const QString &codPed, const QString &codConf, const TextosVinculadosConf &t);
// The confirmation's print.
void ListaConfirmacao(const QString &codPed, const QString &codConf);

// Two decimals, as totals are shown.
inline QString Texto2(Fixo v)
{
    return v.paraTexto(2);
}

// The check of a confirmation code field of the return and cancellation forms: "CT" (the
// total confirmation) or a number, shown with two digits; "00" is no confirmation.
inline bool CodigoConfValido(QLineEdit *ed)
{
    QString cod = ed->text().trimmed().toUpper();
    if (cod == QLatin1String(CodigoTotal)) {
        ed->setText(cod);
        return true;
    }
    if (!ValidaInteiro(cod, true))
        return false;
    cod = ZeroEsquerda(cod, 2);
    ed->setText(cod);
    if (cod == QLatin1String("00")) {
        MsgErro(QStringLiteral("Tem que ser informado o número da confirmação"));
        return false;
    }
    return true;
}

// The check of a volume field: counts must be integers, weight and freight value numbers;
// the freight value is rewritten with two decimals.
template <class Ui>
bool ConfereVolumeConf(Ui *ui, QWidget *campo)
{
    auto *ed = static_cast<QLineEdit *>(campo);
    if (campo == ui->IEdQtVol || campo == ui->IEdQtExp) {
        if (!ValidaInteiro(ed->text(), true))
            return false;
    } else if (!ValidaReal(ed->text(), true)) {
        return false;
    }
    if (campo == ui->REdVrExp)
        ui->REdVrExp->setText(Texto2(ValorDoCampo(ui->REdVrExp)));
    return true;
}

// Leaving the freight count or value recomputes the freight total.
template <class Ui>
void TotalFreteConf(Ui *ui)
{
    ui->REdVrExpTtl->setText(Texto2((Fixo(ui->IEdQtExp->text().toInt()) * ValorDoCampo(ui->REdVrExp)).arredonda(4)));
}

// Leaving the order field of the return and cancellation forms: the order read, checked
// against the grid mode and shown, with its latest confirmation proposed.  reinicia clears
// the form when the order is refused; false when the focus must go back.
template <class Ui, class Reinicia>
bool SaidaPedidoDevolucaoConf(Ui *ui, bool comGrade, Reinicia reinicia)
{
    const std::optional<PedidoLido> p = SaidaPedido(ui->EdCodPedido, comGrade);
    if (!p)
        return false;
    if (!ConfereTipoGrade(*p, comGrade, QStringLiteral("Devolução cancelada."))) {
        reinicia();
        return true;
    }
    MostraPedido(ui, *p);
    ui->MEdDtPedido->setText(p->data.toString(QStringLiteral("dd/MM/yy")));
    ui->REdTLiqPed->setText(Texto2(p->vrLiq));
    ui->REdTBrPed->setText(Texto2(p->vrBruto));
    if (!ConferePrimeiroItem(p->codigo, comGrade)) {
        reinicia();
        return true;
    }
    ui->EdCodConf->setText(MaiorCodigo(p->codigo));
    return true;
}

template <class Ui>
void MostraVolumes(Ui *ui, const QString &codConf, const QString &codPed)
{
    Volumes v;
    bool existe = false;
    LeVolumes(codConf, codPed, v, existe);
    ui->IEdQtVol->setText(QString::number(v.qtVol));
    ui->REdPesoVol->setText(TextoVolume(v.pesoVol.paraDouble()));
    ui->EdUnidVol->setText(v.unidVol);
    ui->IEdQtExp->setText(QString::number(v.qtExp));
    ui->REdVrExp->setText(Texto2(v.vrExp));
    ui->REdVrExpTtl->setText(Texto2((Fixo(v.qtExp) * v.vrExp).arredonda(4)));
}

} // namespace vx::confirmacao
