#pragma once
// Paints the page model: on the screen (preview), into a picture, a PDF file or a printer.

#include "reporting/pagina.h"

#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;
class QPrinter;

namespace vx::rel {

// Paints a page with its top-left corner at origem (device pixels), at resolucao device
// pixels per inch (96 * zoom on the screen, the resolution of a PDF or printer).
void PintaPagina(QPainter &painter, const Pagina &pagina, double resolucao, QPointF origem = QPointF());

// The page as a picture; zoom 1.0 is the page at 96 dpi.
QImage ImagemPagina(const Pagina &pagina, double zoom = 1.0);

// Every page into a PDF file (written with libharu, see pdf.h).
bool GravaPdf(const Documento &documento, const QString &arquivo, QString *erro = nullptr);

// Prints the pages in the printer's page range (all when none), each page on the paper
// from its top-left corner, with the printer's copy count.  A printer that prints to a PDF
// file writes the report's PDF (pdf.h: the same file as GravaPdf for the whole report, one
// copy) through the file writer (core/gravacao_arquivo.h): whole or the old file kept, with
// the file and the cause in erro.
bool ImprimeDocumento(const Documento &documento, QPrinter &impressora, QString *erro = nullptr);

} // namespace vx::rel
