#include "caminho.h"
#include "caminho_programa.h"

#include "app/main_programa.h"
#include "core/menus/menus_modulos.h"
#include "core/menus/menus_principais.h"
#include "core/modulos/modulos.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "core/db/fixo.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"
#include "parties/historico_modulorel.h"
#include "support/banco_teste.h"
#include "support/cadastros_teste.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"
#include "support/pressao_botao.h"
#include "support/qt_impressao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace vx::teste::caminho {

Passo P(const QString &campo, const QString &texto, const QString &confere, unsigned modos)
{
    return Passo{campo, texto, confere, modos, {}};
}

Passo T(const QString &campo, const QString &texto, const QString &confere)
{
    return P(campo, texto, confere, Teclado);
}

Passo M(const QString &campo, const QString &texto, const QString &confere)
{
    return P(campo, texto, confere, SoMouse);
}

Passo D(const QString &classe, std::vector<Passo> passos, unsigned modos)
{
    return Passo{QLatin1Char('@') + classe, QString(), QString(), modos, std::move(passos)};
}

namespace {

unsigned bitDe(Modo m)
{
    switch (m) {
    case Modo::Enter:
    case Modo::AposDigitar:
    case Modo::CliqueFora: return SoEnter;
    case Modo::Tab: return SoTab;
    case Modo::Mouse: return SoMouse;
    }
    return 0;
}

// "A|B|C": the keyboard passes these fields one after the other without typing.
std::vector<Passo> expandePassos(const std::vector<Passo> &passos)
{
    std::vector<Passo> r;
    for (const Passo &p : passos) {
        if (!p.campo.contains(QLatin1Char('|'))) {
            r.push_back(p);
            continue;
        }
        // What the step checks is read once the first of them is left.
        const QStringList nomes = p.campo.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (int i = 0; i < nomes.size(); ++i)
            r.push_back(Passo{nomes[i], QString(), i == 0 ? p.confere : QString(), p.modos, {}});
    }
    return r;
}

// A button step that leaves the form or drives a list without storing anything is no
// press to complete a field for.
bool botaoQueConclui(const QString &nome)
{
    static const QRegularExpression nomes(QStringLiteral("^(Btn|Botao)(Abandonar|Aband|Sair|Fechar|Cancelar)$"));
    return (nome.startsWith(QLatin1String("Btn")) || nome.startsWith(QLatin1String("Botao"))) && !nomes.match(nome).hasMatch();
}

// Passed by the keyboard without typing or checking anything.
bool soPassagem(const Passo &p)
{
    return !p.campo.startsWith(QLatin1Char('@')) && p.texto.isEmpty() && p.confere.isEmpty();
}

// The step of passos (from i on, those of the Enter path) that is a button pressed straight
// after the typing of step i - 1, or -1.
int botaoAposDigitar(const std::vector<Passo> &passos, size_t i)
{
    if (i == 0)
        return -1;
    const Passo &digitado = passos[i - 1];
    if (digitado.texto.isEmpty() || digitado.texto.contains(QLatin1Char('{')) || !digitado.confere.isEmpty()
        || digitado.campo.startsWith(QLatin1Char('@')) || botaoQueConclui(digitado.campo))
        return -1;
    for (size_t j = i; j < passos.size(); ++j) {
        const Passo &p = passos[j];
        if (!(p.modos & SoEnter))
            continue;
        if (botaoQueConclui(p.campo) && p.texto.isEmpty())
            return int(j);
        if (!soPassagem(p) || p.campo.startsWith(QLatin1String("Btn")))
            return -1;
    }
    return -1;
}

// Processes events until the condition holds.  The ceiling is only there so that a form
// that never gets there fails instead of hanging; a loaded machine is slow, never that slow.
template <typename Condicao>
bool ate(Condicao condicao)
{
    return QTest::qWaitFor(condicao, 60000);
}

QString nomeClasse(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// "Form.Painel.Campo" for the failure reports.
QString nomeDe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QStringList partes;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        partes.prepend(p->objectName().isEmpty() ? nomeClasse(p) : p->objectName());
        if (p->isWindow())
            break;
    }
    return partes.join(QLatin1Char('.'));
}

// Why the user cannot see that the control has the focus (empty when he can): it is not
// shown, is disabled, or has no room on the screen.
QString paradaInvisivel(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing has the focus");
    if (!w->isVisible())
        return QStringLiteral("it is not shown");
    if (!w->isEnabled())
        return QStringLiteral("it is disabled");
    if (w->width() <= 0 || w->height() <= 0 || w->visibleRegion().isEmpty())
        return QStringLiteral("it has no room on the screen");
    return QString();
}

// The control named, or the one it is part of (the line edit of a spin box).
bool eOuContem(const QWidget *campo, const QWidget *foco)
{
    return campo && foco && (campo == foco || campo->isAncestorOf(foco));
}

