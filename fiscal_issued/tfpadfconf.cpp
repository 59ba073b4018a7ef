/*
 * Collects what is needed to issue the fiscal document of one confirmation and saves it through
 * df::GravaDFConf. FormShow fills the pages from the control settings, the clock and the
 * confirmation's transport data; exit rules then check and reformat each field. BtnGravarClick
 * runs those rules again, gathers the controls with dados() and saves. The number is kept in
 * numeroGravado_ before the form closes with Accepted, because the caller reads it from there.
 */
#include "fiscal_issued/tfpadfconf.h"

#include "ui_TFPADFConf.h"

#include "core/controle.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/cidade_transporte.h"
#include "fiscal_issued/df_conf.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/servicos_df.h"
#include "fiscal_issued/tfcfop.h"
#include "fiscal_issued/tfpadfparc.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace vx {

namespace {

// Eleven required digits, with "_" shown where one is still to be typed.
const char *const MascaraCPF = "999.999.999-99;_";

} // namespace

// Creates the controls and attaches their rules; the starting values come from FormShow. CodConf
// and CodPed name the confirmation for the form's whole life.
TFPADFConf::TFPADFConf(const QString &codConf, const QString &codPed, QWidget *pai)
    : FormBase(pai), CodConf(codConf), CodPed(codPed), ui(new Ui::TFPADFConf)
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo;
    PagCtrl = ui->PagCtrl;
    BtnAnt = ui->BtnAnt;
    BtnProx = ui->BtnProx;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    // The document's fields take what their columns hold: an amount its column's largest
    // value as the user writes it, a text no more than the column keeps.
    defineTabelas({QStringLiteral("PADF")});
    configuraCampos();
    // The duplicatas' monthly rate is their receivables'.
    defineColuna(ui->REdJrMes, QStringLiteral("REC.JRMES"));
    defineBotaoAbandonar(BtnAbandonar);
    // The rules below capture this value, so the amounts keep the same number of decimals while
    // the form exists.
    const int dec = df::Decimais();
    regraSaida(EdCodigo, [this] {
        if (!SoDigitos(EdCodigo->text(), true))
            return false;
        // Blank and "000" both read as 0 and are refused before the number is filled out.
        if (EdCodigo->text().trimmed().toLongLong() == 0) {
            MsgErro(QStringLiteral("Tem que ser informado número do documento fiscal"));
            return false;
        }
        EdCodigo->setText(df::PreencheNumero(EdCodigo->text()));
        return true;
    });
    for (QLineEdit *e : {ui->MEdCFOP1, ui->MEdCFOP2, ui->MEdCFOP3, ui->MEdCFOP4})
        acaoSaida(e, [this, e] { return regraCFOP(e); });
    // A date with nothing but its mask counts as not filled in and passes. The lambda copies the
    // pointer, since the loop variable is gone by the time the field is left.
    for (QLineEdit *e : {ui->MEdDtEmissao, ui->MEdDtSaida})
        regraSaida(e, [e] { return SoMascara(e) || ValidaData(e->text(), true); });
    regraSaida(ui->MEdHsSaida, [this] { return SoMascara(ui->MEdHsSaida) || ValidaHora(ui->MEdHsSaida->text(), true); });
    for (QLineEdit *e : {ui->IEdQtParc, ui->IEdParcP, ui->IEdParcR, ui->IEdQtVol})
        regraSaida(e, [e] { return SoDigitos(e->text(), true); });
    // Amounts are written with the document's decimals and weights with three, as their
    // columns keep them: a field left rounds what was typed once, to them.
    for (QLineEdit *e : {ui->REdVrFrete, ui->REdVrSeguro, ui->REdVrOutras, ui->REdDescont, ui->REdVrDescont}) {
        DefineCasas(e, dec);
        regraSaida(e, [e, dec] { return RegravaValor(e, dec, true); });
    }
    // The duplicatas' monthly rate is kept with its column's two decimals, whatever the
    // document's: it shows them, as the duplicatas store it.
    DefineCasas(ui->REdJrMes, 2);
    regraSaida(ui->REdJrMes, [this] { return RegravaValor(ui->REdJrMes, 2, true); });
    for (QLineEdit *e : {ui->REdPesoBruto, ui->REdPesoLiq}) {
        DefineCasas(e, 3);
        regraSaida(e, [e] { return RegravaValor(e, 3, true); });
    }
    // The transporter as on the hand entry's transport page: the identification checked by
    // its kind, the city only from the municipalities.
    regraSaida(ui->EdTrIdent, [this] {
        // The index follows the tipos table below: 1 is checked as CNPJ, 2 as CPF, and 0, the CGF,
        // has no check.
        const int t = indiceRadio(ui->RGrpTrTipo);
        if (t == 1 && !SoMascara(ui->EdTrIdent))
            return ValidaCNPJ(ui->EdTrIdent->text(), true);
        if (t == 2 && !SoMascara(ui->EdTrIdent))
            return ValidaCPF(ui->EdTrIdent->text(), true);
        return true;
    });
    // An empty mask takes the mask off, so the CGF is typed freely.
    const struct {
        QRadioButton *botao;
        QString mascara;
        const char *rotulo;
    } tipos[] = {{ui->RGrpTrTipo0, QString(), "CGF"},
                 {ui->RGrpTrTipo1, MascaraCNPJ(), "CNPJ"},
                 {ui->RGrpTrTipo2, QString::fromLatin1(MascaraCPF), "CPF"}};
    // Each connection copies its row, because the table ends with the constructor while the
    // buttons go on using it.
    for (const auto &t : tipos)
        connect(t.botao, &QRadioButton::toggled, this, [this, t](bool marcado) {
            // toggled fires for the button going off as well as for the one going on; only the
            // latter sets the field.
            if (!marcado)
                return;
            ui->EdTrIdent->setInputMask(t.mascara);
            AjustaLarguraCampo(ui->EdTrIdent);
            // What was typed under the former mask belongs to another kind of identification, so
            // it is dropped.
            ui->EdTrIdent->clear();
            ui->Lbl42->setText(QString::fromLatin1(t.rotulo));
        });
    regraSaida(ui->EdTrCidade, [this] {
        // Without a city there can be no state, so the state goes with it; a city that was filled
        // in has to be confirmed by the lookup.
        if (ui->EdTrCidade->text().trimmed().isEmpty()) {
            ui->EdTrUF->clear();
            return true;
        }
        return buscaCidade();
    });
    // The filter sees the city's keys before the field does, which is what lets eventFilter hold
    // them back.
    ui->EdTrCidade->installEventFilter(this);
    // The state comes with the municipality; typing it could contradict the city.
    ui->EdTrUF->setReadOnly(true);
    // Leaving the observation goes on to "Gravar".
    regraSaida(ui->EdRefObs, [this] {
        if (BtnGravar->isEnabled())
            BtnGravar->setFocus(Qt::TabFocusReason);
        return true;
    });
    // "Gravar" waits for a change; typing the number is none.
    defineBotaoGravar(BtnGravar);
    ignoraMudanca(EdCodigo);
    // The description starts after the fifth character: "01 - ABC" gives "ABC". With CFOPDESCR on,
    // the operation leaves the description alone and regraCFOP fills it from the first CFOP.
    connect(ui->CBoxOperacao, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!Controle::SimDoControle(QStringLiteral("CFOPDESCR")))
            ui->EdCFOPDescr->setText(t.mid(5));
    });
    // The discount is typed as a percentage or as a value, the other one is computed.
    connect(ui->RGrpDescPorc0, &QRadioButton::toggled, this, [this](bool porPerc) {
        // One button is enough for both directions, since its toggled also fires when the other
        // one is chosen. Exactly one of the two fields is left open to typing.
        ui->REdDescont->setReadOnly(!porPerc);
        ui->REdVrDescont->setReadOnly(porPerc);
    });
    connect(BtnAnt, &QPushButton::clicked, this, [this] { mudaPagina(-1); });
    connect(BtnProx, &QPushButton::clicked, this, [this] { mudaPagina(1); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
    connect(PagCtrl, &QTabWidget::currentChanged, this, [this](int i) {
        // Follows the page however it was reached, by these buttons or by a click on a tab.
        BtnAnt->setEnabled(i > 0);
        BtnProx->setEnabled(i < PagCtrl->count() - 1);
    });
    // Handed to GravaDFConf, which may ask for the value and rate while saving. The dialog's
    // result code is not looked at: what its two fields hold on closing is the answer. Being a
    // member, the function can be replaced.
    pedeSimples = [this] {
        TFPADFSimplesCredICMS d(Fixo(), Fixo(), this);
        ExecutaModal(d);
        return std::pair<Fixo, Fixo>(d.valor(), d.aliquota());
    };
}

TFPADFConf::~TFPADFConf()
{
    delete ui;
}

void TFPADFConf::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Goes from general to particular: the loops give every control a neutral value, and the lines
// after them overwrite some. Moving a loop down would erase those values.
void TFPADFConf::FormShow()
{
    const int dec = df::Decimais();
    const QString zero = Fixo().paraTexto(dec);
    // The prefix of the object name picks the value: "REd" gets a zero with the document's
    // decimals, "IEd" a plain 0, and the rest become blank. A new numeric field needs the matching
    // prefix to start at zero.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == EdCodigo)
            continue;
        if (e->objectName().startsWith(QLatin1String("REd")))
            e->setText(zero);
        else if (e->objectName().startsWith(QLatin1String("IEd")))
            e->setText(QStringLiteral("0"));
        else
            e->clear();
    }
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(0);
    // The first button of a group is named as the group plus "0", so RGrpFatura starts with
    // RGrpFatura0. indiceRadio relies on the same naming.
    for (QGroupBox *g : findChildren<QGroupBox *>())
        if (auto *r = g->findChild<QRadioButton *>(g->objectName() + QStringLiteral("0")))
            r->setChecked(true);
    ui->MemoObs->clear();
    // The loop above left the first operation chosen; the form starts on the second.
    ui->CBoxOperacao->setCurrentIndex(1);
    if (!Controle::SimDoControle(QStringLiteral("CFOPDESCR")))
        ui->EdCFOPDescr->setText(ui->CBoxOperacao->currentText().mid(5));
    const QDate hoje = HojeLocal();
    ui->MEdDtEmissao->setText(hoje.toString(QStringLiteral("dd/MM/yy")));
    ui->MEdDtSaida->setText(hoje.toString(QStringLiteral("dd/MM/yy")));
    ui->MEdHsSaida->setText(AgoraLocal().time().toString(QStringLiteral("hh:mm")));
    // The loop wrote the weights with the document's decimals, but they are shown with three.
    ui->REdPesoBruto->setText(QStringLiteral("0,000"));
    ui->REdPesoLiq->setText(QStringLiteral("0,000"));
    ui->IEdQtParc->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("QTPARC"))));
    ui->IEdParcP->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("PARCP"))));
    ui->IEdParcR->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("PARCR"))));
    // Shown with two decimals whatever the document uses, as its exit rule does.
    ui->REdJrMes->setText(Controle::DecimalDoControle(QStringLiteral("TXPERM")).paraTexto(2));
    // The volumes, weight and unit the confirmation was given go on to the transport page.
    if (const std::optional<df::TransporteConf> t = df::TransporteDaConfirmacao(CodConf, CodPed)) {
        // Only what the confirmation really has replaces the defaults, so a missing volume or
        // weight stays at zero and a missing unit stays blank.
        if (t->qtVol > 0)
            ui->IEdQtVol->setText(QString::number(t->qtVol));
        if (!t->pesoBruto.ehZero())
            ui->REdPesoBruto->setText(t->pesoBruto.paraTexto(3));
        if (!t->especie.isEmpty())
            ui->EdEspecie->setText(t->especie.left(ui->EdEspecie->maxLength()));
    }
    // This is only a proposal: saving may settle on another number, which BtnGravarClick then
    // reports.
    EdCodigo->setText(df::ProximoNumero());
    PagCtrl->setCurrentIndex(0);
    // currentChanged does not fire when the first page is already showing, so the two buttons are
    // set by hand.
    BtnAnt->setEnabled(false);
    BtnProx->setEnabled(true);
    // Comes after the fields are filled, so the proposed values do not pass for the user's
    // changes.
    reiniciaEdicao();
    EdCodigo->setFocus();
}

