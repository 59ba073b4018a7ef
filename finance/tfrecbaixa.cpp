/*
 * Settles receivables, either by one full payment or by partial payments on account, and collects
 * the cheques of a partial payment in a second dialog. A number typed or picked in the search
 * leads through EdCodigoExit to carrega, which fills the fields, the partial-payment list pcs_ and
 * the snapshot carregado_. Each write hands that snapshot to the recebimento rules and ends in
 * FormShow, so the next operation starts from a newly read row. The cheque dialog keeps its
 * working list in Cheques and closes as accepted only when cash and cheques settle the amount it
 * was opened with. Its caller then reads VrPC and Cheques and passes them on with the payment.
 */
#include "finance/tfrecbaixa.h"

#include "ui_TFRecBaixa.h"
#include "ui_TFRecBaixaRCh.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/ui/campos.h"
#include "core/ui/larguras.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"
#include "finance/tfrecloc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace vx {

using namespace reccampos;

namespace {

// The payment form that opens the cheque dialog. It is compared with the text of CBoxFormaPgto and
// looked up there, so it must be spelled exactly as the combo's entry.
const QString Cheque = QStringLiteral("Cheque");

} // namespace

// The widget pointers are copied out of ui before anything else, because the rules and connections
// below capture or use them.
TFRecBaixa::TFRecBaixa(QWidget *pai) : FormBase(pai), ui(new Ui::TFRecBaixa)
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo; EdTipo = ui->EdTipo; MEdDtDoc = ui->MEdDtDoc; EdCodCliente = ui->EdCodCliente;
    EdCliente = ui->EdCliente; EdCodVend = ui->EdCodVend; EdVend = ui->EdVend; MEdDtVenc = ui->MEdDtVenc;
    EdValor = ui->EdValor; EdJrMes = ui->EdJrMes; EdVrJuro = ui->EdVrJuro; EdMulta = ui->EdMulta;
    EdVrMulta = ui->EdVrMulta; EdDescont = ui->EdDescont; EdVrDesc = ui->EdVrDesc; EdVrLiq = ui->EdVrLiq;
    RBtnJuridica = ui->RBtnJuridica; RBtnFisica = ui->RBtnFisica; RBtnBaixar = ui->RBtnBaixar; RBtnConta = ui->RBtnConta;
    PnBaixa = ui->PnBaixa; PnVrPC = ui->PnVrPC;
    MEdDtPgto = ui->MEdDtPgto; EdAtraso = ui->EdAtraso; EdVrPgto = ui->EdVrPgto; EdJrPgto = ui->EdJrPgto;
    MEdDtVrConta = ui->MEdDtVrConta; EdVrConta = ui->EdVrConta; EdVrPgtoPC = ui->EdVrPgtoPC; EdVrRest = ui->EdVrRest;
    CBoxFormaPgto = ui->CBoxFormaPgto;
    for (QLineEdit *e : {EdValor, EdVrJuro, EdVrMulta, EdVrDesc, EdVrLiq, EdVrPgto, EdJrPgto, EdVrConta, EdVrPgtoPC, EdVrRest})
        AjustaLarguraCampo(e, QStringLiteral("9.999.999,99"));
    AjustaLarguraCampo(EdAtraso, QStringLiteral("9999"));
    BtnGravar = ui->BtnGravar; BtnAcrescentar = ui->BtnAcrescentar; BtnEliminar = ui->BtnEliminar;
    BtnAbandonar = ui->BtnAbandonar; DBGrid1 = ui->DBGrid1;
    // The person type is for display only: carrega sets it from the row's PJ column and no write
    // reads it.
    ui->RGrpPJ->setEnabled(false);
    CaixaAlta(EdCodigo);
    for (QLineEdit *ed : {MEdDtDoc, MEdDtVenc, MEdDtPgto, MEdDtVrConta})
        MascaraData(ed);
    DBGrid1->setColumnCount(3);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Forma Pgto.")});
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving the number for the settlement choice loads the receivable, as leaving it for
    // any other control but "Abandonar" does.
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    // The payment date and the amount paid each recompute the others when left; a save
    // stores them as shown.
    regraSaida(MEdDtPgto, [this] { return !DataFutura(MEdDtPgto->text(), true); });
    acaoSaida(MEdDtPgto, [this] {
        MEdDtPgtoExit();
        return true;
    });
    regraSaida(MEdDtVrConta, [this] { return !DataFutura(MEdDtVrConta->text(), true); });
    for (QLineEdit *ed : {EdVrPgto, EdVrConta})
        defineFaixa(ed);
    defineTabelas({QStringLiteral("REC"), QStringLiteral("RECPC")});
    regraSaida(EdVrPgto, [this] { return SaidaValor(EdVrPgto); });
    acaoSaida(EdVrPgto, [this] {
        EdVrPgtoExit();
        return true;
    });
    regraSaida(EdVrConta, [this] { return SaidaValor(EdVrConta); });
    // textEdited is emitted for the user's typing but not for setText, so filling these fields
    // from the row does not enable the save.
    for (QLineEdit *ed : {MEdDtPgto, EdVrPgto})
        connect(ed, &QLineEdit::textEdited, this, [this] {
            if (PnBaixa->isEnabled() && carregado_)
                BtnGravar->setEnabled(true);
        });
    // A payment on account needs a loaded document, so typing a value before one is loaded leaves
    // the button disabled.
    connect(EdVrConta, &QLineEdit::textEdited, this, [this] { BtnAcrescentar->setEnabled(carregado_.has_value()); });
    // Going back to full settlement only switches the panels. Going to payments on account passes
    // through PnVrPCEnter, which may first have to reopen a settled document.
    connect(RBtnBaixar, &QRadioButton::clicked, this, [this] { escolheModo(false); });
    connect(RBtnConta, &QRadioButton::clicked, this, [this] { PnVrPCEnter(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnGravarClick();
    });
    connect(BtnAcrescentar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnAcrescentarClick();
    });
    // Unlike the two saves, removal does not wait for confereRegras: the payment it removes comes
    // from pcs_ and not from what is being typed.
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
}

