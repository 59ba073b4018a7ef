/*
 * Runs the employee form, for insertion or alteration as alteracao_ says. configura() ties the
 * widgets to their rules, and each showing resets the form and reloads the roles. In alteration,
 * leaving the code runs PagCtrlEnter(), which finds the row and has preencheCampos() show it;
 * saving checks the fields again, then gravaCampos() fills the row and it is posted. Loading,
 * saving and deleting share the current row of FModulePA->IBDSFuncion and its snapshot carregada_,
 * so the row must stay current between them. limpando_ silences the field rules during a reset.
 */
#include "parties/func_form.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/menus/onde_cadastrar.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/filho.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/fornecfunc_campos.h"
#include "parties/funcloc.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <stdexcept>

namespace vx {

using namespace fornecfunc;

namespace {

const char *const FormaFunc = "employee form";

// The pay bases: the stored text, the caption of the hours field and its preset.
struct Base {
    // A pointer to member, so one constant table serves any instance: this->*b.botao is the button
    // of the form at hand.
    QRadioButton *FormFunc::*botao;
    const char *texto;
    const char *legenda;
    int horas;
};

// gravaCampos() stores the caption of the checked button and preencheCampos() compares the stored
// text with texto, so both must be spelled alike or the basis comes back as monthly. aplicaBase()
// knows the hourly row by its preset of 1, which no other row may use.
const Base BASES[] = {
    {&FormFunc::RBtnHora, "Hora", "Hora", 1},
    {&FormFunc::RBtnDiaria, "Diária", "Horas Diária", 8},
    {&FormFunc::RBtnSemanal, "Semanal", "Horas Semanal", 44},
    {&FormFunc::RBtnQuinzenal, "Quinzenal", "Horas Quinzenal", 110},
    {&FormFunc::RBtnMensal, "Mensal", "Horas Mensal", 220},
};

// A date typed "dd/mm/yy" (two-digit years in 1930..2029); invalid when only the mask.
QDate dataDe(const QLineEdit *campo)
{
    const QString t = TextoMascara(campo);
    if (t.isEmpty())
        return QDate();
    // The parse wants a four-digit year, which FormataData has to supply from the two digits
    // typed. An impossible date such as 31/02 gives an invalid QDate, just as an empty field does.
    return QDate::fromString(FormataData(t, 1, 3), QStringLiteral("dd/MM/yyyy"));
}

QString doisDecimais(const db::Campo &c)
{
    // A null column counts as 0.0, so a loaded amount field is not left empty.
    return FormataValor(2, c.isNull() ? 0.0 : c.asFloat());
}

void seleciona(QComboBox *cb, const QString &texto, int senao)
{
    // The two flags together ask for the whole text with its case; a partial match does not count.
    // When nothing matches, senao decides: 0 takes the first item, -1 leaves the box without a
    // choice.
    const int i = cb->findText(texto.trimmed(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    cb->setCurrentIndex(i >= 0 ? i : senao);
}

} // namespace

// The widgets do not exist yet at this point; configura() may run only after the Designer form has
// been built.
FormFunc::FormFunc(QWidget *pai, bool alteracao)
    : FormBase(pai), alteracao_(alteracao)
{
}

FormFunc::~FormFunc() = default;

bool FormFunc::SegundaComissao(const QString &tipoComiss)
{
    // The setting is compared without surrounding blanks: " 002 " shows the second commission,
    // "001" hides it.
    const QString t = tipoComiss.trimmed();
    return t == QLatin1String("002") || t == QLatin1String("000");
}

// The decimal fields as one group: configura() gives them validator and rule, LimpaCampos() their
// zero, BtnGravarClick() the final check. A field added here gets all three. The pointers are
// valid only after configura().
QList<QLineEdit *> FormFunc::reais() const
{
    return {EdSalario, EdComiss1, EdComiss2, EdVrINSS, EdInsalub};
}

// The whole-number fields share a rule and the final check, but not a common reset value: EdHsMes
// takes its number from the pay basis.
QList<QLineEdit *> FormFunc::inteiros() const
{
    return {EdQtFilho, EdHsMes, EdDepend};
}

void FormFunc::configura()
{
    // EdCodigo and BtnExcluir are looked up with alteracao_ as a further argument and may be null,
    // which is why they are tested before use below.
    EdCodigo = Filho<QLineEdit>(this, "EdCodigo", FormaFunc, alteracao_);
    PagCtrl = Filho<QTabWidget>(this, "PagCtrl", FormaFunc);
    EdNome = Filho<QLineEdit>(this, "EdNome", FormaFunc);
    CBoxEstCivil = Filho<QComboBox>(this, "CBoxEstCivil", FormaFunc);
    EdConjuge = Filho<QLineEdit>(this, "EdConjuge", FormaFunc);
    EdEnder = Filho<QLineEdit>(this, "EdEnder", FormaFunc);
    EdComp = Filho<QLineEdit>(this, "EdComp", FormaFunc);
    EdBairro = Filho<QLineEdit>(this, "EdBairro", FormaFunc);
    EdCidade = Filho<QLineEdit>(this, "EdCidade", FormaFunc);
    EdUF = Filho<QLineEdit>(this, "EdUF", FormaFunc);
    MEdCEP = Filho<QLineEdit>(this, "MEdCEP", FormaFunc);
    EdFone = Filho<QLineEdit>(this, "EdFone", FormaFunc);
    EdCel = Filho<QLineEdit>(this, "EdCel", FormaFunc);
    MEdDtNasc = Filho<QLineEdit>(this, "MEdDtNasc", FormaFunc);
    EdNCidade = Filho<QLineEdit>(this, "EdNCidade", FormaFunc);
    EdNUF = Filho<QLineEdit>(this, "EdNUF", FormaFunc);
    MEdCPF = Filho<QLineEdit>(this, "MEdCPF", FormaFunc);
    EdIdent = Filho<QLineEdit>(this, "EdIdent", FormaFunc);
    EdEmissor = Filho<QLineEdit>(this, "EdEmissor", FormaFunc);
    EdMae = Filho<QLineEdit>(this, "EdMae", FormaFunc);
    EdPai = Filho<QLineEdit>(this, "EdPai", FormaFunc);
    EdReduz = Filho<QLineEdit>(this, "EdReduz", FormaFunc);
    CBoxCargo = Filho<QComboBox>(this, "CBoxCargo", FormaFunc);
    EdCTPSNum = Filho<QLineEdit>(this, "EdCTPSNum", FormaFunc);
    EdCTPSSerie = Filho<QLineEdit>(this, "EdCTPSSerie", FormaFunc);
    CBoxCTPSUF = Filho<QComboBox>(this, "CBoxCTPSUF", FormaFunc);
    MEdPIS = Filho<QLineEdit>(this, "MEdPIS", FormaFunc);
    EdSalario = Filho<QLineEdit>(this, "EdSalario", FormaFunc);
    EdComiss1 = Filho<QLineEdit>(this, "EdComiss1", FormaFunc);
    EdComiss2 = Filho<QLineEdit>(this, "EdComiss2", FormaFunc);
    RBtnHora = Filho<QRadioButton>(this, "RBtnHora", FormaFunc);
    RBtnDiaria = Filho<QRadioButton>(this, "RBtnDiaria", FormaFunc);
    RBtnSemanal = Filho<QRadioButton>(this, "RBtnSemanal", FormaFunc);
    RBtnQuinzenal = Filho<QRadioButton>(this, "RBtnQuinzenal", FormaFunc);
    RBtnMensal = Filho<QRadioButton>(this, "RBtnMensal", FormaFunc);
    LblHsMes = Filho<QLabel>(this, "LblHsMes", FormaFunc);
    EdHsMes = Filho<QLineEdit>(this, "EdHsMes", FormaFunc);
    MEdCBO = Filho<QLineEdit>(this, "MEdCBO", FormaFunc);
    RBtnSindicSim = Filho<QRadioButton>(this, "RBtnSindicSim", FormaFunc);
    RBtnSindicNao = Filho<QRadioButton>(this, "RBtnSindicNao", FormaFunc);
    RBtnINSSSim = Filho<QRadioButton>(this, "RBtnINSSSim", FormaFunc);
    RBtnINSSNao = Filho<QRadioButton>(this, "RBtnINSSNao", FormaFunc);
    EdVrINSS = Filho<QLineEdit>(this, "EdVrINSS", FormaFunc);
    RBtnPericSim = Filho<QRadioButton>(this, "RBtnPericSim", FormaFunc);
    RBtnPericNao = Filho<QRadioButton>(this, "RBtnPericNao", FormaFunc);
    EdInsalub = Filho<QLineEdit>(this, "EdInsalub", FormaFunc);
    MEdDtAdm = Filho<QLineEdit>(this, "MEdDtAdm", FormaFunc);
    EdQtFilho = Filho<QLineEdit>(this, "EdQtFilho", FormaFunc);
    EdDepend = Filho<QLineEdit>(this, "EdDepend", FormaFunc);
    EdObs = Filho<QLineEdit>(this, "EdObs", FormaFunc);
    BtnGravar = Filho<QPushButton>(this, "BtnGravar", FormaFunc);
    BtnExcluir = Filho<QPushButton>(this, "BtnExcluir", FormaFunc, alteracao_);
    BtnAbandonar = Filho<QPushButton>(this, "BtnAbandonar", FormaFunc);

    for (QLineEdit *e : {EdNome, EdConjuge, EdEnder, EdComp, EdBairro, EdEmissor, EdMae, EdPai, EdReduz, EdObs})
        Maiusculas(e);
    // A typed "," or "." is the decimal separator; only digits and one separator.
    for (QLineEdit *e : reais())
        e->setValidator(new ValidadorNumerico(e));

    if (EdCodigo) {
        // The code selects the employee and gravaCampos() does not write it, so typing it is no
        // change to be saved.
        ignoraMudanca(EdCodigo);
        EdCodigo->installEventFilter(this);
    }
    defineBotaoGravar(BtnGravar);
    defineBotaoAbandonar(BtnAbandonar);
    if (BtnExcluir) {
        // Without this filter eventFilter() would not see BtnGravar being enabled, and BtnExcluir
        // would stay disabled after a load.
        BtnGravar->installEventFilter(this);
        BtnExcluir->setEnabled(false);
    }

    // While the form is being reset the focus moves through emptied fields: no rule runs.
    auto regra = [this](QWidget *campo, std::function<bool()> r) {
        regraSaida(campo, [this, r] { return limpando_ || r(); });
    };
    // Leaving the code is what loads the employee; when PagCtrlEnter() returns false the exit is
    // refused.
    if (alteracao_)
        acaoSaida(EdCodigo, [this] { return limpando_ || PagCtrlEnter(); });
    for (QLineEdit *e : {EdSalario, EdVrINSS})
        defineFaixa(e);
    // The unhealthy-work percentage is kept as the first three characters of its text.
    defineFaixa(EdInsalub, FaixaColuna::Numeric(5, 2));
    defineTabelas({QStringLiteral("FUNCION")});
    defineColuna(EdComiss1, QStringLiteral("FUNCION.COMISS1"));
    defineColuna(EdComiss2, QStringLiteral("FUNCION.COMISS2"));
    for (QLineEdit *e : reais())
        regra(e, [this, e] { return EdSalarioExit(e); });
    for (QLineEdit *e : inteiros())
        regra(e, [this, e] { return EdQtFilhoExit(e); });
    for (QLineEdit *e : {MEdDtNasc, MEdDtAdm})
        regra(e, [this, e] { return MEdDtNascExit(e); });
    regra(MEdCPF, [this] { return MEdCPFExit(); });
    // The last field of the first page: leaving it turns the page.
    acaoSaida(EdPai, [this] { return limpando_ || EdPaiExit(); });
    // Address and birthplace each get a rule of their own. The objects are children of the form,
    // which deletes them, so no pointer is kept.
    new RegraCidade(this, EdCidade, EdUF);
    new RegraCidade(this, EdNCidade, EdNUF);

    // A change of basis toggles two buttons, the one released and the one checked; only the latter
    // acts, so the preset is applied once.
    for (const Base &b : BASES)
        connect(this->*b.botao, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RGrpBaseClick();
        });
    // Listening to the "Sim" button is enough: it toggles when it is checked and again when "Não"
    // takes its place.
    connect(RBtnPericSim, &QRadioButton::toggled, this, [this] { RGrpPericClick(); });
    connect(RBtnINSSSim, &QRadioButton::toggled, this, [this] { RGrpINSSClick(); });
    connect(CBoxEstCivil, &QComboBox::currentIndexChanged, this, [this] { CBoxEstCivilChange(); });

    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    if (BtnExcluir)
        connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void FormFunc::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

bool FormFunc::eventFilter(QObject *objeto, QEvent *evento)
{
    // This only observes; the event still goes on to FormBase at the end.
    ExcluirSegueGravar(objeto, evento, BtnGravar, BtnExcluir);
    // The user coming back to the code starts afresh.
    if (objeto == EdCodigo && EntradaDoUsuario(evento))
        EdCodigoEnter();
    return FormBase::eventFilter(objeto, evento);
}

void FormFunc::FormShow()
{
    // Read at every showing, before anything is filled in, so a changed setting holds from the
    // next time the form is shown. BtnGravarClick() and gravaCampos() use the kept answer.
    segundaComissao_ = SegundaComissao(Controle::TextoDoControle(QStringLiteral("TIPOCOMISS")));
    EdComiss2->setVisible(segundaComissao_);
    LimpaCampos();
    // Follows the reset because it rebuilds the box: the default role LimpaCampos() selected came
    // from the old list, and CarregaCargos() selects it again in the new one.
    CarregaCargos();
    reiniciaEdicao();
    // ExcluirSegueGravar() only ever enables the button, so it has to be disabled here by hand.
    if (BtnExcluir)
        BtnExcluir->setEnabled(false);
}

void FormFunc::CarregaCargos()
{
    db::DataSet *ds = FModulePA->IBDSCargo;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Cargo"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("order by Nome")});
    ds->open();
    // Clearing and filling move the current item; with the signals blocked, listeners do not take
    // that for a choice by the user. The former state is put back at the end, not simply false.
    const bool antes = CBoxCargo->blockSignals(true);
    CBoxCargo->clear();
    cargoPadrao_.clear();
    for (ds->first(); !ds->eof(); ds->next()) {
        CBoxCargo->addItem(ds->campo(QStringLiteral("NOME")).asString());
        // The default is remembered by name, since the box holds names only. If role 1 is not
        // among the rows, cargoPadrao_ stays empty.
        if (ds->campo(QStringLiteral("CODIGO")).asInteger() == 1)
            cargoPadrao_ = ds->campo(QStringLiteral("NOME")).asString();
    }
    selecionaCargoPadrao();
    CBoxCargo->blockSignals(antes);
}

// findText gives -1 when the default role is not listed; the box then has no choice, and
// BtnGravarClick() refuses an insertion until one is made.
void FormFunc::selecionaCargoPadrao()
{
    // A new employee starts on the default role (code 1, "Vendedor(a)" in a new database).
    CBoxCargo->setCurrentIndex(CBoxCargo->findText(cargoPadrao_));
}

void FormFunc::EdCodigoEnter()
{
    // LimpaCampos() itself puts the focus on the code, which leads back here; limpando_ stops that
    // round. A form not yet visible is reset by FormShow() instead.
    if (!limpando_ && isVisible())
        LimpaCampos();
}

// Brings the form back to its starting values, and is used on showing, on returning to the code,
// after saving and after a deletion is confirmed or declined. The order counts: limpaEdicoes()
// empties the edits first, then the presets are written over them.
void FormFunc::LimpaCampos()
{
    if (limpando_)
        return;
    limpando_ = true;
    // The snapshot goes with the fields, so a later save or deletion cannot be checked against the
    // employee shown before.
    carregada_.limpa();
    PagCtrl->setCurrentIndex(0);
    EdConjuge->setEnabled(false);
    EdInsalub->setEnabled(true);
    limpaEdicoes();
    for (QLineEdit *e : reais())
        e->setText(QStringLiteral("0,00"));
    EdQtFilho->setText(QStringLiteral("0"));
    EdDepend->setText(QStringLiteral("0"));
    RBtnMensal->setChecked(true);
    // Called directly because setChecked emits nothing when the button was already checked, and
    // the hours have just been emptied: the field must show 220 again.
    aplicaBase(RBtnMensal);
    RBtnPericNao->setChecked(true);
    RGrpPericClick();
    RBtnSindicSim->setChecked(true);
    CBoxEstCivil->setCurrentIndex(0);
    // Also called by hand: the index may already have been 0, in which case the box emits no
    // signal.
    CBoxEstCivilChange();
    selecionaCargoPadrao();
    CBoxCTPSUF->setCurrentIndex(-1);
    // "INSS da Tabela" keeps its choice; its rule holds for the emptied rate.
    RGrpINSSClick();
    // Comes after all the presets, so that these assignments do not count as changes made by the
    // user.
    reiniciaEdicao();
    if (BtnExcluir)
        BtnExcluir->setEnabled(false);
    if (alteracao_) {
        // Set on the list PagCtrlEnter() opens. As returning to the code passes through here, the
        // switch is false again before each new lookup.
        FuncLoc(this).SoVendedor = false;
        EdCodigo->setFocus();
    } else {
        EdNome->setFocus();
    }
    // Cleared only after setFocus: the fields the focus leaves or enters on the way must still
    // find the rules silenced.
    limpando_ = false;
}

// ---------------------------------------------------------------------------------------
// Choices

QRadioButton *FormFunc::radioBase() const
{
    // With no button checked the basis is monthly, the same default preencheCampos() uses for an
    // unknown text.
    for (const Base &b : BASES)
        if ((this->*b.botao)->isChecked())
            return this->*b.botao;
    return RBtnMensal;
}

// Sets caption, hours and enabling for one basis. It overwrites the hours typed: changing from
// "Mensal" to "Semanal" turns 220 into 44. Whoever has a stored number to show must therefore
// write it after this call.
void FormFunc::aplicaBase(QRadioButton *base)
{
    for (const Base &b : BASES) {
        if (this->*b.botao != base)
            continue;
        LblHsMes->setText(QString::fromUtf8(b.legenda));
        EdHsMes->setText(QString::number(b.horas));
        // By the hour there is nothing to count: one hour.
        EdHsMes->setEnabled(b.horas != 1);
    }
}

void FormFunc::RGrpBaseClick()
{
    aplicaBase(radioBase());
}

void FormFunc::RGrpPericClick()
{
    // Hazard pay and unhealthy-work pay exclude each other.
    if (RBtnPericSim->isChecked()) {
        // The zero matters as much as the disabling: gravaCampos() writes the field's text even
        // when it is disabled.
        EdInsalub->setText(QStringLiteral("0,00"));
        EdInsalub->setEnabled(false);
    } else {
        EdInsalub->setEnabled(true);
    }
}

void FormFunc::RGrpINSSClick()
{
    // An own rate only when the official table is not used.
    if (RBtnINSSSim->isChecked()) {
        // As with hazard pay, the zero written here is what gets saved while the field is
        // disabled.
        EdVrINSS->setText(QStringLiteral("0,00"));
        EdVrINSS->setEnabled(false);
    } else {
        EdVrINSS->setEnabled(true);
    }
}

void FormFunc::CBoxEstCivilChange()
{
    // The comparison is with the item's exact text, so the box must offer "Casado(a)" spelled this
    // way. With another state the spouse is emptied, so that the name does not get saved with it.
    if (CBoxEstCivil->currentText() == QLatin1String("Casado(a)")) {
        EdConjuge->setEnabled(true);
    } else {
        EdConjuge->clear();
        EdConjuge->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------
// Field rules

bool FormFunc::EdSalarioExit(QLineEdit *campo)
{
    // Only alteration lets an empty amount pass; in insertion RegravaValor() decides about it too.
    if (alteracao_ && campo->text().trimmed().isEmpty())
        return true;  // saved empty
    return RegravaValor(campo);
}

bool FormFunc::EdQtFilhoExit(QLineEdit *campo)
{
    return ValidaInteiro(campo->text(), true);
}

bool FormFunc::MEdDtNascExit(QLineEdit *campo)
{
    // A date is optional: one left at its mask passes and is saved as null.
    if (SoMascara(campo))
        return true;
    // DataFutura() is true for a date to be refused, while a field rule returns true to accept,
    // hence the negation.
    return !DataFutura(campo->text(), true);
}

bool FormFunc::MEdCPFExit()
{
    // The CPF is optional as well; once something is typed it has to be valid.
    if (SoMascara(MEdCPF))
        return true;
    return ValidaCPF(MEdCPF->text(), true);
}

bool FormFunc::EdPaiExit()
{
    // The last field of the first page: on to the second.
    PagCtrl->setCurrentIndex(1);
    // The page is turned first because a field on a hidden page cannot take the focus. The Tab
    // reason makes the edit select its text, as if the user had tabbed into it.
    EdReduz->setFocus(Qt::TabFocusReason);
    return true;
}

// ---------------------------------------------------------------------------------------
// Loading, saving and deleting

bool FormFunc::PagCtrlEnter()
{
    // Finds the employee in two steps. A typed code, say 15, is queried among those not deleted;
    // when it is empty or finds nobody the list opens, and its choice is read from the same
    // dataset. preencheCampos() then replaces the typed code by the one in the row.
    const QString codigo = EdCodigo->text().trimmed();
    db::DataSet *ds = FModulePA->IBDSFuncion;
    if (!codigo.isEmpty()) {
        if (!ValidaInteiro(codigo, true))
            return false;
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Funcion"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO")});
        ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(codigo));
        ds->open();
    }
    // With an empty code the dataset was not reopened and may still hold an earlier row, so the
    // empty code is tested by itself and goes straight to the list.
    if (codigo.isEmpty() || ds->isEmpty()) {
        TFFuncLoc &loc = FuncLoc(this);
        if (ExecutaModal(loc) != FormLoc::Escolhido)
            return false;
    }
    // Guards both routes: the snapshot and the fields need a current row.
    if (!ds->active() || ds->isEmpty())
        return false;
    // Taken before the user can change anything; InsModDel() receives it when saving and when
    // deleting.
    carregada_ = LinhaCarregada::de(*ds);
    preencheCampos();
    return true;
}

void FormFunc::preencheCampos()
{
    db::DataSet *ds = FModulePA->IBDSFuncion;
    auto col = [ds](const char *c) { return ds->campo(QString::fromLatin1(c)).asString(); };
    auto data = [ds](const char *c) {
        const QDate d = ds->campo(QString::fromLatin1(c)).asDate();
        // Shown in the form dataDe() reads back: 7 March 1985 becomes 07/03/85. A null date leaves
        // the field empty.
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
    };
    // Anything but "Sim", null included, checks the "no" button.
    auto sim = [&](const char *c, QRadioButton *s, QRadioButton *n) { (EhSim(col(c)) ? s : n)->setChecked(true); };

    EdCodigo->setText(col("CODIGO"));
    EdNome->setText(col("NOME"));
    seleciona(CBoxEstCivil, col("ESTCIVIL"), 0);
    // Has to precede the spouse's name: for any state but "Casado(a)" it clears that field. The
    // explicit call covers an unchanged index, which emits no signal.
    CBoxEstCivilChange();
    EdConjuge->setText(col("CONJUGE"));
    EdEnder->setText(col("ENDER"));
    EdComp->setText(col("COMP"));
    EdBairro->setText(col("BAIRRO"));
    EdCidade->setText(col("CIDADE"));
    EdUF->setText(col("UF"));
    MEdCEP->setText(col("CEP"));
    EdFone->setText(col("FONE"));
    EdCel->setText(col("CEL"));
    MEdDtNasc->setText(data("DTNASC"));
    EdNCidade->setText(col("NCIDADE"));
    EdNUF->setText(col("NUF"));
    MEdCPF->setText(col("CPF"));
    EdIdent->setText(col("IDENT"));
    EdEmissor->setText(col("EMISSOR"));
    EdMae->setText(col("MAE"));
    EdPai->setText(col("PAI"));
    EdReduz->setText(col("REDUZ"));
    seleciona(CBoxCargo, col("CARGO"), -1);
    EdCTPSNum->setText(col("CTPSNUM"));
    EdCTPSSerie->setText(col("CTPSSERIE"));
    seleciona(CBoxCTPSUF, col("CTPSUF"), -1);
    MEdPIS->setText(col("PIS"));
    EdSalario->setText(doisDecimais(ds->campo(QStringLiteral("SALARIO"))));
    EdComiss1->setText(doisDecimais(ds->campo(QStringLiteral("COMISS1"))));
    EdComiss2->setText(doisDecimais(ds->campo(QStringLiteral("COMISS2"))));

    // The basis by its stored text (anything else is monthly), its preset, then the hours
    // stored.
    QRadioButton *base = RBtnMensal;
    for (const Base &b : BASES)
        if (col("BASE").trimmed() == QString::fromUtf8(b.texto))
            base = this->*b.botao;
    base->setChecked(true);
    aplicaBase(base);
    // The stored hours win over the preset just applied: a weekly basis puts 44, and a stored 40
    // then replaces it. A null column leaves the 44.
    if (!ds->campo(QStringLiteral("HSMES")).isNull())
        EdHsMes->setText(col("HSMES"));

    MEdCBO->setText(col("CBO"));
    EdVrINSS->setText(doisDecimais(ds->campo(QStringLiteral("VRINSS"))));
    // A percentage stored in its three characters ("20,"); anything unreadable shows zero.
    bool ok = false;
    // The column keeps only the first three characters of the field: "20,00" is stored as "20,"
    // and "5,50" as "5,5", so the text has to be completed before it is shown.
    const QString insalub = FormataDuasCasas(col("INSALUB"), &ok);
    EdInsalub->setText(ok ? insalub : QStringLiteral("0,00"));
    sim("SINDIC", RBtnSindicSim, RBtnSindicNao);
    sim("INSS", RBtnINSSSim, RBtnINSSNao);
    // Runs after the rate has been written: when the table applies, a stored rate is replaced by
    // zero and the field disabled. RGrpPericClick() below does the same to the unhealthy-work
    // percentage.
    RGrpINSSClick();
    sim("PERIC", RBtnPericSim, RBtnPericNao);
    RGrpPericClick();
    MEdDtAdm->setText(data("DTADM"));
    EdQtFilho->setText(col("QTFILHO"));
    EdDepend->setText(col("DEPEND"));
    EdObs->setText(col("OBS"));

    PagCtrl->setCurrentIndex(0);
    EdNome->setFocus();
    // An employee loaded can be saved or deleted even when no field had to change.
    marcaMudanca();
}

// Copies the widgets into the current row and nothing more: the caller must have made the row
// writable and must post it. The code is not among the columns written.
void FormFunc::gravaCampos()
{
    db::DataSet *ds = FModulePA->IBDSFuncion;
    auto poe = [ds](const char *c, const QString &v) { ds->campo(QString::fromLatin1(c)).setAsString(v); };
    auto poeData = [ds](const char *c, const QLineEdit *campo) {
        const QDate d = dataDe(campo);
        // An empty or impossible date sets the column to null, so removing a date in the form also
        // removes it from the row.
        if (d.isValid())
            ds->campo(QString::fromLatin1(c)).setAsDate(d);
        else
            ds->campo(QString::fromLatin1(c)).clear();
    };
    poe("NOME", EdNome->text());
    poe("REDUZ", EdReduz->text());
    poe("ESTCIVIL", CBoxEstCivil->currentText());
    poe("CONJUGE", EdConjuge->text());
    poe("ENDER", EdEnder->text());
    poe("COMP", EdComp->text());
    poe("BAIRRO", EdBairro->text());
    poe("CIDADE", EdCidade->text());
    poe("UF", EdUF->text());
    poe("CEP", TextoMascara(MEdCEP));
    poe("FONE", EdFone->text());
    poe("CEL", EdCel->text());
    poeData("DTNASC", MEdDtNasc);
    poe("NCIDADE", EdNCidade->text());
    poe("NUF", EdNUF->text());
    poe("CPF", TextoMascara(MEdCPF));
    poe("IDENT", EdIdent->text());
    poe("EMISSOR", EdEmissor->text());
    poe("MAE", EdMae->text());
    poe("PAI", EdPai->text());
    poe("CARGO", CBoxCargo->currentIndex() >= 0 ? CBoxCargo->currentText() : QString());
    poe("CTPSNUM", EdCTPSNum->text());
    poe("CTPSSERIE", EdCTPSSerie->text());
    poe("CTPSUF", CBoxCTPSUF->currentIndex() >= 0 ? CBoxCTPSUF->currentText() : QString());
    poe("PIS", TextoMascara(MEdPIS));
    poe("SALARIO", EdSalario->text());
    poe("COMISS1", EdComiss1->text());
    // While the second commission is hidden its column is set to null, whatever the invisible
    // field holds.
    if (segundaComissao_)
        poe("COMISS2", EdComiss2->text());
    else
        ds->campo(QStringLiteral("COMISS2")).clear();
    // The caption without its accelerator mark: "&Mensal" would be stored as "Mensal". text()
    // returns a copy, so the button keeps its caption.
    poe("BASE", radioBase()->text().remove(QLatin1Char('&')));
    poe("HSMES", EdHsMes->text());
    poe("CBO", TextoMascara(MEdCBO));
    poe("SINDIC", SimNao(RBtnSindicSim->isChecked()));
    poe("INSS", SimNao(RBtnINSSSim->isChecked()));
    poe("VRINSS", EdVrINSS->text());
    poe("PERIC", SimNao(RBtnPericSim->isChecked()));
    // The column holds three characters of the percentage as shown.
    poe("INSALUB", EdInsalub->text().left(3));
    poeData("DTADM", MEdDtAdm);
    poe("QTFILHO", EdQtFilho->text());
    poe("DEPEND", EdDepend->text());
    poe("OBS", EdObs->text());
}

void FormFunc::BtnGravarClick()
{
    // The fields' rules again: a click on the button does not wait for a refused field.
    QList<QLineEdit *> conferidos = reais() + inteiros();
    // The two dates and the CPF have rules of their own and belong to neither group, so they are
    // added by hand.
    conferidos << MEdDtNasc << MEdDtAdm << MEdCPF;
    for (QLineEdit *e : conferidos) {
        // The user could not correct a disabled or hidden field, so it must not block the save;
        // the hours of an hourly basis are one such case.
        if (!e->isEnabled() || (e == EdComiss2 && !segundaComissao_))
            continue;
        if (!confereRegra(e)) {
            // The refused field may be on the other page; that page is brought to the front first,
            // otherwise the focus could not go there.
            for (int i = 0; i < PagCtrl->count(); ++i)
                if (PagCtrl->widget(i)->isAncestorOf(e))
                    PagCtrl->setCurrentIndex(i);
            e->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // A new employee has a role: with no role registered at all, where roles are made.
    if (!alteracao_ && CBoxCargo->currentIndex() < 0) {
        // The menu hint is added only when the box is empty; if roles exist, the user just has to
        // choose one. Alteration does not ask for a role.
        MsgErro(QStringLiteral("Tem que ser informado cargo.")
                + (CBoxCargo->count() == 0 ? QStringLiteral("\r\rOs cargos são cadastrados em ") + CaminhoMenu(QStringLiteral("MenuPAFuncionCarg"))
                                           : QString()));
        PagCtrl->setCurrentIndex(1);
        CBoxCargo->setFocus(Qt::TabFocusReason);
        return;
    }
    db::DataSet *ds = FModulePA->IBDSFuncion;
    if (alteracao_) {
        // When this returns false nothing has been written: the fields stay as typed and the focus
        // goes to the code.
        if (!InsModDel(ds, QStringLiteral("Codigo"), EdCodigo->text().trimmed(), QStringLiteral("M"), carregada_)) {
            EdCodigo->setFocus();
            return;
        }
    } else {
        // The query asks for code -1 to open the dataset with the table's columns but without
        // loading employees; append() then adds the new row to it.
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Funcion"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = -1")});
        ds->open();
        ds->append();
    }
    gravaCampos();
    // Posted before the message, which reads code, name and role back from the row rather than
    // from the form.
    ds->post();
    // The user is told what was saved (the form goes blank for the next one).
    MsgInformacao(QStringLiteral("Código : ") + ds->campo(QStringLiteral("CODIGO")).asString() + QStringLiteral("\rNome : ")
                  + ds->campo(QStringLiteral("NOME")).asString() + QStringLiteral("\rCargo : ")
                  + ds->campo(QStringLiteral("CARGO")).asString() + QStringLiteral("\r\r")
                  + (alteracao_ ? QStringLiteral("Funcionário alterado.") : QStringLiteral("Funcionário incluído.")));
    LimpaCampos();
}

void FormFunc::BtnExcluirClick()
{
    db::DataSet *ds = FModulePA->IBDSFuncion;
    const QString codigo = EdCodigo->text().trimmed();
    // Deletion needs a row in the dataset and a number in the code field; otherwise the question
    // is not asked and the form is only reset.
    if (ds->active() && !ds->isEmpty() && ValidaInteiro(codigo, false)) {
        const QString texto = QStringLiteral("Funcionário : ") + ds->campo(QStringLiteral("NOME")).asString()
                              + QStringLiteral("\r\rConfirma Exclusão ?");
        if (MsgSimNao(texto))
            InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"), carregada_);
    }
    // Reached in every case, so answering no also empties the form, and the employee has to be
    // loaded again.
    LimpaCampos();
}

} // namespace vx