// A control of the form by its name.  A lookup list or dialog the form owns is a window of
// its own among the form's children and may have controls of the same names (its own
// "BtnAbandonar"): the form's own control comes first, another window's only when the form
// has none of that name and `soDoForm` is false.
template <class T = QWidget>
T *controleDe(QDialog &d, const QString &nome, bool soDoForm = false)
{
    const QList<T *> todos = d.findChildren<T *>(nome);
    for (T *w : todos)
        if (w->window() == &d)
            return w;
    return soDoForm ? nullptr : todos.value(0);
}

// What a field shows.
QString textoDe(QWidget *w)
{
    if (auto *ed = qobject_cast<QLineEdit *>(w))
        return ed->text();
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return cb->currentText();
    if (auto *pt = qobject_cast<QPlainTextEdit *>(w))
        return pt->toPlainText();
    if (auto *te = qobject_cast<QTextEdit *>(w))
        return te->toPlainText();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        if (b->isCheckable())
            return b->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        return b->text();
    }
    if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
        return sb->text();
    if (const QVariant t = w->property("text"); t.isValid())
        return t.toString();
    return QString();
}

const QHash<QString, Qt::Key> &teclas()
{
    static const QHash<QString, Qt::Key> t{
        {QStringLiteral("Enter"), Qt::Key_Return}, {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Esc"), Qt::Key_Escape},   {QStringLiteral("Espaco"), Qt::Key_Space},
        {QStringLiteral("Baixo"), Qt::Key_Down},   {QStringLiteral("Cima"), Qt::Key_Up},
        {QStringLiteral("F5"), Qt::Key_F5},        {QStringLiteral("F10"), Qt::Key_F10},
        {QStringLiteral("Del"), Qt::Key_Delete},   {QStringLiteral("Direita"), Qt::Key_Right},
        {QStringLiteral("Esquerda"), Qt::Key_Left}, {QStringLiteral("Fim"), Qt::Key_End},
    };
    return t;
}

class Motorista : public ManipuladorModal {
public:
    Motorista(const Caminho &c, Modo modo) : caminho_(c), modo_(modo), anterior_(InstalaManipuladorModal(this)) {}
    ~Motorista() override { InstalaManipuladorModal(anterior_); }

    int executa(QDialog &dialogo) override
    {
        const QString classe = nomeClasse(&dialogo);
        vistos << classe;
        const std::vector<Passo> *passos = nullptr;
        if (!formAberto_) {
            formAberto_ = true;
            EXPECT_EQ(classe, caminho_.classe) << "the menu item opened another form";
            passos = &caminho_.passos;
        } else if (!esperados_.isEmpty() && esperados_.first().first == classe) {
            passos = esperados_.takeFirst().second;
        } else {
            ADD_FAILURE() << "unexpected dialog " << classe.toStdString() << " \"" << dialogo.windowTitle().toStdString()
                          << "\"" << (esperados_.isEmpty() ? std::string() : ", expected " + esperados_.first().first.toStdString());
            dialogo.reject();
            return QDialog::Rejected;
        }
        const QString fora = foraDaTela(dialogo);
        EXPECT_TRUE(fora.isEmpty()) << classe.toStdString() << " " << fora.toStdString();
        anda(dialogo, *passos, passos == &caminho_.passos);
        return dialogo.result();
    }

    QString escolhe(const PedidoEscolha &pedido) override
    {
        ADD_FAILURE() << "unexpected chooser \"" << pedido.titulo.toStdString() << "\"";
        return QString();
    }

    bool formAberto() const { return formAberto_; }
    // By keyboard: every stop of the focus, in order ("Dialog: control" in the dialogs the
    // form opened); a button pressed there ends with " [pressed]".
    QStringList paradas;
    int pressionadosPorAcelerador = 0;
    int pressionadosAposDigitar = 0;
    int cliquesFora = 0;
    QStringList vistos;
    QStringList esperadosNaoAbertos() const
    {
        QStringList r;
        for (const auto &e : esperados_)
            r << e.first;
        return r;
    }

private:
    bool teclado() const { return modo_ != Modo::Mouse; }

    // Where a window as the menus open it passes the screen's free area, its title bar
    // counted (before the window system frames it, as tall as the style draws one): its top
    // and left edges never, its bottom and right ones not where the window would fit (the
    // test's screen is smaller than the one the forms are made for); empty when it lies so.
    static QString foraDaTela(const QWidget &janela)
    {
        const QRect util = janela.screen()->availableGeometry();
        QRect quadro = janela.frameGeometry();
        if (quadro == janela.geometry() && !(janela.windowFlags() & Qt::FramelessWindowHint))
            quadro.setTop(quadro.top() - janela.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &janela));
        const bool cabe = quadro.top() >= util.top() && quadro.left() >= util.left()
                          && (quadro.bottom() <= util.bottom() || quadro.height() > util.height())
                          && (quadro.right() <= util.right() || quadro.width() > util.width());
        if (cabe)
            return QString();
        return QStringLiteral("frame %1,%2 %3x%4 outside the screen's free area %5,%6 %7x%8")
            .arg(quadro.x()).arg(quadro.y()).arg(quadro.width()).arg(quadro.height())
            .arg(util.x()).arg(util.y()).arg(util.width()).arg(util.height());
    }

    // The window must be the active one for its focus changes to count (the exit rules).
    // Events are processed until it is, however long a loaded machine takes.
    static void ativa(QDialog &d)
    {
        if (!d.isVisible() || QApplication::activeWindow() == &d)
            return;
        if (!AtivaJanela(&d) && !ate([&d] { return !d.isVisible() || QApplication::activeWindow() == &d; }))
            ADD_FAILURE() << nomeClasse(&d).toStdString() << " never became the active window";
    }

    void confere(QDialog &d, const QString &texto, const QString &apos)
    {
        if (texto.isEmpty())
            return;
        for (const QString &item : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const bool inicio = item.contains(QLatin1Char('~')) && (item.indexOf(QLatin1Char('~')) < item.indexOf(QLatin1Char('=')) || !item.contains(QLatin1Char('=')));
            const int sep = inicio ? item.indexOf(QLatin1Char('~')) : item.indexOf(QLatin1Char('='));
            const QString nome = item.left(sep).trimmed();
            const QString esperado = item.mid(sep + 1);
            QWidget *w = controleDe(d, nome);
            if (!w) {
                ADD_FAILURE() << "no control " << nome.toStdString() << " to check after " << apos.toStdString();
                continue;
            }
            const QString visto = textoDe(w);
            if (inicio)
                EXPECT_TRUE(visto.startsWith(esperado)) << nome.toStdString() << " after " << apos.toStdString() << ": \""
                                                        << visto.toStdString() << "\", expected to begin \""
                                                        << esperado.toStdString() << "\"";
            else
                EXPECT_EQ(visto, esperado) << nome.toStdString() << " after " << apos.toStdString();
        }
    }

    // Key by key into the focused control; {Key} for named keys.
    void digita(QDialog &d, const QString &texto)
    {
        static const QRegularExpression tecla(QStringLiteral("\\{((?:Ctrl\\+|Alt\\+)?[A-Za-z]+)\\}"));
        int pos = 0;
        while (pos < texto.size()) {
            const QRegularExpressionMatch m = tecla.match(texto, pos);
            const int fim = m.hasMatch() ? m.capturedStart() : int(texto.size());
            for (int i = pos; i < fim; ++i) {
                QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                const QChar ch = texto.at(i);
                if (ch.unicode() < 128)
                    QTest::keyClick(alvo, char(ch.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
            if (!m.hasMatch())
                break;
            QString nome = m.captured(1);
            // "{Ctrl+Tab}": the key with Ctrl held (a page control's next page).
            const bool ctrl = nome.startsWith(QLatin1String("Ctrl+"));
            if (ctrl)
                nome.remove(0, 5);
            if (nome.startsWith(QLatin1String("Alt+"))) {
                // "{Alt+C}": a button's underlined letter.  The button is pressed a moment
                // later (its press is shown first): that moment is waited for.
                ativa(d);
                QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                QTest::keyClick(alvo, Qt::Key(nome.at(4).toUpper().unicode()), Qt::AltModifier);
                vx::teste::EsperaCliquesAnimados();
                pos = m.capturedEnd();
                continue;
            }
            if (nome != QLatin1String("Fica") && nome != QLatin1String("x")) {
                const auto k = teclas().find(nome);
                if (k == teclas().end())
                    ADD_FAILURE() << "unknown key {" << nome.toStdString() << "}";
                else {
                    ativa(d);
                    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                    QTest::keyClick(alvo, *k, ctrl ? Qt::ControlModifier : Qt::NoModifier);
                }
            }
            pos = m.capturedEnd();
        }
    }

    // The letter after the "&" of a button's or label's text.
    static Qt::Key teclaDoAcelerador(const QWidget *w)
    {
        QString texto;
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            texto = b->text();
        else if (auto *l = qobject_cast<const QLabel *>(w))
            texto = l->text();
        const QKeySequence s = QKeySequence::mnemonic(texto);
        return s.isEmpty() ? Qt::Key_unknown : Qt::Key(s[0].key());
    }
    // The button has an accelerator that no other control the user sees on its window has.
    static bool aceleradorUnico(QDialog &d, QAbstractButton *botao)
    {
        const Qt::Key k = teclaDoAcelerador(botao);
        if (k == Qt::Key_unknown || !botao->isVisible())
            return false;
        for (QWidget *w : d.findChildren<QWidget *>()) {
            if (w == botao || w->window() != &d || !w->isVisible())
                continue;
            if ((qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)) && teclaDoAcelerador(w) == k)
                return false;
        }
        return true;
    }

    // The line of a combo's list the text names (its beginning, letter case aside).
    static int linhaDoCombo(QComboBox *cb, const QString &texto)
    {
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(texto, Qt::CaseInsensitive))
                return i;
        return -1;
    }

    // The first line of a list whose text begins with the one given (letter case aside).
    static QModelIndex linhaDaLista(QAbstractItemView *v, const QString &texto)
    {
        const QAbstractItemModel *m = v->model();
        for (int r = 0; m && r < m->rowCount(v->rootIndex()); ++r) {
            const QModelIndex i = m->index(r, 0, v->rootIndex());
            if (i.data().toString().startsWith(texto, Qt::CaseInsensitive))
                return i;
        }
        return {};
    }

    // By mouse: the click that takes the user to the control (the field left before runs
    // its rules on the press), then what he does there.
    bool chegaPeloMouse(QDialog &d, QWidget *w, const Passo &p, const QString &pendente, const QString &anterior)
    {
        if (!w->isVisible() || !w->isEnabled()) {
            ADD_FAILURE() << nomeDe(w).toStdString() << " cannot be clicked: "
                          << (w->isVisible() ? "disabled" : "not shown");
            return false;
        }
        const QString texto = p.texto;
        if (auto *tw = qobject_cast<QTabWidget *>(w)) {
            static const QRegularExpression aba(QStringLiteral("^\\{Aba:(\\d+)\\}$"));
            const auto m = aba.match(texto);
            if (!m.hasMatch()) {
                ADD_FAILURE() << "a page control step needs {Aba:N}";
                return false;
            }
            QTabBar *barra = tw->tabBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m.captured(1).toInt()).center());
            confere(d, pendente, anterior);
            return true;
        }
        if (auto *cb = qobject_cast<QComboBox *>(w)) {
            QTest::mouseClick(cb, Qt::LeftButton, {}, cb->rect().center());
            QElapsedTimer aberta;
            aberta.start();
            confere(d, pendente, anterior);
            if (texto.isEmpty())
                return true;
            const int linha = linhaDoCombo(cb, texto);
            if (linha < 0) {
                ADD_FAILURE() << nomeDe(cb).toStdString() << " has no line \"" << texto.toStdString() << "\"";
                cb->hidePopup();
                return false;
            }
            QAbstractItemView *lista = cb->view();
            if (!ate([lista] { return lista->isVisible(); })) {
                ADD_FAILURE() << nomeDe(cb).toStdString() << ": its list did not open";
                return false;
            }
            const QModelIndex i = lista->model()->index(linha, cb->modelColumn(), lista->rootIndex());
            // The user moves the mouse down to the line (it becomes the current one), then
            // clicks it.  The list takes no release until the mouse has moved away from the
            // press that opened it, nor for the double-click interval after it opened: both
            // are waited for, not guessed.  The line is brought into view and placed after
            // that wait: a long list may still be scrolling itself to its current line while
            // it opens.
            ate([&aberta] { return aberta.elapsed() > QApplication::doubleClickInterval(); });
            lista->scrollTo(i);
            QCoreApplication::processEvents();
            // The middle of the part of the line the user sees (a line may reach past the
            // list's right edge).
            const QPoint ponto = lista->visualRect(i).intersected(lista->viewport()->rect()).center();
            QMouseEvent movimento(QEvent::MouseMove, QPointF(ponto), lista->viewport()->mapToGlobal(QPointF(ponto)),
                                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(lista->viewport(), &movimento);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
            if (!ate([lista] { return !lista->isVisible(); }))
                ADD_FAILURE() << nomeDe(cb).toStdString() << ": its list did not close";
            ativa(d);
            return true;
        }
        if (auto *ed = qobject_cast<QLineEdit *>(w)) {
            // What the field holds is selected first, to be typed over (a masked field
            // holding only its mask is not: the click puts the cursor on its first blank).
            QString digitado = texto;
            digitado.remove(QStringLiteral("{Fica}"));
            const bool arrasta = !digitado.isEmpty() && (ed->inputMask().isEmpty() ? !ed->text().isEmpty() : !SoMascara(ed));
            if (arrasta) {
                // Selects what is there by dragging across it, to type over it.
                // From past its end to before its beginning (the ends clamp to the text).
                const QPoint ini(-20, ed->height() / 2), fim(ed->width() - 2, ed->height() / 2);
                QTest::mousePress(ed, Qt::LeftButton, {}, fim);
                confere(d, pendente, anterior);
                // Held past the left edge, a text longer than the field scrolls back a little
                // at each move (the field scrolls as it paints), until its beginning is reached.
                for (int passo = 0; passo <= ed->displayText().size(); ++passo) {
                    QMouseEvent arrasto(QEvent::MouseMove, QPointF(ini), ed->mapToGlobal(QPointF(ini)), Qt::NoButton,
                                        Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(ed, &arrasto);
                    ed->repaint();
                    if (ed->selectionStart() == 0)
                        break;
                }
                QTest::mouseRelease(ed, Qt::LeftButton, {}, ini);
                // (A press that emptied the field, entering a panel that loads, leaves no text.)
                if (!SoMascara(ed)) {
                    EXPECT_EQ(ed->selectedText().size(), ed->displayText().size())
                        << nomeDe(ed).toStdString() << ": dragging did not select";
                }
            } else {
                // Anywhere in the field: the middle of it, past a mask's first blanks.
                QTest::mousePress(ed, Qt::LeftButton, {}, ed->rect().center());
                confere(d, pendente, anterior);
                QTest::mouseRelease(ed, Qt::LeftButton, {}, ed->rect().center());
            }
            digita(d, texto);
            return true;
        }
        // A list with a line named: that line is clicked (the text it begins with).
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && !texto.isEmpty() && !texto.startsWith(QLatin1Char('{'))) {
            const QModelIndex i = linhaDaLista(v, texto);
            if (!i.isValid()) {
                ADD_FAILURE() << nomeDe(v).toStdString() << " has no line \"" << texto.toStdString() << "\"";
                return false;
            }
            v->scrollTo(i);
            const QPoint ponto = v->visualRect(i).intersected(v->viewport()->rect()).center();
            QTest::mousePress(v->viewport(), Qt::LeftButton, {}, ponto);
            confere(d, pendente, anterior);
            QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, ponto);
            return true;
        }
        // Buttons, check boxes, radios, grids, memos: a click in the middle.
        QWidget *alvo = w;
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            alvo = v->viewport();
        QPoint ponto = alvo->rect().center();
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)))
            ponto = QPoint(8, b->height() / 2);  // on the box itself
        QTest::mousePress(alvo, Qt::LeftButton, {}, ponto);
        confere(d, pendente, anterior);
        QPointer<QWidget> vivo(alvo);
        if (vivo)
            QTest::mouseRelease(alvo, Qt::LeftButton, {}, ponto);
        if (!qobject_cast<QAbstractButton *>(w)) {
            QString t = texto;
            t.remove(QStringLiteral("{x}"));
            if (!t.isEmpty())
                digita(d, t);
        }
        return true;
    }

    // One widget of each kind the form shows, besides the field typed and the button about
    // to be pressed, clicked so that nothing on it changes: a grid or list on a spot with no
    // line (else its current line), a page control's tab shown, a check box and a radio
    // button pressed and let go beside them (the focus goes there, the mark stays), a
    // drop-down list opened and closed, a read-only field (a name shown beside its code).
    // Each click leaves the field the focus is in.
    void clicaEmVolta(QDialog &d, QAbstractButton *botao)
    {
        QWidget *digitado = QApplication::focusWidget();
        auto serve = [&](QWidget *w) {
            return w->window() == &d && w->isVisible() && w->isEnabled() && w != botao && !eOuContem(w, digitado)
                   && !eOuContem(digitado, w) && (w->focusPolicy() & Qt::ClickFocus);
        };
        QList<QWidget *> alvos;
        for (QAbstractItemView *v : d.findChildren<QAbstractItemView *>())
            if (serve(v) && !qobject_cast<QComboBox *>(v->parentWidget())) {
                alvos << v;
                break;
            }
        for (QTabBar *t : d.findChildren<QTabBar *>())
            if (serve(t) && t->count() > 0) {
                alvos << t;
                break;
            }
        for (QCheckBox *c : d.findChildren<QCheckBox *>())
            if (serve(c)) {
                alvos << c;
                break;
            }
        for (QRadioButton *r : d.findChildren<QRadioButton *>())
            if (serve(r) && r->isChecked()) {
                alvos << r;
                break;
            }
        for (QComboBox *c : d.findChildren<QComboBox *>())
            if (serve(c) && !c->isEditable()) {
                alvos << c;
                break;
            }
        for (QLineEdit *e : d.findChildren<QLineEdit *>())
            if (serve(e) && e->isReadOnly()) {
                alvos << e;
                break;
            }
        for (QWidget *w : std::as_const(alvos)) {
            if (!d.isVisible() || !w->isVisible() || !w->isEnabled())
                break;
            ativa(d);
            if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
                // The last pixel of the view: below its lines when there is room.
                QWidget *area = v->viewport();
                const QPoint ponto(area->width() - 2, area->height() - 2);
                QTest::mouseClick(area, Qt::LeftButton, {}, ponto);
            } else if (auto *t = qobject_cast<QTabBar *>(w)) {
                QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(t->currentIndex()).center());
            } else if (auto *c = qobject_cast<QComboBox *>(w)) {
                // Its list opened by the click and closed again, nothing chosen.
                QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
                c->hidePopup();
                ate([c] { return !c->view()->isVisible(); });
            } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
                QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
            } else {
                // Pressed on the box, let go away from it: no click, the focus taken.
                QTest::mousePress(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
                QMouseEvent movimento(QEvent::MouseMove, QPointF(-40, -40), w->mapToGlobal(QPointF(-40, -40)), Qt::NoButton,
                                      Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w, &movimento);
                QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-40, -40));
            }
            QCoreApplication::processEvents();
            ++cliquesFora;
        }
    }

    static std::vector<Passo> expande(const std::vector<Passo> &passos) { return expandePassos(passos); }

    void anda(QDialog &d, const std::vector<Passo> &todos, bool principal)
    {
        const std::vector<Passo> passos = expande(todos);
        ativa(d);
        QString pendente;
        QString anterior = principal ? QStringLiteral("opening") : QStringLiteral("the dialog opening");
        int botaoAposDigitar_ = -1;   // the button step pressed from the field typed last
        bool terminaNoBotao = false;   // the last step pressed a button by keyboard
        for (size_t indice = 0; indice < passos.size(); ++indice) {
            const Passo &p = passos[indice];
            if (!(p.modos & bitDe(modo_)))
                continue;
            terminaNoBotao = false;
            if (botaoAposDigitar_ >= 0 && int(indice) < botaoAposDigitar_)
                continue;   // passed over: the field typed last is still the focus
            if (botaoAposDigitar_ >= 0 && int(indice) == botaoAposDigitar_) {
                botaoAposDigitar_ = -1;
                auto *botao = controleDe<QAbstractButton>(d, p.campo);
                const bool acelerador = botao && aceleradorUnico(d, botao);
                const std::string onde = nomeClasse(&d).toStdString() + " step " + p.campo.toStdString()
                                         + (acelerador ? " by its accelerator" : " clicked") + " straight after typing";
                if (!botao || !d.isVisible()) {
                    ADD_FAILURE() << onde << ": no such button";
                    return;
                }
                ativa(d);
                confere(d, pendente, anterior);
                if (modo_ == Modo::CliqueFora) {
                    clicaEmVolta(d, botao);
                    if (!d.isVisible()) {
                        ADD_FAILURE() << onde << ": the form closed on a click elsewhere";
                        return;
                    }
                    ativa(d);
                }
                if (acelerador) {
                    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                    QTest::keyClick(alvo, teclaDoAcelerador(botao), Qt::AltModifier);
                    vx::teste::EsperaCliquesAnimados();
                    ++pressionadosPorAcelerador;
                } else {
                    if (!botao->isEnabled()) {
                        ADD_FAILURE() << onde << ": the button is disabled";
                        return;
                    }
                    QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
                }
                ++pressionadosAposDigitar;
                QCoreApplication::processEvents();
                pendente = p.confere;
                anterior = QString::fromStdString(onde);
                continue;
            }
            if (p.campo.startsWith(QLatin1Char('@'))) {
                esperados_.append({p.campo.mid(1), &p.dialogo});
                continue;
            }
            const std::string onde = nomeClasse(&d).toStdString() + " step " + p.campo.toStdString() + " \""
                                     + p.texto.toStdString() + "\"";
            if (!d.isVisible()) {
                ADD_FAILURE() << onde << ": the form closed before";
                return;
            }
            ativa(d);
            QWidget *w = p.campo.isEmpty() ? QApplication::focusWidget() : controleDe(d, p.campo);
            if (!w) {
                ADD_FAILURE() << onde << ": no such control";
                return;
            }
            if (teclado()) {
                QWidget *foco = QApplication::focusWidget();
                if (!p.campo.isEmpty() && !eOuContem(w, foco)) {
                    ADD_FAILURE() << onde << ": the focus is on " << nomeDe(foco).toStdString() << " after "
                                  << anterior.toStdString();
                    return;
                }
                // The user sees where he is: the control is shown, enabled, on the screen.
                if (const QString invisivel = paradaInvisivel(foco); !invisivel.isEmpty())
                    ADD_FAILURE() << onde << ": the focus stops on " << nomeDe(foco).toStdString() << " where "
                                  << invisivel.toStdString();
                confere(d, pendente, anterior);
                auto *botao = qobject_cast<QAbstractButton *>(w);
                const bool marca = botao && (qobject_cast<QCheckBox *>(botao) || qobject_cast<QRadioButton *>(botao));
                const bool pressionado = botao && !marca && p.texto != QLatin1String("{Tab}");
                paradas << (principal ? QString() : nomeClasse(&d) + QStringLiteral(": ")) + (p.campo.isEmpty() ? nomeDe(foco) : p.campo)
                               + (pressionado ? QStringLiteral(" [pressed]") : QString());
                if (botao && !marca && p.texto == QLatin1String("{Tab}")) {
                    // Passed over, not pressed.
                    QTest::keyClick(botao, Qt::Key_Tab);
                } else if (botao && !marca) {
                    if (!botao->isEnabled()) {
                        ADD_FAILURE() << onde << ": the button is disabled";
                        return;
                    }
                    QTest::keyClick(botao, modo_ == Modo::Enter ? Qt::Key_Return : Qt::Key_Space);
                    terminaNoBotao = true;
                } else {
                    QString t = p.texto;
                    const bool fica = t.endsWith(QLatin1String("{Fica}"));
                    if (marca && t.contains(QLatin1String("{x}")))
                        QTest::keyClick(botao, Qt::Key_Space);
                    t.remove(QStringLiteral("{x}"));
                    digita(d, t);
                    // A button pressed straight after typing: by its accelerator (a click when it
                    // has none), the field not left first.
                    if ((modo_ == Modo::AposDigitar || modo_ == Modo::CliqueFora) && !fica && !marca && d.isVisible()) {
                        const int b = botaoAposDigitar(passos, indice + 1);
                        auto *botaoSeguinte = b >= 0 ? controleDe<QAbstractButton>(d, passos[size_t(b)].campo) : nullptr;
                        if (botaoSeguinte && botaoSeguinte->isVisible())
                            botaoAposDigitar_ = b;
                    }
                    if (!fica && d.isVisible() && botaoAposDigitar_ < 0) {
                        ativa(d);
                        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                        // By Enter a memo is left as a typist leaves it: Enter after his text
                        // makes an empty last line, Enter on it goes on.
                        const bool memo = qobject_cast<QPlainTextEdit *>(alvo) || qobject_cast<QTextEdit *>(alvo);
                        QTest::keyClick(alvo, modo_ == Modo::Enter ? Qt::Key_Return : Qt::Key_Tab);
                        if (memo && modo_ == Modo::Enter && QApplication::focusWidget() == alvo)
                            QTest::keyClick(alvo, Qt::Key_Return);
                    }
                }
            } else {
                if (p.campo.isEmpty()) {
                    confere(d, pendente, anterior);
                    digita(d, p.texto);
                } else if (!chegaPeloMouse(d, w, p, pendente, anterior)) {
                    return;
                }
            }
            // What the step queued for the event loop (a dialog closing itself) runs now.
            QCoreApplication::processEvents();
            pendente = p.confere;
            anterior = QString::fromStdString(onde);
        }
        if (d.isVisible()) {
            ativa(d);
            confere(d, pendente, anterior);
        }
        // Saved by Enter and still open: the focus stays on a control the user sees (the one
        // the path names, where the next entry starts).
        if (principal && modo_ == Modo::Enter && terminaNoBotao && d.isVisible()) {
            QWidget *foco = QApplication::focusWidget();
            paradas << QStringLiteral("(then the focus on %1)").arg(nomeDe(foco));
            const QString &esperado = caminho_.focoAposGravar;
            if (const QString invisivel = paradaInvisivel(foco); !invisivel.isEmpty())
                ADD_FAILURE() << "after the last button the focus is on " << nomeDe(foco).toStdString() << " where "
                              << invisivel.toStdString();
            else if (!esperado.isEmpty() && !eOuContem(controleDe(d, esperado, true), foco))
                ADD_FAILURE() << "after the last button the focus is on " << nomeDe(foco).toStdString()
                              << ", not on " << esperado.toStdString() << " where the next entry starts";
        }
        if (!principal && d.isVisible()) {
            ADD_FAILURE() << nomeClasse(&d).toStdString() << " still open after its steps";
            d.reject();
            return;
        }
        if (principal && d.isVisible()) {
            // The user leaves the form.
            if (teclado()) {
                QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                QTest::keyClick(alvo, Qt::Key_Escape);
            } else {
                QAbstractButton *sai = nullptr;
                for (const char *nome : {"BtnAbandonar", "BtnAband", "BotaoAbandonar"})
                    if (!sai)
                        sai = controleDe<QAbstractButton>(d, QLatin1String(nome), true);
                if (sai && sai->isVisible())
                    QTest::mouseClick(sai, Qt::LeftButton, {}, sai->rect().center());
                else if (!sai)
                    d.close();   // a form without one: the close button of its title bar
            }
            if (d.isVisible()) {
                ADD_FAILURE() << nomeClasse(&d).toStdString() << " did not close when abandoned";
                d.reject();
            }
        }
    }

    const Caminho &caminho_;
    Modo modo_;
    ManipuladorModal *anterior_;
    bool formAberto_ = false;
    QList<QPair<QString, const std::vector<Passo> *>> esperados_;
};