TFRecBaixa::~TFRecBaixa()
{
    delete ui;
}

// Only the first show resets the form. Showing it again later must not wipe a document that is
// already loaded.
void TFRecBaixa::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

// Keeps the radio buttons and the two panels in step, with exactly one panel enabled. setChecked
// does not emit clicked, so the handlers connected in the constructor are not run again from here.
void TFRecBaixa::escolheModo(bool conta)
{
    RBtnConta->setChecked(conta);
    RBtnBaixar->setChecked(!conta);
    PnBaixa->setEnabled(!conta);
    PnVrPC->setEnabled(conta);
}

// Returns the form to its empty state: on the first show, after a write, and when a document or
// its reopening is refused. With carregado_ reset, the write methods do nothing until a number is
// entered again, which also brings in the row's current stamp and version.
void TFRecBaixa::FormShow()
{
    carregado_.reset();
    pcs_.clear();
    for (QLineEdit *ed : {EdCodigo, EdTipo, EdCodCliente, EdCliente, EdCodVend, EdVend})
        ed->clear();
    for (QLineEdit *ed : {EdValor, EdJrMes, EdVrJuro, EdMulta, EdVrMulta, EdDescont, EdVrDesc, EdVrLiq, EdVrPgto, EdJrPgto,
                          EdVrConta, EdVrPgtoPC, EdVrRest})
        PoeValorNoCampo(ed, Fixo());
    EdAtraso->setText(QStringLiteral("0"));
    CBoxFormaPgto->setCurrentText(QStringLiteral("Dinheiro"));
    for (QLineEdit *ed : {MEdDtDoc, MEdDtVenc, MEdDtPgto, MEdDtVrConta})
        PoeDataNoCampo(ed, HojeLocal());
    RBtnJuridica->setChecked(true);
    DBGrid1->setRowCount(0);
    escolheModo(false);
    BtnGravar->setEnabled(false);
    BtnAcrescentar->setEnabled(false);
    BtnEliminar->setEnabled(false);
    EdCodigo->setFocus();
}

// The values are given by position, so their order here must follow the members of ValoresRec: due
// date, value, interest, penalty, net.
recebimento::ValoresRec TFRecBaixa::valores() const
{
    return {DataDoCampo(MEdDtVenc), ValorDoCampo(EdValor), ValorDoCampo(EdVrJuro), ValorDoCampo(EdVrMulta), ValorDoCampo(EdVrLiq)};
}

// The total on account as the user sees it, read from the field carrega filled and not queried
// again. The writes receive it as the total before the change.
Fixo TFRecBaixa::totalConta() const
{
    return ValorDoCampo(EdVrPgtoPC);
}

