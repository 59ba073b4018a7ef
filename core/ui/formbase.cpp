#include "formbase.h"

#include "campos.h"
#include "formbase_teclado.h"

#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/schema/catalogo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QAbstractItemView>
#include <QPointer>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTextEdit>
#include <QRegularExpression>

#include <stdexcept>

namespace vx {

namespace {

bool dentro(const QWidget *recipiente, const QWidget *w)
{
    return recipiente && w && (recipiente == w || recipiente->isAncestorOf(w));
}

// A field of the form, as opposed to the parts of another widget (the line edit of a spin
// box or combo box, the editor of a grid cell).
bool campoProprio(QWidget *w, const QWidget *form)
{
    for (QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)
            || qobject_cast<QAbstractItemView *>(p))
            return false;
    return true;
}

ObservadorRegras *observadorRegras = nullptr;

// Why the focus moved last (a click, Tab, the program): focusChanged does not say, the focus
// events that come before it do.
class RazaoFoco : public QObject {
public:
    static RazaoFoco &instancia()
    {
        static RazaoFoco *r = [] {
            auto *novo = new RazaoFoco(qApp);
            qApp->installEventFilter(novo);
            return novo;
        }();
        return *r;
    }
    Qt::FocusReason ultima = Qt::OtherFocusReason;

protected:
    explicit RazaoFoco(QObject *pai) : QObject(pai) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            ultima = static_cast<QFocusEvent *>(e)->reason();
        return QObject::eventFilter(o, e);
    }
};

// A grid or a list of the form (or a part of one: its viewport, a cell's editor).
bool vistaDeItens(QWidget *w, const QWidget *form)
{
    for (QWidget *p = w; p && p != form; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

// A push or tool button (a check box or radio button is a field, not a button).
bool botaoDeAcao(QObject *o)
{
    return qobject_cast<QAbstractButton *>(o) && !qobject_cast<QCheckBox *>(o) && !qobject_cast<QRadioButton *>(o);
}

// Every press of a button of a form, however it comes (a click, the accelerator, Enter on
// the button), first lets the form complete the field the focus is in
// (FormBase::antesDoBotao); a press the field's rules refuse never reaches the button.
class PressaoBotao : public QObject {
public:
    static void instala()
    {
        static PressaoBotao *p = [] {
            auto *novo = new PressaoBotao(qApp);
            qApp->installEventFilter(novo);
            return novo;
        }();
        (void)p;
    }

protected:
    explicit PressaoBotao(QObject *pai) : QObject(pai) {}
    static FormBase *formDe(QWidget *w) { return w ? qobject_cast<FormBase *>(w->window()) : nullptr; }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton || !botaoDeAcao(o))
                break;
            auto *b = static_cast<QAbstractButton *>(o);
            FormBase *f = formDe(b);
            if (f && b->isEnabled() && b->rect().contains(m->position().toPoint()) && !f->antesDoBotao(b, true))
                return true;
            break;
        }
        case QEvent::Shortcut: {
            if (!botaoDeAcao(o) || static_cast<QShortcutEvent *>(e)->isAmbiguous())
                break;
            auto *b = static_cast<QAbstractButton *>(o);
            FormBase *f = formDe(b);
            if (!f || !b->isEnabled())
                break;
            if (!f->antesDoBotao(b, false))
                return true;
            // Pressed at once, not after the tenth of a second Qt's accelerator shows the
            // button down: the keys struck meanwhile (a file's name typed on after Alt+P) would
            // reach the button, which drops them, instead of the window it opens.
            if (b->focusPolicy() != Qt::NoFocus)
                b->setFocus(Qt::ShortcutFocusReason);
            b->click();
            return true;
        }
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            const bool semModificador = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (botaoDeAcao(o) && semModificador && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                // Enter on a focused button presses it, on every form (whatever the button's
                // default settings or the form's own key handling).
                auto *b = static_cast<QAbstractButton *>(o);
                FormBase *f = formDe(b);
                if (!f || !b->hasFocus())
                    break;
                if (!k->isAutoRepeat() && b->isEnabled() && f->antesDoBotao(b, false))
                    b->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }
};

