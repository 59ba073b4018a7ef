/*
 * Handles received cheques in three dialogs, for entry, clearing and repass, over the common base
 * FormChequeChave. The base reads the key of bank, number and account from the edits, looks it up
 * in RCh and fills the fields the forms share. In each form the key comes first, and entering the
 * panel behind it loads the cheque through an entry rule. Entry accepts an unknown key as a new
 * cheque; clearing and repass demand a registered one and save only with carregado_ set. Writes go
 * to the chequerec rules with the key read again from the edits.
 */
#include "finance/tfrchinc.h"

#include "ui_TFRChBaixa.h"
#include "ui_TFRChInc.h"
#include "ui_TFRChRepInc.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"
#include "parties/cliente_campos.h"
#include "parties/fornecloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace reccampos;

namespace {

// Flags are stored as text. Null, empty or any other spelling counts as no, and the comparison is
// case-sensitive.
bool sim(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("Sim");
}

} // namespace

// --- Key ---------------------------------------------------------------------------------------

chequerec::ChaveCheque FormChequeChave::chave() const
{
    // The search and the writes both take the key from here, so they agree on its form: trimmed,
    // the number passed through FormataCheque and the account in capitals.
    return {EdCodBanco->text().trimmed(), financeiro::FormataCheque(MEdCheque->text()), EdConta->text().trimmed().toUpper()};
}

// Checks bank, number and account in that order and reports only the first one missing. With the
// bank filled and the other two empty, the message asks for the cheque number and the focus goes
// to MEdCheque.
bool FormChequeChave::chaveCompleta()
{
    const chequerec::ChaveCheque k = chave();
    const char *falta = k.codBanco.isEmpty() ? "banco" : k.cheque.isEmpty() ? "número do cheque" : k.conta.isEmpty() ? "número da conta" : nullptr;
    if (!falta)
        return true;
    MsgErro(QStringLiteral("Tem que ser informado o ") + QString::fromUtf8(falta));
    (k.codBanco.isEmpty() ? EdCodBanco : k.cheque.isEmpty() ? MEdCheque : EdConta)->setFocus();
    return false;
}

// Returns an empty map when no live cheque has the key. A cheque that is found puts in all the
// columns, null ones included, so isEmpty tests existence and not content.
QVariantMap FormChequeChave::leCheque() const
{
    static const QStringList cols{"CODVINC", "AGENCIA", "DATA", "VALOR", "CODVEND", "VEND", "TITULAR", "TPJ", "CNPJ_CPF",
                                  "PJ", "CODCLIENTE", "CLIENTE", "OBS", "DEVOL", "BAIXA", "REP", "DTCOMP1", "DTCOMP2",
                                  "DTRECONF", "REPFORNEC", "CODFORNEC", "FORNEC", "FPJ", "DTREP"};
    const chequerec::ChaveCheque k = chave();
    // The select list is joined from cols, which is why column i of the row belongs to cols[i]
    // below; a new column is added in that one place. upper on both sides finds an account stored
    // in small letters too.
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select ") + cols.join(QStringLiteral(", "))
            + QStringLiteral(" from RCh where Flag <> 3 and CodBanco = cast(? as varchar(3)) and Cheque = cast(? as varchar(7)) "
                             "and upper(Conta) = upper(cast(? as varchar(15)))"),
        {k.codBanco, k.cheque, k.conta});
    QVariantMap m;
    if (!l.empty())
        for (int i = 0; i < cols.size(); ++i)
            m.insert(cols[i], l[0][i]);
    return m;
}

// The lookup for the forms that cannot create a cheque. An empty result means the user has already
// been told why and the focus has moved, so callers just return false.
std::optional<QVariantMap> FormChequeChave::leChequeCadastrado()
{
    if (!chaveCompleta())
        return std::nullopt;
    QVariantMap c = leCheque();
    if (c.isEmpty()) {
        MsgErro(QStringLiteral("Cheque não cadastrado em  \"Cheques Recebidos\"."));
        EdCodBanco->setFocus();
        return std::nullopt;
    }
    return c;
}

