// The form base's keyboard (Enter walks the fields, the form's keys, Esc), showing and closing
// (the rest of the base is in formbase.cpp).
//
// Enter walks a form to its main button: in a memo it makes a new line, except on the memo's
// empty last line (an empty memo too), where it leaves the memo as any other field and drops
// that line, Ctrl+Enter and Shift+Enter making a new line anywhere (the memo's tip says so);
// going forward (Tab, Enter) it never stops on the button that brings up the page before
// ("Anteri&or", "<< &Voltar"), so from a page's last field it reaches "&Próximo" (on the last
// page, the next button), Shift+Tab and the accelerator reaching it.  Down on a combo opens
// its list on the line it holds; the key that closes the list stays the list's.
#include "formbase.h"
#include "formbase_teclado.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace vx {

namespace {

// Widgets in which Enter has a meaning of its own: an editable memo (a new line) and the
// editor of a grid cell (the cell's end).  On the grid itself Enter moves on.
bool guardaEnter(QWidget *w, const QWidget *form)
{
    for (QWidget *p = w; p && p != form; p = p->parentWidget()) {
        if (auto *pt = qobject_cast<QPlainTextEdit *>(p))
            return !pt->isReadOnly();
        if (auto *te = qobject_cast<QTextEdit *>(p))
            return !te->isReadOnly();
        if (p != w && qobject_cast<QAbstractItemView *>(p) && w != static_cast<QAbstractItemView *>(p)->viewport())
            return true;
    }
    return false;
}

// The field a form opens on when it puts the focus nowhere: the first one Tab reaches; in a
// radio group, its chosen item (Tab enters a group there).
QWidget *primeiroCampo(QWidget *form)
{
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (w->window() != form || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(form) || !w->isEnabled()
            || w->width() <= 0 || w->height() <= 0)
            continue;
        auto *radio = qobject_cast<QRadioButton *>(w);
        if (radio && radio->autoExclusive() && !radio->isChecked() && radio->parentWidget()) {
            for (QRadioButton *outro : radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                if (outro->autoExclusive() && outro->isChecked() && outro->isVisibleTo(form) && outro->isEnabled())
                    return outro;
        }
        return w;
    }
    return nullptr;
}

// A page control's button that brings up the page before ("Anteri&or", "<< &Voltar"): going
// forward, by Tab or Enter, never stops on it (Enter would go back a page); Shift+Tab and its
// accelerator reach it.
bool botaoDeVolta(const QWidget *w)
{
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b || qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b))
        return false;
    QString texto;
    for (const QChar c : b->text())
        if (c.isLetter())
            texto += c;
    return texto.compare(QLatin1String("Anterior"), Qt::CaseInsensitive) == 0
           || texto.compare(QLatin1String("Voltar"), Qt::CaseInsensitive) == 0;
}

// Enter in a memo makes a new line, except on its last line when that is empty (an empty memo
// too): there the typist is done, and Enter leaves the memo for the next control as in any
// other field, the empty line dropped.  Ctrl+Enter and Shift+Enter make a new line anywhere,
// the last one too.  The memo's tip tells it.
class TeclasDoMemo : public QObject {
public:
    static void instala(QWidget *memo, std::function<void()> sai)
    {
        if (memo->property("vx_teclasDoMemo").toBool())
            return;
        memo->setProperty("vx_teclasDoMemo", true);
        memo->installEventFilter(new TeclasDoMemo(memo, std::move(sai)));
        if (memo->toolTip().isEmpty())
            memo->setToolTip(QStringLiteral("Enter numa linha vazia no fim do texto passa ao próximo campo; "
                                             "Ctrl+Enter ou Shift+Enter acrescenta uma linha."));
    }

protected:
    TeclasDoMemo(QWidget *memo, std::function<void()> sai) : QObject(memo), memo_(memo), sai_(std::move(sai)) {}
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != memo_ || evento->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(evento);
        const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
        auto *pt = qobject_cast<QPlainTextEdit *>(memo_);
        auto *te = qobject_cast<QTextEdit *>(memo_);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (pt ? pt->isReadOnly() : !te || te->isReadOnly()))
            return false;
        QTextCursor c = pt ? pt->textCursor() : te->textCursor();
        auto poe = [&] {
            if (pt) {
                pt->setTextCursor(c);
                pt->ensureCursorVisible();
            } else {
                te->setTextCursor(c);
                te->ensureCursorVisible();
            }
        };
        if (mod == Qt::ControlModifier || mod == Qt::ShiftModifier) {
            c.insertBlock();
            poe();
            return true;
        }
        if (mod != Qt::NoModifier || c.hasSelection() || !c.atEnd() || !c.block().text().isEmpty())
            return false;
        if (c.position() > 0) {
            c.deletePreviousChar();
            poe();
        }
        sai_();
        return true;
    }