// Both ways in, the search for an empty number and the query for a typed one, must leave IBDSRec
// open on the chosen row, because carrega reads it from there. False means that no document was
// found or chosen.
bool TFRecBaixa::EdCodigoExit()
{
    db::DataSet *ds = FModuleDoc->IBDSRec;
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        if (ExecutaModal(RecLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    } else {
        // The dataset belongs to FModuleDoc and may still hold the search's query, so its state
        // and parameters are dropped before the new SQL is set.
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO")});
        ds->setParametro(QStringLiteral("CODIGO"), codigo);
        ds->open();
        if (ds->isEmpty()) {
            MsgErro(QStringLiteral("Número do documento não localizado.  Tente novamente."));
            return false;
        }
    }
    carrega();
    return true;
}

// Shows the current row of IBDSRec and takes the snapshot for later writes. The two refusals come
// before carregado_ is assigned, so a refused document never becomes the loaded one.
void TFRecBaixa::carrega()
{
    db::DataSet *ds = FModuleDoc->IBDSRec;
    auto t = [ds](const char *n) { return ds->campo(QLatin1String(n)).asString(); };
    auto f = [ds](const char *n) { return ds->campo(QLatin1String(n)).asFixo(); };
    const bool baixado = t("BAIXA").trimmed() == QLatin1String("Sim");
    // A settled document that also has DTRECONF filled cannot be changed here at all; one without
    // it can, once the user agrees.
    if (baixado && !ds->campo(QStringLiteral("DTRECONF")).isNull()) {
        MsgErro(QString::fromUtf8(recebimento::MsgBaixaReconfirmada));
        // Deferred to the event loop because carrega runs while EdCodigo is being left, and
        // FormShow puts the focus back on that same field.
        QTimer::singleShot(0, this, [this] { FormShow(); });
        return;
    }
    if (baixado && !MsgSimNao(QStringLiteral("Documento já foi dado baixa.  Deseja alterar?"))) {
        QTimer::singleShot(0, this, [this] { FormShow(); });
        return;
    }
    // Key, document date, stamp and version are copied out of the dataset, so the write methods
    // depend on carregado_ alone and not on where IBDSRec stands later.
    carregado_ = recebimento::RecCarregado{t("CODIGO"), ds->campo(QStringLiteral("DTDOC")).asDate(), t("UDHUM"),
                                                 VersaoDaLinha(*ds)};
    EdCodigo->setText(t("CODIGO"));
    EdTipo->setText(t("TIPO"));
    PoeDataNoCampo(MEdDtDoc, ds->campo(QStringLiteral("DTDOC")).asDate());
    (t("PJ").trimmed() == QLatin1String("Sim") ? RBtnJuridica : RBtnFisica)->setChecked(true);
    EdCodCliente->setText(t("CODCLIENTE"));
    EdCliente->setText(t("CLIENTE"));
    EdCodVend->setText(t("CODVEND"));
    EdVend->setText(t("VEND"));
    PoeDataNoCampo(MEdDtVenc, ds->campo(QStringLiteral("DTVENC")).asDate());
    PoeValorNoCampo(EdValor, f("VALOR"));
    PoeValorNoCampo(EdJrMes, f("JRMES"));
    PoeValorNoCampo(EdVrJuro, f("VRJURO"));
    PoeValorNoCampo(EdMulta, f("MULTA"));
    PoeValorNoCampo(EdVrMulta, f("VRMULTA"));
    PoeValorNoCampo(EdDescont, f("DESCONT"));
    PoeValorNoCampo(EdVrDesc, f("VRDESC"));
    PoeValorNoCampo(EdVrLiq, f("VRLIQ"));
    if (baixado) {
        PoeDataNoCampo(MEdDtPgto, ds->campo(QStringLiteral("DTPGTO")).asDate());
        // Left empty and not zero on purpose: EdVrPgtoExit takes an empty field as a sign to count
        // the days from the two dates, while "0" is used as it stands.
        EdAtraso->clear();
        PoeValorNoCampo(EdJrPgto, f("VRJRPGTO"));
        PoeValorNoCampo(EdVrPgto, f("VRPGTO"));
    }
    // The grid is filled in the order of pcs_, and BtnEliminarClick uses the grid's row number as
    // an index into it. Sorting one without the other would remove the wrong payment.
    pcs_ = recebimento::PagamentosConta(carregado_->codigo);
    const Fixo total = recebimento::TotalConta(carregado_->codigo);
    DBGrid1->setRowCount(int(pcs_.size()));
    for (int i = 0; i < int(pcs_.size()); ++i) {
        DBGrid1->setItem(i, 0, new QTableWidgetItem(pcs_[size_t(i)].data.toString(QStringLiteral("dd/MM/yyyy"))));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(financeiro::TextoValor(pcs_[size_t(i)].valor)));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(pcs_[size_t(i)].formaPgto));
    }
    // Payments on account decide the mode. The full-payment fields go back to today and zero,
    // which also replaces the figures just shown for a settled document.
    if (!pcs_.empty()) {
        DBGrid1->selectRow(0);
        BtnEliminar->setEnabled(true);
        escolheModo(true);
        PoeDataNoCampo(MEdDtPgto, HojeLocal());
        EdAtraso->setText(QStringLiteral("0"));
        PoeValorNoCampo(EdJrPgto, Fixo());
        PoeValorNoCampo(EdVrPgto, Fixo());
    } else {
        BtnEliminar->setEnabled(false);
        escolheModo(false);
    }
    PoeValorNoCampo(EdVrPgtoPC, total);
    // What is still to be paid: a net of 500,00 with 200,00 on account leaves 300,00. The result
    // is negative when more than the net has been paid.
    PoeValorNoCampo(EdVrRest, ValorDoCampo(EdVrLiq) - total);
}