// The edits come in as parameters because the forms keep them under different members: the amount
// is EdValor in entry and clearing but EdVrCheque in the repass.
void FormChequeChave::mostraDadosCheque(const QVariantMap &c, QLineEdit *data, QLineEdit *valor, QLineEdit *titular,
                                        QLineEdit *codCliente, QLineEdit *cliente, QLineEdit *obs)
{
    PoeDataNoCampo(data, c.value("DATA").toDate());
    PoeValorNoCampo(valor, FixoDe(c.value("VALOR")));
    titular->setText(c.value("TITULAR").toString());
    codCliente->setText(c.value("CODCLIENTE").toString());
    cliente->setText(c.value("CLIENTE").toString());
    obs->setText(c.value("OBS").toString());
}

// To be called once the derived constructor has assigned the key edits, since they are used here
// at once. novo may be null, as in the clearing form, which has no such button.
void FormChequeChave::configuraChave(bool ofereceInclusaoBanco, QWidget *abandonar, QWidget *novo)
{
    CaixaAlta(EdConta);
    MascaraCheque(MEdCheque);
    if (abandonar)
        isentaSaida(abandonar);
    if (novo)
        isentaSaida(novo);
    regraSaida(EdCodBanco, [this] { return ConfereCodigoBanco(EdCodBanco); });
    acaoSaida(EdCodBanco, [this, ofereceInclusaoBanco] { return InformaBanco(EdCodBanco, EdBanco, this, ofereceInclusaoBanco); });
    // The account completes the cheque's key; leaving it loads the cheque.
    regraSaida(EdConta, [this] { return chaveCompleta(); });
    // The number is rewritten in its standard form only when a bank is given. This rule always
    // lets the focus go; a missing number is reported by chaveCompleta when the account is left.
    regraSaida(MEdCheque, [this] {
        if (!EdCodBanco->text().trimmed().isEmpty())
            MEdCheque->setText(financeiro::FormataCheque(MEdCheque->text()));
        return true;
    });
}

// --- Entry ---------------------------------------------------------------------------------------

TFRChInc::TFRChInc(QWidget *pai) : FormChequeChave(pai), ui(new Ui::TFRChInc)
{
    // The base class holds the key edits but does not create them: they must be assigned from the
    // layout before configuraChave runs.
    ui->setupUi(this);
    EdCodBanco = ui->EdCodBanco; EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta;
    PnlCheque = ui->PnlCheque; ChBoxTPJ = ui->ChBoxTPJ; MEdCNPJ_CPF = ui->MEdCNPJ_CPF; MEdData = ui->MEdData;
    EdValor = ui->EdValor; EdTitular = ui->EdTitular; EdCodCliente = ui->EdCodCliente; EdCliente = ui->EdCliente;
    EdObs = ui->EdObs; EdAgencia = ui->EdAgencia; EdCodVend = ui->EdCodVend; EdVend = ui->EdVend;
    RBtnJuridica = ui->RBtnJuridica; RBtnFisica = ui->RBtnFisica; BtnGravar = ui->BtnGravar; BtnExcluir = ui->BtnExcluir;
    BtnNovo = ui->BtnNovo; BtnAbandonar = ui->BtnAbandonar;
    CaixaAlta(EdTitular);
    CaixaAlta(EdObs);
    MascaraData(MEdData);
    defineBotaoAbandonar(BtnAbandonar);
    configuraChave(true, BtnAbandonar, BtnNovo);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    // Entering the cheque panel (by keyboard or a click into any of its fields) loads the cheque.
    regraEntrada(PnlCheque, [this] { return MEdChequeEnter(); });
    regraSaida(MEdCNPJ_CPF, [this] {
        // A masked edit returns its separators even with nothing typed, so the bare mask is turned
        // into an empty text before validation.
        const QString n = VazioSeMascara(MEdCNPJ_CPF->text());
        return ChBoxTPJ->isChecked() ? ValidaCNPJ(n, true) : ValidaCPF(n, true);
    });
    regraSaida(MEdData, [this] { return ValidaData(MEdData->text(), true); });
    defineFaixa(EdValor);
    defineTabelas({QStringLiteral("RCH")});
    regraSaida(EdValor, [this] { return SaidaValor(EdValor); });
    regraSaida(EdCodCliente, [this] { return InteiroOuVazio(EdCodCliente); });
    acaoSaida(EdCodCliente, [this] { return cliente::InformaCliente(RBtnJuridica->isChecked(), EdCodCliente, EdCliente, this); });
    regraSaida(EdCodVend, [this] { return InteiroOuVazio(EdCodVend); });
    acaoSaida(EdCodVend, [this] { return InformaVendedor(EdCodVend, EdVend, this); });
    // Only typing fires textEdited. A loaded cheque therefore leaves the save button disabled
    // until the user changes something.
    for (QLineEdit *ed : {MEdData, EdValor, EdTitular, MEdCNPJ_CPF, EdCodCliente, EdObs, EdAgencia, EdCodVend})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnGravar->setEnabled(true); });
    connect(RBtnJuridica, &QRadioButton::clicked, this, [this] { BtnGravar->setEnabled(true); });
    connect(RBtnFisica, &QRadioButton::clicked, this, [this] { BtnGravar->setEnabled(true); });
    connect(ChBoxTPJ, &QCheckBox::clicked, this, [this](bool pj) {
        TitularPJ(pj);
        BtnGravar->setEnabled(true);
    });
    // The field rules are checked again here, before the handler, because BtnGravarClick itself
    // tests only the amount.
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnGravarClick();
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { LimpaCampos(); });
    // Runs last because it uses the widgets, masks and ui labels prepared above.
    LimpaCampos();
}