QString textoColuna(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.canConvert<Fixo>() && v.typeId() == qMetaTypeId<Fixo>())
        return v.value<Fixo>().paraTexto();
    return v.toString();
}

} // namespace

// ---------------------------------------------------------------------------------------

void CaminhoPrograma::SetUp()
{
    intervaloDuploClique_ = QApplication::doubleClickInterval();
    // The combo's list ignores a release for this long after it opens.
    QApplication::setDoubleClickInterval(20);
    // A combo's list shows at once, not rolled out by a timer.
    animaCombo_ = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    CriaModulos();
    FModule->Conecta(banco_.caminho(), QStringLiteral("masterkey"));
    UsuarioAtual = QStringLiteral("TESTE");
    Administrador = true;
    InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); });
    principal_ = CriaFormulariosNucleo();
    CriaFormulariosSubsistemas(principal_);
}

void CaminhoPrograma::TearDown()
{
    DestroiFormulariosSubsistemas();
    DestroiModuloRel();
    DestroiFormulariosNucleo();
    DestroiModulos();
    InstalaRelogio({});
    UsuarioAtual.clear();
    Administrador = false;
    QApplication::setDoubleClickInterval(intervaloDuploClique_);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animaCombo_);
}

QStringList CaminhoPrograma::linhas(const QString &sql)
{
    QStringList r;
    for (const QVariantList &linha : banco_.conexao().linhas(sql)) {
        QStringList cols;
        for (const QVariant &v : linha)
            cols << textoColuna(v);
        r << cols.join(QLatin1Char('|'));
    }
    return r;
}

