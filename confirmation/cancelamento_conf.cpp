/*
 * Runs the dialog that cancels an order's confirmation. The operator fills in the order code, then
 * the confirmation code; each exit handler looks its code up and shows what belongs to it, and the
 * button hands both codes to CancelaConfirmacao. Before that call the button counts the linked
 * receivables and cheques, asks for consent and stops at the first one that is blocked. Reinicia
 * puts the form back to its starting state when the dialog is shown, after a denial for a fiscal
 * document and after each run.
 */
#include "confirmation/cancelamento_conf.h"

#include "ui_TFPAPedCanc.h"

#include "confirmation/conf_item.h"
#include "confirmation/devolucao_regras.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

#include <QApplication>

namespace vx {

using namespace confirmacao;

TFPAPedCanc::TFPAPedCanc(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAPedCanc)
{
    ui->setupUi(this);
    configuraCampos();
    // The confirmation's volume fields and its item's, as their columns hold them.
    defineTabelas({QStringLiteral("PAPEDC"), QStringLiteral("PAPEDITEMC")});
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnCanc, &QPushButton::clicked, this, [this] { BtnCancClick(); });
    // The rule judges the text of the code; the action, which queries with it, counts on a code
    // already accepted.
    regraSaida(ui->EdCodPedido, [this] { return InteiroOuVazio(ui->EdCodPedido); });
    acaoSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
    regraSaida(ui->EdCodConf, [this] { return CodigoConfValido(ui->EdCodConf); });
    acaoSaida(ui->EdCodConf, [this] { return EdCodConfExit(); });
    for (QLineEdit *e : {ui->IEdQtVol, ui->REdPesoVol, ui->EdUnidVol, ui->IEdQtExp, ui->REdVrExp})
        e->setReadOnly(true);
}

TFPAPedCanc::~TFPAPedCanc()
{
    delete ui;
}

void TFPAPedCanc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    // Done on each show, so a dialog opened again does not start with the codes and progress of
    // the last cancellation.
    Reinicia();
}

void TFPAPedCanc::Reinicia()
{
    ui->PrgBarVerif->setValue(0);
    ui->PrgBarCanc->setValue(0);
    // BtnCancClick disables the button while it works and does not enable it again after a run; it
    // counts on this line for that.
    ui->BtnCanc->setEnabled(true);
    limpaEdicoes();
    // The date is set after limpaEdicoes so that clearing the fields cannot wipe it.
    ui->MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    ui->RBtnPJ->setChecked(true);
    if (isVisible())
        ui->EdCodPedido->setFocus();
}

// ComGrade is read at each call, so it has to be set before the operator leaves the order field.
bool TFPAPedCanc::EdCodPedidoExit()
{
    return SaidaPedidoDevolucaoConf(ui, ComGrade, [this] { Reinicia(); });
}

// Returns false after the message when the order has no such confirmation. One with a fiscal
// document returns true, because the form has already been reset and there is no code left to
// correct.
bool TFPAPedCanc::EdCodConfExit()
{
    // The code was checked and normalised (CodigoConfValido).
    const QString cod = ui->EdCodConf->text().trimmed();
    const QString ped = ui->EdCodPedido->text().trimmed();
    const std::optional<Cabecalho> cab = LeCabecalho(cod, ped);
    if (!cab) {
        MsgErro(QStringLiteral("Pedido não tem confirmação informada"));
        return false;
    }
    MostraVolumes(ui, cod, ped);
    // The first row is read directly, counting on LeCabecalho having just found this confirmation.
    const auto tot = FModule->conexao()->linhas(
        QStringLiteral("select VrBruto, VrLiq from PAPedC where Flag <> 3 and Codigo = cast(? as varchar(2)) "
                       "and CodPed = cast(? as varchar(7))"),
        {cod, ped});
    ui->REdTBrPed->setText(Texto2(FixoDe(tot[0][0])));
    ui->REdTLiqPed->setText(Texto2(FixoDe(tot[0][1])));
    // Tested after the volumes and totals are on the form, so the operator sees which confirmation
    // is being denied.
    if (!cab->codDF.isEmpty()) {
        MsgCuidado(QStringLiteral("Número do Pedido : ") + ped + QStringLiteral("\rNúmero da Confirmação : ") + cod
                   + QStringLiteral("\rNúmero do Documento Fiscal : ") + cab->codDF
                   + QStringLiteral("\r\rConfirmação já possui documento fiscal emitido vinculado.\rCancelamento negado!"));
        Reinicia();
        return true;
    }
    const int n = FModule->conexao()
                      ->valor(QStringLiteral("select count(*) from PAPedItemC where Flag <> 3 and CodConf = cast(? as "
                                             "varchar(2)) and CodPed = cast(? as varchar(7))"),
                              {cod, ped})
                      .toInt();
    // With no live items n is 0, and a QProgressBar whose minimum and maximum are both 0 shows a
    // busy indicator; the floor of 1 keeps it an ordinary empty bar.
    ui->PrgBarVerif->setMaximum(std::max(n, 1));
    ui->PrgBarCanc->setMaximum(std::max(n, 1));
    return true;
}

