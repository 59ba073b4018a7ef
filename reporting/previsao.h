#pragma once
// The page view of the preview (QRPrw): shows one page of a page model at a zoom.

#include "reporting/pagina.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>

namespace vx::rel {

class PrevisaoPaginas : public QScrollArea
{
    Q_OBJECT
public:
    explicit PrevisaoPaginas(QWidget *pai = nullptr);

    // The document shown (not owned; it may grow while it is shown); goes to page 1.
    void defineDocumento(const Documento *documento);
    const Documento *documento() const { return documento_; }
    int quantidadePaginas() const;

    // 1-based; 0 while there is no page.
    int pagina() const;
    // Kept within 1 and the page count.
    void definePagina(int n);

    // Percentage; values outside 2 to 2000 are ignored (false).
    int zoom() const { return zoom_; }
    bool defineZoom(int percentual);

    // The document changed (pages added or made again).  Called after every page while a
    // report is prepared: the sheet is repainted only when the page it shows may have
    // changed, and then at most a few times a second.
    void atualiza();

    // Times the sheet was painted (for tests and benchmarks).
    int pinturas() const { return pinturas_; }

signals:
    void paginaMudou(int pagina);

private:
    class Folha;
    void ajustaFolha();
    void repinta();

    // Milliseconds between two repaints asked for by atualiza().
    static constexpr int INTERVALO_REPINTURA = 250;

    const Documento *documento_ = nullptr;
    int pagina_ = 1;
    int zoom_ = 100;
    Folha *folha_;
    int pinturas_ = 0;
    int contagem_ = 0;          // pages at the last atualiza()
    int paginaPintada_ = 0;     // the page the sheet last showed
    QElapsedTimer desdeRepintura_;
    QTimer repintura_;
};

} // namespace vx::rel