// The buttons a radio button is exclusive with: those of its button group, or the
// auto-exclusive buttons beside it.
QList<QAbstractButton *> grupoDoRadio(QRadioButton *rb)
{
    if (rb->group())
        return rb->group()->buttons();
    QList<QAbstractButton *> r;
    if (!rb->autoExclusive() || !rb->parentWidget())
        return r;
    for (QAbstractButton *b : rb->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (b->isCheckable() && b->autoExclusive())
            r << b;
    return r;
}

// Tab and Enter enter a radio group at its checked button: it is the group's only stop.
// (Qt keeps one stop per group too, but the one last focused, the group's first button
// until the user has been there, whatever is checked.)
void paradaNoMarcado(QRadioButton *rb)
{
    if (!rb->isChecked() || !rb->isEnabled())
        return;
    bool focoNoGrupo = false;
    for (QAbstractButton *b : grupoDoRadio(rb)) {
        const Qt::FocusPolicy p = b->focusPolicy();
        if (p == Qt::NoFocus)
            continue;
        focoNoGrupo = focoNoGrupo || (b != rb && b->hasFocus());
        b->setFocusPolicy(b == rb ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::FocusPolicy(p & ~Qt::TabFocus));
    }
    // Checked by the program while the focus stood on another button of the group (a load
    // on leaving the field before it): the focus follows the check, or the next Enter or Tab
    // would stop once more inside the group, on the checked button.
    if (focoNoGrupo)
        rb->setFocus(Qt::OtherFocusReason);
}

// A click into an edit whose text the field left (or the panel entered) has just loaded
// selects that text once the click is over, so that what the user types replaces it (the
// press itself puts the cursor where it landed, at the end of a text that was not there).
// A drag across the text is the user's own selection and stays.
// The text is compared when the click is over with the one the edit held when the focus came
// to it, so a load made by the form's own focus handlers counts too.
class SelecionaAoSoltar : public QObject {
public:
    SelecionaAoSoltar(QLineEdit *campo, const QString &antes) : QObject(campo), campo_(campo), antes_(antes)
    {
        setObjectName(QStringLiteral("vx_selecionaAoSoltar"));
        campo->installEventFilter(this);
    }
    static void pede(QLineEdit *campo, const QString &antes)
    {
        if (!campo->findChild<SelecionaAoSoltar *>(QStringLiteral("vx_selecionaAoSoltar"), Qt::FindDirectChildrenOnly))
            new SelecionaAoSoltar(campo, antes);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != campo_)
            return false;
        if (evento->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
            if ((antes_.isNull() || campo_->text() != antes_) && !campo_->hasSelectedText() && !SoMascara(campo_))
                campo_->selectAll();
            deleteLater();
            campo_->removeEventFilter(this);
        } else if (evento->type() == QEvent::FocusOut) {
            deleteLater();
            campo_->removeEventFilter(this);
        }
        return false;
    }

private:
    QLineEdit *campo_;
    QString antes_;
};

// The list of a combo, shown with the combo's line chosen, or with its first line when none
// is chosen: Enter in the list takes that line, and the user sees which before he presses
// it (Qt's list marks nothing when nothing is chosen, though Enter takes the first line).
class LinhaAoAbrir : public QObject {
public:
    static void instala(QComboBox *combo)
    {
        QAbstractItemView *lista = combo->view();
        if (!lista || lista->property("vx_linhaAoAbrir").toBool())
            return;
        lista->setProperty("vx_linhaAoAbrir", true);
        lista->installEventFilter(new LinhaAoAbrir(combo, lista));
    }

protected:
    LinhaAoAbrir(QComboBox *combo, QAbstractItemView *lista) : QObject(lista), combo_(combo), lista_(lista) {}
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != lista_ || evento->type() != QEvent::Show || !combo_ || !lista_->selectionModel()
            || lista_->selectionModel()->hasSelection())
            return false;
        QModelIndex linha = lista_->currentIndex();
        const QAbstractItemModel *modelo = lista_->model();
        for (int r = 0; !linha.isValid() && modelo && r < modelo->rowCount(combo_->rootModelIndex()); ++r) {
            const QModelIndex i = modelo->index(r, combo_->modelColumn(), combo_->rootModelIndex());
            if (i.flags() & Qt::ItemIsEnabled)
                linha = i;
        }
        if (linha.isValid())
            lista_->selectionModel()->setCurrentIndex(linha, QItemSelectionModel::ClearAndSelect);
        return false;
    }

private:
    QPointer<QComboBox> combo_;
    QAbstractItemView *lista_;
};

// Whether the user typed into an edit while it watched (the keys reach it as events; the
// program's own writes to it do not count).
class VigiaDigitacao {
public:
    explicit VigiaDigitacao(QLineEdit *campo)
    {
        if (campo)
            ligacao_ = QObject::connect(campo, &QLineEdit::textEdited, campo, [this] { digitado_ = true; });
    }
    ~VigiaDigitacao() { QObject::disconnect(ligacao_); }
    VigiaDigitacao(const VigiaDigitacao &) = delete;
    VigiaDigitacao &operator=(const VigiaDigitacao &) = delete;
    bool digitado() const { return digitado_; }

private:
    QMetaObject::Connection ligacao_;
    bool digitado_ = false;
};

// Keeps a counter raised while a rule runs, also when the rule throws.
class Contador {
public:
    explicit Contador(int &n) : n_(n) { ++n_; }
    ~Contador() { --n_; }
    Contador(const Contador &) = delete;
    Contador &operator=(const Contador &) = delete;

private:
    int &n_;
};

} // namespace

FormBase::FormBase(QWidget *pai, Qt::WindowFlags flags) : QDialog(pai, flags)
{
    RazaoFoco::instancia();
    PressaoBotao::instala();
    connect(qApp, &QApplication::focusChanged, this, &FormBase::trocaFoco);
    InstalaColocacaoNaTela(this);
}