TFRChInc::~TFRChInc()
{
    delete ui;
}

// Switches the holder's document between CNPJ and CPF. The number is cleared because the two
// differ in length and format, 14 positions against 11, so what was typed under one mask has no
// meaning under the other.
void TFRChInc::TitularPJ(bool pj)
{
    ChBoxTPJ->setChecked(pj);
    MEdCNPJ_CPF->clear();
    ui->LblMEdCNPJ_CPF->setText(pj ? QStringLiteral("CNPJ do Títular") : QStringLiteral("CPF do Títular"));
    MEdCNPJ_CPF->setInputMask(pj ? MascaraCNPJ() : QStringLiteral("999.999.999-99;_"));
    AjustaLarguraCampo(MEdCNPJ_CPF);
}

// Also sets the starting choices: client as legal entity, holder as individual with the CPF mask,
// and today's date. Disabling the buttons comes after the fields are reset, so an empty form
// offers neither save nor delete.
void TFRChInc::LimpaCampos()
{
    carregado_ = false;
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdTitular, EdCodCliente, EdCliente, EdObs, EdAgencia,
                          EdCodVend, EdVend})
        ed->clear();
    PoeValorNoCampo(EdValor, Fixo());
    RBtnJuridica->setChecked(true);
    TitularPJ(false);
    PoeDataNoCampo(MEdData, HojeLocal());
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    EdCodBanco->setFocus();
}

// Returns false only when the key is incomplete, chaveCompleta having moved the focus to the
// missing part. Every other outcome returns true, a refused cheque included.
bool TFRChInc::MEdChequeEnter()
{
    if (!chaveCompleta())
        return false;
    const QVariantMap c = leCheque();
    carregado_ = false;
    // An unknown key stands for a new cheque: no message is shown and the panel opens for typing.
    if (c.isEmpty())
        return true;
    // The rule decides from the returned, cleared, repassed and CODVINC columns; an empty reason
    // means the cheque may be altered.
    const QString motivo = chequerec::MotivoEntradaNegada(c.value("DEVOL").toString(), c.value("BAIXA").toString(),
                                                           c.value("REP").toString(), c.value("CODVINC").toString());
    if (!motivo.isEmpty()) {
        MsgErro(motivo + QStringLiteral("  Alteração negada."));
        LimpaCampos();
        // True although the cheque was refused: LimpaCampos has already sent the focus to the bank
        // code.
        return true;
    }
    EdAgencia->setText(c.value("AGENCIA").toString());
    mostraDadosCheque(c, MEdData, EdValor, EdTitular, EdCodCliente, EdCliente, EdObs);
    EdCodVend->setText(c.value("CODVEND").toString());
    EdVend->setText(c.value("VEND").toString());
    // Has to come before the number is filled in: TitularPJ clears that edit and installs the mask
    // the stored number must fit.
    TitularPJ(sim(c.value("TPJ")));
    MEdCNPJ_CPF->setText(c.value("CNPJ_CPF").toString());
    (sim(c.value("PJ")) ? RBtnJuridica : RBtnFisica)->setChecked(true);
    carregado_ = true;
    BtnExcluir->setEnabled(true);
    return true;
}

