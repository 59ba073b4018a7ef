/*
 * Duplicates a widget tree recursively and lays out panels by an alignment stored on each child as
 * a dynamic property. CloneControl creates an object of the source's class, lets CopyProperties
 * write the look into it, then repeats this for the direct children. Being a dynamic property, the
 * alignment travels with the copy, so PainelAlinhado::alinhaFilhos can place the copied children
 * without further setup. After that the panel re-aligns itself from its own events and from those
 * it filters on its children.
 */
#include "core/noticias/clonagem.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

#include <stdexcept>

namespace vx::noticias {

namespace {

const char *const PropAlinhamento = "vxAlinhamento";

// The match is exact: a subclass of QLabel does not match QLabel. The static_casts in
// CopyProperties rely on this.
bool mesmaClasse(const QObject *a, const QObject *b)
{
    return a->metaObject() == b->metaObject();
}

// Only these six exact classes can be cloned; a subclass falls through to the throw, so a new kind
// of control in a template needs its own branch here.
QWidget *novoDaClasse(const QWidget *fonte, QWidget *pai)
{
    const QMetaObject *mo = fonte->metaObject();
    if (mo == &PainelAlinhado::staticMetaObject)
        return new PainelAlinhado(pai);
    if (mo == &QLabel::staticMetaObject)
        return new QLabel(pai);
    if (mo == &QToolButton::staticMetaObject)
        return new QToolButton(pai);
    if (mo == &QPushButton::staticMetaObject)
        return new QPushButton(pai);
    if (mo == &QFrame::staticMetaObject)
        return new QFrame(pai);
    if (mo == &QWidget::staticMetaObject)
        return new QWidget(pai);
    throw std::invalid_argument(std::string("CloneControl cannot clone a ") + mo->className());
}

} // namespace

void DefineAlinhamento(QWidget *w, Alinhamento a)
{
    w->setProperty(PropAlinhamento, int(a));
    if (auto *p = qobject_cast<PainelAlinhado *>(w->parentWidget()))
        p->alinhaFilhos();
}

namespace {

Alinhamento alinhamento(const QWidget *w)
{
    const QVariant v = w->property(PropAlinhamento);
    return v.isValid() ? Alinhamento(v.toInt()) : Alinhamento::Nenhum;
}

} // namespace

PainelAlinhado::PainelAlinhado(QWidget *pai) : QFrame(pai) {}

void PainelAlinhado::alinhaFilhos()
{
    // setGeometry below makes the children receive Resize events, which eventFilter turns into
    // another call; the flag stops that recursion.
    if (alinhando_)
        return;
    alinhando_ = true;
    QRect r = contentsRect();
    const QList<QWidget *> filhos = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    auto largura = [](QWidget *w) {
        // An unwrapped label is as wide as its text needs, whatever its current width, so its
        // panel must be aligned again after the text changes.
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap())
            return l->sizeHint().width();
        return w->width();
    };
    // Each pass takes its strip off r, so this order decides who gets the space: top strips keep
    // the full width and the client gets the remainder. Within one alignment the children follow
    // the child list, which is creation order until one of them is raised.
    for (Alinhamento a : {Alinhamento::Topo, Alinhamento::Esquerda, Alinhamento::Direita, Alinhamento::Cliente}) {
        for (QWidget *w : filhos) {
            if (w->isHidden() || w->isWindow() || alinhamento(w) != a)
                continue;
            switch (a) {
            case Alinhamento::Topo:
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case Alinhamento::Esquerda: {
                const int l = largura(w);
                w->setGeometry(r.left(), r.top(), l, r.height());
                r.setLeft(r.left() + l);
                break;
            }
            case Alinhamento::Direita: {
                const int l = largura(w);
                // QRect::right() is left + width - 1, hence the + 1. With r from 0 to 183 and a
                // label 50 wide, x is 134 and the remaining right edge is 133.
                w->setGeometry(r.right() - l + 1, r.top(), l, r.height());
                r.setRight(r.right() - l);
                break;
            }
            case Alinhamento::Cliente:
                w->setGeometry(r);
                break;
            case Alinhamento::Nenhum:
                break;
            }
        }
    }
    alinhando_ = false;
}

