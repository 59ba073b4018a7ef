/*
 * Runs three data-entry dialogs over rows of the shared module's data sets: the transmitter and
 * accountant registers, which share one class told apart by a flag, and the credits and debits of
 * one month. Loading fills the fields from the row found, or with blanks or zeros, and keeps a
 * snapshot of that row. Saving checks the fields, compares the stored row with the snapshot,
 * writes only if it is accepted, and then reloads. The registers load on each show; the monthly
 * form loads when its month field is left, and saves only for the month it loaded.
 */
#include "fiscal_files/registros_fiscais.h"

#include "ui_TFContabilista.h"
#include "ui_TFSOCD.h"
#include "ui_TFTransmissor.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "parties/fornecfunc_campos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <utility>

namespace vx {

using registros::Ident;

namespace {

// A masked edit's text, or "" when it holds only its mask.
QString semMascaraVaziaRF(const QLineEdit *e)
{
    return SoMascara(e) ? QString() : e->text();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Transmitter and accountant

TFCadastroFiscal::TFCadastroFiscal(bool transmissor, QWidget *pai) : FormBase(pai), transmissor_(transmissor) {}

TFCadastroFiscal::~TFCadastroFiscal() = default;

// Finds the widgets by object name, so the derived constructor must run setupUi first. A widget
// one of the two forms lacks stays null, and the other methods test for that before using it.
void TFCadastroFiscal::inicia()
{
    auto le = [this](const char *n) { return findChild<QLineEdit *>(QString::fromLatin1(n)); };
    // A button's place in this list is the number tipo() gives and the TIPO column stores, so the
    // buttons must keep their numbering from 0 without a gap.
    for (int k = 0; k < 3; ++k)
        if (auto *r = findChild<QRadioButton *>(QStringLiteral("RGrpIdent%1").arg(k)))
            RGrpIdent << r;
    // The identification edit has a different name in each form. Its label is found from that
    // name, so an edit renamed in the form needs its label renamed with it.
    MEdIdent = le(transmissor_ ? "MEdIdent" : "MEdCPF_CNPJ");
    LblIdent = findChild<QLabel *>(QStringLiteral("Lbl") + MEdIdent->objectName());
    EdCodEmp = le("EdCodEmp");
    EdRazaoSoc = le("EdRazaoSoc");
    EdNomeFant = le("EdNomeFant");
    EdContato = le("EdContato");
    EdCargo = le("EdCargo");
    EdCRC = le("EdCRC");
    MEdFone = le("MEdFone");
    MEdFax = le("MEdFax");
    EdEnder = le("EdEnder");
    EdNumero = le("EdNumero");
    EdComp = le("EdComp");
    EdBairro = le("EdBairro");
    EdCidade = le("EdCidade");
    EdUF = le("EdUF");
    MEdCEP = le("MEdCEP");
    EdEMail = le("EdEMail");
    BtnGravar = findChild<QPushButton *>(QStringLiteral("BtnGravar"));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));