// Accepts a code that is in use, or has one chosen from the list. The first CFOP is required: left
// blank it finds no row and opens the list, while the other three may stay blank.
bool TFPADFConf::regraCFOP(QLineEdit *e)
{
    if (SoMascara(e) && e != ui->MEdCFOP1)
        return true;
    // This is the dataset TFCFOPLoc lists from as well. After a choice it stands on the chosen
    // row, and the lines below the list read the code and the description from it.
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")});
    ds->setParametro(QStringLiteral("C"), e->text().trimmed());
    ds->open();
    if (ds->isEmpty()) {
        TFCFOPLoc lista(this);
        // Closing the list without a choice refuses the field and leaves its text as typed.
        if (ExecutaModal(lista) != FormLoc::Escolhido || ds->isEmpty())
            return false;
        e->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    }
    // Only the first CFOP gives the description, and only into a blank field, so a text the user
    // wrote is not replaced. It is cut to 100 characters.
    if (e == ui->MEdCFOP1 && Controle::SimDoControle(QStringLiteral("CFOPDESCR")) && ui->EdCFOPDescr->text().trimmed().isEmpty())
        ui->EdCFOPDescr->setText(ds->campo(QStringLiteral("DESCR")).asString().left(100));
    return true;
}

// A key typed in the city is swallowed (Backspace and space first clear city and state) and
// the municipality looked up.
bool TFPADFConf::eventFilter(QObject *o, QEvent *e)
{
    // The event may be cast to a key event only once its type is known, so that test stands first.
    // Returning true keeps the key from the field; any other event goes on to the base form.
    if (o == ui->EdTrCidade && e->type() == QEvent::KeyPress
        && TeclaNaCidadeTransporte(this, static_cast<QKeyEvent *>(e), ui->EdTrCidade, ui->EdTrUF))
        return true;
    return FormBase::eventFilter(o, e);
}

