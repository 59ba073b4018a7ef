/*
 * Draws one report page as a sheet inside a scroll area and follows the document while it grows.
 * The inner widget keeps no page state: at each paint it asks its owner for the document, page and
 * zoom. A new document, page or zoom resizes the sheet and then requests a repaint at once, while
 * atualiza spaces its repaints with a single-shot timer.
 */
#include "reporting/previsao.h"

#include "reporting/pintor.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace vx::rel {

namespace {
constexpr int BORDA = 12;  // pixels of grey around the page
}

class PrevisaoPaginas::Folha : public QWidget
{
public:
    explicit Folha(PrevisaoPaginas *dono) : QWidget(dono), dono_(dono) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        const Documento *doc = dono_->documento();
        const int n = dono_->pagina();
        ++dono_->pinturas_;
        // Recorded before the early return, so a paint without pages stores 0 and the first page
        // to arrive counts as a change in atualiza.
        dono_->paginaPintada_ = n;
        if (!doc || n < 1 || n > doc->quantidadePaginas())
            return;
        const Pagina &pg = doc->paginas.at(n - 1);
        const double escala = dono_->zoom() / 100.0;
        const QRectF folha(BORDA, BORDA, pg.tamanho.width() * escala, pg.tamanho.height() * escala);
        p.fillRect(folha.translated(3, 3), QColor(80, 80, 80));
        p.fillRect(folha, Qt::white);
        p.setClipRect(folha);
        // At zoom 150 escala is 1.5, so the page is painted at 144 pixels per inch, matching the
        // sheet size above.
        PintaPagina(p, pg, 96.0 * escala, folha.topLeft());
    }

private:
    PrevisaoPaginas *dono_;
};

PrevisaoPaginas::PrevisaoPaginas(QWidget *pai) : QScrollArea(pai), folha_(new Folha(this))
{
    setWidget(folha_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    repintura_.setSingleShot(true);
    connect(&repintura_, &QTimer::timeout, this, [this] {
        desdeRepintura_.start();
        folha_->update();
    });
    ajustaFolha();
}

void PrevisaoPaginas::repinta()
{
    repintura_.stop();
    desdeRepintura_.start();
    folha_->update();
}

void PrevisaoPaginas::defineDocumento(const Documento *documento)
{
    documento_ = documento;
    pagina_ = 1;
    contagem_ = quantidadePaginas();
    ajustaFolha();
    repinta();
    emit paginaMudou(pagina());
}

int PrevisaoPaginas::quantidadePaginas() const
{
    return documento_ ? documento_->quantidadePaginas() : 0;
}

int PrevisaoPaginas::pagina() const
{
    const int n = quantidadePaginas();
    // Clamped on reading while pagina_ stays as it was: a view on page 5 shows page 2 when a
    // remade document has two pages, and moves back to 5 as it grows.
    return n == 0 ? 0 : std::clamp(pagina_, 1, n);
}

void PrevisaoPaginas::definePagina(int n)
{
    const int antes = pagina();
    pagina_ = std::clamp(n, 1, std::max(1, quantidadePaginas()));
    if (pagina() == antes)
        return;
    ajustaFolha();
    repinta();
    emit paginaMudou(pagina());
}

bool PrevisaoPaginas::defineZoom(int percentual)
{
    if (percentual < 2 || percentual > 2000)
        return false;
    zoom_ = percentual;
    ajustaFolha();
    repinta();
    return true;
}

void PrevisaoPaginas::atualiza()
{
    ajustaFolha();
    // Pages only grow while a report is prepared, and a page is complete before the next
    // one starts: the sheet must change when the document was made again (fewer pages than
    // before), or when it shows another page than it painted, or the last one.
    const int n = quantidadePaginas();
    const bool mudou = n < contagem_ || pagina() != paginaPintada_ || pagina() >= n;
    contagem_ = n;
    if (!mudou || repintura_.isActive())
        return;
    // With 100 ms gone since the last repaint the timer waits the other 150; calls made meanwhile
    // leave it running.
    const qint64 passou = desdeRepintura_.isValid() ? desdeRepintura_.elapsed() : INTERVALO_REPINTURA;
    if (passou >= INTERVALO_REPINTURA)
        repinta();
    else
        repintura_.start(int(INTERVALO_REPINTURA - passou));
}

void PrevisaoPaginas::ajustaFolha()
{
    QSizeF pagina(MmParaUnidades(210), MmParaUnidades(297));
    if (documento_ && quantidadePaginas() > 0)
        pagina = documento_->paginas.at(this->pagina() - 1).tamanho;
    const double escala = zoom_ / 100.0;
    // The 3 extra pixels hold the shadow: a page 800 units wide at zoom 50 gives 400 + 24 + 3 =
    // 427.
    folha_->resize(int(pagina.width() * escala) + 2 * BORDA + 3, int(pagina.height() * escala) + 2 * BORDA + 3);
}

} // namespace vx::rel