    configuraCampos();
    defineBotaoAbandonar(BtnAbandonar);
    defineBotaoGravar(BtnGravar);
    for (int k = 0; k < RGrpIdent.size(); ++k)
        connect(RGrpIdent[k], &QRadioButton::clicked, this, [this, k] { RGrpIdentClick(k); });
    regraSaida(MEdIdent, [this] { return MEdIdentExit(); });
    if (EdCodEmp)
        regraSaida(EdCodEmp, [this] { return EdCodEmpExit(); });
    new fornecfunc::RegraCidade(this, EdCidade, EdUF);
    // Texts in upper case, the e-mail in lower case.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // Masked edits keep their text as typed, and EdCidade is left to the RegraCidade made
        // above.
        if (!e->inputMask().isEmpty() || e == EdCidade)
            continue;
        const bool minusculas = e == EdEMail;
        // textEdited comes only from the user's typing, so the setText inside does not call this
        // again, and values loaded by FormShow keep their stored case.
        connect(e, &QLineEdit::textEdited, this, [e, minusculas](const QString &t) {
            // setText moves the cursor to the end; without putting it back, typing in the middle
            // of a text would jump after each key.
            const int p = e->cursorPosition();
            e->setText(minusculas ? t.toLower() : t.toUpper());
            e->setCursorPosition(p);
        });
    }
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

void TFCadastroFiscal::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// The SQL that FormShow sets stays on this data set, and BtnGravarClick reopens it with the same
// select.
db::DataSet *TFCadastroFiscal::conjunto() const
{
    return transmissor_ ? FModuleSif->IBDSTransmissor : FModuleSif->IBDSContabilista;
}

// With no button checked the answer is 0, the same as the first button.
int TFCadastroFiscal::tipo() const
{
    for (int k = 0; k < RGrpIdent.size(); ++k)
        if (RGrpIdent[k]->isChecked())
            return k;
    return 0;
}

// The button's number alone does not say the kind: each form reads it through its own function.
Ident TFCadastroFiscal::ident() const
{
    return transmissor_ ? registros::IdentTransmissor(tipo()) : registros::IdentContabilista(tipo());
}

void TFCadastroFiscal::FormShow()
{
    db::DataSet *ds = conjunto();
    ds->close();
    ds->limpaParametros();
    // Rows with Flag 3 are left out. Only the first of the others is edited; the order makes the
    // reopening in BtnGravarClick pick by the same rule.
    ds->setSql(QStringList{transmissor_ ? QStringLiteral("select * from Transmissor") : QStringLiteral("select * from Contabilista"),
                           QStringLiteral("where Flag <> 3"), QStringLiteral("order by Identific")});
    ds->open();
    const bool temLinha = !ds->isEmpty();
    // With no row every text is empty, which clears whatever the fields showed before.
    auto col = [ds, temLinha](const char *n) { return temLinha ? ds->campo(QString::fromLatin1(n)).asString() : QString(); };
    const int t = temLinha ? ds->campo(QStringLiteral("TIPO")).asInteger() : 0;
    // A TIPO outside the buttons goes to the nearest one: with three buttons, 7 selects index 2
    // and -1 selects index 0.
    const int indice = qBound(0, t, int(RGrpIdent.size()) - 1);
    RGrpIdent[indice]->setChecked(true);
    // This must come before the identification is filled in, because it clears that field and
    // changes its mask.
    RGrpIdentClick(indice);
    MEdIdent->setText(col("IDENTIFIC"));
    if (EdCodEmp)
        EdCodEmp->setText(col("LOJA"));
    EdRazaoSoc->setText(col("RAZAOSOC"));
    // EdNomeFant stands for EdContato and EdCargo too: the three are in the form together or not
    // at all.
    if (EdNomeFant) {
        EdNomeFant->setText(col("NOMEFANT"));
        EdContato->setText(col("CONTATO"));
        EdCargo->setText(col("CARGO"));
    }
    if (EdCRC)
        EdCRC->setText(col("CRC"));
    MEdFone->setText(col("FONE"));
    MEdFax->setText(col("FAX"));
    EdEnder->setText(col("ENDER"));
    EdNumero->setText(col("NUMERO"));
    EdComp->setText(col("COMP"));
    EdBairro->setText(col("BAIRRO"));
    EdCidade->setText(col("CIDADE"));
    EdUF->setText(col("UF"));
    MEdCEP->setText(col("CEP"));
    EdEMail->setText(col("EMAIL"));
    // The absence of a row is recorded as well, so that saving can compare it with what is stored
    // by then.
    carregada_ = temLinha ? LinhaCarregada::de(*ds) : LinhaCarregada::nenhuma();
    reiniciaEdicao();
    if (isVisible())
        RGrpIdent[indice]->setFocus();
}

// Also called by FormShow. The number typed is dropped even when the button clicked was already
// the chosen one, since it was typed under the mask being replaced.
void TFCadastroFiscal::RGrpIdentClick(int indice)
{
    if (indice >= 0 && indice < RGrpIdent.size())
        RGrpIdent[indice]->setChecked(true);
    const Ident i = ident();
    MEdIdent->clear();
    MEdIdent->setInputMask(registros::MascaraIdent(i));
    LblIdent->setText(registros::NomeIdent(i));
    MEdIdent->setMaximumWidth(i == Ident::CGF ? 90 : i == Ident::CNPJ ? 150 : 120);
    AjustaLarguraCampo(MEdIdent);   // wide enough for a CNPJ with letters
}

bool TFCadastroFiscal::MEdIdentExit()
{
    return MostraResultado(registros::ConfereIdent(ident(), MEdIdent->text()));
}

// Needs EdCodEmp, so callers test for it first. An accepted store code is replaced by the form the
// check gives back; a refused one stays as typed.
bool TFCadastroFiscal::EdCodEmpExit()
{
    const ResultadoRegraCom<QString> loja = registros::ConfereLoja(EdCodEmp->text());
    if (!MostraResultado(loja))
        return false;
    EdCodEmp->setText(loja.valor);
    return true;
}

void TFCadastroFiscal::BtnGravarClick()
{
    registros::Cadastro c;
    c.ident = ident();
    c.identific = MEdIdent->text();
    c.loja = EdCodEmp ? EdCodEmp->text() : QString();
    c.razaoSoc = EdRazaoSoc->text();
    c.contato = EdContato ? EdContato->text() : QString();
    c.crc = EdCRC ? EdCRC->text() : QString();
    c.ender = EdEnder->text();
    c.cidade = EdCidade->text();
    c.uf = EdUF->text();
    c.cep = MEdCEP->text();
    const QString falta = transmissor_ ? registros::FaltaTransmissor(c) : registros::FaltaContabilista(c);
    if (!falta.isEmpty()) {
        MsgErro(transmissor_ ? registros::MsgFaltaTransmissor(falta) : registros::MsgFaltaContabilista(falta));
        // The name of the missing field picks where the focus goes, so these texts must match
        // those the check returns. A name not listed here falls to EdCidade.
        QWidget *campo = falta == QLatin1String("Loja")            ? static_cast<QWidget *>(EdCodEmp)
                         : falta == registros::NomeIdent(c.ident)   ? MEdIdent
                         : falta == QLatin1String("Razão Social")   ? EdRazaoSoc
                         : falta == QLatin1String("Contato")        ? EdContato
                         : falta == QLatin1String("CRC")            ? EdCRC
                         : falta == QLatin1String("Endereço")       ? EdEnder
                         : falta == QLatin1String("CEP")            ? MEdCEP
                                                                    : EdCidade;
        if (isVisible())
            campo->setFocus();
        return;
    }
    // The exits may have been skipped by a click straight on "Gravar".
    if (!MostraResultado(registros::ConfereIdent(c.ident, c.identific)) || (EdCodEmp && !EdCodEmpExit())) {
        if (isVisible())
            MEdIdent->setFocus();
        return;
    }
    db::DataSet *ds = conjunto();
    // Ending the open transaction first keeps the row from being read again through that
    // transaction's older view of the data.
    if (ds->transacao() && ds->transacao()->ativa())
        ds->transacao()->rollback();
    ds->close();
    ds->open();
    // When the row is refused, nothing is written and the form shows the stored row in place of
    // what was typed.
    if (!ConfereLinhaCarregada(ds, carregada_)) {
        FormShow();
        return;
    }
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    auto def = [ds](const char *n, const QString &v) { ds->campo(QString::fromLatin1(n)).setAsString(v); };
    if (EdCodEmp)
        def("LOJA", EdCodEmp->text());
    ds->campo(QStringLiteral("TIPO")).setAsInteger(tipo());
    def("IDENTIFIC", MEdIdent->text());
    def("RAZAOSOC", EdRazaoSoc->text());
    if (EdNomeFant) {
        def("NOMEFANT", EdNomeFant->text());
        def("CONTATO", EdContato->text());
        def("CARGO", EdCargo->text());
    }
    if (EdCRC)
        def("CRC", EdCRC->text());
    // A phone or fax left blank is stored empty, not as the punctuation of its mask.
    def("FONE", semMascaraVaziaRF(MEdFone));
    def("FAX", semMascaraVaziaRF(MEdFax));
    def("ENDER", EdEnder->text());
    def("NUMERO", EdNumero->text());
    def("COMP", EdComp->text());
    def("BAIRRO", EdBairro->text());
    def("CIDADE", EdCidade->text());
    def("UF", EdUF->text());
    def("CEP", MEdCEP->text());
    def("EMAIL", EdEMail->text());
    ds->post();
    // Reading the row again renews the snapshot; otherwise a second save would be compared with
    // the row as it was before the first.
    FormShow();
}

TFTransmissor::TFTransmissor(QWidget *pai) : TFCadastroFiscal(true, pai)
{
    // The ui object only holds pointers and may go at the end of the constructor: the widgets
    // belong to the dialog, where inicia finds them.
    Ui::TFTransmissor ui;
    ui.setupUi(this);
    inicia();
}

TFContabilista::TFContabilista(QWidget *pai) : TFCadastroFiscal(false, pai)
{
    Ui::TFContabilista ui;
    ui.setupUi(this);
    inicia();
}

// ---------------------------------------------------------------------------------------
// Other credits and debits of a month

TFSOCD::TFSOCD(QWidget *pai) : FormBase(pai)
{
    Ui::TFSOCD ui;
    ui.setupUi(this);
    MEdMesAno = ui.MEdMesAno;
    EdValor = ui.EdValor;
    CBoxCondicao = ui.CBoxCondicao;
    PagCtrl = ui.PagCtrl;
    BtnGravar = ui.BtnGravar;
    BtnAbandonar = ui.BtnAbandonar;
    // Keyed by column name, this map drives loading, checking and saving alike. Each edit named in
    // the table must exist in the form, because the loops use it without a null test.
    for (const registros::ColunaSOCD &c : registros::ColunasSOCD)
        valores.insert(QString::fromLatin1(c.coluna), findChild<QLineEdit *>(QString::fromLatin1(c.edicao)));
    configuraCampos();
    defineBotaoAbandonar(BtnAbandonar);
    defineBotaoGravar(BtnGravar);
    ignoraMudanca(MEdMesAno);
    // The month is checked; leaving it loads that month's amounts.
    regraSaida(MEdMesAno, [this] { return MostraResultado(registros::ConfereMes(MEdMesAno->text())); });
    acaoSaida(MEdMesAno, [this] { return MEdMesAnoExit(); });
    // The decimal key: "." and "," both give "," (the numeric field's validator).
    for (QLineEdit *e : std::as_const(valores)) {
        defineFaixa(e);
        regraSaida(e, [this, e] { return EdCPresumidoExit(e); });
    }
    defineTabelas({QStringLiteral("SOCD")});
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFSOCD::~TFSOCD() = default;

void TFSOCD::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFSOCD::FormShow()
{
    PagCtrl->setCurrentIndex(0);
    MEdMesAno->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    for (QLineEdit *e : std::as_const(valores))
        e->setText(QStringLiteral("0,00"));
    EdValor->setText(QStringLiteral("0,00"));
    CBoxCondicao->setCurrentIndex(-1);
    // No month is loaded yet: the zeros shown are not that month's stored amounts, and leaving the
    // month field is what reads them.
    periodoCarregado_.clear();
    carregada_.limpa();
    reiniciaEdicao();
    if (isVisible())
        MEdMesAno->setFocus();
}

// Always lets the user leave, since the month is judged by the separate exit rule. A month without
// a row shows zeros and no condition.
bool TFSOCD::MEdMesAnoExit()
{
    const QString periodo = registros::PeriodoDeMesAno(MEdMesAno->text());
    db::DataSet *ds = FModuleSif->IBDSSOCD;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from SOCD"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Periodo = :PERIODO")});
    ds->setParametro(QStringLiteral("PERIODO"), periodo);
    ds->open();
    const bool temLinha = !ds->isEmpty();
    auto texto = [ds, temLinha](const QString &col) {
        return temLinha ? ds->campo(col).asFixo().paraTexto(2) : QStringLiteral("0,00");
    };
    EdValor->setText(texto(QStringLiteral("VALOR")));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        it.value()->setText(texto(it.key()));
    const QString cond = temLinha ? ds->campo(QStringLiteral("CONDICAO")).asString().trimmed() : QString();
    // D selects the first entry and C the second; anything else, or no row, leaves the box with no
    // choice.
    CBoxCondicao->setCurrentIndex(cond == QLatin1String("D") ? 0 : cond == QLatin1String("C") ? 1 : -1);
    periodoCarregado_ = periodo;
    carregada_ = temLinha ? LinhaCarregada::de(*ds) : LinhaCarregada::nenhuma();
    return true;
}

