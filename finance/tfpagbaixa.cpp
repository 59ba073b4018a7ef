/*
 * Drives the settlement of one payable as a load followed by one write. Entering the choice group
 * or the settlement panel runs RGrpBaixaEnter, which reads the record through the shared IBDSPag
 * and copies its key, due date and amounts into members. The exit rules recompute from those
 * members, and the button handlers send the copied key with the edited amounts to the pagar rules.
 * After a write, refused or not, Limpa returns the form to its unloaded state, so the next
 * operation starts with a fresh read.
 */
#include "finance/tfpagbaixa.h"

#include "ui_TFPagBaixa.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/ui/campos.h"
#include "core/ui/larguras.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/pag_campos.h"
#include "finance/pag_regras.h"
#include "finance/tfpagloc.h"
#include "parties/fornecfunc_campos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vx {

namespace campos = financeiro::campos;

namespace {

// Whether a change on account that reaches the document's value settles it: asked by the
// form, before the rules lock anything.
bool perguntaBaixaParcial()
{
    return MsgSimNao(QString::fromUtf8(pagar::MsgPergBaixaParcial));
}

} // namespace

// The widget members are aliases of children that setupUi creates under this dialog, so Qt deletes
// them with it and only the ui holder needs freeing. setupUi has to run first, because the rules
// and connections below take those pointers.
TFPagBaixa::TFPagBaixa(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPagBaixa)
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo;
    EdCodFornec = ui->EdCodFornec;
    EdFornec = ui->EdFornec;
    EdTipo = ui->EdTipo;
    MEdDtDoc = ui->MEdDtDoc;
    MEdDtVenc = ui->MEdDtVenc;
    EdValor = ui->EdValor;
    EdJrMes = ui->EdJrMes;
    EdVrJuro = ui->EdVrJuro;
    MEdDtPgto = ui->MEdDtPgto;
    EdAtraso = ui->EdAtraso;
    EdVrPgto = ui->EdVrPgto;
    EdJrPgto = ui->EdJrPgto;
    MEdDtVrConta = ui->MEdDtVrConta;
    EdVrConta = ui->EdVrConta;
    EdVrPgtoPC = ui->EdVrPgtoPC;
    EdVrRest = ui->EdVrRest;
    ChBoxPJ = ui->ChBoxPJ;
    RBtnBaixar = ui->RGrpBaixa0;
    RBtnConta = ui->RGrpBaixa1;
    PnBaixa = ui->PnBaixa;
    PnVrPC = ui->PnVrPC;
    DBGrdPagPC = ui->DBGrdPagPC;
    for (QLineEdit *e : {EdValor, EdVrJuro, EdVrPgto, EdJrPgto, EdVrConta, EdVrPgtoPC, EdVrRest})
        AjustaLarguraCampo(e, QStringLiteral("9.999.999,99"));
    AjustaLarguraCampo(EdAtraso, QStringLiteral("9999"));
    BtnGravar = ui->BtnGravar;
    BtnAcrescentar = ui->BtnAcrescentar;
    BtnEliminar = ui->BtnEliminar;
    BtnAbandonar = ui->BtnAbandonar;
    DBGrdPagPC->setColumnCount(2);
    DBGrdPagPC->setHorizontalHeaderLabels({QStringLiteral("Valor"), QStringLiteral("Data")});
    DBGrdPagPC->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrdPagPC->setSelectionMode(QAbstractItemView::SingleSelection);
    fornecfunc::Maiusculas(EdCodigo);
    defineBotaoAbandonar(BtnAbandonar);
    ChBoxPJ->setChecked(true);

    // With an empty number the lookup list opens, and the record chosen there is read back through
    // IBDSPag. Moving the focus to RBtnBaixar then enters the choice group, whose rule loads the
    // payable in full. A dismissed list returns false.
    acaoSaida(EdCodigo, [this] {
        if (!EdCodigo->text().trimmed().isEmpty())
            return true;
        db::DataSet *ds = FModuleDoc->IBDSPag;
        if (ExecutaModal(PagLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
        EdCodigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
        EdCodFornec->setText(ds->campo(QStringLiteral("CODFORNEC")).asString());
        EdFornec->setText(ds->campo(QStringLiteral("FORNEC")).asString());
        ChBoxPJ->setChecked(fornecfunc::EhSim(ds->campo(QStringLiteral("PJ")).asString()));
        RBtnBaixar->setFocus();
        return true;
    });
    regraSaida(EdCodFornec, [this] { return InteiroOuVazio(EdCodFornec); });
    acaoSaida(EdCodFornec, [this] {
        // The supplier is looked up by code and PJ flag together, so a move to the check box must
        // not start the search with the flag the user is about to change.
        if (QApplication::focusWidget() == ChBoxPJ)
            return true;
        return campos::PegaFornecedor(EdCodFornec, EdFornec, ChBoxPJ->isChecked(), this);
    });
    // The payment date and the amount paid each recompute the others when left; a save
    // stores them as shown.
    regraSaida(MEdDtPgto, [this] { return !DataFutura(MEdDtPgto->text(), true); });
    acaoSaida(MEdDtPgto, [this] {
        const pagar::ValoresBaixa b = pagar::CalculaBaixa(campos::Data(MEdDtPgto), dtVenc_, vrJuro_, valor_, total_);
        EdAtraso->setText(QString::number(b.atraso));
        campos::PoeValor(EdJrPgto, b.jrPgto);
        campos::PoeValor(EdVrPgto, b.vrPgto);
        return true;
    });
    for (QLineEdit *e : {EdVrPgto, EdVrConta})
        defineFaixa(e);
    defineTabelas({QStringLiteral("PAG"), QStringLiteral("PAGPC")});
    regraSaida(EdVrPgto, [this] { return campos::SaiValor(EdVrPgto); });
    acaoSaida(EdVrPgto, [this] {
        // Here the dependency runs the other way from the payment date: the interest follows from
        // the amount typed, the document's value and the partial payments already made.
        campos::PoeValor(EdJrPgto, pagar::JuroDoValorPago(ValorDoCampo(EdVrPgto), valor_, total_));
        return true;
    });
    regraSaida(MEdDtVrConta, [this] { return !DataFutura(MEdDtVrConta->text(), true); });
    regraSaida(EdVrConta, [this] { return campos::SaiValor(EdVrConta); });

    // Entering the settlement choice (by keyboard or a click on either choice) loads the
    // named payable; entering the partial-payment panel may turn a settlement into partial
    // payments.
    regraEntrada(ui->RGrpBaixa, [this] {
        // Coming back to the group with a payable loaded must not read it again, which would
        // overwrite the payment figures being typed.
        if (!carregado_)
            RGrpBaixaEnter();
        return true;
    });
    // A click straight into the settlement panel loads the payable too, the user staying in
    // the field he chose when it is still open to him.
    regraEntrada(PnBaixa, [this] {
        if (carregado_)
            return true;
        // The load can open message boxes and moves the focus itself, so the field clicked is
        // noted beforehand. QPointer turns null if that widget is destroyed meanwhile.
        const QPointer<QWidget> destino = QApplication::focusWidget();
        RGrpBaixaEnter();
        // After a failed load carregado_ is false, and with partial payments on file the panel is
        // disabled; in both cases the focus stays where the load left it.
        if (carregado_ && destino && PnBaixa->isEnabled() && destino->isEnabled())
            destino->setFocus(Qt::MouseFocusReason);
        return true;
    });
    regraEntrada(PnVrPC, [this] {
        if (carregado_)
            PnVrPCEnter();
        return true;
    });
    // The clicked signal comes from the user's action and not from setChecked, so painel can set
    // both buttons without calling this handler again.
    for (QRadioButton *r : {RBtnBaixar, RBtnConta})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpBaixaClick(); });
    // textEdited fires for typing but not for setText, so loading or recomputing the fields does
    // not by itself enable the button.
    for (QLineEdit *e : {MEdDtPgto, EdVrPgto})
        connect(e, &QLineEdit::textEdited, this, [this] { BtnGravar->setEnabled(carregado_); });
    for (QLineEdit *e : {MEdDtVrConta, EdVrConta})
        connect(e, &QLineEdit::textEdited, this, [this] { BtnAcrescentar->setEnabled(carregado_); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAcrescentar, &QPushButton::clicked, this, [this] { BtnAcrescentarClick(); });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFPagBaixa::~TFPagBaixa()
{
    delete ui;
}

void TFPagBaixa::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // Both data sets live in FModuleDoc and outlast this form. Closing them drops a record left by
    // an earlier use, which the active() test after the lookup list could otherwise take for a
    // choice.
    FModuleDoc->IBDSPag->close();
    FModuleDoc->IBDSPagPC->close();
    limpaEdicoes();
    Limpa();
}

