/*
 * Confirms a whole order in one go, under the single code held in CodigoTotal. Leaving the order
 * field loads the order with its volumes and totals; if its highest confirmation is already the
 * total one, that is finished or listed again and the form resets. Otherwise the confirm button
 * gathers the fields into DadosConfTotal, passes it to ConfirmaTotal, and on success offers the
 * finishing steps and the listing. Reinicia brings the form back to its starting state, and the
 * event filter ties it to focus: entering the order field resets everything, and the volume and
 * shipping fields can't be entered before an order is given.
 */
#include "confirmation/conf_total.h"

#include "ui_TFPAConfT.h"

#include "confirmation/conf_item.h"
#include "confirmation/conf_total_regras.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/menus/onde_cadastrar.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/respiro.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

#include <QApplication>
#include <QEvent>

#include <exception>
#include <memory>

namespace vx {

using namespace confirmacao;

TFPAConfT::TFPAConfT(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAConfT)
{
    ui->setupUi(this);
    configuraCampos();
    // The confirmation's volume fields and its item's, as their columns hold them.
    defineTabelas({QStringLiteral("PAPEDC"), QStringLiteral("PAPEDITEMC")});
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnConf, &QPushButton::clicked, this, [this] { BtnConfClick(); });
    // textEdited fires for typing but not for setText, so filling or clearing the field from code
    // leaves the button as it was.
    connect(ui->EdCodPedido, &QLineEdit::textEdited, this, [this] { ui->BtnConf->setEnabled(true); });
    ui->EdCodPedido->installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(ui->IEdQtVol), static_cast<QWidget *>(ui->REdPesoVol),
                       static_cast<QWidget *>(ui->EdUnidVol), static_cast<QWidget *>(ui->IEdQtExp),
                       static_cast<QWidget *>(ui->REdVrExp)})
        w->installEventFilter(this);
    // The check runs apart from the action, which reads the order and may reset the form.
    regraSaida(ui->EdCodPedido, [this] { return InteiroOuVazio(ui->EdCodPedido); });
    acaoSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
    for (QWidget *w : {static_cast<QWidget *>(ui->IEdQtVol), static_cast<QWidget *>(ui->IEdQtExp),
                       static_cast<QWidget *>(ui->REdPesoVol), static_cast<QWidget *>(ui->REdVrExp)})
        regraSaida(w, [this, w] { return confereVolume(w); });
    for (QLineEdit *e : {ui->IEdQtExp, ui->REdVrExp})
        acaoSaida(e, [this] {
            TotalFreteConf(ui);
            return true;
        });
}

TFPAConfT::~TFPAConfT()
{
    delete ui;
}

void TFPAConfT::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    Reinicia();
}

bool TFPAConfT::eventFilter(QObject *o, QEvent *e)
{
    // Returning true swallows the focus event after focus has been sent back to the order field.
    if (e->type() == QEvent::FocusIn) {
        if (o == ui->EdCodPedido) {
            Reinicia();
        } else if (ui->EdCodPedido->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado o pedido"));
            ui->EdCodPedido->setFocus();
            return true;
        }
    }
    return FormBase::eventFilter(o, e);
}

void TFPAConfT::Reinicia()
{
    limpaEdicoes();
    ui->MEdData->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    ui->PrgBarVerif->setValue(0);
    ui->PrgBarBaixa->setValue(0);
    ui->BtnConf->setEnabled(false);
    ui->RBtnPJ->setChecked(true);
    // Blocking signals doesn't stop events, so the filter is also taken off while focus moves.
    // Otherwise the FocusIn would call Reinicia again from inside itself.
    if (!ui->EdCodPedido->hasFocus()) {
        const QSignalBlocker b(ui->EdCodPedido);
        ui->EdCodPedido->removeEventFilter(this);
        ui->EdCodPedido->setFocus();
        ui->EdCodPedido->installEventFilter(this);
    }
}

bool TFPAConfT::confereVolume(QWidget *campo)
{
    return ConfereVolumeConf(ui, campo);
}

