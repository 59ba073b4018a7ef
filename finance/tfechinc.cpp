/*
 * Runs three forms on issued cheques: entry, clearing and the printing of a number range. Leaving
 * the account field settles the bank, and in the first two forms entering the cheque panel then
 * looks the cheque up by bank, account and number. The row found stays current in
 * FModuleDoc->IBDSECh, from which the template helpers fill the fields the two forms have in
 * common. The buttons pass the field contents to the cheques rules, which do the writing and
 * printing. Account first, number second is the order the lookups depend on.
 */
#include "finance/tfechinc.h"

#include "ui_TFEChBaixa.h"
#include "ui_TFEChInc.h"
#include "ui_TFEChPrint.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "finance/ech_regras.h"
#include "finance/financeiro_regras.h"
#include "parties/fornecfunc_campos.h"
#include "reporting/cheque/bemadp32.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace vx {

namespace campos = financeiro::campos;

namespace {

// The live cheque of the account's bank, the account and the number shown.
bool abreCheque(const QString &codBanco, const QString &conta, const QString &cheque)
{
    // The dataset is left open on the row found, and the callers read their fields from it, so
    // nothing may reopen IBDSECh between this call and those reads.
    db::DataSet *ds = FModuleDoc->IBDSECh;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from ECh"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodBanco = :CODBANCO"), QStringLiteral("and Cheque = :CHEQUE"),
                           QStringLiteral("and Conta = :CONTA")});
    ds->setParametro(QStringLiteral("CODBANCO"), codBanco.trimmed());
    ds->setParametro(QStringLiteral("CHEQUE"), cheque.trimmed());
    ds->setParametro(QStringLiteral("CONTA"), conta.trimmed());
    ds->open();
    return !ds->isEmpty();
}

// The cheque's key must be typed before it is looked up: the account, then the number
// (the error shown and the field focused); true when both are there.
bool chaveEChInformada(QLineEdit *conta, QLineEdit *cheque)
{
    if (conta->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado conta correte"));
        conta->setFocus();
        return false;
    }
    // The number counts as given once it holds a digit, so blanks or separators alone do not pass.
    if (!TemDigito(cheque->text())) {
        MsgErro(QStringLiteral("Tem que ser informado número do cheque"));
        cheque->setFocus();
        return false;
    }
    return true;
}

// The account field's action on leaving: the account is named (it must exist) and its
// bank, agency and holder are shown.  An account already named and left unchanged keeps
// its bank: a row chosen in the list stays the one chosen, also where two banks share the
// account number.
bool saidaContaECh(campos::CamposConta &c, QWidget *pai)
{
    // Compared in the same trimmed upper-case form in which nomeada is stored. Clearing a form
    // empties the bank field but leaves nomeada as it was, so the test for a bank code is what
    // forces a new lookup when the same account is typed again.
    const QString conta = c.conta->text().trimmed().toUpper();
    if (!conta.isEmpty() && conta == c.nomeada && !c.codBanco->text().trimmed().isEmpty())
        return true;
    if (!campos::PegaConta(c.conta->text(), pai))
        return false;
    campos::PoeConta(c);
    // Taken from the field after PoeConta has filled it, not from conta as typed, so the next
    // leave is compared with what the form then shows.
    c.nomeada = c.conta->text().trimmed().toUpper();
    return true;
}

// The payee of the current cheque into the panels.
void poeFavorecido(QRadioButton *fornec, QRadioButton *outros, QWidget *pnlFornec, QWidget *pnlOutros, QLineEdit *codFornec,
                   QLineEdit *nomeFornec, QLineEdit *nomeOutros, QCheckBox *pj)
{
    db::DataSet *ds = FModuleDoc->IBDSECh;
    // Column FORNEC holds the payee's name in both cases, and REPFORNEC decides whether it belongs
    // in the supplier panel or in the free-text one.
    const bool rep = fornecfunc::EhSim(ds->campo(QStringLiteral("REPFORNEC")).asString());
    // setChecked does not emit clicked, so RGrpRepFornecClick does not run here. It would empty
    // the payee fields and enable Gravar on a cheque that was merely loaded.
    fornec->setChecked(rep);
    outros->setChecked(!rep);
    pnlFornec->setVisible(rep);
    pnlOutros->setVisible(!rep);
    // The fields of the other kind are emptied as well, or the payee of the cheque shown before
    // would linger in the hidden panel.
    codFornec->setText(rep ? ds->campo(QStringLiteral("CODFORNEC")).asString() : QString());
    nomeFornec->setText(rep ? ds->campo(QStringLiteral("FORNEC")).asString() : QString());
    nomeOutros->setText(rep ? QString() : ds->campo(QStringLiteral("FORNEC")).asString());
    pj->setChecked(fornecfunc::EhSim(ds->campo(QStringLiteral("FORNECPJ")).asString()));
}