// Keeps the two choices and their panels in step: exactly one panel is enabled, so the fields of
// the other cannot take the focus.
void TFPagBaixa::painel(bool baixar)
{
    RBtnBaixar->setChecked(baixar);
    RBtnConta->setChecked(!baixar);
    PnBaixa->setEnabled(baixar);
    PnVrPC->setEnabled(!baixar);
}

// Brings the form back to no payable loaded. The copied key and amounts go along with the flag, so
// no figure of the previous document can enter the next calculation.
void TFPagBaixa::Limpa()
{
    carregado_ = false;
    codigo_.clear();
    codFornec_ = 0;
    valor_ = vrJuro_ = total_ = vrPgto_ = Fixo();
    dtVenc_ = QDate();
    DBGrdPagPC->setRowCount(0);
    for (QLineEdit *e : {EdCodigo, EdCodFornec, EdFornec, EdTipo})
        e->clear();
    for (QLineEdit *e : {EdValor, EdJrMes, EdVrJuro, EdJrPgto, EdVrPgto, EdVrConta, EdVrPgtoPC, EdVrRest})
        e->setText(QStringLiteral("0,00"));
    EdAtraso->setText(QStringLiteral("0"));
    for (QLineEdit *e : {MEdDtDoc, MEdDtVenc, MEdDtPgto, MEdDtVrConta})
        campos::PoeData(e, HojeLocal());
    painel(true);
    BtnGravar->setEnabled(false);
    BtnAcrescentar->setEnabled(false);
    BtnEliminar->setEnabled(false);
    EdCodigo->setFocus();
}

