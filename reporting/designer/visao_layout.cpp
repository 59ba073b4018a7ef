/*
 * Paints the bands of a report one below the other, one report unit per pixel, with sample texts
 * in place of data and the selected item highlighted. Nothing of the drawing is cached: each paint
 * reads the live report, so whoever changes the report must call atualiza to have the widget
 * resized and repainted. sizeHint and paintEvent walk the bands separately and have to agree on
 * their order, the omitted band and the minimum height, or the drawing would no longer fit the
 * widget.
 */
#include "reporting/designer/visao_layout.h"

#include "reporting/base/desenho.h"
#include "reporting/fontes.h"
#include "reporting/relatorio.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace vx::rel {

namespace {

constexpr int MARGEM = 4;  // around the bands, pixels

// Gives each element something visible to select. A label without caption shows its object name, a
// database field its field name, and system data its fixed text plus the kind in brackets, such as
// "Data: (Data)" for a fixed text of "Data: ".
QString textoDesenho(const QObject *o)
{
    if (auto *l = qobject_cast<const Rotulo *>(o))
        return l->caption().isEmpty() ? o->objectName() : l->caption();
    if (auto *c = qobject_cast<const CampoBD *>(o))
        return c->campo();
    if (auto *d = qobject_cast<const DadoSistema *>(o)) {
        QString tipo;
        switch (d->tipo()) {
        case TipoDadoSistema::Data: tipo = QStringLiteral("Data"); break;
        case TipoDadoSistema::Hora: tipo = QStringLiteral("Hora"); break;
        case TipoDadoSistema::DataHora: tipo = QStringLiteral("Data/Hora"); break;
        case TipoDadoSistema::Pagina: tipo = QStringLiteral("Página"); break;
        case TipoDadoSistema::NumeroDetalhe: tipo = QStringLiteral("Nº"); break;
        case TipoDadoSistema::Titulo: tipo = QStringLiteral("Título"); break;
        }
        return d->textoFixo() + QLatin1Char('(') + tipo + QLatin1Char(')');
    }
    return o->objectName();
}

// Where a text element prints in its band, as the engine places it.
QRectF retanguloTexto(const ElementoTexto *t, const QString &texto, double larguraBanda)
{
    QRectF g = t->geometria();
    // Auto size replaces the width by that of the widest line and leaves the height alone. The
    // alignment decides which point stays fixed: with left 100, width 80 and a text 50 wide, the
    // box starts at 100 for left, 130 for right and 115 for centre.
    if (t->autoTamanho()) {
        const QFontMetricsF m(t->fonte());
        double w = 0;
        for (const QString &linha : texto.split(QLatin1Char('\n')))
            w = std::max(w, m.horizontalAdvance(linha));
        switch (t->alinhamento()) {
        case Alinhamento::Esquerda: g.setWidth(w); break;
        case Alinhamento::Direita: g.setLeft(g.right() - w); break;
        case Alinhamento::Centro: {
            const double centro = g.center().x();
            g.setLeft(centro - w / 2);
            // setLeft keeps the right edge and so changes the width; the width has to be set after
            // it.
            g.setWidth(w);
            break;
        }
        }
    }
    // Runs after auto size because it needs the final width: 50 wide in a band of 700 goes to 650
    // on the right or 325 in the centre. The element's own left is then ignored.
    if (t->alinhaNaBanda()) {
        switch (t->alinhamento()) {
        case Alinhamento::Esquerda: g.moveLeft(0); break;
        case Alinhamento::Direita: g.moveLeft(larguraBanda - g.width()); break;
        case Alinhamento::Centro: g.moveLeft((larguraBanda - g.width()) / 2); break;
        }
    }
    return g;
}

} // namespace

VisaoLayout::VisaoLayout(QWidget *pai) : QWidget(pai)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void VisaoLayout::defineRelatorio(Relatorio *r, const Banda *omitida)
{
    relatorio_ = r;
    omitida_ = omitida;
    // The old selection belongs to the report being replaced, so it is dropped before the first
    // repaint.
    selecao_ = nullptr;
    atualiza();
}

void VisaoLayout::defineSelecao(QObject *componente)
{
    selecao_ = componente;
    // A selection changes colours but no sizes, so a repaint is enough here.
    update();
}