// Works forward from the payment date: days late, interest and amount due all come from
// CalculaBaixa, taking into account what was already paid on account. The amount field is
// overwritten, so an amount typed before the date is changed gives way to the computed one.
void TFRecBaixa::MEdDtPgtoExit()
{
    if (!carregado_)
        return;
    const recebimento::CalculoBaixa c = recebimento::CalculaBaixa(valores(), DataDoCampo(MEdDtPgto), totalConta());
    EdAtraso->setText(QString::number(c.atraso));
    PoeValorNoCampo(EdJrPgto, c.juro);
    PoeValorNoCampo(EdVrPgto, c.vrPgto);
    // The amount proposed is the user's to accept: "Gravar" is where Enter takes him next.
    if (PnBaixa->isEnabled())
        BtnGravar->setEnabled(true);
}

// Works backward from the amount: what the user typed stays, and only the interest is recomputed
// to match it. When the days are counted from the dates, a document due on 10/03 and paid on 15/03
// gives 5, and one paid on 08/03 gives -2.
void TFRecBaixa::EdVrPgtoExit()
{
    if (!carregado_)
        return;
    // An empty days-late (a settled document reopened) counts as the payment date's.
    int atraso = EdAtraso->text().trimmed().isEmpty() ? int(DataDoCampo(MEdDtVenc).daysTo(DataDoCampo(MEdDtPgto)))
                                                       : EdAtraso->text().toInt();
    PoeValorNoCampo(EdJrPgto, recebimento::JuroDoValorPago(valores(), atraso, ValorDoCampo(EdVrPgto), totalConta()));
}

// The form is reset whether or not the write succeeds. After a refusal the document has to be
// loaded again, which replaces the stamp and version that were sent.
void TFRecBaixa::BtnGravarClick()
{
    if (!carregado_)
        return;
    MostraResultado(recebimento::BaixaRec(*carregado_, DataDoCampo(MEdDtPgto), ValorDoCampo(EdJrPgto), ValorDoCampo(EdVrPgto)));
    FormShow();
}

// The gate to payments on account, used by the radio button and by both buttons of that panel. On
// false the form has already been reset and carregado_ is empty, so callers must stop at once.
// With no document loaded it only switches the panel and returns true.
bool TFRecBaixa::PnVrPCEnter()
{
    if (!carregado_) {
        escolheModo(true);
        return true;
    }
    // Asked of the database and not of EdVrPgto, because carrega sets that field to zero when
    // there are payments on account. Code and document date together name the row.
    const QVariant vrPgto = FModule->conexao()->valor(
        QStringLiteral("select VrPgto from Rec where Flag <> 3 and Codigo = cast(? as varchar(20)) and DtDoc = ?"),
        {carregado_->codigo, carregado_->dtDoc});
    // ReabreBaixa is reached only after a "yes". A "no" and a failed reopening end alike, with the
    // form reset.
    if (!FixoDe(vrPgto).ehZero()) {
        if (!MsgSimNao(QStringLiteral("Documento já dado baixa.  Deseja mudar a baixa do documento por valores dados por conta ?"))
            || !MostraResultado(recebimento::ReabreBaixa(*carregado_))) {
            FormShow();
            return false;
        }
        // The row changed: its new stamp and version are the ones later writes check.
        const std::vector<QVariantList> agora =
            FModule->conexao()->linhas(QStringLiteral("select UDHUM, VERSAOREG from Rec where Flag <> 3 "
                                                      "and Codigo = cast(? as varchar(20)) and DtDoc = ?"),
                                       {carregado_->codigo, carregado_->dtDoc});
        // Should the row no longer be found, the stamp and the version are both emptied, so the
        // old ones are not kept.
        carregado_->udhum = agora.empty() ? QString() : agora.front().value(0).toString();
        carregado_->versao = agora.empty() ? QVariant() : agora.front().value(1);
    }
    escolheModo(true);
    return true;
}