// The account fields of a form pointed at its widgets; answers them as the account lookup
// fills them.
template <class F, class Ui>
campos::CamposConta ligaContaECh(F *f, Ui *ui)
{
    // Kept apart from ligaChequeECh because the print form has the account fields but no single
    // cheque or payee. The braces must follow the member order of CamposConta.
    f->EdConta = ui->EdConta;
    f->EdCodBanco = ui->EdCodBanco;
    f->EdBanco = ui->EdBanco;
    f->EdAgencia = ui->EdAgencia;
    f->EdTitular = ui->EdTitular;
    return {f->EdConta, f->EdCodBanco, f->EdBanco, f->EdAgencia, f->EdTitular};
}

// The cheque and payee fields of the entry and clearing forms pointed at their widgets.
template <class F, class Ui>
void ligaChequeECh(F *f, Ui *ui)
{
    f->MEdCheque = ui->MEdCheque;
    f->MEdData = ui->MEdData;
    f->EdValor = ui->EdValor;
    f->EdCodFornec = ui->EdCodFornec;
    f->EdFornec = ui->EdFornec;
    f->EdOutros = ui->EdOutros;
    f->EdObs = ui->EdObs;
    f->RBtnFornec = ui->RGrpRepFornec0;
    f->RBtnOutros = ui->RGrpRepFornec1;
    f->ChBoxFornecPJ = ui->ChBoxFornecPJ;
    f->PnlFornec = ui->PnlFornec;
    f->PnlOutros = ui->PnlOutros;
}

// The account's action on leaving (it is named; bank and holder shown) and the cheque
// number's check (normalised once an account is given).
template <class F>
void regrasContaChequeECh(F *f, campos::CamposConta *conta)
{
    // The lambda keeps the pointer, so conta must live as long as the form; the callers pass the
    // address of their member conta_. The widgets have to be linked before this runs.
    f->acaoSaida(f->EdConta, [f, conta] { return saidaContaECh(*conta, f); });
    // This rule tidies the number and refuses nothing. A missing account is dealt with on entry to
    // the field and again by chaveEChInformada.
    f->regraSaida(f->MEdCheque, [f] {
        if (!f->EdConta->text().trimmed().isEmpty())
            campos::NormalizaCheque(f->MEdCheque, true);
        return true;
    });
}

// Entering the cheque panel pnl (by keyboard or a click into any of its fields) loads the
// cheque (carrega); the number cannot be entered before the account.
template <class F, class Carrega>
void carregaAoEntrarECh(F *f, QWidget *pnl, Carrega carrega)
{
    f->regraEntrada(f->MEdCheque, [f] {
        if (!f->EdConta->text().trimmed().isEmpty())
            return true;
        f->EdConta->setFocus();   // the number names a cheque of an account only
        return false;
    });
    // The panel is entered whatever the lookup gave. The entry form relies on this, since a number
    // that is not found is how a new cheque begins.
    f->regraEntrada(pnl, [carrega] {
        carrega();
        return true;
    });
}

// Clears the account, cheque and payee fields: today's date, a supplier who is a legal
// person as the payee.
template <class F>
void limpaChequeECh(F *f)
{
    // The value is left to each caller, because the entry form restarts it at 0,00 and the
    // clearing form leaves it blank.
    for (QLineEdit *e : {f->EdConta, f->EdCodBanco, f->EdBanco, f->EdAgencia, f->EdTitular, f->MEdCheque, f->EdCodFornec,
                         f->EdFornec, f->EdOutros, f->EdObs})
        e->clear();
    campos::PoeData(f->MEdData, HojeLocal());
    f->RBtnFornec->setChecked(true);
    // The panels are switched by hand, as setChecked does not trigger the click handler that would
    // do it.
    f->PnlFornec->setVisible(true);
    f->PnlOutros->setVisible(false);
    f->ChBoxFornecPJ->setChecked(true);
}