bool TFPAConfT::EdCodPedidoExit()
{
    // Only a failed read returns false. The refusals below return true because they have already
    // reset the form.
    const std::optional<PedidoLido> p = SaidaPedido(ui->EdCodPedido, ComGrade);
    if (!p)
        return false;
    if (!ConfereTipoGrade(*p, ComGrade, QStringLiteral("Confirmação cancelada."))) {
        Reinicia();
        return true;
    }
    MostraPedido(ui, *p);
    ui->MEdData->setText(p->data.toString(QStringLiteral("dd/MM/yy")));
    // With lot control on, an order without a lot can't be totally confirmed. The same setting
    // later decides which item table is read.
    if (Controle::SimDoControle(QStringLiteral("Lote")) && p->lote.isEmpty()) {
        MsgCuidado(QStringLiteral("Pedido não tem lote informado.\r\rConfirmação total negada!") + OndeGerarLote(ComGrade));
        Reinicia();
        return true;
    }
    const QString ct = QString::fromLatin1(CodigoTotal);
    bool existe = false;
    Volumes v;
    LeVolumes(ct, p->codigo, v, existe);
    // An existing total confirmation shows the amounts stored in its header; otherwise they are
    // computed from the order's items.
    if (existe) {
        MostraVolumes(ui, ct, p->codigo);
        const auto tot = FModule->conexao()->linhas(
            QStringLiteral("select VrBruto, VrLiq from PAPedC where Flag <> 3 and Codigo = 'CT' and CodPed = cast(? as varchar(7))"),
            {p->codigo});
        ui->REdTBrPed->setText(Texto2(FixoDe(tot[0][0])));
        ui->REdTLiqPed->setText(Texto2(FixoDe(tot[0][1])));
    } else {
        const QString tabela =
            Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL") : QStringLiteral("PAPedItem");
        Fixo bruto, liq;
        for (const QVariantList &r : FModule->conexao()->linhas(
                 QStringLiteral("select VrBruto, VrLiq, ") + calculos::SomaQtSql() + QStringLiteral(" from ")
                     + tabela + QStringLiteral(" where Flag <> 3 and CodPed = cast(? as varchar(7))"),
                 {p->codigo})) {
            const Fixo qt = FixoDe(r[2]);
            // Each line is rounded to 4 places before it is added, so the order of these steps
            // affects the total. Two line products of 1.00004 give 1.0000 + 1.0000 = 2.0000, while
            // rounding their sum, 2.00008, would give 2.0001. The net amount uses its own rounding
            // mode.
            bruto = bruto + (FixoDe(r[0]) * qt).arredonda(4);
            liq = liq + (FixoDe(r[1]) * qt).arredonda(4, Arredondamento::Par);
        }
        ui->REdTBrPed->setText(Texto2(bruto));
        ui->REdTLiqPed->setText(Texto2(liq));
    }
    if (MaiorCodigo(p->codigo) == ct) {
        const QVariant df = FModule->conexao()->valor(
            QStringLiteral("select max(CodDF) from PAPedC where Flag <> 3 and Codigo = 'CT' and CodPed = cast(? as varchar(7))"),
            {p->codigo});
        // A null, blank or zero document code counts as no document, and finishing is offered
        // again. A code such as "000123" reads as 123 and blocks it. The listing is offered in
        // both cases.
        if (df.isValid() && df.toString().trimmed().toLongLong() != 0)
            MsgCuidado(QStringLiteral("Pedido já teve confirmação total e documento fiscal emitido.\r\r"
                                      "Nova confirmação total ou documento fiscal vinculado negada!"));
        else
            FinalizaConfirmacao(ct, p->codigo);
        if (MsgSimNao(QStringLiteral("Deseja listar a confirmação?")))
            ListaConfirmacao(p->codigo, ct);
        Reinicia();
    }
    return true;
}

void TFPAConfT::BtnConfClick()
{
    // A second click while this one runs (or after it) finds the button disabled.
    if (!ui->BtnConf->isEnabled() || emConfirmacao_)
        return;
    // The flag backs up the disabled button, which typing in the order field would enable again.
    emConfirmacao_ = true;
    // A failure that ends the click (a lost server) leaves the form ready for the next
    // one: nothing was written (or all was), and the order stays chosen.
    struct Fim {
        TFPAConfT *f;
        // The count taken on entry tells an exception leaving this click from a normal return: 0
        // on entry and 1 in the destructor means unwinding, so the form is restored. With equal
        // counts the destructor does nothing and the end of the method cleans up.
        int emCurso = std::uncaught_exceptions();
        ~Fim()
        {
            if (std::uncaught_exceptions() > emCurso) {
                f->emConfirmacao_ = false;
                f->ui->BtnConf->setEnabled(true);
            }
        }
    } fim{this};
    // Focus moves first because Qt passes it on when a focused widget is disabled. If it landed on
    // the order field, the filter would reset the form and lose the order.
    ui->BtnAbandonar->setFocus();
    ui->BtnConf->setEnabled(false);
    // Going through a number drops leading zeros and spaces: " 00123" becomes "123".
    const QString codPed = QString::number(ui->EdCodPedido->text().trimmed().toLongLong());
    DadosConfTotal d;
    d.codPed = codPed;
    d.comGrade = ComGrade;
    d.codCliente = ui->EdCodCliente->text();
    d.volumes = VolumesDe(ui);
    d.dia = HojeLocal();
    // Both progress callbacks share this one object, which lives as long as either of them.
    auto respira = std::make_shared<Respiro>(QEventLoop::ExcludeUserInputEvents);
    d.verificado = [this, respira](int n) {
        (*respira)(ui->PrgBarVerif, n);
    };
    d.gravado = [this, respira](int n) {
        (*respira)(ui->PrgBarBaixa, n);
    };
    const int n = FModule->conexao()
                      ->valor(QStringLiteral("select count(*) from ")
                                  + (Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL")
                                                                          : QStringLiteral("PAPedItem"))
                                  + QStringLiteral(" where Flag <> 3 and CodPed = cast(? as varchar(7))"),
                              {codPed})
                      .toInt();
    // The maximum is kept at 1 or more because a QProgressBar with a 0 to 0 range shows a busy
    // indicator.
    ui->PrgBarVerif->setMaximum(std::max(n, 1));
    ui->PrgBarBaixa->setMaximum(std::max(n, 1));
    const ResultadoRegraCom<TotalConfirmado> r = ConfirmaTotal(d);
    if (MostraResultado(r)) {
        ui->REdTBrPed->setText(Texto2(r.valor.totais.bruto));
        ui->REdTLiqPed->setText(Texto2(r.valor.totais.liq));
        const QString ct = QString::fromLatin1(CodigoTotal);
        FinalizaConfirmacao(ct, codPed);
        if (MsgSimNao(QStringLiteral("Deseja listar a confirmação?")))
            ListaConfirmacao(codPed, ct);
    }
    // A refused confirmation also ends here, so the order is cleared and must be typed again; only
    // an exception keeps it on screen.
    emConfirmacao_ = false;
    Reinicia();
}

} // namespace vx