// Gathers one payment on account and saves it with a single call of AcrescentaPC. The early
// returns after the payment is read leave the document loaded, so the user can correct the entry;
// once the write is tried, the form is reset.
void TFRecBaixa::BtnAcrescentarClick()
{
    // A document settled in full is reopened first (after the question).
    if (!carregado_ || !PnVrPCEnter())
        return;
    recebimento::PagamentoConta p;
    p.data = DataDoCampo(MEdDtVrConta);
    p.valor = ValorDoCampo(EdVrConta);
    p.formaPgto = CBoxFormaPgto->currentText();
    if (p.valor <= Fixo()) {
        MsgErro(QStringLiteral("Valor por conta tem que ser maior que \"0,00\""));
        EdVrConta->setFocus();
        return;
    }
    // Cash on a date of a cheque payment: refused before any question, back to "Cheque".
    if (p.formaPgto != Cheque && recebimento::ChequesNaData(carregado_->codigo, p.data)) {
        MsgCuidado(QString::fromUtf8(recebimento::MsgChequesNaData));
        CBoxFormaPgto->setCurrentIndex(CBoxFormaPgto->findText(Cheque));
        return;
    }
    // The dialog receives the payment's value as the sum to reach. Unless it is accepted nothing
    // is saved; when it is, the cash part and the cheque list travel with the payment.
    if (p.formaPgto == Cheque) {
        TFRecBaixaRCh dlg(carregado_->codigo, p.data, p.valor, this);
        if (ExecutaModal(dlg) != QDialog::Accepted) {
            CBoxFormaPgto->setFocus();
            return;
        }
        p.vrPC = dlg.VrPC;
        p.cheques = dlg.Cheques;
    }
    // With 300,00 already on account and 200,00 added, the total is 500,00; for a net of 500,00
    // the user is then asked whether to settle.
    const Fixo antes = totalConta();
    const Fixo total = antes + p.valor;
    // A "no" here does not cancel the payment: it is still recorded, and the document stays open.
    const bool baixar = recebimento::AtingeLiquido(ValorDoCampo(EdVrLiq), total)
                        && MsgSimNao(QStringLiteral("Valor dado por conta é igual ou superior ao valor líquido do documento.  "
                                                    "Deseja dá baixa no documento ?"));
    // The summary appears only for a payment that was saved without settling. It has to come
    // before FormShow, which sets EdVrLiq to zero.
    if (MostraResultado(recebimento::AcrescentaPC(*carregado_, p, antes, baixar)) && !baixar)
        MsgInformacao(recebimento::MsgResumoConta(ValorDoCampo(EdVrLiq), total));
    FormShow();
}

// Removes the selected payment on account, with the same reopening, settlement question and
// summary as adding one.
void TFRecBaixa::BtnEliminarClick()
{
    const int linha = DBGrid1->currentRow();
    // PnVrPCEnter stands last because it may ask and write, which must not happen without a valid
    // row selected. When it returns true pcs_ is unchanged, so the row number still holds.
    if (!carregado_ || linha < 0 || linha >= int(pcs_.size()) || !PnVrPCEnter())
        return;
    const recebimento::LinhaPC l = pcs_[size_t(linha)];
    if (!MsgSimNao(QStringLiteral("Data do Lançamento : ") + l.data.toString(QStringLiteral("dd/MM/yyyy"))
                   + QStringLiteral("\rValor por Conta : ") + financeiro::TextoValorMilhar(l.valor)
                   + QStringLiteral("\r\rConfirma exclusão do valor dado por conta ?"))) {
        FormShow();
        return;
    }
    const Fixo antes = totalConta();
    const Fixo total = antes - l.valor;
    // Removing 200,00 from 500,00 leaves 300,00, which may still cover a net of 300,00, so
    // settlement is offered again. Requiring a total above zero keeps the question away when no
    // payment is left.
    const bool baixar = recebimento::AtingeLiquido(ValorDoCampo(EdVrLiq), total) && total > Fixo()
                        && MsgSimNao(QStringLiteral("Valor dado por conta é igual ou superior ao valor líquido do documento.  "
                                                    "Deseja dá baixa no documento ?"));
    if (MostraResultado(recebimento::EliminaPC(*carregado_, l, antes, baixar)) && !baixar)
        MsgInformacao(recebimento::MsgResumoConta(ValorDoCampo(EdVrLiq), total));
    FormShow();
}

// --- Cheque dialog ------------------------------------------------------------------------------