// Needs codigo_, codFornec_ and valor_ already set. The total is summed anew from the stored rows
// at each call: a value of 1.000,00 with partial payments of 300,00 and 200,00 shows 500,00 paid
// and 500,00 remaining.
void TFPagBaixa::mostraParciais()
{
    const std::vector<pagar::Parcial> p = pagar::Parciais(codigo_, codFornec_);
    DBGrdPagPC->setRowCount(int(p.size()));
    total_ = Fixo();
    for (int i = 0; i < int(p.size()); ++i) {
        DBGrdPagPC->setItem(i, 0, new QTableWidgetItem(financeiro::TextoValor(p[i].valor)));
        auto *data = new QTableWidgetItem(p[i].data.toString(QStringLiteral("dd/MM/yyyy")));
        // The cell keeps the real date beside its text, and BtnEliminarClick reads it from there
        // without parsing what is displayed.
        data->setData(Qt::UserRole, p[i].data);
        DBGrdPagPC->setItem(i, 1, data);
        total_ += p[i].valor;
    }
    // Selecting the first row gives the delete button a visible target from the start.
    if (!p.empty())
        DBGrdPagPC->selectRow(0);
    campos::PoeValor(EdVrPgtoPC, total_);
    campos::PoeValor(EdVrRest, valor_ - total_);
}

// Searches by number, supplier and PJ flag among records whose Flag is not 3. Not finding the
// payable, or declining to alter a settled one, clears the form and leaves carregado_ false, which
// the entry rules check afterwards.
void TFPagBaixa::RGrpBaixaEnter()
{
    bool ok = false;
    const int fornec = EdCodFornec->text().trimmed().toInt(&ok);
    db::DataSet *ds = FModuleDoc->IBDSPag;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from Pag"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and CodFornec = :CODFORNEC"),
                           QStringLiteral("and PJ = :PJ")});
    ds->setParametro(QStringLiteral("CODIGO"), EdCodigo->text().trimmed());
    // An empty or non-numeric supplier leaves ok false. The -1 merely fills the parameter, since
    // the test after the query refuses the load on ok alone.
    ds->setParametro(QStringLiteral("CODFORNEC"), ok ? fornec : -1);
    ds->setParametro(QStringLiteral("PJ"), fornecfunc::SimNao(ChBoxPJ->isChecked()));
    ds->open();
    if (!ok || ds->isEmpty()) {
        MsgErro(QStringLiteral("Número do documento não localizado.  Tente novamente."));
        Limpa();
        return;
    }
    auto c = [ds](const char *n) -> db::Campo & { return ds->campo(QString::fromLatin1(n)); };
    const bool baixado = fornecfunc::EhSim(c("BAIXA").asString());
    if (baixado) {
        if (!MsgSimNao(QStringLiteral("Documento já foi dado baixa.  Deseja alterar?"))) {
            Limpa();
            return;
        }
    }
    // Later writes name the payable by these copies of the number and supplier, not by the edits,
    // so retyping either after the load does not redirect them.
    codigo_ = c("CODIGO").asString();
    codFornec_ = c("CODFORNEC").asInteger();
    dtVenc_ = c("DTVENC").asDate();
    valor_ = c("VALOR").asFixo();
    vrJuro_ = c("VRJURO").asFixo();
    vrPgto_ = c("VRPGTO").asFixo();
    EdTipo->setText(c("TIPO").asString());
    campos::PoeData(MEdDtDoc, c("DTDOC").asDate());
    campos::PoeData(MEdDtVenc, dtVenc_);
    EdFornec->setText(c("FORNEC").asString());
    campos::PoeValor(EdValor, valor_);
    campos::PoeValor(EdJrMes, c("JRMES").asFixo());
    campos::PoeValor(EdVrJuro, vrJuro_);
    if (baixado) {
        campos::PoeData(MEdDtPgto, c("DTPGTO").asDate());
        campos::PoeValor(EdJrPgto, c("VRJRPGTO").asFixo());
        campos::PoeValor(EdVrPgto, vrPgto_);
        // The delay is not taken from the record; it stays blank until the payment date is left
        // and CalculaBaixa works it out.
        EdAtraso->clear();
    }
    // Must be set before the focus moves below: the choice group's entry rule tests it and would
    // otherwise start another load.
    carregado_ = true;
    mostraParciais();
    if (DBGrdPagPC->rowCount() > 0) {
        BtnEliminar->setEnabled(true);
        painel(false);
        // Puts the settlement fields back to neutral values, replacing any stored payment the
        // settled branch has just filled in, because the partial payments are what counts here.
        campos::PoeData(MEdDtPgto, HojeLocal());
        EdAtraso->setText(QStringLiteral("0"));
        EdJrPgto->setText(QStringLiteral("0,00"));
        EdVrPgto->setText(QStringLiteral("0,00"));
        RBtnConta->setFocus();
    } else {
        painel(true);
        RBtnBaixar->setFocus();
    }
}