FormBase::~FormBase()
{
    // The children are destroyed after this destructor and may still move the focus.
    fechando_ = true;
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------
// Numeric edits

void FormBase::configuraCampos()
{
    const auto edits = findChildren<QLineEdit *>();
    for (QLineEdit *ed : edits) {
        if (campoProprio(ed, this)) {
            GuiaCursorNaMascara(ed);
            PassaSeSomenteLeitura(ed);
        }
        const TipoCampo tipo = TipoDoCampo(ed);
        if (tipo == TipoCampo::Quantidade || tipo == TipoCampo::Valor) {
            if (!numericos_.contains(ed))
                numericos_.append(ed);
        }
        if (numerico(ed) && !qobject_cast<const ValidadorNumerico *>(ed->validator()))
            ed->setValidator(new ValidadorNumerico(ed));
    }
    aplicaTabelas();
    for (QLineEdit *ed : edits)
        AjustaLarguraCampo(ed);
    for (QRadioButton *rb : findChildren<QRadioButton *>()) {
        if (rb->property("vx_paradaNoMarcado").toBool())
            continue;
        rb->setProperty("vx_paradaNoMarcado", true);
        paradaNoMarcado(rb);
        connect(rb, &QRadioButton::toggled, this, [rb](bool marcado) {
            if (marcado)
                paradaNoMarcado(rb);
        });
    }
    // Enter presses the button that has the focus and no other: no button is drawn as the
    // one Enter would press from elsewhere.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // A list opened on a combo shows the line Enter will take: the chosen one, or the first
    // when none is chosen yet.
    for (QComboBox *cb : findChildren<QComboBox *>())
        if (campoProprio(cb, this))
            LinhaAoAbrir::instala(cb);
    // Tab leaves a memo (and so does Enter on its empty last line) and a grid whose cells
    // are not edited; Down opens a combo's list.
    PreparaTeclasDoForm(this, [this] { focusNextChild(); });
    for (QAbstractItemView *v : findChildren<QAbstractItemView *>())
        if (v->editTriggers() == QAbstractItemView::NoEditTriggers && campoProprio(v, this))
            v->setTabKeyNavigation(false);
    // A page control's tabs are chosen by a click, Ctrl+Tab or the form's page buttons; they
    // are no stop between two fields, and its scroll arrows take no focus (Enter on them
    // would scroll instead of moving on).
    for (QTabBar *barra : findChildren<QTabBar *>()) {
        if (barra->focusPolicy() != Qt::NoFocus)
            barra->setFocusPolicy(Qt::ClickFocus);
        for (QAbstractButton *seta : barra->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            seta->setFocusPolicy(Qt::NoFocus);
    }
    // A page the user brings up (a page button such as "&Próximo", or its tab) takes the
    // focus in its first field.  Looked at once the click is over: a form that shows a page
    // and puts the focus somewhere itself keeps its choice.
    for (QTabWidget *paginas : findChildren<QTabWidget *>()) {
        if (paginas->property("vx_paginaTomaFoco").toBool())
            continue;
        paginas->setProperty("vx_paginaTomaFoco", true);
        connect(paginas, &QTabWidget::currentChanged, this, [this, paginas] {
            QPointer<QWidget> antes = QApplication::focusWidget();
            QPointer<QTabWidget> p(paginas);
            QTimer::singleShot(0, this, [this, p, antes] {
                if (!p || !isVisible() || fechando_ || !antes)
                    return;
                // "&Próximo" bringing up the last page disables itself: the focus fell on the
                // next button by itself, not by the user's choice.  A form that put the focus
                // in a field itself keeps its choice.
                const bool botaoDesligado = qobject_cast<QAbstractButton *>(antes.data()) && !antes->isEnabled();
                QWidget *agora = QApplication::focusWidget();
                const bool caiuSozinho = botaoDesligado && (!agora || qobject_cast<QAbstractButton *>(agora));
                if (agora != antes.data() && !caiuSozinho)
                    return;
                const bool peloBotao = qobject_cast<QAbstractButton *>(antes.data()) && !p->isAncestorOf(antes);
                const bool pelaAba = antes.data() == p->tabBar();
                if (!peloBotao && !pelaAba)
                    return;
                QWidget *pagina = p->currentWidget();
                if (!pagina || !pagina->isEnabled())
                    return;
                // The page's first control in the form's tab order.
                for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
                    if (!pagina->isAncestorOf(w))
                        continue;
                    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                        w->setFocus(Qt::TabFocusReason);
                        return;
                    }
                }
            });
        });
    }
}

void FormBase::permiteNegativo(QLineEdit *campo, bool sim)
{
    configuraCampos();
    if (auto *v = qobject_cast<ValidadorNumerico *>(const_cast<QValidator *>(campo->validator())))
        v->permiteNegativo(sim);
}

void FormBase::defineFaixa(QLineEdit *campo, const FaixaColuna &faixa)
{
    if (!qobject_cast<const ValidadorNumerico *>(campo->validator()))
        campo->setValidator(new ValidadorNumerico(campo));
    // An amount or a quantity takes the largest value its column holds as the user writes
    // it, its thousands grouped, with its decimal comma and a minus: "-9.999.999,99" for
    // NUMERIC(9,2); so does a field of another kind on a column of cents (a rate).  A
    // whole-number field of another kind (a code) and a weight keep their own length.
    const int digitos = faixa.digitosInteiros();
    const int largura = 1 + digitos + (digitos - 1) / 3 + (faixa.casas() > 0 ? 1 + faixa.casas() : 0);
    const TipoCampo tipo = TipoDoCampo(campo);
    if ((tipo == TipoCampo::Valor || tipo == TipoCampo::Quantidade || faixa.casas() == 2) && campo->maxLength() < largura)
        campo->setMaxLength(largura);
    for (auto &f : faixas_)
        if (f.first == campo) {
            f.second = faixa;
            return;
        }
    faixas_.append({campo, faixa});
}