bool TFPADFConf::buscaCidade()
{
    return BuscaCidadeTransporte(this, ui->EdTrCidade, ui->EdTrUF);
}

void TFPADFConf::mudaPagina(int delta)
{
    // Held within the pages: from page 0 a step of -1 stays at 0, and a step past the last page
    // stays on the last.
    PagCtrl->setCurrentIndex(qBound(0, PagCtrl->currentIndex() + delta, PagCtrl->count() - 1));
}

// Reads the choice from the button's name: RGrpTrTipo2 in the group RGrpTrTipo leaves "2". A group
// with nothing checked gives 0, the same as its first button.
int TFPADFConf::indiceRadio(const QGroupBox *g)
{
    const auto botoes = g->findChildren<QRadioButton *>();
    for (QRadioButton *r : botoes)
        if (r->isChecked())
            return r->objectName().mid(g->objectName().size()).toInt();
    return 0;
}

// Reads the controls without checking them, so confereRegras has to come first. A blank integer
// becomes 0, radio groups are passed as their index, and the masked CFOPs and plate lose their
// mask characters.
df::DadosDFConf TFPADFConf::dados() const
{
    df::DadosDFConf d;
    d.numero = EdCodigo->text();
    d.operacao = ui->CBoxOperacao->currentText();
    d.modelo = ui->CBoxModelo->currentText();
    d.cgfSubst = ui->EdCGFSubst->text().trimmed();
    d.cfop1 = TextoSemMascara(ui->MEdCFOP1);
    d.cfop2 = TextoSemMascara(ui->MEdCFOP2);
    d.cfop3 = TextoSemMascara(ui->MEdCFOP3);
    d.cfop4 = TextoSemMascara(ui->MEdCFOP4);
    d.cfopDescr = ui->EdCFOPDescr->text().trimmed();
    d.dtEmissao = LeData(ui->MEdDtEmissao->text());
    d.dtSaida = LeData(ui->MEdDtSaida->text());
    d.hsSaida = ui->MEdHsSaida->text();
    d.fatura = indiceRadio(ui->RGrpFatura);
    d.origem = ui->CBoxOrigem->currentText();
    d.tribIcms = ui->CBoxTribICMS->currentText();
    d.codIcms = ui->CBoxCodICMS->currentText();
    d.qtParc = ui->IEdQtParc->text().trimmed().toInt();
    d.prazo1 = ui->IEdParcP->text().trimmed().toInt();
    d.prazoRest = ui->IEdParcR->text().trimmed().toInt();
    d.jrMes = ValorDoCampo(ui->REdJrMes);
    d.vrFrete = ValorDoCampo(ui->REdVrFrete);
    d.vrSeguro = ValorDoCampo(ui->REdVrSeguro);
    d.vrOutras = ValorDoCampo(ui->REdVrOutras);
    d.descPorc = indiceRadio(ui->RGrpDescPorc);
    d.descAliq = indiceRadio(ui->RGrpDescAliq);
    d.descont = ValorDoCampo(ui->REdDescont);
    d.vrDescont = ValorDoCampo(ui->REdVrDescont);
    d.qtVol = ui->IEdQtVol->text().trimmed().toInt();
    d.especie = ui->EdEspecie->text().trimmed();
    d.marca = ui->EdMarca->text().trimmed();
    d.numeroVol = ui->EdNumero->text().trimmed();
    d.pesoBruto = ValorDoCampo(ui->REdPesoBruto);
    d.pesoLiq = ValorDoCampo(ui->REdPesoLiq);
    d.frete = indiceRadio(ui->RGrpFrete);
    d.trTipo = indiceRadio(ui->RGrpTrTipo);
    // Taken with the mask's punctuation, unlike the plate and the CFOPs.
    d.trIdent = ui->EdTrIdent->text().trimmed();
    d.transp = ui->EdTransp->text().trimmed();
    d.trEnder = ui->EdTrEnder->text().trimmed();
    d.trPlaca = TextoSemMascara(ui->MEdTrPlaca);
    d.trUfVeic = ui->CBoxTrUFVeic->currentText();
    d.trCidade = ui->EdTrCidade->text().trimmed();
    d.trUf = ui->EdTrUF->text().trimmed().toUpper();
    d.refMotivo = ui->CBoxRefMotivo->currentText();
    d.refObs = ui->EdRefObs->text().trimmed();
    d.situacao = ui->CBoxSituacao->currentText();
    d.obs = ui->MemoObs->toPlainText();
    return d;
}

