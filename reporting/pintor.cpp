#include "reporting/pintor.h"

#include "reporting/fontes.h"
#include "reporting/pdf.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace vx::rel {

namespace {

// Fonts for one device: the report font sized so that its points hold at the painting
// resolution whatever the device's own logical dpi, and its metrics there.
class FontesDispositivo
{
public:
    FontesDispositivo(QPaintDevice *dispositivo, double resolucao)
        : dispositivo_(dispositivo), fator_(resolucao / std::max(1, dispositivo->logicalDpiY()))
    {
    }

    struct Fonte {
        QFont fonte;
        QFontMetricsF metricas;
        QHash<char16_t, double> avancos;

        // Width of a line: the sum of the characters' advances (kept per character, so a
        // page of numbers and names is not shaped twice); texts outside the basic plane
        // are measured whole.
        double largura(const QString &linha)
        {
            double w = 0;
            for (const QChar c : linha) {
                if (c.isSurrogate())
                    return metricas.horizontalAdvance(linha);
                auto it = avancos.constFind(c.unicode());
                if (it == avancos.constEnd())
                    it = avancos.insert(c.unicode(), metricas.horizontalAdvance(c));
                w += it.value();
            }
            return w;
        }
    };

    Fonte &de(const QFont &original)
    {
        if (ultima_ && ultimaOriginal_ == original)
            return *ultima_;
        const QString chave = original.key();
        auto it = cache_.find(chave);
        if (it == cache_.end()) {
            QFont f = original;
            const double pontos = original.pointSizeF() > 0 ? original.pointSizeF() : 10.0;
            f.setPointSizeF(pontos * fator_);
            it = cache_.insert(chave, std::make_shared<Fonte>(Fonte{f, QFontMetricsF(f, dispositivo_), {}}));
        }
        ultimaOriginal_ = original;
        ultima_ = it.value().get();
        return *ultima_;
    }

private:
    QPaintDevice *dispositivo_;
    double fator_;
    QHash<QString, std::shared_ptr<Fonte>> cache_;
    QFont ultimaOriginal_;
    Fonte *ultima_ = nullptr;
};

struct EstadoPintura {
    const QFont *fonte = nullptr;
    QColor cor;
    bool temCor = false;
};

void pintaTexto(QPainter &p, FontesDispositivo &fontes, const ItemPagina &item, const QRectF &r, EstadoPintura &e)
{
    if (item.preenchimento.isValid() && item.preenchimento.alpha() > 0)
        p.fillRect(r, item.preenchimento);
    if (item.texto.isEmpty())
        return;
    FontesDispositivo::Fonte &f = fontes.de(item.fonte);
    if (e.fonte != &f.fonte) {
        p.setFont(f.fonte);
        e.fonte = &f.fonte;
    }
    if (!e.temCor || e.cor != item.cor) {
        p.setPen(item.cor);
        e.cor = item.cor;
        e.temCor = true;
    }
    const double entrelinha = f.metricas.lineSpacing();
    const double ascendente = f.metricas.ascent();
    const bool alinhaEsquerda = !(item.alinhamento & (Qt::AlignRight | Qt::AlignHCenter));
    // Text wider than its box is cut at the box, as is a block of lines taller than it.
    const auto desenha = [&](const QString &linha, int i, double largura) {
        double x = r.left();
        if (item.alinhamento & Qt::AlignRight)
            x = r.right() - largura;
        else if (item.alinhamento & Qt::AlignHCenter)
            x = r.left() + (r.width() - largura) / 2;
        p.drawText(QPointF(x, r.top() + ascendente + i * entrelinha), linha);
    };
    const double limite = r.width() * 1.02 + 1;
    if (!item.texto.contains(QLatin1Char('\n'))) {
        const double w = f.largura(item.texto);
        if (w > limite) {
            p.save();
            p.setClipRect(r);
            desenha(item.texto, 0, w);
            p.restore();
            e.temCor = false;
            e.fonte = nullptr;
        } else {
            desenha(item.texto, 0, alinhaEsquerda ? 0 : w);
        }
        return;
    }
    const QStringList linhas = item.texto.split(QLatin1Char('\n'));
    QList<double> larguras;
    bool recorta = linhas.size() * entrelinha > r.height() * 1.02 + f.metricas.descent();
    for (const QString &l : linhas) {
        larguras << f.largura(l);
        recorta = recorta || larguras.last() > limite;
    }
    if (recorta) {
        p.save();
        p.setClipRect(r);
    }
    for (int i = 0; i < linhas.size(); ++i)
        desenha(linhas[i], i, larguras[i]);
    if (recorta) {
        p.restore();
        e.temCor = false;
        e.fonte = nullptr;
    }
}

QPen canetaDe(const ItemPagina &item, double escala)
{
    if (item.espessura <= 0)
        return Qt::NoPen;
    QPen pen(item.cor);
    pen.setWidthF(std::max(1.0, item.espessura * escala));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void pintaPagina(QPainter &p, const Pagina &pagina, double resolucao, QPointF origem)
{
    instalaSubstituicoesFontes();
    const double s = resolucao / 96.0;
    FontesDispositivo fontes(p.device(), resolucao);
    EstadoPintura estado;
    auto mapeia = [&](const QRectF &r) {
        return QRectF(origem.x() + r.left() * s, origem.y() + r.top() * s, r.width() * s, r.height() * s);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ItemPagina &item : pagina.itens) {
        switch (item.tipo) {
        case TipoItem::Texto:
            pintaTexto(p, fontes, item, mapeia(item.ret), estado);
            break;
        case TipoItem::Linha: {
            if (item.espessura <= 0)
                break;
            p.setPen(canetaDe(item, s));
            estado.temCor = false;
            const QRectF r = mapeia(item.ret);
            p.drawLine(QLineF(r.topLeft(), r.bottomRight()));
            break;
        }
        case TipoItem::Retangulo:
        case TipoItem::Elipse: {
            const QRectF r = mapeia(item.ret);
            p.setPen(canetaDe(item, s));
            estado.temCor = false;
            p.setBrush(item.preenchimento.isValid() ? QBrush(item.preenchimento) : QBrush(Qt::NoBrush));
            if (item.tipo == TipoItem::Retangulo)
                p.drawRect(r);
            else
                p.drawEllipse(r);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case TipoItem::Imagem:
            if (!item.imagem.isNull())
                p.drawImage(mapeia(item.ret), item.imagem);
            break;
        }
    }
    p.restore();
}

QImage imagemPagina(const Pagina &pagina, double zoom)
{
    const double resolucao = 96.0 * zoom;
    const QSize tamanho(std::max(1, qRound(pagina.tamanho.width() * zoom)),
                        std::max(1, qRound(pagina.tamanho.height() * zoom)));
    QImage img(tamanho, QImage::Format_RGB32);
    const int dpm = qRound(resolucao / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    pintaPagina(p, pagina, resolucao);
    p.end();
    return img;
}

bool gravaPdf(const Documento &documento, const QString &arquivo, QString *erro)
{
    return escrevePdf(documento, arquivo, erro);
}

bool imprimeDocumento(const Documento &documento, QPrinter &impressora)
{
    if (documento.vazio())
        return false;
    impressora.setFullPage(true);
    int de = 1;
    int ate = documento.quantidadePaginas();
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = std::max(1, impressora.fromPage());
        ate = std::min(ate, std::max(de, impressora.toPage()));
    }
    if (de > ate)
        return false;
    const int copias = impressora.supportsMultipleCopies() ? 1 : std::max(1, impressora.copyCount());
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    const double resolucao = impressora.resolution();
    bool primeira = true;
    for (int c = 0; c < copias; ++c) {
        for (int i = de; i <= ate; ++i) {
            if (!primeira && !impressora.newPage()) {
                p.end();
                return false;
            }
            primeira = false;
            pintaPagina(p, documento.paginas.at(i - 1), resolucao);
        }
    }
    return p.end();
}

} // namespace vx::rel
