/*
 * Draws report pages with QPainter, onto an image for the screen or onto a printer, and hands
 * everything bound for a PDF file to EscrevePdf. PintaPagina is the common path: it scales report
 * units to the device and paints the items in list order, so later ones cover earlier ones. Texts
 * go through a font cache that lives for one page call and are placed by the layout's own
 * measures. Items share one record of the pen colour last set for text, and code that changes the
 * pen elsewhere has to invalidate it.
 */
#include "reporting/pintor.h"

#include "core/chaves_hash.h"
#include "reporting/fontes.h"
#include "reporting/pdf.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <memory>

namespace vx::rel {

namespace {

// Fonts for one device.  Each glyph is drawn where the report's measure puts it (the sum of
// the advances before it, at the exact size of the font), so a line is as wide on the screen
// at any zoom and on the printer as the layout measured it and as the PDF file prints it:
// fonts drawn at whole pixel sizes would otherwise be a few per cent wider or narrower.
class FontesDispositivo
{
public:
    // Qt turns point sizes into pixels with the device's logical dpi, so fator_ corrects them to
    // the resolution asked for: a 96 dpi device painted at 192 gives 2, and a 10 pt font is set as
    // 20 pt.
    FontesDispositivo(QPaintDevice *dispositivo, double resolucao)
        : dispositivo_(dispositivo), resolucao_(resolucao), fator_(resolucao / std::max(1, dispositivo->logicalDpiY()))
    {
    }

    struct Fonte {
        std::shared_ptr<const MedidaFonte> medida;  // in report units
        QRawFont bruta;                             // the glyphs at the device's size
        std::array<quint32, 256> glifos{};          // of U+0000..U+00FF; 0 = missing
        QFont fonte;                                // for lines the glyphs cannot draw
        bool sublinhado = false;
        bool riscado = false;

        // The glyphs of a line; false when the font lacks one of them.
        bool glifosDe(QStringView linha, QList<quint32> &destino) const
        {
            // One entry per UTF-16 unit keeps the list parallel to the positions in desenhaLinha.
            // Half of a surrogate pair stays at 0, which sends the whole line to the fallback
            // font.
            destino.resize(linha.size());
            for (qsizetype i = 0; i < linha.size(); ++i) {
                const char16_t c = linha[i].unicode();
                quint32 g = 0;
                if (c < 256) {
                    g = glifos[c];
                } else if (!linha[i].isSurrogate() && bruta.isValid()) {
                    int n = 1;
                    const QChar cs[1] = {linha[i]};
                    if (!bruta.glyphIndexesForChars(cs, 1, &g, &n) || n != 1)
                        g = 0;
                }
                if (g == 0 && c != ' ')
                    return false;
                destino[i] = g;
            }
            return true;
        }
    };

