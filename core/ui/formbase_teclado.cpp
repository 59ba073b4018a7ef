// The form base's keyboard (Enter walks the fields, the form's keys, Esc), showing and closing
// (the rest of the base is in formbase.cpp).
#include "formbase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>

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

} // namespace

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
    // its layout): the user could not see he is there.  Qt's own choice of the next control
    // is kept, with those controls out of the chain for that one move.
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> fora;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(this))
            continue;
        if (w->width() <= 0 || w->height() <= 0) {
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

void FormBase::showEvent(QShowEvent *evento)
{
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
