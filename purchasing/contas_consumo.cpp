/*
 * Runs the entry of three kinds of purchase document through one form class, with the kind given
 * by each subclass's constructor. The subclass builds its controls, inicia() finds and wires them,
 * and showing the form empties it. Leaving the CNPJ field chooses the supplier, and moving the
 * focus into the detail area makes PnlDetalheEnter() either load the stored document or start a
 * new one. Saving gathers the controls into a column list for contas::Grava, while deleting works
 * from the loaded row. The state, the key and the loaded row kept in estado_ and tela_ tie these
 * steps together, so they must change together.
 */
#include "purchasing/contas_consumo.h"

#include "ui_TFEletInc.h"
#include "ui_TFTelecInc.h"
#include "ui_TFTranspInc.h"

#include "core/resultado_regra.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/tfcfop.h"
#include "parties/fornecloc.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace vx {

using contas::Conta;

namespace {

// An invalid date becomes an empty text, so a null date column shows as a blank field.
QString dataCurtaCC(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}
// What a masked edit holds, its unfilled places as blanks ("(    )     -    ").
QString mascaradoCC(const QLineEdit *e)
{
    // For a masked edit text() drops the unfilled places, which would shift the characters after
    // them. displayText() keeps every position but shows the blanks as underscores, hence the
    // replacement below.
    if (e->inputMask().isEmpty())
        return e->text();
    QString t = e->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}
// Accepts a null control and counts it as a default Fixo, so callers need not know which amounts
// the form of a kind has.
Fixo valorCC(const QLineEdit *e)
{
    return e ? ValorDoCampo(e) : Fixo();
}
QString doisCC(Fixo v)
{
    return v.paraTexto(2);
}
// Text that does not read as a date turns into a null QVariant, so the column receives null
// instead of an invalid date.
QVariant dataOuNuloCC(const QLineEdit *e)
{
    const QDate d = LeData(e->text());
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

// The control pointers are still null here, because the subclass creates the controls after this
// constructor has run. The subclass must call inicia() before the form is shown, since limpa()
// uses several of them without a test.
TFContaConsumo::TFContaConsumo(Conta conta, QWidget *pai) : FormBase(pai), conta_(conta) {}

TFContaConsumo::~TFContaConsumo() = default;

// Controls are found by object name, so renaming one in a .ui file leaves its pointer null without
// a compile error. Those tested for null below may be missing from a kind's form; the others, such
// as MEdCFOP and the buttons for saving and deleting, must exist on all three.
void TFContaConsumo::inicia()
{
    auto le = [this](const char *n) { return findChild<QLineEdit *>(QString::fromLatin1(n)); };
    auto bt = [this](const char *n) { return findChild<QPushButton *>(QString::fromLatin1(n)); };
    auto rb = [this](const char *n) { return findChild<QRadioButton *>(QString::fromLatin1(n)); };
    MEdCNPJ_CPF = le("MEdCNPJ_CPF");
    EdCodigo = le("EdCodigo");
    PnlDF = findChild<QFrame *>(QStringLiteral("PnlDF"));
    PagCtrl = findChild<QTabWidget *>(QStringLiteral("PagCtrl"));
    // The area whose entry triggers the key lookup. For the transport document it is the whole tab
    // widget, so the tab bar counts as part of it too; limpa() allows for that when it places the
    // focus.
    PnlDetalhe = conta_ == Conta::Energia    ? findChild<QWidget *>(QStringLiteral("PnlElet"))
                 : conta_ == Conta::Telecom ? findChild<QWidget *>(QStringLiteral("PnlTelec"))
                                            : static_cast<QWidget *>(PagCtrl);
    EdConsumo = le("EdConsumo");
    EdConta = le("EdConta");
    MEdTelNum = le("MEdTelNum");
    MEdCFOP = le("MEdCFOP");
    FEdCodFornec = le("FEdCodFornec");
    FEdFornec = le("FEdFornec");
    MEdDtEmissao = le("MEdDtEmissao");
    MEdDtCont = le("MEdDtCont");
    MEdDtVenc = le("MEdDtVenc");
    MEdDtEnt = le("MEdDtEnt");
    MEdHsEnt = le("MEdHsEnt");
    REdValor = le("REdValor");
    REdVrConsumo = le("REdVrConsumo");
    REdDescont = le("REdDescont");
    REdVrDescont = le("REdVrDescont");
    REdVrLiq = le("REdVrLiq");
    REdBaseICMS = le("REdBaseICMS");
    REdVrICMS = le("REdVrICMS");
    CBoxModelo = findChild<QComboBox *>(QStringLiteral("CBoxModelo"));
    RGrpFatura0 = rb("RGrpFatura0");
    RGrpFatura1 = rb("RGrpFatura1");
    RGrpFrete0 = rb("RGrpFrete0");
    RGrpFrete1 = rb("RGrpFrete1");
    EdSerie = le("EdSerie");
    EdSubSerie = le("EdSubSerie");
    EdSerieNum = le("EdSerieNum");
    BtnGravar = bt("BtnGravar");
    BtnNovo = bt("BtnNovo");
    BtnExcluir = bt("BtnExcluir");
    BtnAband = bt("BtnAband");
    BtnAnt = bt("BtnAnt");
    BtnProx = bt("BtnProx");

    configuraCampos();
    defineTabelas({contas::Tabela(conta_).toUpper()});
    defineBotaoAbandonar(BtnAband);
    defineBotaoGravar(BtnGravar);
    ignoraMudanca(PnlDF);   // only changes of the document's details enable "Gravar"
    isentaSaida(BtnNovo);

    // The supplier's CNPJ is checked; leaving it looks the supplier up.
    regraSaida(MEdCNPJ_CPF, [this] { return ValidaCNPJ(MEdCNPJ_CPF->text(), true); });
    acaoSaida(MEdCNPJ_CPF, [this] { return MEdCNPJ_CPFExit(); });
    regraSaida(EdCodigo, [this] { return EdCodigoExit(); });
    acaoSaida(MEdCFOP, [this] { return MEdCFOPExit(); });
    // The list holds null for dates the kind's form lacks, so each pointer is tested before a rule
    // is attached.
    for (QLineEdit *d : {MEdDtEmissao, MEdDtCont, MEdDtVenc, MEdDtEnt})
        if (d)
            regraSaida(d, [d] { return ValidaData(d->text(), true); });
    if (MEdHsEnt)
        regraSaida(MEdHsEnt, [this] { return ValidaHora(MEdHsEnt->text(), true); });
    for (QLineEdit *r : {REdValor, REdVrConsumo, REdDescont, REdBaseICMS, REdVrICMS})
        if (r)
            regraSaida(r, [this, r] { return REdValorExit(r); });
    if (REdDescont)
        acaoSaida(REdDescont, [this] {
            mostraDesconto();
            return true;
        });
    if (EdSerieNum) {
        regraSaida(EdSerieNum, [this] { return SoDigitos(EdSerieNum->text(), true); });
        // The last field: on to "Gravar" when there is something to save.
        acaoSaida(EdSerieNum, [this] {
            if (BtnGravar->isEnabled())
                BtnGravar->setFocus();
            return true;
        });
    }
    for (QLineEdit *m : {EdSerie, EdSubSerie})
        if (m)
            connect(m, &QLineEdit::textEdited, this, [m](const QString &t) {
                // setText() moves the cursor to the end, so its position is saved and restored to
                // let the user type in the middle of the text. textEdited is not emitted by
                // setText(), so the handler does not call itself.
                const int p = m->cursorPosition();
                m->setText(t.toUpper());
                m->setCursorPosition(p);
            });
    // The page buttons move by one without a range check. The currentChanged handler keeps them
    // within pages 0 and 1: on page 0 only BtnProx is enabled, on page 1 only BtnAnt.
    if (PagCtrl) {
        connect(BtnAnt, &QPushButton::clicked, this, [this] { PagCtrl->setCurrentIndex(PagCtrl->currentIndex() - 1); });
        connect(BtnProx, &QPushButton::clicked, this, [this] { PagCtrl->setCurrentIndex(PagCtrl->currentIndex() + 1); });
        connect(PagCtrl, &QTabWidget::currentChanged, this, [this](int i) {
            BtnAnt->setEnabled(i == 1);
            BtnProx->setEnabled(i == 0);
        });
    }
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { FormShow(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    // focusChanged reports focus moves of the whole application, so focoMudou() has to filter out
    // other windows. With this as the context object, the connection ends when the form is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *a, QWidget *n) { focoMudou(a, n); });
}

// Qt already reports the widget as visible during this event, so the reset can also place the
// focus, which limpa() skips on a hidden form.
void TFContaConsumo::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Starts the lookup when the focus crosses from outside the detail area into it, within this
// window. Moves between two detail fields do nothing, nor does a change with no old or new widget,
// as when the application gains or loses the focus.
void TFContaConsumo::focoMudou(QWidget *antigo, QWidget *novo)
{
    if (!isVisible() || !antigo || !novo || novo->window() != this || antigo->window() != this)
        return;
    // A key field's exit rule that refused has already taken the focus back.
    if (PnlDetalhe->isAncestorOf(novo) && !PnlDetalhe->isAncestorOf(antigo) &&
        PnlDetalhe->isAncestorOf(QApplication::focusWidget()))
        PnlDetalheEnter();
}

void TFContaConsumo::FormShow()
{
    limpa(false);
}

// With doPainel false everything is reset: dataset, hidden supplier texts, tela_ and state. With
// doPainel true the key and the chosen supplier stay and the rest is blanked for a new document;
// the caller must then set estado_ and tela_ itself, as PnlDetalheEnter() does.
void TFContaConsumo::limpa(bool doPainel)
{
    if (FFornecLoc)
        FFornecLoc->PessoaJuridica = true;
    if (!doPainel) {
        if (db::DataSet *ds = contas::Conjunto(conta_))
            ds->close();
        for (QString *t : {&ender, &bairro, &cidade, &uf, &cep, &cgf, &fone, &fax})
            t->clear();
        tela_ = contas::NaTela();
        estado_ = Estado::Vazio;
    }
    // The first letter of the object name decides: R fields go to zero in both modes, and F
    // fields, which show the supplier, survive a detail reset together with the two key fields. A
    // new line edit must follow this naming or it is simply cleared.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        const QString n = e->objectName();
        if (n.startsWith(QLatin1Char('R')))
            e->setText(QStringLiteral("0,00"));
        else if (doPainel && (e == EdCodigo || e == MEdCNPJ_CPF || n.startsWith(QLatin1Char('F'))))
            continue;
        else
            e->clear();
    }
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(0);
    for (QRadioButton *r : {RGrpFatura0, RGrpFrete0})
        if (r)
            r->setChecked(true);
    // Comes after the loop above, which has just blanked the dates. The due date gets no default
    // and stays empty for the user to fill in.
    const QDate hoje = HojeLocal();
    MEdDtEmissao->setText(dataCurtaCC(hoje));
    if (MEdDtCont)
        MEdDtCont->setText(dataCurtaCC(hoje));
    if (MEdDtEnt)
        MEdDtEnt->setText(dataCurtaCC(hoje));
    if (MEdHsEnt)
        MEdHsEnt->setText(AgoraLocal().time().toString(QStringLiteral("HH:mm")));
    if (PagCtrl) {
        PagCtrl->setCurrentIndex(0);
        BtnAnt->setEnabled(false);
        BtnProx->setEnabled(true);
    }
    // Has to follow the writes above, because changes in the detail fields are what enables
    // "Gravar" and an emptied form must not offer a save.
    reiniciaEdicao();
    BtnExcluir->setEnabled(false);
    if (!isVisible())
        return;
    if (doPainel) {
        // A click into a field of the details stays where it was: the user types there.
        QWidget *atual = QApplication::focusWidget();
        // The tab bar is excluded because a click on a tab lands in no field; the focus then goes
        // to the first detail field as it does after the keyboard.
        const bool clicado = atual && PnlDetalhe->isAncestorOf(atual) && !qobject_cast<QTabBar *>(atual)
                             && focoPorClique();
        if (!clicado)
            (CBoxModelo ? static_cast<QWidget *>(CBoxModelo) : MEdCFOP)->setFocus();
    } else
        MEdCNPJ_CPF->setFocus();
}

// Searches the active company suppliers by the typed CNPJ, and opens the supplier list when the
// field is empty or nothing matches. Both ways end with the supplier's row in the same dataset,
// IBDSFornec, from which the fields are filled. Returns false, changing no field, when the user
// leaves the list without choosing.
bool TFContaConsumo::MEdCNPJ_CPFExit()
{
    const QString t = MEdCNPJ_CPF->text();
    db::DataSet *ds = FModulePA->IBDSFornec;
    bool achou = false;
    if (!VazioSeMascara(t).isEmpty()) {
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CNPJ = :CNPJ"), QStringLiteral("and PJ = 'Sim'")});
        ds->setParametro(QStringLiteral("CNPJ"), t);
        ds->open();
        achou = !ds->isEmpty();
    }
    if (!achou) {
        TFFornecLoc &loc = FornecLoc(this);
        loc.PessoaJuridica = true;
        // A choice alone is not enough: the columns are read from the dataset right after this, so
        // it must be open and hold a row.
        if (ExecutaModal(loc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    auto col = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asString(); };
    MEdCNPJ_CPF->setText(col("CNPJ"));
    FEdCodFornec->setText(col("CODIGO"));
    FEdFornec->setText(col("NOME"));
    // These texts have no control on the form; colunas() writes them into the document as its own
    // copy of the supplier's data.
    ender = col("ENDER");
    bairro = col("BAIRRO");
    cidade = col("CIDADE");
    uf = col("UF");
    cep = col("CEP");
    cgf = col("CGF");
    fone = col("FONE");
    fax = col("FAX");
    return true;
}

bool TFContaConsumo::EdCodigoExit()
{
    if (!ValidaInteiro(EdCodigo->text(), true))
        return false;
    // PnlDetalheEnter() looks a number up only when it equals its own PreencheNumero() form, so
    // without this rewrite a number typed short would never be searched.
    EdCodigo->setText(contas::PreencheNumero(EdCodigo->text()));
    return true;
}

// Decides what entering the details means. A new document, or a loaded one whose key is unchanged,
// is left as it is. From the empty state, or when the key of a loaded document was altered, the
// key is looked up: a hit replaces the form's contents, a miss blanks the details and starts a new
// document under that key.
void TFContaConsumo::PnlDetalheEnter()
{
    const QString codigo = EdCodigo->text().trimmed(), cnpj = MEdCNPJ_CPF->text();
    // An incomplete or unchecked key is the key fields' own business (their exit rules).
    if (codigo.isEmpty() || codigo != contas::PreencheNumero(codigo) || !ValidaInteiro(codigo, false) ||
        VazioSeMascara(cnpj).isEmpty() || !ValidaCNPJ(cnpj, false))
        return;
    // A new document being typed keeps the user's input (a save under another stored key
    // asks first); the document on the form stays as edited.
    if (estado_ == Estado::Novo || (estado_ == Estado::Carregado && tela_.codigo == codigo && tela_.cnpj == cnpj))
        return;
    // Abre() leaves the found row in the dataset of the kind, the same one carrega() reads through
    // contas::Conjunto().
    if (contas::Abre(conta_, codigo, cnpj)) {
        carrega();
        return;
    }
    limpa(true);
    estado_ = Estado::Novo;
    tela_ = contas::NaTela();
    tela_.codigo = codigo;
    tela_.cnpj = cnpj;
    tela_.linha = LinhaCarregada::nenhuma();
}

// Fills the form from the open dataset, which must stand on a row. Supplier name and address come
// from the document itself, not from Fornec, so a later save keeps the values stored with the
// document unless the supplier is chosen again.
void TFContaConsumo::carrega()
{
    db::DataSet *ds = contas::Conjunto(conta_);
    auto txt = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asString(); };
    auto val = [ds](const char *n) { return doisCC(ds->campo(QString::fromLatin1(n)).asFixo()); };
    auto data = [ds](const char *n) { return dataCurtaCC(ds->campo(QString::fromLatin1(n)).asDate()); };
    MEdCFOP->setText(txt("CFOP"));
    FEdCodFornec->setText(txt("CODFORNEC"));
    FEdFornec->setText(txt("FORNEC"));
    ender = txt("ENDER");
    bairro = txt("BAIRRO");
    cidade = txt("CIDADE");
    uf = txt("UF");
    cep = txt("CEP");
    cgf = txt("CGF");
    fone = txt("FONE");
    fax = txt("FAX");
    MEdDtEmissao->setText(data("DTEMISSAO"));
    REdValor->setText(val("VALOR"));
    REdBaseICMS->setText(val("BASEICMS"));
    REdVrICMS->setText(val("VRICMS"));
    QWidget *foco = MEdCFOP;
    switch (conta_) {
    case Conta::Energia:
        EdConsumo->setText(txt("CONSUMO"));
        EdConta->setText(txt("CONTA"));
        MEdDtCont->setText(data("DTCONT"));
        MEdDtVenc->setText(data("DTVENC"));
        REdVrConsumo->setText(val("VRCONSUMO"));
        foco = EdConsumo;
        break;
    case Conta::Telecom:
        MEdTelNum->setText(txt("TELNUM"));
        MEdDtCont->setText(data("DTCONT"));
        MEdDtVenc->setText(data("DTVENC"));
        break;
    case Conta::Transporte: {
        // MODELO stores just the first two characters of the combo's text, as colunas() writes
        // them, so the items are compared on that prefix. Item texts must therefore begin with
        // distinct two-character codes.
        const QString modelo = txt("MODELO");
        for (int k = 0; k < CBoxModelo->count(); ++k)
            if (CBoxModelo->itemText(k).left(2) == modelo) {
                CBoxModelo->setCurrentIndex(k);
                break;
            }
        MEdDtEnt->setText(data("DTENT"));
        MEdHsEnt->setText(txt("HSENT"));
        (ds->campo(QStringLiteral("FATURA")).asInteger() == 1 ? RGrpFatura1 : RGrpFatura0)->setChecked(true);
        (ds->campo(QStringLiteral("FRETE")).asInteger() == 1 ? RGrpFrete1 : RGrpFrete0)->setChecked(true);
        EdSerie->setText(txt("SERIE"));
        EdSubSerie->setText(txt("SUBSERIE"));
        EdSerieNum->setText(txt("SERIENUM"));
        PagCtrl->setCurrentIndex(0);
        foco = CBoxModelo;
        break;
    }
    }
    if (REdDescont) {
        REdDescont->setText(val("DESCONT"));
        REdVrDescont->setText(val("VrDescont"));
        REdVrLiq->setText(val("VrLiq"));
    }
    // Remembers which document is on the form: PnlDetalheEnter() compares the key to avoid
    // reloading over edits, and linha goes to the save and delete rules as the row the user saw.
    estado_ = Estado::Carregado;
    tela_.codigo = EdCodigo->text().trimmed();
    tela_.cnpj = MEdCNPJ_CPF->text();
    tela_.linha = LinhaCarregada::de(*ds);
    marcaMudanca();   // the loaded document may be saved again as it stands
    BtnExcluir->setEnabled(true);
    if (isVisible())
        foco->setFocus();
}

// Follows the pattern of the CNPJ field: search the typed code among the usable ones, otherwise
// open the list, which leaves its choice in the shared dataset IBDSCFOP. Cancelling the list
// returns false and leaves the field as typed.
bool TFContaConsumo::MEdCFOPExit()
{
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    bool achou = false;
    if (!SoMascara(MEdCFOP)) {
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")});
        ds->setParametro(QStringLiteral("C"), MEdCFOP->text().trimmed());
        ds->open();
        achou = !ds->isEmpty();
    }
    if (!achou) {
        TFCFOPLoc lista(this);
        if (ExecutaModal(lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    MEdCFOP->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    return true;
}

// Checks first and rewrites after, so a refused text stays on screen for correction and an
// accepted one is shown with two decimals.
bool TFContaConsumo::REdValorExit(QLineEdit *campo)
{
    if (!ValidaReal(campo->text(), true))
        return false;
    campo->setText(doisCC(ValorDoCampo(campo)));
    return true;
}

// Needs a form with the discount fields. The ICMS base and last argument are passed empty because
// only the discount value and the net value are used; both are for display, and colunas() does not
// send them.
void TFContaConsumo::mostraDesconto()
{
    const contas::Calculados c = contas::Calcula(conta_, valorCC(REdValor), valorCC(REdDescont), Fixo(), QString());
    REdVrDescont->setText(doisCC(c.vrDescont));
    REdVrLiq->setText(doisCC(c.vrLiq));
}

// Builds name and value pairs for the write, with the columns depending on the kind. The names
// must match those carrega() reads, or a value saved here would not come back on loading.
contas::Colunas TFContaConsumo::colunas() const
{
    contas::Colunas c;
    auto add = [&c](const char *n, const QVariant &v) { c.emplace_back(QString::fromLatin1(n), v); };
    const QString codFornec = FEdCodFornec->text().trimmed();
    add("CODIGO", EdCodigo->text().trimmed());
    add("CNPJ_CPF", MEdCNPJ_CPF->text());
    if (conta_ == Conta::Energia) {
        add("CONSUMO", EdConsumo->text());
        add("CONTA", EdConta->text());
    } else if (conta_ == Conta::Telecom) {
        // Stored with its blanks in place, so the digits keep fixed positions even when the number
        // is incomplete.
        add("TELNUM", mascaradoCC(MEdTelNum));
    } else {
        add("MODELO", CBoxModelo->currentText().left(2));
    }
    add("CFOP", mascaradoCC(MEdCFOP));
    // An empty code is sent as null, because toInt() would turn it into supplier 0.
    add("CODFORNEC", codFornec.isEmpty() ? QVariant() : QVariant(codFornec.toInt()));
    add("FORNEC", FEdFornec->text());
    add("ENDER", ender);
    add("BAIRRO", bairro);
    add("CIDADE", cidade);
    add("UF", uf);
    add("CEP", cep);
    add("CGF", cgf);
    add("FONE", fone);
    add("FAX", fax);
    add("DTEMISSAO", dataOuNuloCC(MEdDtEmissao));
    if (conta_ == Conta::Transporte) {
        add("DTENT", dataOuNuloCC(MEdDtEnt));
        add("HSENT", MEdHsEnt->text());
        add("FATURA", RGrpFatura1->isChecked() ? 1 : 0);
        add("FRETE", RGrpFrete1->isChecked() ? 1 : 0);
    } else {
        add("DTCONT", dataOuNuloCC(MEdDtCont));
        add("DTVENC", dataOuNuloCC(MEdDtVenc));
    }
    add("VALOR", QVariant::fromValue(valorCC(REdValor)));
    // Tested by control rather than by kind: a form without this amount leaves the column out
    // instead of writing a zero.
    if (REdVrConsumo)
        add("VRCONSUMO", QVariant::fromValue(valorCC(REdVrConsumo)));
    if (REdDescont)
        add("DESCONT", QVariant::fromValue(valorCC(REdDescont)));
    add("BASEICMS", QVariant::fromValue(valorCC(REdBaseICMS)));
    add("VRICMS", QVariant::fromValue(valorCC(REdVrICMS)));
    if (conta_ == Conta::Transporte) {
        add("SITUACAO", QStringLiteral("01"));
        add("SERIE", EdSerie->text().toUpper());
        add("SUBSERIE", EdSubSerie->text().toUpper());
        add("SERIENUM", EdSerieNum->text().trimmed());
    }
    return c;
}

void TFContaConsumo::BtnGravarClick()
{
    // Controls the kind does not have are passed as empty texts; conta_ goes along to
    // FaltaGravacao() so that it can tell which fields matter.
    contas::Conferencia f;
    f.cnpjInformado = !VazioSeMascara(MEdCNPJ_CPF->text()).isEmpty();
    f.numero = EdCodigo->text();
    f.modelo = CBoxModelo ? CBoxModelo->currentText() : QString();
    f.dtEmissao = MEdDtEmissao->text();
    f.cfop = mascaradoCC(MEdCFOP);
    f.dtCont = MEdDtCont ? MEdDtCont->text() : QString();
    f.dtVenc = MEdDtVenc ? MEdDtVenc->text() : QString();
    f.dtEnt = MEdDtEnt ? MEdDtEnt->text() : QString();
    f.hsEnt = MEdHsEnt ? MEdHsEnt->text() : QString();
    const QString falta = contas::FaltaGravacao(conta_, f);
    if (!falta.isEmpty()) {
        MsgErro(QString::fromUtf8(contas::MsgTemQue) + falta);
        QWidget *campo = nullptr;
        if (falta == QLatin1String("CNPJ"))
            campo = MEdCNPJ_CPF;
        else if (falta.startsWith(QLatin1String("número")))
            campo = EdCodigo;
        else if (falta == QLatin1String("modelo"))
            campo = CBoxModelo;
        else if (falta == QLatin1String("data de emissão"))
            campo = MEdDtEmissao;
        else if (falta == QLatin1String("CFOP"))
            campo = MEdCFOP;
        else if (falta == QLatin1String("data contábil"))
            campo = MEdDtCont;
        else if (falta == QLatin1String("data de vencimento"))
            campo = MEdDtVenc;
        else if (falta == QLatin1String("data de entrada"))
            campo = MEdDtEnt;
        else
            campo = MEdHsEnt;
        if (PagCtrl && PagCtrl->isAncestorOf(campo))
            PagCtrl->setCurrentIndex(0);
        if (isVisible())
            campo->setFocus();
        return;
    }
    // Amounts and the stamp number as the exits would take them (a click on "Gravar" may
    // come straight from a field that was never left).
    for (QLineEdit *r : {REdValor, REdVrConsumo, REdDescont, REdBaseICMS, REdVrICMS})
        if (r && !ValidaReal(r->text(), true)) {
            // The page has to be in front before setFocus(), since a field on a hidden page cannot
            // take the focus.
            if (PagCtrl && PagCtrl->isAncestorOf(r))
                PagCtrl->setCurrentWidget(PagCtrl->widget(1));
            if (isVisible())
                r->setFocus();
            return;
        }
    if (EdSerieNum && !SoDigitos(EdSerieNum->text(), true)) {
        PagCtrl->setCurrentIndex(1);
        if (isVisible())
            EdSerieNum->setFocus();
        return;
    }
    const QString codigo = EdCodigo->text().trimmed(), cnpj = MEdCNPJ_CPF->text();
    // Works on a copy so that tela_ stays intact if the save is refused. Unless a document was
    // loaded, the row is marked as none, so no earlier row is presented to Grava() as the one
    // being edited.
    contas::NaTela tela = tela_;
    if (estado_ != Estado::Carregado)
        tela.linha = LinhaCarregada::nenhuma();
    const ResultadoRegra r =
        contas::Grava(conta_, codigo, cnpj, colunas(), tela, [](const QString &pergunta) { return MsgSimNao(pergunta); });
    // A refusal that MostraResultado() answers with false keeps the form and the user's input for
    // another attempt. Other outcomes empty the form for the next document.
    if (!MostraResultado(r) && r == ResultadoRegra::Recusado)
        return;
    FormShow();
}

// Takes the key and the texts of the question from the loaded row, not from the fields, so the
// document named to the user is the one deleted even when the key fields were edited after
// loading.
void TFContaConsumo::BtnExcluirClick()
{
    db::DataSet *ds = contas::Conjunto(conta_);
    if (estado_ != Estado::Carregado || !ds->active() || ds->isEmpty())
        return;
    auto txt = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asString(); };
    const QString codigo = txt("CODIGO"), cnpj = txt("CNPJ_CPF");
    // The energy bill shows its gross VALOR; the other two kinds show the net value from VrLiq.
    const QString valor = conta_ == Conta::Energia
                              ? QStringLiteral("   Valor Contábil : ") + doisCC(ds->campo(QStringLiteral("VALOR")).asFixo())
                              : QStringLiteral("   Vr. Total Liquido : ") + doisCC(ds->campo(QStringLiteral("VrLiq")).asFixo());
    const QString texto = QStringLiteral("Doc. Fiscal : ") + codigo + QStringLiteral("   CNPJ : ") + cnpj +
                          QStringLiteral("\rFornecedor : ") + txt("CODFORNEC") + QStringLiteral(" - ") + txt("FORNEC") +
                          QStringLiteral("\rCidade : ") + txt("CIDADE") + QStringLiteral("   UF : ") + txt("UF") +
                          QStringLiteral("\rData da Emissão : ") + dataCurtaCC(ds->campo(QStringLiteral("DTEMISSAO")).asDate()) +
                          valor + QStringLiteral("\r\rConfirma Exclusão ?");
    if (!MsgSimNao(texto))
        return;
    // The loaded row goes along with the key. Unlike a save, the form is emptied whatever the
    // outcome, so another attempt starts from a new lookup.
    MostraResultado(contas::Exclui(conta_, codigo, cnpj, tela_.linha));
    FormShow();
}

// The Ui object may be local because setupUi() makes the controls children of this form, which
// owns them from then on. inicia() must come after it, as it searches those children; the other
// two forms follow the same order.
TFEletInc::TFEletInc(QWidget *pai) : TFContaConsumo(Conta::Energia, pai)
{
    Ui::TFEletInc ui;
    ui.setupUi(this);
    inicia();
}

TFTelecInc::TFTelecInc(QWidget *pai) : TFContaConsumo(Conta::Telecom, pai)
{
    Ui::TFTelecInc ui;
    ui.setupUi(this);
    inicia();
}

TFTranspInc::TFTranspInc(QWidget *pai) : TFContaConsumo(Conta::Transporte, pai)
{
    Ui::TFTranspInc ui;
    ui.setupUi(this);
    inicia();
}

} // namespace vx
