/*
 * Binds a client form's widgets by name, attaches the rules run when a field is left, and copies
 * the fields to and from a client row. ligaCampos has to run before the form is shown or used,
 * because the field pointers are null until then; afterwards the code tests pj_ or a pointer to
 * tell the two kinds apart. Showing the form refills the type list and then resets the fields.
 * While the program fills fields it raises preenchendo_, which makes the type and marital-status
 * handlers ignore the signals that causes. For a save, confereParaGravar checks the fields and
 * postaColunas writes the row.
 */
#include "parties/cliente_form.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "parties/cliente_campos.h"
#include "parties/fornecfunc_campos.h"
#include "parties/funcloc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <stdexcept>

namespace vx {

namespace {

// The widths of the columns the memo and the free texts go to.
constexpr int TamanhoObs = 1502;

// An empty or unreadable code becomes null, not zero: "12" stores 12, while "" clears the column,
// so a code erased on the form is also erased from the row.
void gravaCodigo(db::DataSet &ds, const char *coluna, const QLineEdit *ed)
{
    db::Campo &c = ds.campo(QString::fromLatin1(coluna));
    bool ok = false;
    const int codigo = LeInteiro(ed->text().trimmed(), &ok);
    if (ok)
        c.setAsInteger(codigo);
    else
        c.clear();
}

} // namespace

ClienteForm::ClienteForm(QWidget *pai, bool pj) : FormBase(pai), pj_(pj)
{
}

ClienteForm::~ClienteForm() = default;

template <class W>
W *ClienteForm::procura(const char *nome)
{
    // findChild matches the class as well as the name, so a widget of the right name but another
    // type also ends in the exception.
    W *w = findChild<W *>(QString::fromLatin1(nome));
    if (!w)
        throw std::logic_error(std::string("client form without ") + nome);
    return w;
}

void ClienteForm::ligaCampos()
{
    if (pj_) {
        MEdCNPJ = procura<QLineEdit>("MEdCNPJ");
        EdFant = procura<QLineEdit>("EdFant");
        EdSUFRAMA = procura<QLineEdit>("EdSUFRAMA");
        EdCont2 = procura<QLineEdit>("EdCont2");
        ChBoxSimples = procura<QCheckBox>("ChBoxSimples");
    } else {
        MEdCPF = procura<QLineEdit>("MEdCPF");
        EdIdent = procura<QLineEdit>("EdIdent");
        CBoxEstCivil = procura<QComboBox>("CBoxEstCivil");
        PnlConj = procura<QWidget>("PnlConj");
        EdConjuge = procura<QLineEdit>("EdConjuge");
        MEdDtNasc = procura<QLineEdit>("MEdDtNasc");
        EdNCidade = procura<QLineEdit>("EdNCidade");
        EdNUF = procura<QLineEdit>("EdNUF");
    }
    // Holds the addresses of the member pointers, so the loop below fills the members themselves.
    // A new field common to both kinds needs an entry here, or it stays null.
    struct {
        QLineEdit **campo;
        const char *nome;
    } comuns[] = {{&EdNome, "EdNome"},   {&EdCGF, "EdCGF"},       {&EdEnder, "EdEnder"},   {&EdComp, "EdComp"},
                  {&EdBairro, "EdBairro"}, {&EdCidade, "EdCidade"}, {&EdUF, "EdUF"},       {&MEdCEP, "MEdCEP"},
                  {&EdFone, "EdFone"},   {&EdFax, "EdFax"},       {&EdCel, "EdCel"},       {&EdEmail, "EdEmail"},
                  {&EdHP, "EdHP"},       {&EdCont1, "EdCont1"},   {&EdCodVend, "EdCodVend"}, {&EdVend, "EdVend"},
                  {&EdCodTabela, "EdCodTabela"}, {&EdTabela, "EdTabela"}, {&EdLimite, "EdLimite"}};
    for (const auto &c : comuns)
        *c.campo = procura<QLineEdit>(c.nome);
    LBoxTipo = procura<QListWidget>("LBoxTipo");
    MmObs = procura<QPlainTextEdit>("MmObs");
    BtnGravar = procura<QPushButton>("BtnGravar");
    BtnAbandonar = procura<QPushButton>("BtnAbandonar");

    // Names, addresses and contacts are kept in upper case (telephones too, for companies);
    // the city keeps the spelling of the municipalities table, e-mail and site their case.
    QList<QLineEdit *> maiusculos{EdNome, EdCGF, EdEnder, EdComp, EdBairro, EdCont1};
    if (pj_)
        maiusculos << EdFant << EdSUFRAMA << EdCont2 << EdFone << EdFax << EdCel;
    else
        maiusculos << EdIdent << EdConjuge;
    for (QLineEdit *ed : maiusculos)
        CaixaAlta(ed);
    if (!pj_) {
        // Refilling the box moves its current index; the blocker keeps that from reaching any
        // slot.
        const QSignalBlocker b(CBoxEstCivil);
        CBoxEstCivil->clear();
        CBoxEstCivil->addItems(cliente::EstadosCivis());
    }

    configuraCampos();
    defineBotaoGravar(BtnGravar);
    defineBotaoAbandonar(BtnAbandonar);
    // E-mail, site, observation and "Simples Nacional" alone do not make the client
    // worth saving.
    for (QWidget *w : {static_cast<QWidget *>(EdEmail), static_cast<QWidget *>(EdHP),
                       static_cast<QWidget *>(MmObs)})
        ignoraMudanca(w);
    if (ChBoxSimples)
        ignoraMudanca(ChBoxSimples);
    // Arrow keys change the row without a click, and a click on the row already current does not
    // change it; the two connections together catch both as a change.
    connect(LBoxTipo, &QListWidget::currentRowChanged, this, [this] {
        if (!preenchendo_)
            marcaMudanca();
    });
    connect(LBoxTipo, &QListWidget::itemClicked, this, [this] {
        if (!preenchendo_)
            marcaMudanca();
    });
    LBoxTipo->installEventFilter(this);
    if (CBoxEstCivil)
        connect(CBoxEstCivil, &QComboBox::currentIndexChanged, this, [this] {
            if (!preenchendo_)
                CBoxEstCivilChange();
        });
    // QPlainTextEdit has no maximum length, so the text is cut after the change: of 2000
    // characters pasted into an empty field, the first 1502 stay. The blocker stops setPlainText
    // from re-entering this handler, and the cursor is moved because setPlainText puts it back at
    // the start.
    connect(MmObs, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = MmObs->toPlainText();
        if (t.size() > TamanhoObs) {
            const QSignalBlocker b(MmObs);
            MmObs->setPlainText(t.left(TamanhoObs));
            MmObs->moveCursor(QTextCursor::End);
        }
    });
    EdLimite->installEventFilter(this);