void CaminhoPrograma::prepara(const Caminho &c)
{
    // In one statement: one commit.
    QString bloco = QStringLiteral("execute block as begin\n");
    for (const QString &sql : DadosComuns() + c.preparo)
        bloco += sql + QStringLiteral(";\n");
    banco_.conexao().executa(bloco + QStringLiteral("end"));
    // The settings as the paths left them, as a login reads them.
    FModule->IBDSControle->close();
    ConfiguraMenu(*principal_->Menus);
}

void CaminhoPrograma::percorre(const Caminho &c, Modo modo)
{
    prepara(c);

    GravadorMensagens msgs;
    for (BotaoMsg b : c.respostas)
        msgs.responde(b);
    {
        Motorista motorista(c, modo);
        ASSERT_TRUE(principal_->Menus->alcancavel(c.item)) << c.item.toStdString() << " is not on the menus";
        principal_->Menus->escolhe(c.item);
        EXPECT_TRUE(motorista.formAberto()) << c.item.toStdString() << " opened no form";
        if (modo == Modo::AposDigitar || modo == Modo::CliqueFora) {
            EXPECT_GT(motorista.pressionadosAposDigitar, 0) << "no button was pressed straight after typing";
        }
        if (modo == Modo::Enter)
            RelataCaminhoEnter(c, motorista.paradas);
        EXPECT_TRUE(motorista.esperadosNaoAbertos().isEmpty())
            << "dialogs that never opened: " << motorista.esperadosNaoAbertos().join(QStringLiteral(", ")).toStdString()
            << "; seen: " << motorista.vistos.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_EQ(msgs.textos(), c.mensagens);
    EXPECT_EQ(msgs.pendentes(), 0) << "questions that were never asked";
    if (!c.consulta.isEmpty()) {
        EXPECT_EQ(linhas(c.consulta), c.gravado) << c.consulta.toStdString();
    }
    if (!c.consulta2.isEmpty()) {
        EXPECT_EQ(linhas(c.consulta2), c.gravado2) << c.consulta2.toStdString();
    }
}

TEST_P(CaminhoPrograma, PorTecladoEPorMouse)
{
    percorre(*std::get<0>(GetParam()), std::get<1>(GetParam()));
}

std::string NomeDoCaso(const ::testing::TestParamInfo<CaminhoPrograma::ParamType> &info)
{
    const Caminho &c = *std::get<0>(info.param);
    const char *modo = "Mouse";
    switch (std::get<1>(info.param)) {
    case Modo::Enter: modo = "Enter"; break;
    case Modo::Tab: modo = "Tab"; break;
    case Modo::Mouse: modo = "Mouse"; break;
    case Modo::AposDigitar: modo = "AposDigitar"; break;
    case Modo::CliqueFora: modo = "CliqueFora"; break;
    }
    return c.nome.toStdString() + "_" + modo;
}

std::vector<const Caminho *> ComBotaoAposDigitar(const std::vector<Caminho> &tabela)
{
    std::vector<const Caminho *> r;
    for (const Caminho &c : tabela) {
        const std::vector<Passo> passos = expandePassos(c.passos);
        for (size_t i = 1; i < passos.size(); ++i)
            if ((passos[i - 1].modos & SoEnter) && botaoAposDigitar(passos, i) >= 0) {
                r.push_back(&c);
                break;
            }
    }
    return r;
}

void RelataCaminhoEnter(const Caminho &c, const QStringList &paradas)
{
    const QString pasta = QDir(PastaProgramas()).absoluteFilePath(QStringLiteral("../test-data/caminhos-enter"));
    QDir().mkpath(pasta);
    QString texto = c.nome + QStringLiteral(": ") + c.classe + QStringLiteral(" (menu ") + c.item + QStringLiteral("), by Enter\n");
    for (int i = 0; i < paradas.size(); ++i)
        texto += QStringLiteral("  %1. %2\n").arg(i + 1).arg(paradas[i]);
    // Written whole or not at all: the same path runs on several databases side by side.
    QSaveFile arquivo(QDir(pasta).filePath(c.nome + QStringLiteral(".txt")));
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(texto.toUtf8());
        arquivo.commit();
    }
}

namespace {

std::vector<const Caminho *> &porEnter()
{
    static std::vector<const Caminho *> r;
    return r;
}

} // namespace

std::vector<const Caminho *> PonteirosSoMouse(const std::vector<Caminho> &tabela)
{
    std::vector<const Caminho *> r;
    for (const Caminho &c : tabela)
        r.push_back(&c);
    return r;
}

std::vector<const Caminho *> Ponteiros(const std::vector<Caminho> &tabela)
{
    std::vector<const Caminho *> r = PonteirosSoMouse(tabela);
    for (const Caminho *c : r)
        if (std::find(porEnter().begin(), porEnter().end(), c) == porEnter().end())
            porEnter().push_back(c);
    return r;
}

const std::vector<const Caminho *> &CaminhosPorEnter()
{
    return porEnter();
}

} // namespace vx::teste::caminho

namespace vx::teste::caminho {

QStringList DadosComuns()
{
    return CadastrosComuns()
           + QStringList{QStringLiteral(
               "update CFOP set UTIL = 'Sim', ALIQPJ = 17, ALIQPF = 17 where CODIGO in ('5.101', '1.101', '1.556', '2.101')")};
}

} // namespace vx::teste::caminho