void FormBase::defineColuna(QLineEdit *campo, const QString &tabelaColuna)
{
    guardaColuna(campo, tabelaColuna);
    aplicaColuna(campo, tabelaColuna, true);
}

void FormBase::guardaColuna(QLineEdit *campo, const QString &tabelaColuna)
{
    for (auto &c : colunas_)
        if (c.first == campo) {
            c.second = tabelaColuna;
            return;
        }
    colunas_.append({campo, tabelaColuna});
}

void FormBase::aplicaColuna(QLineEdit *ed, const QString &tabelaColuna, bool declarada)
{
    const schema::Tabela *t = schema::TabelaDoCatalogo(tabelaColuna.section(QLatin1Char('.'), 0, 0));
    const schema::Coluna *c = t ? t->coluna(tabelaColuna.section(QLatin1Char('.'), 1)) : nullptr;
    if (!c)
        throw std::invalid_argument("coluna fora do catálogo: " + tabelaColuna.toStdString());
    switch (c->tipo) {
    case schema::TipoColuna::VarChar:
    case schema::TipoColuna::Char:
        // A masked edit holds what its mask lets in; a number kept in a text column is
        // written there in the form's own way.
        if (ed->inputMask().isEmpty() && !numerico(ed) && c->tamanho > 0 && ed->maxLength() > c->tamanho)
            ed->setMaxLength(c->tamanho);
        break;
    case schema::TipoColuna::Numeric:
    case schema::TipoColuna::Integer:
    case schema::TipoColuna::SmallInt:
    case schema::TipoColuna::BigInt:
    case schema::TipoColuna::Double:
        // A code found by its name (an integer column looked up by an "Ed" field) is checked
        // by its own rule; a quantity or amount by its column's values.
        if (declarada || numerico(ed) || TipoDoCampo(ed) == TipoCampo::Quantidade || TipoDoCampo(ed) == TipoCampo::Valor)
            defineFaixa(ed, FaixaColuna::DaColuna(tabelaColuna));
        break;
    default:
        break;
    }
}

void FormBase::defineTabelas(const QStringList &tabelas)
{
    tabelas_ = tabelas;
    aplicaTabelas();
}

void FormBase::aplicaTabelas()
{
    if (tabelas_.isEmpty())
        return;
    static const QRegularExpression tipo(QStringLiteral("^(DBEd|IEd|REd|MEd|NEd|FEd|Ed)(?=[A-Z0-9_])"));
    for (QLineEdit *ed : findChildren<QLineEdit *>()) {
        if (!campoProprio(ed, this) || !colunaDe(ed).isEmpty())
            continue;
        QString nome = ed->objectName();
        if (!tipo.match(nome).hasMatch())
            continue;
        nome.remove(tipo);
        for (const QString &t : std::as_const(tabelas_)) {
            const schema::Tabela *tabela = schema::TabelaDoCatalogo(t);
            if (!tabela)
                throw std::invalid_argument("tabela fora do catálogo: " + t.toStdString());
            if (const schema::Coluna *c = tabela->coluna(nome)) {
                // A number's column is an edit's only when the edit is numeric; one declared
                // so later is matched again when the form is shown.
                const bool texto = c->tipo == schema::TipoColuna::VarChar || c->tipo == schema::TipoColuna::Char;
                const TipoCampo kind = TipoDoCampo(ed);
                if (!texto && !numerico(ed) && kind != TipoCampo::Quantidade && kind != TipoCampo::Valor)
                    break;
                const QString coluna = tabela->nome + QLatin1Char('.') + nome.toUpper();
                guardaColuna(ed, coluna);
                aplicaColuna(ed, coluna, false);
                break;
            }
        }
    }
}

QString FormBase::colunaDe(const QWidget *campo) const
{
    for (const auto &c : colunas_)
        if (c.first == campo)
            return c.second;
    return QString();
}

bool FormBase::numerico(const QLineEdit *ed) const
{
    if (!ed)
        return false;
    for (const QPointer<QLineEdit> &n : numericos_)
        if (n == ed)
            return true;
    for (const auto &f : faixas_)
        if (f.first == ed)
            return true;
    return false;
}

QList<QLineEdit *> FormBase::camposNumericos() const
{
    QList<QLineEdit *> r;
    for (const QPointer<QLineEdit> &n : numericos_)
        if (n && !r.contains(n.data()))
            r << n.data();
    for (const auto &f : faixas_)
        if (f.first && !r.contains(f.first.data()))
            r << f.first.data();
    return r;
}

FaixaColuna FormBase::faixaDe(const QLineEdit *campo) const
{
    for (const auto &f : faixas_)
        if (f.first == campo)
            return f.second;
    return FaixaColuna();
}

bool FormBase::confereFaixa(QWidget *campo)
{
    auto *ed = qobject_cast<QLineEdit *>(campo);
    if (!ed || !numerico(ed))
        return true;
    const auto *v = qobject_cast<const ValidadorNumerico *>(ed->validator());
    const QString motivo = MotivoValorDoCampo(ed, faixaDe(ed), v && v->negativoPermitido());
    if (motivo.isEmpty())
        return true;
    {
        Contador c(emRegra_);
        MsgErro(motivo);
    }
    if (!fechando_ && isVisible()) {
        Contador c(emRegra_);
        ed->setFocus(Qt::TabFocusReason);
    }
    return false;
}