TFRecBaixaRCh::TFRecBaixaRCh(const QString &codigo, const QDate &data, Fixo valorConta, QWidget *pai)
    : FormBase(pai), ui(new Ui::TFRecBaixaRCh), codigo_(codigo), data_(data), valorConta_(valorConta)
{
    ui->setupUi(this);
    EdVrPC = ui->EdVrPC; EdVrAcert = ui->EdVrAcert; EdVrRest = ui->EdVrRest; EdCodBanco = ui->EdCodBanco;
    EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta; EdAgencia = ui->EdAgencia;
    MEdData = ui->MEdData; EdValor = ui->EdValor; EdTitular = ui->EdTitular; MEdCNPJ_CPF = ui->MEdCNPJ_CPF;
    EdObs = ui->EdObs; ChBoxTPJ = ui->ChBoxTPJ; BtnAcresc = ui->BtnAcresc; BtnElim = ui->BtnElim;
    for (QLineEdit *e : {EdVrPC, EdVrAcert, EdVrRest, EdValor})
        AjustaLarguraCampo(e, QStringLiteral("9.999.999,99"));
    BtnFechar = ui->BtnFechar; DBGrid1 = ui->DBGrid1;
    CaixaAlta(EdConta);
    CaixaAlta(EdTitular);
    CaixaAlta(EdObs);
    MascaraCheque(MEdCheque);
    MascaraData(MEdData);
    // The columns stand in the order in which listaCheques fills them; moving one here means
    // moving it there too.
    DBGrid1->setColumnCount(10);
    DBGrid1->setHorizontalHeaderLabels({"Banco", "Nome", "Cheque", "Conta", "Valor", "Agência", "Data", "Títular",
                                        "CNPJ/CPF", "Obs."});
    isentaSaida(DBGrid1);
    isentaSaida(BtnElim);
    isentaSaida(EdVrPC);
    isentaSaida(BtnFechar);
    regraSaida(EdCodBanco, [this] { return ConfereCodigoBanco(EdCodBanco); });
    // An empty bank may be left without a message. It is caught later by chequeInformado, when the
    // account is left or the cheque's data are entered.
    acaoSaida(EdCodBanco, [this] {
        if (EdCodBanco->text().trimmed().isEmpty())
            return true;
        return InformaBanco(EdCodBanco, EdBanco, this, true);
    });
    // The field is rewritten in the form that FormataCheque gives, the same one used to search RCh
    // and to compare with the listed cheques.
    regraSaida(MEdCheque, [this] {
        MEdCheque->setText(financeiro::FormataCheque(MEdCheque->text()));
        return true;
    });
    // The account completes the cheque's key: it must be whole.  Entering the cheque's data
    // (by keyboard or a click into any of them) checks the key again and shows a listed
    // cheque for correction (a save keeps the corrections).
    regraSaida(EdConta, [this] { return chequeInformado(); });
    regraEntrada({EdAgencia, ChBoxTPJ, MEdCNPJ_CPF, MEdData, EdValor, EdTitular, EdObs, BtnAcresc},
                 [this] { return EntraCheque(); });
    regraSaida(MEdData, [this] { return ValidaData(MEdData->text(), true); });
    for (QLineEdit *ed : {EdValor, EdVrPC})
        defineFaixa(ed);
    defineTabelas({QStringLiteral("RCH")});
    regraSaida(EdValor, [this] { return SaidaValor(EdValor); });
    regraSaida(EdVrPC, [this] { return SaidaValor(EdVrPC); });
    // The cash part counts towards the sum like a cheque, so leaving it may complete the payment
    // and bring up the question to close.
    acaoSaida(EdVrPC, [this] {
        AtualizaAcerto(true);
        return true;
    });
    // With an input mask, text() still returns the separators of an unfilled field, so
    // VazioSeMascara comes before the check that the check box selects.
    regraSaida(MEdCNPJ_CPF, [this] {
        const QString n = VazioSeMascara(MEdCNPJ_CPF->text());
        return ChBoxTPJ->isChecked() ? ValidaCNPJ(n, true) : ValidaCPF(n, true);
    });
    for (QLineEdit *ed : {EdAgencia, MEdData, EdValor, EdTitular, MEdCNPJ_CPF, EdObs})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnAcresc->setEnabled(true); });
    connect(ChBoxTPJ, &QCheckBox::clicked, this, [this](bool pj) { TitularPJ(pj); });
    connect(BtnAcresc, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnAcrescClick();
    });
    connect(BtnElim, &QPushButton::clicked, this, [this] { BtnElimClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { reject(); });
    PoeValorNoCampo(EdVrPC, Fixo());
    PoeValorNoCampo(EdVrRest, valorConta_);
    PoeValorNoCampo(EdVrAcert, Fixo());
    // Called without the question, since the dialog is still being built.
    AtualizaAcerto(false);
    LimpaCheque();
}

TFRecBaixaRCh::~TFRecBaixaRCh()
{
    delete ui;
}

// Switches label, mask and check box together. The number is cleared before the mask changes,
// because a number of one kind does not fit the other mask; callers that show a stored number must
// therefore set it afterwards.
void TFRecBaixaRCh::TitularPJ(bool pj)
{
    ChBoxTPJ->setChecked(pj);
    MEdCNPJ_CPF->clear();
    ui->LblMEdCNPJ_CPF->setText(pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    MEdCNPJ_CPF->setInputMask(pj ? MascaraCNPJ() : QStringLiteral("999.999.999-99;_"));
    AjustaLarguraCampo(MEdCNPJ_CPF);
}

// Prepares the fields for the next cheque. EdVrPC is left alone, as the cash part belongs to the
// whole payment and not to one cheque.
void TFRecBaixaRCh::LimpaCheque()
{
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdAgencia, EdTitular, EdObs})
        ed->clear();
    PoeDataNoCampo(MEdData, HojeLocal());
    PoeValorNoCampo(EdValor, Fixo());
    TitularPJ(true);
    BtnAcresc->setEnabled(false);
    BtnElim->setEnabled(!Cheques.empty());
    EdCodBanco->setFocus();
}