// The loaded cheque's date, value, note and payee into the form.
template <class F>
void mostraChequeECh(F *f)
{
    // Valid after abreCheque has returned true. The account fields are not touched, as they were
    // filled when the account was left.
    db::DataSet *ds = FModuleDoc->IBDSECh;
    campos::PoeData(f->MEdData, ds->campo(QStringLiteral("DATA")).asDate());
    campos::PoeValor(f->EdValor, ds->campo(QStringLiteral("VALOR")).asFixo());
    f->EdObs->setText(ds->campo(QStringLiteral("OBS")).asString());
    poeFavorecido(f->RBtnFornec, f->RBtnOutros, f->PnlFornec, f->PnlOutros, f->EdCodFornec, f->EdFornec, f->EdOutros,
                  f->ChBoxFornecPJ);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Entry

TFEChInc::TFEChInc(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFEChInc)
{
    ui->setupUi(this);
    // The linking comes first, because the loops and rules below already use the member pointers.
    conta_ = ligaContaECh(this, ui);
    ligaChequeECh(this, ui);
    PnlCh = ui->PnlCh;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnNovo = ui->BtnNovo;
    BtnAbandonar = ui->BtnAbandonar;
    for (QLineEdit *e : {EdConta, EdOutros, EdObs})
        fornecfunc::Maiusculas(e);
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    regrasContaChequeECh(this, &conta_);
    regraSaida(MEdData, [this] { return ValidaData(MEdData->text(), true); });
    defineFaixa(EdValor);
    defineTabelas({QStringLiteral("ECH")});
    regraSaida(EdValor, [this] { return campos::SaiValor(EdValor); });
    regraSaida(EdCodFornec, [this] { return InteiroOuVazio(EdCodFornec); });
    // Going from the code to the check box skips the supplier lookup, since the box is passed to
    // PegaFornecedor and the user may be about to change it.
    acaoSaida(EdCodFornec, [this] {
        if (QApplication::focusWidget() == ChBoxFornecPJ)
            return true;
        return campos::PegaFornecedor(EdCodFornec, EdFornec, ChBoxFornecPJ->isChecked(), this);
    });
    carregaAoEntrarECh(this, PnlCh, [this] { CarregaCheque(); });
    // Connected to clicked and not to toggled, so that loading or clearing a cheque can set the
    // buttons without wiping the payee.
    for (QRadioButton *r : {RBtnFornec, RBtnOutros})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpRepFornecClick(); });
    // Typing enables Gravar, while values set by the program do not, so a cheque just loaded
    // starts with nothing to save.
    for (QLineEdit *e : {MEdCheque, MEdData, EdValor, EdCodFornec, EdOutros, EdObs})
        connect(e, &QLineEdit::textEdited, this, [this] { BtnGravar->setEnabled(true); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { Limpa(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFEChInc::~TFEChInc()
{
    delete ui;
}

void TFEChInc::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    Limpa();
}

void TFEChInc::Limpa()
{
    limpaChequeECh(this);
    EdValor->setText(QStringLiteral("0,00"));
    // An empty carregado_ tells GravaECh that no stored cheque was read into the form.
    carregado_.reset();
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    EdConta->setFocus();
}

// A change of payee kind discards the old payee completely, so a supplier code cannot be saved
// along with a free-text name.
void TFEChInc::RGrpRepFornecClick()
{
    EdCodFornec->clear();
    EdFornec->clear();
    EdOutros->clear();
    PnlFornec->setVisible(RBtnFornec->isChecked());
    PnlOutros->setVisible(RBtnOutros->isChecked());
    BtnGravar->setEnabled(true);
}

void TFEChInc::CarregaCheque()
{
    if (!chaveEChInformada(EdConta, MEdCheque))
        return;
    // Reset before the search, or the stamp of the cheque read earlier would go along with a
    // different number.
    carregado_.reset();
    // Not finding the cheque is no error here: what has been typed stays, and the form goes on as
    // the entry of a new one.
    if (!abreCheque(EdCodBanco->text(), EdConta->text(), MEdCheque->text())) {
        BtnExcluir->setEnabled(false);
        return;
    }
    db::DataSet *ds = FModuleDoc->IBDSECh;
    // Tested before anything is shown, so a cleared cheque never gets its data into this form and
    // cannot be altered or deleted from it.
    if (fornecfunc::EhSim(ds->campo(QStringLiteral("BAIXA")).asString())) {
        MsgErro(QStringLiteral("Cheque foi dado baixa.  Alteração negada."));
        Limpa();
        return;
    }
    mostraChequeECh(this);
    // Stamps the row as read. BtnGravarClick passes it on with the edits, and BtnExcluirClick
    // takes it as the sign that a cheque is loaded.
    carregado_ = CarimboLido::de(*ds);
    BtnExcluir->setEnabled(true);
}

void TFEChInc::BtnGravarClick()
{
    if (!confereRegras())
        return;
    // CarregaCheque is called here for its messages: with part of the key missing it shows the
    // error, focuses the field and returns before any lookup.
    if (EdConta->text().trimmed().isEmpty() || !TemDigito(MEdCheque->text())) {
        CarregaCheque();
        return;
    }
    cheques::DadosECh d;
    d.conta = EdConta->text();
    d.codBanco = EdCodBanco->text();
    d.banco = EdBanco->text();
    d.agencia = EdAgencia->text();
    d.titular = EdTitular->text();
    d.cheque = MEdCheque->text();
    d.data = campos::Data(MEdData);
    d.valor = ValorDoCampo(EdValor);
    d.repFornec = RBtnFornec->isChecked();
    // toInt gives 0 for a blank code, which is the case for a free-text payee because
    // RGrpRepFornecClick empties the field.
    d.codFornec = EdCodFornec->text().trimmed().toInt();
    d.fornec = d.repFornec ? EdFornec->text() : EdOutros->text();
    d.fornecPJ = ChBoxFornecPJ->isChecked();
    d.obs = EdObs->text();
    const ResultadoRegra r = cheques::GravaECh(d, carregado_);
    // When Foca finds a field for the failure, the form stays filled in for correction; otherwise
    // it is cleared.
    if (!MostraResultado(r)) {
        if (!Foca(r))
            Limpa();
        return;
    }
    // Saved first: a print that fails or is given up never loses the cheque.
    if ((cheques::UsaImpressoraCheque() || cheques::ExisteLayoutCheque(d.codBanco))
        && MsgSimNao(QStringLiteral("Deseja imprimir cheque ?")))
        MostraResultado(cheques::ImprimeCheque(d.codBanco, d.conta, financeiro::FormataCheque(d.cheque),
                                      &TBemaDP32::PerguntaPosicionado));
    Limpa();
}

void TFEChInc::BtnExcluirClick()
{
    db::DataSet *ds = FModuleDoc->IBDSECh;
    // IBDSECh is shared, so an open row alone does not prove that this form loaded it; carregado_
    // does.
    if (carregado_ && ds->active() && !ds->isEmpty()) {
        // The key comes from the row and not from the fields, which may have been retyped since
        // the cheque was loaded.
        const QString cheque = ds->campo(QStringLiteral("CHEQUE")).asString();
        const QString conta = ds->campo(QStringLiteral("CONTA")).asString();
        const QString banco = ds->campo(QStringLiteral("CODBANCO")).asString();
        if (MsgSimNao(QStringLiteral("Nº Cheque : ") + cheque + QStringLiteral("\rNº Conta : ") + conta
                      + QStringLiteral("\rFornecedor : ") + ds->campo(QStringLiteral("FORNEC")).asString()
                      + QStringLiteral("\r\rConfirma Exclusão ?")))
            MostraResultado(cheques::ExcluiECh(banco, conta, cheque));
    }
    Limpa();
}

// ---------------------------------------------------------------------------------------
// Clearing

TFEChBaixa::TFEChBaixa(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFEChBaixa)
{
    ui->setupUi(this);
    conta_ = ligaContaECh(this, ui);
    ligaChequeECh(this, ui);
    MEdDtComp = ui->MEdDtComp;
    PnlChComp = ui->PnlChComp;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    // The payee is only displayed while clearing, so its kind cannot be switched.
    for (QRadioButton *r : {RBtnFornec, RBtnOutros})
        r->setEnabled(false);
    for (QLineEdit *e : {EdConta, EdObs})
        fornecfunc::Maiusculas(e);
    defineBotaoAbandonar(BtnAbandonar);
    regrasContaChequeECh(this, &conta_);
    // A blank date passes, because saving without one is the way to take a clearing back. A typed
    // date is refused when DataFutura finds it in the future.
    regraSaida(MEdDtComp, [this] { return !TemDigito(MEdDtComp->text()) || !DataFutura(MEdDtComp->text(), true); });
    carregaAoEntrarECh(this, PnlChComp, [this] { CarregaCheque(); });
    // Typing alone is not enough here: Gravar stays off until a cheque has been loaded.
    for (QLineEdit *e : {MEdDtComp, EdObs})
        connect(e, &QLineEdit::textEdited, this, [this] { BtnGravar->setEnabled(carregado_); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFEChBaixa::~TFEChBaixa()
{
    delete ui;
}

void TFEChBaixa::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    Limpa();
}

void TFEChBaixa::Limpa()
{
    limpaChequeECh(this);
    EdValor->clear();
    MEdDtComp->clear();
    carregado_ = false;
    BtnGravar->setEnabled(false);
    EdConta->setFocus();
}

void TFEChBaixa::CarregaCheque()
{
    if (!chaveEChInformada(EdConta, MEdCheque))
        return;
    // Unlike on the entry form, an unknown number is an error, since clearing needs a cheque that
    // has already been issued.
    if (!abreCheque(EdCodBanco->text(), EdConta->text(), MEdCheque->text())) {
        MsgErro(QStringLiteral("Cheque não cadastrado em  \"Cheques Emitidos\"."));
        EdConta->setFocus();
        return;
    }
    db::DataSet *ds = FModuleDoc->IBDSECh;
    mostraChequeECh(this);
    // Shown before the question below, so the user can see the present clearing date while
    // deciding whether to change it.
    campos::PoeData(MEdDtComp, ds->campo(QStringLiteral("DTCOMP")).asDate());
    if (fornecfunc::EhSim(ds->campo(QStringLiteral("BAIXA")).asString())
        && !MsgSimNao(QStringLiteral("Cheque já foi dado baixa.  Deseja alterar."))) {
        Limpa();
        return;
    }
    // Set after the question, so a cheque the user declined to alter does not count as loaded.
    carregado_ = true;
    BtnGravar->setEnabled(false);
}

void TFEChBaixa::BtnGravarClick()
{
    if (!carregado_ || !confereRegras())
        return;
    // An empty dtComp stands for no clearing date. A typed date is passed as that day, whereas a
    // blank field passes nothing and only after the user confirms that the cheque leaves the
    // cleared state. Answering No clears the form and writes nothing.
    std::optional<QDate> dtComp;
    if (TemDigito(MEdDtComp->text())) {
        dtComp = campos::Data(MEdDtComp);
    } else if (!MsgSimNao(QStringLiteral("Deseja retirar o cheque da baixa ?"))) {
        Limpa();
        return;
    }
    MostraResultado(cheques::BaixaECh(EdCodBanco->text(), EdConta->text(), MEdCheque->text(), dtComp, EdObs->text()));
    Limpa();
}

// ---------------------------------------------------------------------------------------
// Print run

TFEChPrint::TFEChPrint(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFEChPrint)
{
    ui->setupUi(this);
    conta_ = ligaContaECh(this, ui);
    MEdInicial = ui->MEdInicial;
    MEdFinal = ui->MEdFinal;
    PrgBarPrint = ui->PrgBarPrint;
    BtnListar = ui->BtnListar;
    BtnAbandonar = ui->BtnAbandonar;
    fornecfunc::Maiusculas(EdConta);
    defineBotaoAbandonar(BtnAbandonar);
    acaoSaida(EdConta, [this] { return saidaContaECh(conta_, this); });
    // Both limits are normalised on leaving and neither is refused, so a blank one gets as far as
    // the run.
    for (QLineEdit *e : {MEdInicial, MEdFinal})
        regraSaida(e, [e] {
            campos::NormalizaCheque(e, false);
            return true;
        });
    connect(BtnListar, &QPushButton::clicked, this, [this] { semSaidas([this] { BtnListarClick(); }); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFEChPrint::~TFEChPrint()
{
    delete ui;
}

void TFEChPrint::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    Limpa();
}

void TFEChPrint::Limpa()
{
    PrgBarPrint->setValue(0);
    for (QLineEdit *e : {EdConta, EdCodBanco, EdBanco, EdAgencia, EdTitular, MEdInicial, MEdFinal})
        e->clear();
    EdConta->setFocus();
}

void TFEChPrint::BtnListarClick()
{
    if (!confereRegras())
        return;
    // The numbers go over as typed, and ImprimeRun reports back through the callback with the
    // count done and the total.
    const ResultadoRegraCom<cheques::RunImpresso> r =
        cheques::ImprimeRun(EdCodBanco->text(), EdConta->text(), MEdInicial->text(), MEdFinal->text(),
                            [this](int feitos, int total) {
                                // The maximum is set first because QProgressBar ignores a value
                                // outside its range: with the maximum still at 100, step 120 of
                                // 150 would not show.
                                PrgBarPrint->setMaximum(total);
                                PrgBarPrint->setValue(feitos);
                            },
                            &TBemaDP32::PerguntaPosicionado);
    MostraResultado(r);
    // A run that failed with nothing printed, was not interrupted and had no first number keeps
    // the account and asks for that number. With two cheques printed before a failure, impressos
    // is 2 and the form is cleared instead.
    if (!r.feito() && !r.valor.interrompido && r.valor.impressos == 0 && !TemDigito(MEdInicial->text())) {
        MEdInicial->setFocus();
        return;
    }
    Limpa();
}

} // namespace vx