private:
    QWidget *memo_;
    std::function<void()> sai_;
};

// The keys of a combo on every form.  Down opens its list on the line it holds (LinhaAoAbrir
// marks it): the value never changes in place under a key the typist did not mean as a choice.
// A key that closes the open list (Enter choosing a line, Esc) is the list's alone: the window
// system hands the same key on to the combo once the list is gone, where Enter would go on to
// the next field (skipping it for the typist, who strikes Enter again to leave the combo) and
// Esc would abandon the form.
class TeclasDoCombo : public QObject {
public:
    static void instala(QComboBox *combo)
    {
        if (combo->property("vx_teclasDoCombo").toBool())
            return;
        combo->setProperty("vx_teclasDoCombo", true);
        auto *filtro = new TeclasDoCombo(combo);
        combo->installEventFilter(filtro);
        combo->view()->installEventFilter(filtro);
    }

protected:
    explicit TeclasDoCombo(QComboBox *combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The closing key held back only until it is let go: a press that never reached the
        // combo (the list took it whole) leaves nothing for a later key.
        if (evento->type() == QEvent::KeyRelease) {
            fechouTecla_ = 0;
            return false;
        }
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride)
            return false;
        auto *k = static_cast<QKeyEvent *>(evento);
        const bool fecha = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape;
        if (objeto != combo_) {
            // In the open list: the key that will close it.
            if (fecha && combo_->view()->isVisible()) {
                fechouTecla_ = k->key();
                fechouEm_ = k->timestamp();
            }
            return false;
        }
        if (evento->type() != QEvent::KeyPress)
            return false;
        if (fechouTecla_ != 0 && k->key() == fechouTecla_ && k->timestamp() == fechouEm_) {
            fechouTecla_ = 0;
            k->accept();
            return true;
        }
        if (k->key() != Qt::Key_Down || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (combo_->count() > 0 && !combo_->view()->isVisible())
            combo_->showPopup();
        return true;
    }

private:
    QComboBox *combo_;
    int fechouTecla_ = 0;
    quint64 fechouEm_ = 0;
};

} // namespace

void PreparaTeclasDoForm(QWidget *form, const std::function<void()> &sai)
{
    for (QPlainTextEdit *pt : form->findChildren<QPlainTextEdit *>()) {
        pt->setTabChangesFocus(true);
        TeclasDoMemo::instala(pt, sai);
    }
    for (QTextEdit *te : form->findChildren<QTextEdit *>()) {
        te->setTabChangesFocus(true);
        TeclasDoMemo::instala(te, sai);
    }
    for (QComboBox *cb : form->findChildren<QComboBox *>())
        if (cb->window() == form)
            TeclasDoCombo::instala(cb);
}

void FormBase::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    const bool semModificador = (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && semModificador) {
        QWidget *foco = focusWidget();
        if (guardaEnter(foco, this)) {
            evento->ignore();
            return;
        }
        auto *botao = qobject_cast<QAbstractButton *>(foco);
        if (botao && !qobject_cast<QCheckBox *>(botao) && !qobject_cast<QRadioButton *>(botao))
            botao->click();
        else
            focusNextChild();
        evento->accept();
        return;
    }
    if (semModificador && !evento->isAutoRepeat()) {
        for (const Tecla &t : teclas_) {
            if (t.tecla != tecla || (t.quando && !t.quando()))
                continue;
            // Copy: the work may redefine the keys.
            const std::function<void()> trabalho = t.trabalho;
            evento->accept();
            if (concluiCampo() && trabalho && !fechando_)
                trabalho();
            return;
        }
    }
    if (tecla == Qt::Key_Escape && semModificador) {
        if (botaoEsc_ && botaoEsc_->isVisible() && botaoEsc_->isEnabled())
            botaoEsc_->click();
        else if (fechaComEsc_)
            reject();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool FormBase::focusNextPrevChild(bool proximo)
{
    // Tab and Enter pass over a control that has no room on the screen (shrunk to nothing by
    // its layout): the user could not see he is there; going forward, over the button that
    // brings up the page before.  Qt's own choice of the next control is kept, with those
    // controls out of the chain for that one move.
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> fora;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(this))
            continue;
        if (w->width() <= 0 || w->height() <= 0 || (proximo && botaoDeVolta(w))) {
            fora.append({w, w->focusPolicy()});
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        }
    }
    const bool movido = QDialog::focusNextPrevChild(proximo);
    for (const auto &[w, politica] : fora)
        if (w)
            w->setFocusPolicy(politica);
    return movido;
}

