/*
 * Paints the two pictures onto new pixmaps at each call and keeps nothing between calls. Both use
 * desenhaSola, which places its outline by fractions of the rectangle it is given, so one shape
 * serves the wide banner and the square mark. As with any QPixmap, the application object must
 * exist first.
 */
#include "core/acesso/figuras.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vx {

namespace {

// A stylised shoe sole: the maker's trade.
void desenhaSola(QPainter &p, const QRectF &r, const QColor &cor)
{
    // Three curves make the outline, and the last returns to the starting point, 5% from the left
    // and 70% down. In the banner's rectangle, 110 x 80 at (14, 22), that point is (19.5, 78).
    QPainterPath sola;
    sola.moveTo(r.left() + r.width() * 0.05, r.top() + r.height() * 0.70);
    sola.cubicTo(r.left(), r.top() + r.height() * 0.35, r.left() + r.width() * 0.35, r.top() + r.height() * 0.20,
                 r.left() + r.width() * 0.55, r.top() + r.height() * 0.45);
    sola.cubicTo(r.left() + r.width() * 0.70, r.top() + r.height() * 0.62, r.right(), r.top() + r.height() * 0.55,
                 r.right() - r.width() * 0.02, r.top() + r.height() * 0.78);
    sola.cubicTo(r.right() - r.width() * 0.05, r.bottom(), r.left() + r.width() * 0.10, r.bottom(),
                 r.left() + r.width() * 0.05, r.top() + r.height() * 0.70);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawPath(sola);
}

} // namespace

QPixmap FiguraLogin()
{
    QPixmap px(400, 120);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 400, 120);
    fundo.setColorAt(0, QColor(16, 52, 96));
    fundo.setColorAt(1, QColor(40, 120, 170));
    p.fillRect(px.rect(), fundo);
    desenhaSola(p, QRectF(14, 22, 110, 80), QColor(255, 255, 255, 200));
    QFont f(QStringLiteral("Sans Serif"), 26, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(135, 18, 260, 54), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vorelix"));
    f.setPointSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(220, 235, 250));
    p.drawText(QRectF(137, 70, 260, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Summit"));
    return px;
}

QPixmap FiguraProduto()
{
    QPixmap px(64, 64);
    // A new pixmap has undefined contents, which would show at the corners outside the rounded
    // square.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 52, 96));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    desenhaSola(p, QRectF(8, 14, 48, 38), Qt::white);
    return px;
}

} // namespace vx
