#include "estilo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace vx {

EstiloPrograma::EstiloPrograma() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void EstiloPrograma::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Fusion draws the focus marks of a window only once the focus moved in it by Tab (Qt
    // forgets that whenever the window is shown): a window that says so each time it is
    // shown draws them however the focus comes.
    if (widget && widget->isWindow())
        widget->installEventFilter(this);
}

void EstiloPrograma::unpolish(QWidget *widget)
{
    if (widget)
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool EstiloPrograma::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto *w = static_cast<QWidget *>(objeto);
        if (w->isWindow())
            w->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return QProxyStyle::eventFilter(objeto, evento);
}

namespace {

// A rectangle in the highlight colour, one pixel wide, inside r.
void marcaFoco(QPainter *pintor, const QStyleOption *opcao, const QRect &r)
{
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing, false);
    pintor->setBrush(Qt::NoBrush);
    pintor->setPen(QPen(opcao->palette.color(QPalette::Active, QPalette::Highlight), 1));
    pintor->drawRect(r.adjusted(0, 0, -1, -1));
    pintor->restore();
}

} // namespace

void EstiloPrograma::drawPrimitive(PrimitiveElement elemento, const QStyleOption *opcao, QPainter *pintor,
                                   const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(elemento, opcao, pintor, widget);
    // A grid, list or memo with the focus: its frame in the highlight colour (a grid without
    // rows has no cell to mark).
    if (elemento == PE_Frame && opcao && (opcao->state & State_HasFocus) && qobject_cast<const QAbstractScrollArea *>(widget))
        marcaFoco(pintor, opcao, opcao->rect);
}

void EstiloPrograma::drawControl(ControlElement elemento, const QStyleOption *opcao, QPainter *pintor,
                                 const QWidget *widget) const
{
    QProxyStyle::drawControl(elemento, opcao, pintor, widget);
    // A push button with the focus: a rectangle around its caption besides Fusion's outline,
    // which alone looks like any button's.
    if (elemento == CE_PushButton && opcao && (opcao->state & State_HasFocus) && (opcao->state & State_Enabled))
        marcaFoco(pintor, opcao, opcao->rect.adjusted(3, 3, -3, -3));
}

void InstalaEstiloPrograma()
{
    if (qobject_cast<EstiloPrograma *>(QApplication::style()))
        return;
    QApplication::setStyle(new EstiloPrograma);
}

} // namespace vx