void TFRChInc::BtnGravarClick()
{
    // Stops a zero amount before the data is gathered, and leaves the form as typed with the focus
    // on the amount.
    if (ValorDoCampo(EdValor).ehZero()) {
        MsgErro(QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
        EdValor->setFocus();
        return;
    }
    chequerec::DadosCheque d;
    const chequerec::ChaveCheque k = chave();
    d.codBanco = k.codBanco;
    d.banco = EdBanco->text();
    d.cheque = k.cheque;
    d.conta = k.conta;
    d.agencia = EdAgencia->text();
    d.data = DataDoCampo(MEdData);
    d.valor = ValorDoCampo(EdValor);
    // An empty code is sent as a null QVariant and not as 0, so that no salesman stays distinct
    // from a salesman numbered zero. The client code below follows the same rule.
    d.codVend = EdCodVend->text().trimmed().isEmpty() ? QVariant() : QVariant(LeInteiro(EdCodVend->text()));
    d.vend = EdVend->text();
    d.tpj = ChBoxTPJ->isChecked();
    d.titular = EdTitular->text();
    d.cnpjCpf = VazioSeMascara(MEdCNPJ_CPF->text());
    d.pj = RBtnJuridica->isChecked();
    d.codCliente = EdCodCliente->text().trimmed().isEmpty() ? QVariant() : QVariant(LeInteiro(EdCodCliente->text()));
    d.cliente = EdCliente->text();
    d.obs = EdObs->text();
    // The form is cleared only on success; after a refusal everything typed stays on screen to be
    // corrected.
    if (MostraResultado(chequerec::GravaCheque(d)))
        LimpaCampos();
}

// The cheque to delete is named by the key in the edits at this moment. The form is cleared
// afterwards even when the user answers No.
void TFRChInc::BtnExcluirClick()
{
    if (MsgSimNao(QStringLiteral("Nº do Cheque : ") + chave().cheque + QStringLiteral("\rTítular : ") + EdTitular->text()
                  + QStringLiteral("\rCliente : ") + EdCliente->text() + QStringLiteral("\r\rConfirma Exclusão ?")))
        MostraResultado(chequerec::ExcluiCheque(chave()));
    LimpaCampos();
}

// --- Clearing ------------------------------------------------------------------------------------

TFRChBaixa::TFRChBaixa(QWidget *pai) : FormChequeChave(pai), ui(new Ui::TFRChBaixa)
{
    ui->setupUi(this);
    EdCodBanco = ui->EdCodBanco; EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta;
    PnlComp = ui->PnlComp; MEdDtComp1 = ui->MEdDtComp1; MEdDtComp2 = ui->MEdDtComp2; EdObs = ui->EdObs;
    MEdData = ui->MEdData; EdValor = ui->EdValor; EdTitular = ui->EdTitular; EdCodCliente = ui->EdCodCliente;
    EdCliente = ui->EdCliente; ChBoxDevol = ui->ChBoxDevol; BtnGravar = ui->BtnGravar; BtnAbandonar = ui->BtnAbandonar;
    CaixaAlta(EdCodBanco);
    CaixaAlta(EdObs);
    for (QLineEdit *ed : {MEdDtComp1, MEdDtComp2, MEdData})
        MascaraData(ed);
    defineBotaoAbandonar(BtnAbandonar);
    // No bank inclusion is offered here: clearing works only on cheques already registered.
    configuraChave(false, BtnAbandonar, nullptr);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    regraEntrada(PnlComp, [this] { return PnlCompEnter(); });
    // An empty date is allowed, and an empty first date is how the user asks to undo a clearing. A
    // filled one may not lie in the future. ed is captured by value because the rule outlives the
    // loop.
    for (QLineEdit *ed : {MEdDtComp1, MEdDtComp2})
        regraSaida(ed, [ed] { return RemoveMascara(ed->text()).isEmpty() || !DataFutura(ed->text(), true); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnGravarClick();
    });
    // Entering the second clearing date without a first one: it is cleared and the remark
    // comes next (a second date alone means nothing).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        // focusChanged is sent for the whole application, so this lets through only a move into
        // the second date from another widget of this same visible window. A null antes, as when
        // the application regains the focus, is ignored.
        if (agora != MEdDtComp2 || antes == MEdDtComp2 || !isVisible() || !antes || antes->window() != this)
            return;
        if (!RemoveMascara(MEdDtComp1->text()).isEmpty())
            return;
        MEdDtComp2->clear();
        EdObs->setFocus(Qt::TabFocusReason);
    });
    LimpaCampos();
}