void TFPagBaixa::RGrpBaixaClick()
{
    // Partial payments settle the payable themselves: no settlement at once over them.
    if (carregado_ && DBGrdPagPC->rowCount() > 0 && EdCodigo->text().trimmed() == codigo_.trimmed()) {
        painel(false);
        return;
    }
    painel(RBtnBaixar->isChecked());
}

void TFPagBaixa::PnVrPCEnter()
{
    // vrPgto_ is the payment stored with the record at load time. Zero means there is no
    // settlement to reopen and the panel opens without a question.
    if (vrPgto_.ehZero())
        return;
    if (!MsgSimNao(QStringLiteral("Documento já dado baixa.  Deseja mudar a baixa do documento por valores dados por conta ?"))) {
        Limpa();
        return;
    }
    // Zeroing the copy after a successful reopening keeps the question from returning at every
    // entry into the panel. A refused reopening clears the form.
    if (MostraResultado(pagar::ReabreBaixa(codigo_, codFornec_)))
        vrPgto_ = Fixo();
    else
        Limpa();
}

void TFPagBaixa::BtnGravarClick()
{
    if (!carregado_ || !confereRegras())
        return;
    // Interest and amount are sent as they stand in the edits. The result is shown but not tested,
    // so a refused settlement has to be loaded again as well.
    MostraResultado(pagar::BaixaPag(codigo_, codFornec_, ChBoxPJ->isChecked(), campos::Data(MEdDtPgto), ValorDoCampo(EdJrPgto),
                           ValorDoCampo(EdVrPgto)));
    Limpa();
}

void TFPagBaixa::BtnAcrescentarClick()
{
    if (!carregado_ || !confereRegras())
        return;
    // The question is handed over as a function, leaving it to the rule whether and when to call
    // it.
    MostraResultado(pagar::AcrescentaParcial(codigo_, codFornec_, campos::Data(MEdDtVrConta), ValorDoCampo(EdVrConta),
                                    perguntaBaixaParcial));
    Limpa();
}

void TFPagBaixa::BtnEliminarClick()
{
    // currentRow gives -1 when no row is current, and the first row is taken instead. The row
    // count is tested before any cell is read, so an empty grid never reaches item().
    const int linha = DBGrdPagPC->currentRow() >= 0 ? DBGrdPagPC->currentRow() : 0;
    if (!carregado_ || DBGrdPagPC->rowCount() == 0)
        return;
    // The rule receives the document key and this date, not the row or the amount, so the date is
    // what identifies the partial payment.
    const QDate data = DBGrdPagPC->item(linha, 1)->data(Qt::UserRole).toDate();
    const QString pergunta = QStringLiteral("Data do Lançamento : ") + data.toString(QStringLiteral("dd/MM/yyyy"))
                             + QStringLiteral("\rValor por Conta : ") + DBGrdPagPC->item(linha, 0)->text()
                             + QStringLiteral("\r\rConfirma exclusão do valor dado por conta ?");
    if (MsgSimNao(pergunta))
        MostraResultado(pagar::EliminaParcial(codigo_, codFornec_, data, perguntaBaixaParcial));
    Limpa();
}

} // namespace vx