    regraSaida(campoDocumento(), [this] { return MEdCNPJExit(); });
    if (MEdDtNasc)
        regraSaida(MEdDtNasc, [this] { return MEdDtNascExit(); });
    regraSaida(EdCodVend, [this] { return InteiroOuVazio(EdCodVend); });
    acaoSaida(EdCodVend, [this] { return EdCodVendExit(); });
    regraSaida(EdCodTabela, [this] { return InteiroOuVazio(EdCodTabela); });
    acaoSaida(EdCodTabela, [this] { return EdCodTabelaExit(); });
    regraSaida(EdEmail, [this] { return EdEmailExit(); });
    regraSaida(EdHP, [this] {
        EdHP->setText(RemoveAcento(EdHP->text()));
        return true;
    });
    defineFaixa(EdLimite);
    defineTabelas({QStringLiteral("CLIENTE")});
    regraSaida(EdLimite, [this] { return EdLimiteExit(); });
    new fornecfunc::RegraCidade(this, EdCidade, EdUF);
    if (EdNCidade)
        new fornecfunc::RegraCidade(this, EdNCidade, EdNUF);

    // BtnGravarClick is pure virtual in this class, so the click runs the save of the derived
    // form.
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

// The default used by LimpaCampos; ClienteAlt overrides it.
QWidget *ClienteForm::campoInicial() const
{
    return campoDocumento();
}

QString ClienteForm::tipoSelecionado() const
{
    const QListWidgetItem *item = LBoxTipo->currentItem();
    return item ? item->text() : QString();
}

void ClienteForm::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

bool ClienteForm::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // The decimal point and the comma both enter a comma, so typing 1500.5 gives 1500,5. The
        // test is on the character, not the key code, which covers the numeric keypad too.
        // Returning true consumes the key; otherwise the line edit would insert its own character
        // as well.
        if (objeto == EdLimite && (tecla->text() == QLatin1String(".") || tecla->text() == QLatin1String(","))) {
            EdLimite->insert(QStringLiteral(","));
            return true;
        }
        // The type list is a field like the others: Enter moves on.
        if (objeto == LBoxTipo && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // The keypad's Enter arrives with KeypadModifier, which the test masks out. Enter with
            // Shift, Ctrl or Alt falls through to the base class.
            focusNextChild();
            return true;
        }
    }
    return FormBase::eventFilter(objeto, evento);
}