    // The reference stays good while the cache grows: the hash may move its shared pointers, but
    // not the Fonte behind them, and nothing is ever removed. Consecutive texts in one font skip
    // building the key.
    Fonte &de(const QFont &original)
    {
        if (ultima_ && ultimaOriginal_ == original)
            return *ultima_;
        const QString chave = original.key();
        auto it = cache_.find(chave);
        if (it == cache_.end()) {
            auto f = std::make_shared<Fonte>();
            // A font whose size was set in pixels reports -1 here and is taken as 10 pt.
            const double pontos = original.pointSizeF() > 0 ? original.pointSizeF() : 10.0;
            QFont medida = original;
            medida.setPointSizeF(pontos);
            f->medida = MedidaDaFonte(medida);
            // Glyphs are placed by summing single advances, so kerning and shaping stay off, also
            // for the fallback font.
            QFont semKerning = medida;
            semKerning.setKerning(false);
            semKerning.setStyleStrategy(QFont::StyleStrategy(semKerning.styleStrategy() | QFont::PreferNoShaping));
            f->bruta = QRawFont::fromFont(semKerning);
            if (f->bruta.isValid()) {
                // Points to pixels with the fraction kept: 10 pt at 96 dpi is 13.33 pixels.
                f->bruta.setPixelSize(pontos * resolucao_ / 72.0);
                QString todos(256, Qt::Uninitialized);
                for (int c = 0; c < 256; ++c)
                    todos[c] = QChar(c);
                const QList<quint32> g = f->bruta.glyphIndexesForString(todos);
                for (int c = 0; c < 256 && c < g.size(); ++c)
                    f->glifos[size_t(c)] = g[c];
            }
            f->fonte = semKerning;
            f->fonte.setPointSizeF(pontos * fator_);
            // A raw font carries no underline or strike-out, so both are kept here and set on each
            // glyph run.
            f->sublinhado = original.underline();
            f->riscado = original.strikeOut();
            it = cache_.insert(chave, std::move(f));
        }
        ultimaOriginal_ = original;
        ultima_ = it.value().get();
        return *ultima_;
    }

private:
    QPaintDevice *dispositivo_;
    double resolucao_;
    double fator_;
    QHash<ChaveTexto, std::shared_ptr<Fonte>> cache_;
    QFont ultimaOriginal_;
    Fonte *ultima_ = nullptr;
};

// The colour counts only while temCor is true. The two lists are scratch buffers, refilled for
// each line so that their memory is reused.
struct EstadoPintura {
    QColor cor;
    bool temCor = false;
    QList<quint32> glifos;
    QList<QPointF> posicoes;
};

// One line with its left end at x and its baseline at base (device coordinates).
void desenhaLinha(QPainter &p, FontesDispositivo::Fonte &f, const QString &linha, double x, double base, double s,
                  EstadoPintura &e)
{
    if (linha.isEmpty())
        return;
    if (!f.bruta.isValid() || !f.glifosDe(linha, e.glifos)) {
        // Another font draws what this one lacks: the font system lays the line out.
        p.setFont(f.fonte);
        p.drawText(QPointF(x, base), linha);
        return;
    }
    e.posicoes.resize(linha.size());
    // The sum stays in report units and is scaled only for each position, so no rounding builds
    // up: advances of 7.1 and 5.5 at s = 2 put the third glyph at 25.2.
    double avanco = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        e.posicoes[i] = QPointF(avanco * s, 0);
        avanco += f.medida->avanco(linha[i]);
    }
    QGlyphRun run;
    run.setRawFont(f.bruta);
    run.setGlyphIndexes(e.glifos);
    run.setPositions(e.posicoes);
    run.setUnderline(f.sublinhado);
    run.setStrikeOut(f.riscado);
    p.drawGlyphRun(QPointF(x, base), run);
}

// r is item.ret already mapped to the device. Layout is worked out in report units and mapped at
// the end, so line positions do not depend on the zoom. The background is filled even when the
// text is empty.
void pintaTexto(QPainter &p, FontesDispositivo &fontes, const ItemPagina &item, const QRectF &r, double s,
                EstadoPintura &e)
{
    if (item.preenchimento.isValid() && item.preenchimento.alpha() > 0)
        p.fillRect(r, item.preenchimento);
    if (item.texto.isEmpty())
        return;
    FontesDispositivo::Fonte &f = fontes.de(item.fonte);
    if (!e.temCor || e.cor != item.cor) {
        p.setPen(item.cor);
        e.cor = item.cor;
        e.temCor = true;
    }
    const MedidaFonte &m = *f.medida;
    // Widths in report units, as the layout measured them.
    const double larguraCaixa = item.ret.width();
    const double alturaCaixa = item.ret.height();
    const QStringList linhas = item.texto.split(QLatin1Char('\n'));
    QList<double> larguras;
    larguras.reserve(linhas.size());
    // Text wider than its box is cut at the box, as is a block of lines taller than it.
    bool recorta = linhas.size() > 1 && linhas.size() * m.entrelinha() > alturaCaixa + m.entrelinha() - m.altura() + FOLGA_TEXTO;
    // The height test allows for the last line needing only its own height, not a full line step:
    // three lines with step 18 and height 16 need 52, not 54. A single line is never clipped for
    // its height.
    for (const QString &l : linhas) {
        larguras << m.largura(l);
        recorta = recorta || larguras.last() > larguraCaixa + FOLGA_TEXTO;
    }
    if (recorta) {
        p.save();
        p.setClipRect(r);
    }
    for (int i = 0; i < linhas.size(); ++i) {
        // Text wider than its box starts left of it when right-aligned and overhangs both sides
        // when centred; the clip trims it.
        double x = item.ret.left();
        if (item.alinhamento & Qt::AlignRight)
            x = item.ret.right() - larguras[i];
        else if (item.alinhamento & Qt::AlignHCenter)
            x = item.ret.left() + (larguraCaixa - larguras[i]) / 2;
        // With an ascent of 14 and a line step of 18, the baselines lie 14, 32 and 50 below the
        // top of the box.
        const double base = item.ret.top() + m.ascendente() + i * m.entrelinha();
        desenhaLinha(p, f, linhas[i], r.left() + (x - item.ret.left()) * s, r.top() + (base - item.ret.top()) * s, s, e);
    }
    if (recorta) {
        p.restore();
        e.temCor = false;
    }
}

// Widths never fall below one device pixel, so hairlines stay visible: 0.5 unit is drawn 1 pixel
// wide at 96 dpi and 3.125 at 600. Flat caps end a line exactly at its end points, where Qt's
// default square cap would lengthen it by half the width at each end.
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

// The painter must already be active, since the font cache reads its device. origem is in device
// coordinates and is not scaled. The save and restore pair gives the caller back its pen, brush
// and hints.
void PintaPagina(QPainter &p, const Pagina &pagina, double resolucao, QPointF origem)
{
    InstalaSubstituicoesFontes();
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
            pintaTexto(p, fontes, item, mapeia(item.ret), s, estado);
            break;
        case TipoItem::Linha: {
            if (item.espessura <= 0)
                break;
            p.setPen(canetaDe(item, s));
            estado.temCor = false;
            // The line runs from the rectangle's top left to its bottom right, so zero height
            // gives a horizontal line and zero width a vertical one.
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
            // The picture is stretched to fill the rectangle; its own proportions are not kept.
            if (!item.imagem.isNull())
                p.drawImage(mapeia(item.ret), item.imagem);
            break;
        }
    }
    p.restore();
}