// Serves every amount field in the map, not just one.
bool TFSOCD::EdCPresumidoExit(QLineEdit *campo)
{
    return RegravaValor(campo);
}

void TFSOCD::BtnGravarClick()
{
    // The amounts belong to the month loaded when the month was left: a month shown but
    // never loaded (its exit refused) is not written.
    if (!confereRegras())
        return;
    // With the amounts of 01/2024 loaded and 02/2024 in the field, the periods differ: nothing is
    // written and the focus returns to the month, whose exit loads the right amounts.
    if (registros::PeriodoDeMesAno(MEdMesAno->text()) != periodoCarregado_) {
        MEdMesAno->setFocus();
        return;
    }
    // All amounts are read before the data set is touched, so one refused value leaves the row
    // unchanged.
    QMap<QString, Fixo> lidos;
    // The fields of the page not shown too (confereRegras checks those the user sees).
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        if (!RegravaValor(it.value())) {
            // The page holding the refused field is brought up first, as a field on a hidden page
            // could not take the focus. Whatever is not on page 1 is taken to be on page 0.
            PagCtrl->setCurrentWidget(PagCtrl->widget(PagCtrl->widget(1)->isAncestorOf(it.value()) ? 1 : 0));
            if (isVisible())
                it.value()->setFocus();
            return;
        }
        lidos.insert(it.key(), ValorDoCampo(it.value()));
    }
    db::DataSet *ds = FModuleSif->IBDSSOCD;
    if (!InsModDel(ds, QStringLiteral("Periodo"), periodoCarregado_, QStringLiteral("A"), carregada_)) {
        FormShow();
        return;
    }
    // Only the user's amounts: the month's carry stays as the returns left it.
    ds->campo(QStringLiteral("PERIODO")).setAsString(periodoCarregado_);
    for (auto it = lidos.cbegin(); it != lidos.cend(); ++it)
        ds->campo(it.key()).setAsFixo(it.value());
    ds->post();
    // The form goes back to the current month with zeros and nothing loaded, so another save needs
    // a month to be loaded again.
    FormShow();
}

} // namespace vx