void ClienteForm::FormShow()
{
    // The employee list is shared and keeps its last mode, so it is set to salespeople here if it
    // already exists.
    if (FFuncLoc)
        FFuncLoc->SoVendedor = true;
    // Types come before the reset, because LimpaCampos selects the first entry of this list.
    preencheTipos();
    LimpaCampos();
}

void ClienteForm::preencheTipos()
{
    // Emptying and refilling the list can move the current row, which would otherwise mark the
    // form as changed.
    preenchendo_ = true;
    LBoxTipo->clear();
    LBoxTipo->addItems(cliente::TiposCliente());
    preenchendo_ = false;
}

void ClienteForm::selecionaTipo(const QString &tipo)
{
    // With three types, a name equal to the third gives row 2 and an unknown or empty name gives
    // row 0. An empty list gives -1, which leaves nothing selected.
    int linha = LBoxTipo->count() > 0 ? 0 : -1;
    for (int i = 0; i < LBoxTipo->count(); ++i)
        if (LBoxTipo->item(i)->text() == tipo)
            linha = i;
    LBoxTipo->setCurrentRow(linha);
}

void ClienteForm::LimpaCampos()
{
    preenchendo_ = true;
    limpaEdicoes();
    if (ChBoxSimples)
        ChBoxSimples->setChecked(false);
    MmObs->clear();
    selecionaTipo(QString());
    // Starts as a readable number, since confereParaGravar runs the limit's rule even if the user
    // never enters the field.
    EdLimite->setText(QStringLiteral("0,00"));
    if (CBoxEstCivil) {
        // Index 0 is "Solteiro(a)". CBoxEstCivilChange is silenced by preenchendo_ at this point,
        // so the spouse panel has to be disabled by hand.
        CBoxEstCivil->setCurrentIndex(0);
        PnlConj->setEnabled(false);
    }
    preenchendo_ = false;
    reiniciaEdicao();
    if (QWidget *w = campoInicial())
        w->setFocus();
}

// ---------------------------------------------------------------------------------------
// Field rules

bool ClienteForm::MEdCNPJExit()
{
    QLineEdit *doc = campoDocumento();
    // A field holding only its mask passes, so the document may be left blank. documentoValido is
    // reached only after the check digits, so an override can count on a number that passed them.
    if (SoMascara(doc))
        return true;
    const bool valido = pj_ ? ValidaCNPJ(doc->text(), true) : ValidaCPF(doc->text(), true);
    if (!valido)
        return false;
    return documentoValido();
}

bool ClienteForm::MEdDtNascExit()
{
    if (SoMascara(MEdDtNasc))
        return true;
    return !DataFutura(MEdDtNasc->text(), true);
}

// Any status but "Casado(a)" erases the spouse, so that a name typed earlier is not saved with it.
// Loading and resetting do not come through here, as the connection checks preenchendo_.
void ClienteForm::CBoxEstCivilChange()
{
    const bool casado = CBoxEstCivil->currentText() == cliente::Casado;
    PnlConj->setEnabled(casado);
    if (!casado)
        EdConjuge->clear();
}