QImage ImagemPagina(const Pagina &pagina, double zoom)
{
    const double resolucao = 96.0 * zoom;
    // At least one pixel each way, because a painter cannot begin on an empty image. A 794 x 1123
    // page at zoom 1.5 gives 1191 x 1685.
    const QSize tamanho(std::max(1, qRound(pagina.tamanho.width() * zoom)),
                        std::max(1, qRound(pagina.tamanho.height() * zoom)));
    QImage img(tamanho, QImage::Format_RGB32);
    // Has to be set before painting: the font cache reads the logical dpi that follows from it. At
    // zoom 1 this is 3780 dots per metre, which reads back as 96 dpi.
    const int dpm = qRound(resolucao / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    PintaPagina(p, pagina, resolucao);
    p.end();
    return img;
}

bool GravaPdf(const Documento &documento, const QString &arquivo, QString *erro)
{
    return EscrevePdf(documento, arquivo, erro);
}

namespace {

// The pages de..ate, `copias` times, on a painter begun on `dispositivo`.
bool pintaPaginas(const Documento &documento, QPainter &p, QPagedPaintDevice &dispositivo, double resolucao, int de,
                  int ate, int copias)
{
    // Beginning the painter already opened the first page, so newPage() is called only between
    // pages: two pages in two copies take three calls.
    bool primeira = true;
    for (int c = 0; c < copias; ++c) {
        for (int i = de; i <= ate; ++i) {
            if (!primeira && !dispositivo.newPage()) {
                p.end();
                return false;
            }
            primeira = false;
            PintaPagina(p, documento.paginas.at(i - 1), resolucao);
        }
    }
    return p.end();
}

} // namespace

bool ImprimeDocumento(const Documento &documento, QPrinter &impressora, QString *erro)
{
    if (documento.vazio())
        return false;
    // Puts the origin at the corner of the paper instead of the printable area, and must come
    // before the painter begins.
    impressora.setFullPage(true);
    int de = 1;
    int ate = documento.quantidadePaginas();
    // A first page of 0 means no range was set. An end before the start prints just the start
    // page: 3 to 0 becomes 3 to 3. A start past the last page leaves de above ate and prints
    // nothing.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = std::max(1, impressora.fromPage());
        ate = std::min(ate, std::max(de, impressora.toPage()));
    }
    if (de > ate)
        return false;
    // When the printer makes the copies itself, the pages are sent once; repeating them here as
    // well would multiply the count.
    const int copias = impressora.supportsMultipleCopies() ? 1 : std::max(1, impressora.copyCount());
    const QString arquivo = impressora.outputFormat() == QPrinter::PdfFormat ? impressora.outputFileName() : QString();
    if (arquivo.isEmpty()) {
        QPainter p;
        if (!p.begin(&impressora))
            return false;
        return pintaPaginas(documento, p, impressora, impressora.resolution(), de, ate, copias);
    }
    // A print to a file is the report's PDF (pdf.h), the same file "Salvar" and "Exportar"
    // write: the pages chosen, as many times as the copies asked for.
    if (de == 1 && ate == documento.quantidadePaginas() && copias == 1)
        return EscrevePdf(documento, arquivo, erro);
    // Copies are collated: pages 2 to 3 in two copies are appended as 2, 3, 2, 3.
    Documento escolhidas;
    escolhidas.titulo = documento.titulo;
    for (int c = 0; c < copias; ++c)
        for (int i = de; i <= ate; ++i)
            escolhidas.paginas.append(documento.paginas.at(i - 1));
    return EscrevePdf(escolhidas, arquivo, erro);
}

} // namespace vx::rel