// Rebuilds the grid from Cheques, so that row r is always Cheques[r]; BtnElimClick relies on this.
// It must be called after every change to the list.
void TFRecBaixaRCh::listaCheques()
{
    DBGrid1->setRowCount(int(Cheques.size()));
    for (int r = 0; r < int(Cheques.size()); ++r) {
        const chequerec::DadosCheque &c = Cheques[size_t(r)];
        const QStringList cols{c.codBanco, c.banco, c.cheque, c.conta, financeiro::TextoValor(c.valor), c.agencia,
                               c.data.toString(QStringLiteral("dd/MM/yyyy")), c.titular, c.cnpjCpf, c.obs};
        for (int k = 0; k < cols.size(); ++k)
            DBGrid1->setItem(r, k, new QTableWidgetItem(cols[k]));
    }
    if (!Cheques.empty())
        DBGrid1->selectRow(0);
}

// Recomputes the settled sum and the remainder, and tells whether the payment adds up. For a
// payment of 1.000,00 with 200,00 in cash and cheques of 300,00 and 500,00, the sum is 1.000,00
// and the remainder zero. With pergunta set, a "yes" queues reject() and does not call it
// directly, so the handler that asked can finish first.
bool TFRecBaixaRCh::AtualizaAcerto(bool pergunta)
{
    Fixo cheques;
    for (const chequerec::DadosCheque &c : Cheques)
        cheques += c.valor;
    const Fixo acertado = ValorDoCampo(EdVrPC) + cheques;
    PoeValorNoCampo(EdVrAcert, acertado);
    PoeValorNoCampo(EdVrRest, valorConta_ - acertado);
    const bool acertou = recebimento::AcertoFechado(valorConta_, ValorDoCampo(EdVrPC), cheques);
    if (acertou && pergunta
        && MsgSimNao(QStringLiteral("Recebimento por Conta : ") + financeiro::TextoValor(valorConta_)
                     + QStringLiteral("\rValor acertado : ") + financeiro::TextoValor(acertado)
                     + QStringLiteral("\rRecebimento acertado !\r\rDeseja fechar recebimento ?")))
        QTimer::singleShot(0, this, [this] { reject(); });
    return acertou;
}

// Checks in the order of the key, so the focus goes to the first missing part. The number is
// judged after formatting: one that FormataCheque reduces to nothing counts as missing.
bool TFRecBaixaRCh::chequeInformado()
{
    if (EdCodBanco->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o banco"));
        EdCodBanco->setFocus();
        return false;
    }
    if (financeiro::FormataCheque(MEdCheque->text()).isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o número do cheque"));
        MEdCheque->setFocus();
        return false;
    }
    if (EdConta->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o número da conta"));
        EdConta->setFocus();
        return false;
    }
    return true;
}

// True when RCh already holds a cheque with this key, in which case it cannot be taken again: the
// user is warned and the entry fields are cleared. Accounts are compared in capitals on both
// sides.
bool TFRecBaixaRCh::chequeVinculado()
{
    const QString banco = EdCodBanco->text().trimmed();
    const QString cheque = financeiro::FormataCheque(MEdCheque->text());
    const QString conta = EdConta->text().trimmed().toUpper();
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select Cheque, Titular, Cliente from RCh where Flag <> 3 and CodBanco = cast(? as varchar(3)) "
                       "and Cheque = cast(? as varchar(7)) and upper(Conta) = upper(cast(? as varchar(15)))"),
        {banco, cheque, conta});
    if (l.empty())
        return false;
    // The three values are passed by position, so the columns of the select must stay in the order
    // number, holder, customer.
    MsgCuidado(financeiro::MsgChequeVinculado({l[0][0].toString(), l[0][1].toString(), l[0][2].toString()}));
    LimpaCheque();
    return true;
}

bool TFRecBaixaRCh::EntraCheque()
{
    if (!chequeInformado() || chequeVinculado())
        return false;
    const QString banco = EdCodBanco->text().trimmed();
    const QString cheque = financeiro::FormataCheque(MEdCheque->text());
    const QString conta = EdConta->text().trimmed().toUpper();
    // For the first cheque the button is available at once. With cheques already listed it waits
    // until one of the cheque's data is typed, so merely looking at a listed cheque does not
    // enable it.
    if (Cheques.empty())
        BtnAcresc->setEnabled(true);
    for (const chequerec::DadosCheque &c : Cheques)
        if (c.codBanco == banco && c.cheque == cheque && c.conta.toUpper() == conta) {
            EdAgencia->setText(c.agencia);
            PoeDataNoCampo(MEdData, c.data);
            PoeValorNoCampo(EdValor, c.valor);
            // Must come before the number is set below, because it clears that field and installs
            // the mask the number has to fit.
            TitularPJ(c.tpj);
            EdTitular->setText(c.titular);
            MEdCNPJ_CPF->setText(c.cnpjCpf);
            EdObs->setText(c.obs);
        }
    return true;
}