void TFPADFConf::BtnGravarClick()
{
    if (!confereRegras())
        return;
    // Not const: GravaDFConf may put another number in it.
    df::DadosDFConf d = dados();
    // Kept before saving and filled out the same way, so the comparison below shows a real change
    // of number and not one of padding.
    const QString proposto = df::PreencheNumero(d.numero);
    // The order's code goes before the confirmation's here, the reverse of the constructor.
    const ResultadoRegra r = df::GravaDFConf(d, CodPed, CodConf, pedeSimples);
    const bool gravado = MostraResultado(r);
    // Shown after a refusal too, so the field agrees with the number the save ended on.
    EdCodigo->setText(d.numero);
    if (gravado) {
        // Has to be set before accept, because the opener in servicos_df.cpp takes it as soon as
        // the form returns Accepted.
        numeroGravado_ = d.numero;
        if (d.numero != proposto)
            MsgInformacao(df::MsgNumeroTrocado(proposto, d.numero));
        // Offered while the form is still open; the answer has no effect on the result, since the
        // document is already saved.
        df::OfereceListagem(d.numero, d.operacao);
        accept();
        return;
    }
    // On a conflict the form stays open with everything typed, and no field is singled out.
    if (r == ResultadoRegra::Conflito)
        return;
    // A refusal that names no field closes the form as rejected, so the caller gets no number and
    // links nothing.
    if (r.campo.isEmpty()) {   // nothing left to correct here
        reject();
        return;
    }
    Foca(r);
}

} // namespace vx