void ColocaNaTela(QWidget &janela)
{
    const QScreen *tela = janela.screen();
    if (!tela)
        return;
    const QRect util = tela->availableGeometry();
    const QRect dentro = janela.geometry();
    const QRect quadro = janela.frameGeometry();
    int acima = dentro.top() - quadro.top();
    const int abaixo = quadro.bottom() - dentro.bottom();
    const int lados = (quadro.width() - dentro.width());
    if (quadro == dentro && !(janela.windowFlags() & Qt::FramelessWindowHint))
        acima = janela.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &janela);
    const QSize maximo(util.width() - lados, util.height() - acima - abaixo);
    const QSize minimo = janela.minimumSize().expandedTo(janela.layout() ? janela.layout()->minimumSize() : QSize());
    if (dentro.width() > maximo.width() || dentro.height() > maximo.height())
        janela.resize(std::max(minimo.width(), std::min(dentro.width(), maximo.width())),
                      std::max(minimo.height(), std::min(dentro.height(), maximo.height())));
    // The frame's top-left corner, where move() puts it.
    const int largura = janela.width() + lados;
    const int altura = janela.height() + acima + abaixo;
    const QPoint canto = janela.geometry().topLeft() - QPoint(lados / 2, acima);
    const int x = std::max(util.left(), std::min(canto.x(), util.right() + 1 - largura));
    const int y = std::max(util.top(), std::min(canto.y(), util.bottom() + 1 - altura));
    if (QPoint(x, y) != canto)
        janela.move(QPoint(x, y) + (janela.pos() - canto));
}

namespace {

// Places its window inside the screen once the window is shown, after the form's own
// showing (its panels shown or hidden, its size set): the show reaches the parent last.
class ColocacaoNaTela : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::ShowToParent) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow())
                ColocaNaTela(*w);
        }
        return false;
    }
};

} // namespace

void InstalaColocacaoNaTela(QWidget *janela)
{
    janela->installEventFilter(new ColocacaoNaTela(janela));
}

void FormBase::notaFoco(QWidget *antigo, QWidget *novo)
{
    if (antigo && antigo->window() == this && (!novo || novo->window() != this))
        focoAoSair_ = antigo;
}

bool FormBase::voltaAoCampo(QWidget *antigo, QWidget *novo) const
{
    return novo && novo->window() == this && (!antigo || antigo->window() != this) && novo == focoAoSair_.data();
}

bool FormBase::event(QEvent *evento)
{
    if (evento->type() == QEvent::Show && evento->spontaneous()) {
        QDialog::showEvent(static_cast<QShowEvent *>(evento));
        return true;
    }
    return QDialog::event(evento);
}

void FormBase::showEvent(QShowEvent *evento)
{
    // Shown afresh: the field it was left from before is not where it is entered now.
    focoAoSair_ = nullptr;
    configuraCampos();
    QDialog::showEvent(evento);
    // A form that puts the focus nowhere opens on its first field, reached as by Tab: its
    // text selected to be typed over (a masked field at its first blank).  A form that
    // chooses the field itself (in its constructor, or on showing, after this) keeps it.
    if (!evento->spontaneous() && !focusWidget())
        if (QWidget *w = primeiroCampo(this))
            w->setFocus(Qt::TabFocusReason);
}

void FormBase::done(int resultado)
{
    pendente_ = nullptr;
    // Hiding moves the focus; nothing of that is an exit.
    const bool antes = fechando_;
    fechando_ = true;
    QDialog::done(resultado);
    fechando_ = antes;
}

} // namespace vx