bool ClienteForm::EdCodVendExit()
{
    const QString codigo = EdCodVend->text().trimmed();
    // Erasing the code also erases the name, which would otherwise be saved without its code.
    if (codigo.isEmpty()) {
        EdVend->clear();
        return true;
    }
    // ProcuraVendedor converts the code without checking it, so it must be known to be an integer
    // first.
    if (!ValidaInteiro(codigo, true))
        return false;
    if (!cliente::ProcuraVendedor(codigo, true, this))
        return false;
    db::DataSet *ds = FModulePA->IBDSFuncion;
    // The code is written back along with the name because the row may come from the list: if 15
    // is typed, is not found, and 22 is chosen, the field must show 22.
    EdCodVend->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdVend->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

// Works like EdCodVendExit, on the price tables; the name shown comes from the DESCR column.
bool ClienteForm::EdCodTabelaExit()
{
    const QString codigo = EdCodTabela->text().trimmed();
    if (codigo.isEmpty()) {
        EdTabela->clear();
        return true;
    }
    if (!ValidaInteiro(codigo, true))
        return false;
    if (!cliente::ProcuraTabela(codigo))
        return false;
    db::DataSet *ds = FModulePA2->IBDSTabela;
    EdCodTabela->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdTabela->setText(ds->campo(QStringLiteral("DESCR")).asString());
    return true;
}

bool ClienteForm::EdEmailExit()
{
    EdEmail->setText(RemoveAcento(EdEmail->text()));
    return true;
}

bool ClienteForm::EdLimiteExit()
{
    return RegravaValor(EdLimite);
}

// Stops at the first refusal: name, then limit, then birth date. The name is checked here because
// ligaCampos gives it no exit rule. Legal-person forms have no birth date field, so that last
// check passes for them.
bool ClienteForm::confereParaGravar()
{
    if (const ResultadoRegra r = cliente::ConfereNome(EdNome->text(), NomeCampo(EdNome)); !MostraResultado(r)) {
        Foca(r);
        return false;
    }
    if (!confereRegra(EdLimite))
        return false;
    return !MEdDtNasc || confereRegra(MEdDtNasc);
}

// ---------------------------------------------------------------------------------------
// Rows

void ClienteForm::postaColunas(db::DataSet &ds)
{
    // The dataset must already be in insert or edit. A failure in an assignment or in the post
    // ends that state, so the shared dataset is not left half edited, and the same exception goes
    // on to the caller. cancel is called only if the edit is still open.
    try {
        gravaColunas(ds);
        ds.post();
    } catch (...) {
        if (ds.emEdicao())
            ds.cancel();
        throw;
    }
}

// Only the columns of the form's own kind are set, besides the common ones; those of the other
// kind are left as they are. CODIGO is not among the columns written.
void ClienteForm::gravaColunas(db::DataSet &ds)
{
    auto texto = [&ds](const char *coluna, const QString &valor) {
        ds.campo(QString::fromLatin1(coluna)).setAsString(valor);
    };
    texto("NOME", EdNome->text());
    // With an empty type list there is nothing to choose from, so the row's TIPO is left alone
    // instead of being blanked.
    if (LBoxTipo->count() > 0)
        texto("TIPO", tipoSelecionado());
    texto("ENDER", EdEnder->text());
    texto("COMP", EdComp->text());
    texto("BAIRRO", EdBairro->text());
    texto("CIDADE", EdCidade->text());
    texto("UF", EdUF->text());
    texto("CEP", fornecfunc::TextoMascara(MEdCEP));
    texto("CGF", EdCGF->text());
    texto("FONE", EdFone->text());
    texto("FAX", EdFax->text());
    texto("CEL", EdCel->text());
    texto("EMAIL", EdEmail->text());
    texto("HP", EdHP->text());
    texto("CONT1", EdCont1->text());
    texto("OBS", MmObs->toPlainText());
    gravaCodigo(ds, "CODVEND", EdCodVend);
    // The salesperson's name is stored beside the code, so the row keeps the name as it was when
    // saved.
    texto("VEND", EdVend->text());
    gravaCodigo(ds, "CODTABELA", EdCodTabela);
    // Rounded to two decimals and stored as a fixed-point value: 1500,5 goes to the row as
    // 1500.50.
    ds.campo(QStringLiteral("LIMITE")).setAsFixo(ValorDoCampo(EdLimite).arredonda(2));
    texto("PJ", cliente::TextoPJ(pj_));
    if (pj_) {
        texto("FANT", EdFant->text());
        texto("CNPJ", fornecfunc::TextoMascara(MEdCNPJ));
        texto("SUFRAMA", EdSUFRAMA->text());
        texto("SIMPLES", cliente::SimNao(ChBoxSimples->isChecked()));
        texto("CONT2", EdCont2->text());
    } else {
        texto("ESTCIVIL", CBoxEstCivil->currentText());
        texto("CONJUGE", EdConjuge->text());
        texto("CPF", fornecfunc::TextoMascara(MEdCPF));
        texto("IDENT", EdIdent->text());
        texto("NCIDADE", EdNCidade->text());
        texto("NUF", EdNUF->text());
        db::Campo &nasc = ds.campo(QStringLiteral("DTNASC"));
        // A two-digit year is placed in 1930..2029, as the date check reads it.
        const QDate data = SoMascara(MEdDtNasc) ? QDate() : LeData(FormataData(MEdDtNasc->text(), 1, 0));
        // A field with only its mask, or text that does not read as a date, gives an invalid
        // QDate; the column then becomes null and does not keep an earlier date.
        if (data.isValid())
            nasc.setAsDate(data);
        else
            nasc.clear();
    }
}

void ClienteForm::carregaColunas(db::DataSet &ds)
{
    auto texto = [&ds](const char *coluna) { return ds.campo(QString::fromLatin1(coluna)).asString(); };
    // Without the flag, setting the type would mark the form as changed, and setting the status
    // would run CBoxEstCivilChange.
    preenchendo_ = true;
    EdNome->setText(texto("NOME"));
    selecionaTipo(texto("TIPO"));
    EdEnder->setText(texto("ENDER"));
    EdComp->setText(texto("COMP"));
    EdBairro->setText(texto("BAIRRO"));
    EdCidade->setText(texto("CIDADE"));
    EdUF->setText(texto("UF"));
    MEdCEP->setText(texto("CEP"));
    EdCGF->setText(texto("CGF"));
    EdFone->setText(texto("FONE"));
    EdFax->setText(texto("FAX"));
    EdCel->setText(texto("CEL"));
    EdEmail->setText(texto("EMAIL"));
    EdHP->setText(texto("HP"));
    EdCodVend->setText(texto("CODVEND"));
    EdVend->setText(texto("VEND"));
    const db::Campo &limite = ds.campo(QStringLiteral("LIMITE"));
    // A null limit is shown as zero, so the field holds a number its rule can read.
    EdLimite->setText(FormataValor(2, limite.isNull() ? 0.0 : limite.asFloat()));
    EdCont1->setText(texto("CONT1"));
    MmObs->setPlainText(texto("OBS"));
    const QString codTabela = texto("CODTABELA");
    if (pj_) {
        EdFant->setText(texto("FANT"));
        MEdCNPJ->setText(texto("CNPJ"));
        EdSUFRAMA->setText(texto("SUFRAMA"));
        // Any value other than exactly "Sim", null included, leaves the box unticked.
        ChBoxSimples->setChecked(texto("SIMPLES") == QLatin1String("Sim"));
        EdCont2->setText(texto("CONT2"));
    } else {
        // The status is shown as stored; the spouse stays as stored and is not made
        // editable until the user chooses "Casado(a)" again.
        const int estado = CBoxEstCivil->findText(texto("ESTCIVIL"));
        // findText returns -1 for a status not on the list; the box then keeps the entry it had.
        if (estado >= 0)
            CBoxEstCivil->setCurrentIndex(estado);
        EdConjuge->setText(texto("CONJUGE"));
        const QDate nasc = ds.campo(QStringLiteral("DTNASC")).asDate();
        MEdDtNasc->setText(nasc.isValid() ? nasc.toString(QStringLiteral("dd/MM/yy")) : QString());
        EdNCidade->setText(texto("NCIDADE"));
        EdNUF->setText(texto("NUF"));
        MEdCPF->setText(texto("CPF"));
        EdIdent->setText(texto("IDENT"));
    }
    EdCodTabela->setText(codTabela);
    // The row holds only the price table's code, unlike the salesperson's, so the description is
    // looked up on each load.
    EdTabela->setText(FModulePA2->DescrTabela(codTabela));
    preenchendo_ = false;
}

} // namespace vx