void TFPAPedCanc::BtnCancClick()
{
    if (!ui->BtnCanc->isEnabled() || emCurso_)
        return;
    // Disabled before the first message box; each early return below has to enable it again.
    ui->BtnCanc->setEnabled(false);
    const QString ped = ui->EdCodPedido->text().trimmed(), cod = ui->EdCodConf->text().trimmed();
    if (ped.isEmpty() || cod.isEmpty()) {
        MsgErro(ped.isEmpty() ? QStringLiteral("Tem que ser informado número do pedido")
                              : QStringLiteral("Tem que ser informado número da confirmação"));
        (ped.isEmpty() ? ui->EdCodPedido : ui->EdCodConf)->setFocus();
        ui->BtnCanc->setEnabled(true);
        return;
    }
    // One key, built from order and confirmation, finds both the receivables and the cheques.
    const QString codVinc = financeiro::CodVinc(ped, cod);
    const Vinculados v = ContaVinculados(codVinc);
    if (v.recebimentos + v.cheques > 0) {
        if (!MsgSimNao(QStringLiteral("Atenção !!!\r\rPara permitir o cancelamento da confirmação os documentos "
                                      "vinculados a mesma serão excluídos.\r\rConfirma Exclusão ?"))) {
            MsgInformacao(QStringLiteral("Documentos vinculados a confirmação do pedido não foram excluídos.  "
                                         "Rotina cancelada."));
            ui->BtnCanc->setEnabled(true);
            return;
        }
        // Every linked receivable and cheque examined before any is deleted.
        for (const QVariantList &r : FModule->conexao()->linhas(
                 QStringLiteral("select Codigo, Tipo, Baixa, VrConta from Rec where Flag <> 3 and CodVinc = "
                                "cast(? as varchar(25)) order by DtVenc, Codigo"),
                 {codVinc})) {
            // An empty reason means the receivable may go; the first blocked one ends the whole
            // cancellation.
            const QString motivo = financeiro::MotivoRecBloqueado(r[2].toString(), FixoDe(r[3]));
            if (!motivo.isEmpty()) {
                MsgCuidado(QStringLiteral("Nº do Documento : ") + r[0].toString() + QStringLiteral("\rTipo : ")
                           + r[1].toString() + QStringLiteral("\r\r") + motivo
                           + QStringLiteral("\rAlteração no pagamento negada!"));
                ui->BtnCanc->setEnabled(true);
                return;
            }
        }
        for (const QVariantList &r : FModule->conexao()->linhas(
                 QStringLiteral("select CodBanco, Banco, Cheque, Conta, Devol, Baixa, Rep from RCh where Flag <> 3 and "
                                "CodVinc = cast(? as varchar(25)) order by Data, CodBanco, Cheque"),
                 {codVinc})) {
            // The arguments are Devol, Baixa and Rep by position, so the order of the select's
            // columns matters.
            const QString motivo = financeiro::MotivoChequeBloqueado(r[4].toString(), r[5].toString(), r[6].toString());
            if (!motivo.isEmpty()) {
                MsgCuidado(QStringLiteral("Banco : ") + r[0].toString() + QStringLiteral(" - ") + r[1].toString()
                           + QStringLiteral("\rNº Cheque : ") + r[2].toString() + QStringLiteral("\rNº Conta : ")
                           + r[3].toString() + QStringLiteral("\r\r") + motivo
                           + QStringLiteral("\rAlteração no pagamento negada!"));
                ui->BtnCanc->setEnabled(true);
                return;
            }
        }
    }
    // Set only after the last early return, so none of them has to clear it.
    emCurso_ = true;
    Cancelamento c;
    c.codConf = cod;
    c.codPed = ped;
    c.comGrade = ComGrade;
    c.codCliente = ui->EdCodCliente->text();
    c.verificado = [this](int n) { ui->PrgBarVerif->setValue(n); };
    // Events are processed to repaint the bar between items; user input is held back so no click
    // or key reaches the form halfway through.
    c.cancelado = [this](int n) {
        ui->PrgBarCanc->setValue(n);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    MostraResultado(CancelaConfirmacao(c));
    emCurso_ = false;
    // Runs whatever the result was, leaving the form ready for another order.
    Reinicia();
}

} // namespace vx