TFRChBaixa::~TFRChBaixa()
{
    delete ui;
}

// Offers today in both clearing dates until a loaded cheque replaces them with its own.
void TFRChBaixa::LimpaCampos()
{
    carregado_ = false;
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdObs, EdValor, EdTitular, EdCodCliente, EdCliente})
        ed->clear();
    for (QLineEdit *ed : {MEdData, MEdDtComp1, MEdDtComp2})
        PoeDataNoCampo(ed, HojeLocal());
    ChBoxDevol->setChecked(false);
    BtnGravar->setEnabled(false);
    EdCodBanco->setFocus();
}

// Returns false only when no registered cheque was found. The refusals below return true because
// LimpaCampos has already moved the focus to the bank code.
bool TFRChBaixa::PnlCompEnter()
{
    const std::optional<QVariantMap> lido = leChequeCadastrado();
    if (!lido)
        return false;
    const QVariantMap &c = *lido;
    // Tested first: a repassed cheque is refused whatever its clearing state.
    if (sim(c.value("REP"))) {
        MsgErro(QStringLiteral("Cheque foi repassado.  Baixa negada."));
        LimpaCampos();
        return true;
    }
    if (sim(c.value("BAIXA"))) {
        // A filled DTRECONF makes the clearing final, so the user is not even asked. Without it, a
        // cleared cheque can still be altered after confirmation.
        if (!c.value("DTRECONF").isNull()) {
            MsgErro(QStringLiteral("Cheque já foi dado baixa e teve sua baixa reconfirmada.  Alteração negada."));
            LimpaCampos();
            return true;
        }
        if (!MsgSimNao(QStringLiteral("Cheque já foi dado baixa.  Deseja alterar."))) {
            LimpaCampos();
            return true;
        }
    }
    mostraDadosCheque(c, MEdData, EdValor, EdTitular, EdCodCliente, EdCliente, EdObs);
    PoeDataNoCampo(MEdDtComp1, c.value("DTCOMP1").toDate());
    PoeDataNoCampo(MEdDtComp2, c.value("DTCOMP2").toDate());
    ChBoxDevol->setChecked(sim(c.value("DEVOL")));
    carregado_ = true;
    // Save is available right after the load, without waiting for an edit, since the dates on
    // screen may already be the ones wanted.
    BtnGravar->setEnabled(true);
    return true;
}

void TFRChBaixa::BtnGravarClick()
{
    if (!carregado_)
        return;
    const QDate d1 = DataDoCampo(MEdDtComp1);
    // The first date chooses the operation. With it the cheque is cleared, the second date going
    // along only if it is valid; without it the save becomes a request to take the cheque out of
    // clearing, which the user has to confirm.
    if (d1.isValid()) {
        const QDate d2 = DataDoCampo(MEdDtComp2);
        MostraResultado(chequerec::BaixaCheque(chave(), d1, d2.isValid() ? std::optional<QDate>(d2) : std::nullopt, EdObs->text(),
                                      ChBoxDevol->isChecked()));
    } else if (MsgSimNao(QStringLiteral("Deseja retirar o cheque da baixa ?"))) {
        MostraResultado(chequerec::RetiraBaixa(chave()));
    }
    // Runs in all cases, so a refused clearing or a No also means naming the cheque again.
    LimpaCampos();
}

// --- Repass --------------------------------------------------------------------------------------