void VisaoLayout::atualiza()
{
    // The widget takes its new size itself; update is still needed for changes that leave the size
    // as it was.
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize VisaoLayout::sizeHint() const
{
    if (!relatorio_)
        return QSize(0, 0);
    double altura = 0;
    double largura = 0;
    for (Banda *b : BandasEmOrdem(*relatorio_)) {
        if (b == omitida_)
            continue;
        // A band of height 0 still gets 2 pixels so that it can be seen. Heights of 40, 0 and 60.5
        // add up to 102.5, rounded up to 103, plus 8 for the margins: 111.
        altura += std::max(2.0, b->altura());
        largura = std::max(largura, LarguraBanda(b));
    }
    return QSize(int(std::ceil(largura)) + 2 * MARGEM, int(std::ceil(altura)) + 2 * MARGEM);
}

void VisaoLayout::paintEvent(QPaintEvent *)
{
    if (!relatorio_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor destaque = corDestaque();
    QFont fonteNome = font();
    fonteNome.setPointSize(7);

    double y = MARGEM;
    for (Banda *b : BandasEmOrdem(*relatorio_)) {
        if (b == omitida_)
            continue;
        const double largura = LarguraBanda(b);
        const double altura = std::max(2.0, b->altura());
        const QRectF ret(MARGEM, y, largura, altura);
        p.save();
        // Clipping cuts off whatever reaches beyond the band, so an element cannot paint over the
        // neighbouring ones.
        p.setClipRect(ret);
        QColor fundo = b == selecao_ ? destaque : b->cor();
        // A band without a valid colour of its own is painted white.
        if (!fundo.isValid())
            fundo = Qt::white;
        p.fillRect(ret, fundo);
        if (!b->habilitada())
            p.fillRect(ret, QBrush(QColor(160, 160, 160), Qt::BDiagPattern));
        p.setFont(fonteNome);
        p.setPen(QColor(150, 150, 150));
        p.drawText(ret.adjusted(2, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom, b->objectName());

        for (Elemento *e : b->elementos()) {
            const bool selecionado = e == selecao_;
            QRectF g = e->geometria();
            if (auto *t = qobject_cast<ElementoTexto *>(e)) {
                const QString texto = textoDesenho(e);
                // Element geometry is relative to the band; the translation brings it to widget
                // coordinates.
                g = retanguloTexto(t, texto, largura).translated(ret.topLeft());
                QColor fundoTexto = selecionado ? destaque : t->corFundo();
                // An invalid background colour means transparent: the band shows through.
                if (fundoTexto.isValid())
                    p.fillRect(g, fundoTexto);
                QFont f = t->fonte();
                p.setFont(f);
                p.setPen(e->habilitado() ? t->corFonte() : QColor(170, 170, 170));
                const Qt::Alignment a = t->alinhamento() == Alinhamento::Direita ? Qt::AlignRight
                                        : t->alinhamento() == Alinhamento::Centro ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft;
                p.drawText(g, a | Qt::AlignTop, texto);
            } else if (auto *f = qobject_cast<Forma *>(e)) {
                g.translate(ret.topLeft());
                // Thin lines are raised to one pixel, and a selected shape is drawn 3 wide in the
                // highlight colour whatever its own pen.
                p.setPen(QPen(selecionado ? destaque : f->corCaneta(), selecionado ? 3 : std::max(1.0, f->espessura())));
                p.setBrush(Qt::NoBrush);
                switch (f->tipo()) {
                case TipoForma::Retangulo: p.drawRect(g); break;
                case TipoForma::Elipse: p.drawEllipse(g); break;
                case TipoForma::LinhaHorizontal:
                    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
                    break;
                case TipoForma::LinhaVertical:
                    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
                    break;
                case TipoForma::TopoEBase:
                    p.drawLine(g.topLeft(), g.topRight());
                    p.drawLine(g.bottomLeft(), g.bottomRight());
                    break;
                case TipoForma::Laterais:
                    p.drawLine(g.topLeft(), g.bottomLeft());
                    p.drawLine(g.topRight(), g.bottomRight());
                    break;
                }
            } else if (auto *i = qobject_cast<Imagem *>(e)) {
                g.translate(ret.topLeft());
                if (!i->imagem().isNull())
                    p.drawImage(g, i->imagem());
                // The frame is drawn with or without a picture, so an empty image element can
                // still be found.
                p.setPen(QPen(selecionado ? destaque : QColor(Qt::black), 3));
                p.setBrush(Qt::NoBrush);
                p.drawRect(g);
            }
            // Drawn last, over the element; g was already moved to widget coordinates by the
            // branch for its kind.
            if (!e->habilitado()) {
                p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(g);
            }
        }
        const Moldura &m = b->moldura();
        if (m.base) {
            p.setPen(QPen(m.cor, m.largura));
            // Half a pixel up, because a line centred on the bottom edge would lose its lower half
            // to the clip.
            p.drawLine(ret.bottomLeft() - QPointF(0, 0.5), ret.bottomRight() - QPointF(0, 0.5));
        }
        // Ends the band's clip, so the dashed separator can lie on the edge between two bands.
        p.restore();
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
        p.drawLine(ret.bottomLeft(), ret.bottomRight());
        // Advances by the raised height, not the band's own, to stay in step with sizeHint.
        y += altura;
    }
}

} // namespace vx::rel
