#pragma once
// PDF files from the page model, written with libharu.  Qt's painter stays for the screen
// and the printers; a PDF made through it shapes every text and keeps whole pages of
// drawing commands in memory, which makes reports of thousands of pages slow.
//
// The file looks as the painter draws the page: the same fonts (the TrueType files of the
// families the report fonts map to, embedded, texts in Windows-1252), the same positions
// (baselines from the same font metrics), alignment, clipping of texts that do not fit
// their box, lines, rectangles, ellipses and pictures.  One report unit (1/96 inch) is
// 0.75 point.

#include "reporting/pagina.h"

#include <QString>

namespace vx::rel {

// Writes every page into arquivo (under a temporary name, renamed when complete).  An
// empty document gives one blank A4 page.
bool EscrevePdf(const Documento &documento, const QString &arquivo, QString *erro = nullptr);

// The TrueType file that draws a report family ("Arial" -> LiberationSans-Regular.ttf);
// empty when none is installed.
QString ArquivoFonteTtf(const QString &familia, bool negrito, bool italico);

} // namespace vx::rel