// Adds the cheque to the list, or replaces the listed one with the same key. Nothing goes to the
// database here; the list is saved later with the payment.
void TFRecBaixaRCh::BtnAcrescClick()
{
    if (ValorDoCampo(EdValor).ehZero()) {
        MsgErro(QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
        EdValor->setFocus();
        return;
    }
    // A cheque settled elsewhere meanwhile is refused as when its data were entered.
    if (!chequeInformado() || chequeVinculado())
        return;
    chequerec::DadosCheque c;
    c.codBanco = EdCodBanco->text().trimmed();
    c.banco = EdBanco->text();
    c.cheque = financeiro::FormataCheque(MEdCheque->text());
    // Stored in capitals, so the plain comparison below finds a listed cheque whatever case the
    // account was typed in.
    c.conta = EdConta->text().trimmed().toUpper();
    c.agencia = EdAgencia->text();
    c.data = DataDoCampo(MEdData);
    c.valor = ValorDoCampo(EdValor);
    c.tpj = ChBoxTPJ->isChecked();
    c.titular = EdTitular->text();
    c.cnpjCpf = VazioSeMascara(MEdCNPJ_CPF->text());
    c.obs = EdObs->text();
    bool alterado = false;
    // One key stands for one entry: a cheque listed at 300,00 and entered again at 350,00 raises
    // the sum by 50,00, not by 350,00.
    for (chequerec::DadosCheque &x : Cheques)
        if (x.codBanco == c.codBanco && x.cheque == c.cheque && x.conta == c.conta) {
            x = c;
            alterado = true;
        }
    if (!alterado)
        Cheques.push_back(c);
    // LimpaCheque needs the updated list, since it enables BtnElim by whether Cheques holds
    // anything. The question to close comes last, when the list and the fields are already in
    // order.
    listaCheques();
    LimpaCheque();
    AtualizaAcerto(true);
}

void TFRecBaixaRCh::BtnElimClick()
{
    const int linha = DBGrid1->currentRow();
    if (linha >= 0 && linha < int(Cheques.size())) {
        // A reference into Cheques, valid only until the erase below; nothing may read it after
        // that.
        const chequerec::DadosCheque &c = Cheques[size_t(linha)];
        if (MsgSimNao(QStringLiteral("Nº do Cheque : ") + c.cheque + QStringLiteral("\rTítular : ") + c.titular
                      + QStringLiteral("\rCliente : \r\rConfirma Exclusão ?"))) {
            Cheques.erase(Cheques.begin() + linha);
            listaCheques();
        }
    }
    BtnElim->setEnabled(!Cheques.empty());
    AtualizaAcerto(true);
}

// Escape is taken before FormBase sees it, so it follows the same closing path as BtnFechar.
void TFRecBaixaRCh::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    FormBase::keyPressEvent(e);
}

// The single way out of the dialog, which despite its name also accepts. If the user declines to
// give up the cheques, the dialog stays open with the list intact.
void TFRecBaixaRCh::reject()
{
    // Closing: settled closes with the cash part and the cheques; otherwise the cheques
    // listed are given up (after the question) and nothing is added.
    if (fechando_)
        return;
    // The question below runs its own event loop, in which a reject() queued by AtualizaAcerto or
    // another Escape could arrive; the flag makes such a second call return at once.
    fechando_ = true;
    // Zeroed first, so a cash part is handed back only when the payment is accepted.
    VrPC = Fixo();
    if (AtualizaAcerto(false)) {
        VrPC = ValorDoCampo(EdVrPC);
        FormBase::done(QDialog::Accepted);
    } else if (Cheques.empty()
               || MsgSimNao(QStringLiteral("Recebimento por Conta : ") + financeiro::TextoValor(valorConta_)
                            + QStringLiteral("\rValor acertado : ") + EdVrAcert->text()
                            + QStringLiteral("\r\rValor do recebimento está diferente do valor acertado.\r\r"
                                             "Deseja cancelar os cheques recebidos ?"))) {
        // The list is emptied before closing, so a cancelled dialog leaves no cheques for its
        // caller. done() is called directly because going through reject() would stop at the flag.
        Cheques.clear();
        FormBase::done(QDialog::Rejected);
    }
    // Cleared again so that closing can be tried once more after a "no".
    fechando_ = false;
}

} // namespace vx