bool PainelAlinhado::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        // The child may still be under construction at this point, so only the filter is
        // installed; placing it waits for ChildPolished.
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child()))
            w->installEventFilter(this);
        break;
    case QEvent::ChildPolished:
    case QEvent::Resize:
    case QEvent::Show:
        alinhaFilhos();
        break;
    default:
        break;
    }
    return QFrame::event(e);
}

bool PainelAlinhado::eventFilter(QObject *o, QEvent *e)
{
    if (o->parent() == this) {
        switch (e->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Resize:
            // A child without alignment takes no strip, so its changes cannot move the others.
            if (alinhamento(static_cast<QWidget *>(o)) != Alinhamento::Nenhum)
                alinhaFilhos();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(o, e);
}

void CopyProperties(const QWidget *fonte, QWidget *destino)
{
    if (!mesmaClasse(fonte, destino))
        throw std::invalid_argument("Source and Dest must be the same class type");
    destino->setGeometry(fonte->geometry());
    destino->setMinimumSize(fonte->minimumSize());
    destino->setMaximumSize(fonte->maximumSize());
    destino->setSizePolicy(fonte->sizePolicy());
    destino->setFont(fonte->font());
    destino->setPalette(fonte->palette());
    destino->setAutoFillBackground(fonte->autoFillBackground());
    destino->setBackgroundRole(fonte->backgroundRole());
    destino->setForegroundRole(fonte->foregroundRole());
    // Only a cursor set on the source itself is copied; otherwise the copy goes on inheriting its
    // parent's.
    if (fonte->testAttribute(Qt::WA_SetCursor))
        destino->setCursor(fonte->cursor());
    destino->setToolTip(fonte->toolTip());
    destino->setEnabled(fonte->isEnabled());
    destino->setFocusPolicy(fonte->focusPolicy());
    destino->setStyleSheet(fonte->styleSheet());
    // This carries the alignment too. It is written straight into the property, so the parent is
    // not re-aligned here as DefineAlinhamento would do.
    for (const QByteArray &nome : fonte->dynamicPropertyNames())
        destino->setProperty(nome.constData(), fonte->property(nome.constData()));
    if (auto *f = qobject_cast<const QFrame *>(fonte)) {
        auto *d = static_cast<QFrame *>(destino);
        d->setFrameShape(f->frameShape());
        d->setFrameShadow(f->frameShadow());
        d->setLineWidth(f->lineWidth());
        d->setContentsMargins(f->contentsMargins());
    }
    if (auto *l = qobject_cast<const QLabel *>(fonte)) {
        auto *d = static_cast<QLabel *>(destino);
        d->setTextFormat(l->textFormat());
        d->setWordWrap(l->wordWrap());
        d->setAlignment(l->alignment());
        d->setIndent(l->indent());
        d->setMargin(l->margin());
        d->setText(l->text());
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(fonte)) {
        auto *d = static_cast<QAbstractButton *>(destino);
        d->setText(b->text());
        d->setIcon(b->icon());
    }
    if (auto *t = qobject_cast<const QToolButton *>(fonte))
        static_cast<QToolButton *>(destino)->setAutoRaise(t->autoRaise());
    if (auto *p = qobject_cast<const QPushButton *>(fonte))
        static_cast<QPushButton *>(destino)->setFlat(p->isFlat());
    destino->setHidden(fonte->isHidden());
}

QWidget *CloneControl(QWidget *fonte, const QString &novoNome, QWidget *pai)
{
    if (fonte->isWindow())
        throw std::invalid_argument("CloneControl cannot clone forms. Use CloneForm instead");
    if (!pai)
        pai = fonte->parentWidget();
    QWidget *copia = novoDaClasse(fonte, pai);
    try {
        // The name comes last, as the copy's children take it as their prefix.
        CopyProperties(fonte, copia);
        for (QWidget *filho : fonte->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            CloneControl(filho, novoNome + filho->objectName(), copia);
        copia->setObjectName(novoNome);
    } catch (...) {
        // Deleting the copy also deletes the children cloned so far, so a failure leaves nothing
        // behind in pai.
        delete copia;
        throw;
    }
    if (auto *p = qobject_cast<PainelAlinhado *>(copia))
        p->alinhaFilhos();
    return copia;
}

} // namespace vx::noticias