TFRChRepInc::TFRChRepInc(QWidget *pai) : FormChequeChave(pai), ui(new Ui::TFRChRepInc)
{
    ui->setupUi(this);
    EdCodBanco = ui->EdCodBanco; EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta;
    PnlRep = ui->PnlRep; PnlFornec = ui->PnlFornec; PnlOutros = ui->PnlOutros; MEdDtRep = ui->MEdDtRep;
    EdCodFornec = ui->EdCodFornec; EdFornec = ui->EdFornec; EdOutros = ui->EdOutros; EdObs = ui->EdObs;
    MEdData = ui->MEdData; EdVrCheque = ui->EdVrCheque; EdTitular = ui->EdTitular; EdCodCliente = ui->EdCodCliente;
    EdCliente = ui->EdCliente; RBtnFornec = ui->RBtnFornec; RBtnOutros = ui->RBtnOutros; ChBoxFPJ = ui->ChBoxFPJ;
    BtnGravar = ui->BtnGravar; BtnExcluir = ui->BtnExcluir; BtnNovo = ui->BtnNovo; BtnAbandonar = ui->BtnAbandonar;
    CaixaAlta(EdCodBanco);
    CaixaAlta(EdOutros);
    CaixaAlta(EdObs);
    MascaraData(MEdDtRep);
    MascaraData(MEdData);
    defineBotaoAbandonar(BtnAbandonar);
    // Like clearing, the repass does not offer to include a bank, but it does have a button for
    // starting anew.
    configuraChave(false, BtnAbandonar, BtnNovo);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    // The party of the repass (supplier or other) belongs to the repass: moving between its
    // panels and the date or the note is no new entry, and does not read the stored repass
    // over what the user changed.
    regraEntrada({PnlRep, PnlFornec, PnlOutros}, [this] { return PnlRepEnter(); });
    regraSaida(MEdDtRep, [this] { return !DataFutura(MEdDtRep->text(), true); });
    // The PJ flag and the choice of party decide how the supplier code is read, so the user must
    // be able to reach them while the code is still empty or unknown.
    isentaSaida(ChBoxFPJ);
    isentaSaida(RBtnFornec);
    isentaSaida(RBtnOutros);
    regraSaida(EdCodFornec, [this] { return InteiroOuVazio(EdCodFornec); });
    // A typed code is searched with the PJ flag. When the code is empty or finds nothing, the
    // supplier list opens for the same kind of person. Both routes leave the supplier current in
    // IBDSFornec, from which code and name are then read.
    acaoSaida(EdCodFornec, [this] {
        db::DataSet *ds = FModulePA->IBDSFornec;
        const QString t = EdCodFornec->text().trimmed();
        bool achou = false;
        if (!t.isEmpty()) {
            // Checked before the text is converted for the query parameter.
            if (!ValidaInteiro(t, true))
                return false;
            ds->close();
            ds->limpaParametros();
            ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and PJ = :PJ")});
            ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(t));
            ds->setParametro(QStringLiteral("PJ"), ChBoxFPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
            ds->open();
            achou = !ds->isEmpty();
        }
        if (!achou) {
            TFFornecLoc &loc = FornecLoc(this);
            loc.PessoaJuridica = ChBoxFPJ->isChecked();
            // A choice in the list is not enough by itself: the data set must also be open on a
            // record, or the fields read below would have no supplier behind them.
            if (ExecutaModal(loc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
                return false;
        }
        EdCodFornec->setText(ds->campo(QStringLiteral("CODIGO")).asString());
        EdFornec->setText(ds->campo(QStringLiteral("NOME")).asString());
        return true;
    });
    connect(RBtnFornec, &QRadioButton::clicked, this, [this] { RGrpEmClick(true); });
    connect(RBtnOutros, &QRadioButton::clicked, this, [this] { RGrpEmClick(false); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnGravarClick();
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { LimpaCampos(); });
    LimpaCampos();
}

TFRChRepInc::~TFRChRepInc()
{
    delete ui;
}

// Shows the panel of the chosen party and hides the other. It always empties the party fields, so
// a caller that has a stored party to show must fill it in afterwards.
void TFRChRepInc::RGrpEmClick(bool fornecedor)
{
    RBtnFornec->setChecked(fornecedor);
    RBtnOutros->setChecked(!fornecedor);
    PnlFornec->setVisible(fornecedor);
    PnlFornec->setEnabled(fornecedor);
    PnlOutros->setVisible(!fornecedor);
    PnlOutros->setEnabled(!fornecedor);
    EdCodFornec->clear();
    EdFornec->clear();
    EdOutros->clear();
}

void TFRChRepInc::LimpaCampos()
{
    carregado_ = false;
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdObs, EdTitular, EdCodCliente, EdCliente})
        ed->clear();
    PoeValorNoCampo(EdVrCheque, Fixo());
    // This also empties the supplier and other-party edits, which is why they are absent from the
    // list above.
    RGrpEmClick(true);
    ChBoxFPJ->setChecked(true);
    PoeDataNoCampo(MEdData, HojeLocal());
    PoeDataNoCampo(MEdDtRep, HojeLocal());
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    EdCodBanco->setFocus();
}

// Loads the cheque and, when it was already repassed, the stored repass for alteration. For a
// cheque not yet repassed, the party and the date stay as the form has them.
bool TFRChRepInc::PnlRepEnter()
{
    const std::optional<QVariantMap> lido = leChequeCadastrado();
    if (!lido)
        return false;
    const QVariantMap &c = *lido;
    // Clearing and repass exclude each other: a cleared cheque is refused here, as PnlCompEnter
    // refuses a repassed one.
    if (sim(c.value("BAIXA"))) {
        MsgErro(QStringLiteral("Cheque foi dado baixa.  Repasse negada."));
        LimpaCampos();
        return true;
    }
    mostraDadosCheque(c, MEdData, EdVrCheque, EdTitular, EdCodCliente, EdCliente, EdObs);
    if (sim(c.value("REP"))) {
        const bool fornecedor = sim(c.value("REPFORNEC"));
        // Must precede the texts below, because switching the panel clears them.
        RGrpEmClick(fornecedor);
        if (fornecedor) {
            // The FORNEC column holds the name in both cases, and REPFORNEC tells whether it
            // belongs to a supplier with a code or to another party.
            EdCodFornec->setText(c.value("CODFORNEC").toString());
            EdFornec->setText(c.value("FORNEC").toString());
        } else {
            EdOutros->setText(c.value("FORNEC").toString());
        }
        ChBoxFPJ->setChecked(sim(c.value("FPJ")));
        PoeDataNoCampo(MEdDtRep, c.value("DTREP").toDate());
    }
    carregado_ = true;
    BtnGravar->setEnabled(true);
    BtnExcluir->setEnabled(true);
    return true;
}

void TFRChRepInc::BtnGravarClick()
{
    if (!carregado_)
        return;
    chequerec::DadosRepasse r;
    r.fornecedor = RBtnFornec->isChecked();
    // For another party the code edit was emptied by RGrpEmClick, so a null code is sent.
    r.codFornec = EdCodFornec->text().trimmed().isEmpty() ? QVariant() : QVariant(LeInteiro(EdCodFornec->text()));
    // The name comes from the edit in the visible panel, so a single field serves both kinds of
    // party.
    r.fornec = r.fornecedor ? EdFornec->text() : EdOutros->text();
    r.fpj = ChBoxFPJ->isChecked();
    r.dtRep = DataDoCampo(MEdDtRep);
    r.obs = EdObs->text();
    MostraResultado(chequerec::Repassa(chave(), r));
    // Unlike cheque entry, a refused repass also clears the form, and the cheque has to be named
    // again.
    LimpaCampos();
}

void TFRChRepInc::BtnExcluirClick()
{
    if (!carregado_)
        return;
    // Only a confirmed cancellation clears the form; after a No the cheque and its repass stay on
    // screen.
    if (MsgSimNao(QStringLiteral("Nº Cheque : ") + chave().cheque + QStringLiteral("\rTítular : ") + EdTitular->text()
                  + QStringLiteral("\rCliente : ") + EdCliente->text()
                  + QStringLiteral("\r\rConfirma cancelamento de repasse ?"))) {
        MostraResultado(chequerec::CancelaRepasse(chave()));
        LimpaCampos();
    }
}

} // namespace vx