void FormBase::ajustaNumerico(QWidget *w)
{
    for (const QPointer<QLineEdit> &ed : numericos_)
        if (ed && ed == w) {
            AjustaCampoNumerico(ed);
            return;
        }
    // A numeric field of another kind loses the grouping of its thousands too, so its rule
    // reads the number as typed.
    for (const auto &f : faixas_)
        if (f.first && f.first == w) {
            DesagrupaNumero(f.first);
            return;
        }
}

void FormBase::limpaEdicoes(QWidget *raiz)
{
    if (!raiz)
        raiz = this;
    if (pendente_ && dentro(raiz, pendente_))
        pendente_ = nullptr;
    QList<QLineEdit *> edits = raiz->findChildren<QLineEdit *>();
    if (auto *propria = qobject_cast<QLineEdit *>(raiz))
        edits.prepend(propria);
    for (QLineEdit *ed : edits) {
        if (!campoProprio(ed, this))
            continue;
        switch (TipoDoCampo(ed)) {
        case TipoCampo::Quantidade: ed->setText(QStringLiteral("0")); break;
        case TipoCampo::Valor: ed->setText(QStringLiteral("0,00")); break;
        case TipoCampo::Comum:
        case TipoCampo::Mascara: ed->clear(); break;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Field-exit rules

FormBase::Regra &FormBase::regraDoCampo(QWidget *campo)
{
    for (Regra &r : regras_)
        if (r.campo == campo)
            return r;
    regras_.append({campo, {}, {}});
    return regras_.last();
}

void FormBase::regraSaida(QWidget *campo, std::function<bool()> conferencia)
{
    regraDoCampo(campo).conferencia = std::move(conferencia);
}

void FormBase::acaoSaida(QWidget *campo, std::function<bool()> acao)
{
    regraDoCampo(campo).acao = std::move(acao);
}

void FormBase::defineBotaoAbandonar(QAbstractButton *botao, bool acionadoPorEsc)
{
    botaoAbandonar_ = botao;
    if (acionadoPorEsc)
        botaoEsc_ = botao;
}

void FormBase::isentaSaida(QWidget *destino)
{
    isentos_.append({destino, nullptr, false});
}

void FormBase::isentaSaida(QWidget *destino, QWidget *painel)
{
    isentos_.append({destino, painel, true});
}

void FormBase::regraEntrada(QWidget *painel, std::function<bool()> passo)
{
    regraEntrada({painel}, std::move(passo));
}

void FormBase::regraEntrada(std::initializer_list<QWidget *> campos, std::function<bool()> passo)
{
    QList<QPointer<QWidget>> lista;
    for (QWidget *w : campos)
        lista << w;
    for (Entrada &e : entradas_)
        if (e.campos == lista) {
            e.passo = std::move(passo);
            return;
        }
    entradas_.append({lista, std::move(passo)});
}

bool FormBase::Entrada::contem(const QWidget *w) const
{
    for (const QPointer<QWidget> &c : campos)
        if (dentro(c, w))
            return true;
    return false;
}

FormBase::Regra *FormBase::regraDe(QWidget *w)
{
    for (Regra &r : regras_)
        if (dentro(r.campo, w))
            return &r;
    return nullptr;
}

bool FormBase::destinoIsento(QWidget *w) const
{
    for (const Isencao &i : isentos_)
        if (dentro(i.destino, w))
            return true;
    return false;
}

bool FormBase::isento(QWidget *destino, QWidget *de) const
{
    if (dentro(botaoAbandonar_, destino))
        return true;
    for (const Isencao &i : isentos_)
        if (dentro(i.destino, destino) && (!i.soDoPainel || dentro(i.painel, de)))
            return true;
    return false;
}

void FormBase::selecionaParaDigitar(QLineEdit *campo)
{
    if (!campo || campo->isReadOnly() || SoMascara(campo))
        return;
    if (focoPorClique()) {
        if (auto *pedido = campo->findChild<SelecionaAoSoltar *>(QStringLiteral("vx_selecionaAoSoltar"),
                                                                 Qt::FindDirectChildrenOnly)) {
            campo->removeEventFilter(pedido);
            delete pedido;
        }
        SelecionaAoSoltar::pede(campo, QString());   // a null text: whatever it holds
    } else {
        campo->selectAll();
    }
}

bool FormBase::focoPorClique()
{
    return RazaoFoco::instancia().ultima == Qt::MouseFocusReason;
}

void FormBase::trocaFoco(QWidget *antigo, QWidget *novo)
{
    // Only a move between two controls of this form is an exit; the focus leaving for
    // another window (a message box, a lookup list) or coming back from one is not.
    if (emRegra_ > 0 || fechando_ || !isVisible() || !antigo || !novo)
        return;
    if (antigo->window() != this || novo->window() != this)
        return;
    Regra *r = regraDe(antigo);
    if (r && dentro(r->campo, novo))
        return;  // still inside the same field (the parts of a composite widget)
    const bool clique = RazaoFoco::instancia().ultima == Qt::MouseFocusReason;
    // A button's accelerator goes to the button as a click does.
    const bool aoBotao = clique || (RazaoFoco::instancia().ultima == Qt::ShortcutFocusReason && botaoDeAcao(novo));
    const QPointer<QWidget> clicado = novo;
    // The field the keyboard reached, as it stood before the field left loaded anything.
    const QPointer<QLineEdit> alcancado = clique ? nullptr : qobject_cast<QLineEdit *>(novo);
    // The edit clicked into, as it stood before the field left loaded anything.
    const QPointer<QLineEdit> clicadoEd = clique ? qobject_cast<QLineEdit *>(novo) : nullptr;
    const QString textoClicado = clicadoEd ? clicadoEd->text() : QString();
    const QString textoAlcancado = alcancado ? alcancado->text() : QString();
    const bool selecionado = alcancado && alcancado->hasSelectedText() && alcancado->selectedText() == alcancado->text();
    // Keys struck meanwhile (read while a list the rules opened was closing) are typed into
    // the field reached already: what they wrote is the user's, not a load to select.
    const VigiaDigitacao digitacao(alcancado);
    // A Tab step passes over nothing the user could stop on; a move that does (the program
    // putting the focus further on) is never redirected below.
    const Qt::FocusReason razao = RazaoFoco::instancia().ultima;
    const bool passoTab = r && !aoBotao && (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
                          && !disponivelEntre(antigo, novo, razao == Qt::TabFocusReason);
    ajustaNumerico(antigo);
    // The check, then the action of the field left; the panel entered takes its step once
    // both accepted (also when the focus went to an exempt widget, which runs no rule).
    recusaPara_ = nullptr;
    if (pendente_ && dentro(pendente_, novo))
        pendente_ = nullptr;   // back in the field left for the grid: still being typed
    if (isento(novo, antigo)) {
        // Left for an item grid: the field is completed when the focus goes on from there.
        // Toward an exempt button (a new record) or the abandon button, what is typed is
        // given up.
        if (botaoDeAcao(novo))
            pendente_ = nullptr;
        else if (vistaDeItens(novo, this) && !destinoIsento(antigo) && (r || numerico(qobject_cast<QLineEdit *>(antigo))))
            pendente_ = r ? r->campo.data() : antigo;
    } else {
        if (pendente_) {
            if (!concluiPendente(novo)) {
                recusaPara_ = clicado;
                return;
            }
            r = regraDe(antigo);   // the rules may have changed the list
        }
        if (!confereFaixa(antigo)) {
            recusaPara_ = clicado;
            return;
        }
        if (r) {
            // Copies: a rule may change the list of rules.
            const QPointer<QWidget> campo = r->campo;
            const std::function<bool()> acao = r->acao;
            if (!executa(campo, r->conferencia, false) || !executa(campo, acao, true)) {
                recusaPara_ = clicado;
                return;
            }
        }
    }
    // Tab and Enter chose the next control before the field's rules ran: a control their
    // action has just made available on the way (the button enabled by the record it
    // loaded) is where the user goes.
    if (passoTab && focusWidget() == novo && !fechando_ && isVisible()) {
        if (QWidget *saltado = disponivelEntre(antigo, novo, razao == Qt::TabFocusReason)) {
            Contador c(emRegra_);
            saltado->setFocus(razao);
        }
    }
    // An action that accepted and moved the focus on (where Enter goes next) does not undo a
    // click: the user is where he clicked, and types there.
    QWidget *agora = focusWidget();
    if (aoBotao && clicado && agora && agora != clicado.data() && !dentro(clicado, agora) && !fechando_ && isVisible()
        && clicado->window() == this && clicado->isVisible() && clicado->isEnabled()) {
        Contador c(emRegra_);
        clicado->setFocus(Qt::MouseFocusReason);
    }
    entra(antigo, novo);
    // A field the keyboard reached selects its text to be typed over; when the field left or
    // the panel entered has just written it (a record loaded), the selection is made again
    // over what is there now, so what the user types next replaces it rather than joining it.
    if (alcancado && focusWidget() == alcancado.data() && !alcancado->isReadOnly() && !alcancado->text().isEmpty()
        && !digitacao.digitado() && (selecionado || alcancado->text() != textoAlcancado)
        && alcancado->selectedText() != alcancado->text())
        alcancado->selectAll();
    if (clicadoEd && focusWidget() == clicadoEd.data() && !clicadoEd->isReadOnly() && !fechando_ && isVisible())
        SelecionaAoSoltar::pede(clicadoEd, textoClicado);
}

QWidget *FormBase::disponivelEntre(QWidget *de, QWidget *ate, bool frente) const
{
    if (!de || !ate || de->window() != this || ate->window() != this)
        return nullptr;
    int voltas = 0;
    for (QWidget *w = frente ? de->nextInFocusChain() : de->previousInFocusChain(); w && w != ate && w != de;
         w = frente ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (++voltas > 2000)
            break;
        if (w == this || w->window() != this || dentro(de, w) || w->focusProxy() || !campoProprio(w, this))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() && w->width() > 0 && w->height() > 0)
            return w;
    }
    return nullptr;
}

void FormBase::entra(QWidget *antigo, QWidget *novo)
{
    // Where the focus stands now: an exit rule may have sent it on.
    QWidget *atual = focusWidget();
    if (!atual || !novo || fechando_ || !isVisible())
        return;
    const QList<Entrada> copia = entradas_;
    for (const Entrada &e : copia) {
        if (!e.passo || !e.contem(atual) || e.contem(antigo))
            continue;
        bool aceito = true;
        {
            Contador c(emRegra_);
            aceito = e.passo();
        }
        if (!aceito)
            recusaPara_ = novo;
        if (!aceito && !fechando_ && isVisible()) {
            QWidget *depois = focusWidget();
            if (depois && e.contem(depois) && antigo && antigo->window() == this && antigo->isEnabled()) {
                Contador c(emRegra_);
                antigo->setFocus(Qt::TabFocusReason);
            }
        }
        return;
    }
}

bool FormBase::executa(QWidget *campo, const std::function<bool()> &regra, bool acao)
{
    const QPointer<QWidget> guardado = campo;
    if (!guardado || !regra)
        return true;
    const std::function<bool()> copia = regra;  // the rule may replace itself
    using Tipo = ObservadorRegras::Tipo;
    const Tipo tipo = acao ? Tipo::Acao : Tipo::Conferencia;
    if (observadorRegras)
        observadorRegras->antes(*this, guardado, tipo);
    const QPointer<QWidget> antes = focusWidget();
    bool aceito = true;
    {
        Contador c(emRegra_);
        try {
            aceito = copia();
        } catch (const ErroEstouro &e) {
            // The plain overflow names the field the user left.
            MsgErro(e.mensagem() == QLatin1String(ErroEstouro::MsgPadrao) ? MsgForaDaFaixa(guardado) : e.mensagem());
            aceito = false;
        }
    }
    if (observadorRegras && guardado)
        observadorRegras->depois(*this, guardado, tipo, aceito);
    if (!aceito && guardado && !fechando_ && isVisible()) {
        // A rule that names another field to fix has put the focus on it.
        QWidget *agora = focusWidget();
        if (agora && agora != antes.data() && !dentro(guardado, agora) && agora->isVisible() && agora->isEnabled())
            return aceito;
        Contador c(emRegra_);
        // As if the user had tabbed back: a line edit selects its text for retyping.
        guardado->setFocus(Qt::TabFocusReason);
    }
    return aceito;
}

bool FormBase::confereRegra(QWidget *campo)
{
    ajustaNumerico(campo);
    if (!confereFaixa(campo))
        return false;
    for (const Regra &r : regras_)
        if (r.campo == campo)
            return executa(campo, r.conferencia, false);
    return true;
}

namespace {

// While a field is completed where the focus does not go: the destination its rules see.
class DestinoDaConclusao {
public:
    DestinoDaConclusao(bool &concluindo, QPointer<QWidget> &destino, QWidget *novo)
        : concluindo_(concluindo), destino_(destino), antes_(concluindo), destinoAntes_(destino)
    {
        concluindo_ = true;
        destino_ = novo;
    }
    ~DestinoDaConclusao()
    {
        concluindo_ = antes_;
        destino_ = destinoAntes_;
    }
    DestinoDaConclusao(const DestinoDaConclusao &) = delete;
    DestinoDaConclusao &operator=(const DestinoDaConclusao &) = delete;

private:
    bool &concluindo_;
    QPointer<QWidget> &destino_;
    bool antes_;
    QPointer<QWidget> destinoAntes_;
};

} // namespace

bool FormBase::concluiPendente(QWidget *destino)
{
    const QPointer<QWidget> campo = pendente_;
    pendente_ = nullptr;
    if (!campo || fechando_ || !isVisible() || !campo->isVisibleTo(this) || !campo->isEnabled())
        return true;
    DestinoDaConclusao d(concluindo_, destinoConclusao_, destino);
    ajustaNumerico(campo);
    if (!confereFaixa(campo))
        return false;
    Regra *r = regraDe(campo);
    if (!r)
        return true;
    // Copies: a rule may change the list of rules.
    const std::function<bool()> conferencia = r->conferencia;
    const std::function<bool()> acao = r->acao;
    return executa(campo, conferencia, false) && executa(campo, acao, true);
}

bool FormBase::concluiCampo(QWidget *destino)
{
    if (emRegra_ > 0 || fechando_ || !isVisible())
        return true;
    // A field left for the item grid first, as it was left first.
    if (pendente_ && !concluiPendente(destino))
        return false;
    QWidget *foco = focusWidget();
    if (!foco || foco->window() != this)
        return true;
    // The rules see the destination given, not the field the focus stays in.
    DestinoDaConclusao d(concluindo_, destinoConclusao_, destino);
    ajustaNumerico(foco);
    if (!confereFaixa(foco))
        return false;
    Regra *r = regraDe(foco);
    if (!r)
        return true;
    // Copies: a rule may change the list of rules.
    const QPointer<QWidget> campo = r->campo;
    const std::function<bool()> conferencia = r->conferencia;
    const std::function<bool()> acao = r->acao;
    return executa(campo, conferencia, false) && executa(campo, acao, true);
}

QWidget *FormBase::destinoSaida() const
{
    return concluindo_ ? destinoConclusao_.data() : QApplication::focusWidget();
}

void FormBase::defineTecla(int tecla, std::function<void()> trabalho, std::function<bool()> quando)
{
    for (Tecla &t : teclas_)
        if (t.tecla == tecla) {
            t.trabalho = std::move(trabalho);
            t.quando = std::move(quando);
            return;
        }
    teclas_.append(Tecla{tecla, std::move(trabalho), std::move(quando)});
}

bool FormBase::antesDoBotao(QAbstractButton *botao, bool porClique)
{
    if (emRegra_ > 0 || fechando_ || !isVisible() || !botao)
        return true;
    // A click moved the focus to the button before the press reached it: the field's exit
    // ran then, and a refusal sent the focus back.
    const QPointer<QWidget> recusa = recusaPara_;
    recusaPara_ = nullptr;
    // An accelerator focuses any button that takes the focus (a tool button: by Tab only), as
    // its press then does, so the field is completed once; a click one that takes it by click.
    const Qt::FocusPolicy p = botao->focusPolicy();
    const bool tomaFoco = (porClique ? (p & Qt::ClickFocus) != 0 : p != Qt::NoFocus) && botao->isVisible();
    if (porClique && tomaFoco)
        return recusa != botao;
    QWidget *foco = focusWidget();
    if (!foco || foco == botao || foco->window() != this)
        return true;
    if (tomaFoco) {
        // The accelerator (or the program) goes to the button as a click does.
        botao->setFocus(Qt::ShortcutFocusReason);
        const bool recusado = recusaPara_ == botao;
        recusaPara_ = nullptr;
        return !recusado && !fechando_ && isVisible();
    }
    // A button that takes no focus: the field is completed where it stands.
    if (isento(botao, foco)) {
        pendente_ = nullptr;
        return true;
    }
    return concluiCampo(botao);
}

void FormBase::nomeiaCampo(const QString &nome, const QList<QWidget *> &campos)
{
    QList<QPointer<QWidget>> lista;
    for (QWidget *w : campos)
        lista << w;
    nomesCampos_.insert(nome, lista);
}

bool FormBase::Foca(const ResultadoRegra &r)
{
    if (r.feito() || r.campo.isEmpty() || fechando_)
        return false;
    QList<QPointer<QWidget>> candidatos = nomesCampos_.value(r.campo);
    if (candidatos.isEmpty())
        for (QWidget *w : findChildren<QWidget *>(r.campo))
            if (w->window() == this)
                candidatos << w;
    for (const QPointer<QWidget> &w : std::as_const(candidatos)) {
        if (!w || !w->isEnabled())
            continue;
        // The page of a page control that holds it comes up first.
        for (QWidget *p = w; p && p != this; p = p->parentWidget()) {
            QWidget *pilha = p->parentWidget();
            if (auto *paginas = qobject_cast<QTabWidget *>(pilha ? pilha->parentWidget() : nullptr)) {
                const int i = paginas->indexOf(p);
                if (i >= 0 && paginas->isTabEnabled(i))
                    paginas->setCurrentIndex(i);
            }
        }
        if (!w->isVisibleTo(this) || !(w->focusPolicy() & Qt::ClickFocus))
            continue;
        Contador c(emRegra_);
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void FormBase::semSaidas(const std::function<void()> &trabalho)
{
    Contador c(emRegra_);
    trabalho();
}

bool FormBase::confereRegras()
{
    QList<QPointer<QWidget>> campos;
    for (const Regra &r : regras_)
        if (r.conferencia)
            campos << r.campo;
    for (const QPointer<QWidget> &campo : campos) {
        // A field the user cannot see or change is not his to correct.
        if (!campo || !campo->isVisibleTo(this) || !campo->isEnabled())
            continue;
        if (!confereRegra(campo))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Register forms

void FormBase::defineBotaoGravar(QAbstractButton *botao)
{
    const bool primeiraVez = botaoGravar_.isNull();
    botaoGravar_ = botao;
    reiniciaEdicao();
    if (primeiraVez)
        ligaMudancas(this);
}

void FormBase::ligaMudancas(QWidget *raiz)
{
    const auto filhos = raiz->findChildren<QWidget *>();
    for (QWidget *w : filhos) {
        if (!campoProprio(w, this))
            continue;
        auto muda = [this, w] {
            if (!mudancaIgnorada(w))
                marcaMudanca();
        };
        if (auto *ed = qobject_cast<QLineEdit *>(w)) {
            connect(ed, &QLineEdit::textChanged, this, muda);
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            connect(cb, &QComboBox::currentIndexChanged, this, muda);
            connect(cb, &QComboBox::editTextChanged, this, muda);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            connect(static_cast<QAbstractButton *>(w), &QAbstractButton::toggled, this, muda);
        } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
            connect(sb, &QSpinBox::valueChanged, this, muda);
        } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) {
            connect(ds, &QDoubleSpinBox::valueChanged, this, muda);
        } else if (auto *de = qobject_cast<QDateTimeEdit *>(w)) {
            connect(de, &QDateTimeEdit::dateTimeChanged, this, muda);
        } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
            connect(pt, &QPlainTextEdit::textChanged, this, muda);
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            connect(te, &QTextEdit::textChanged, this, muda);
        }
    }
}

void FormBase::ignoraMudanca(QWidget *campo)
{
    ignorados_.append(campo);
}

bool FormBase::mudancaIgnorada(QWidget *w) const
{
    for (const QPointer<QWidget> &i : ignorados_)
        if (dentro(i, w))
            return true;
    return false;
}

void FormBase::marcaMudanca()
{
    alterado_ = true;
    if (botaoGravar_)
        botaoGravar_->setEnabled(true);
}

void FormBase::reiniciaEdicao()
{
    alterado_ = false;
    if (botaoGravar_)
        botaoGravar_->setEnabled(false);
}

ObservadorRegras *InstalaObservadorRegras(ObservadorRegras *observador)
{
    ObservadorRegras *anterior = observadorRegras;
    observadorRegras = observador;
    return anterior;
}

} // namespace vx
