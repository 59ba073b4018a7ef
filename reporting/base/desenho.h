#pragma once
// A report as its designer sees it: which kind of component each band and element is,
// the order in which the bands stand on the design (page header, title, column header,
// group headers, detail, sub-details, group footers, summary, page footer, each followed
// by its child bands), where each band stands there, the width it prints at, and the
// limits that keep margins, positions and sizes on the page.

#include "reporting/relatorio.h"

#include <QList>
#include <QRectF>

namespace vx::rel {

enum class ClasseComponente {
    Nenhuma,
    Banda,
    Rotulo,       // a fixed text
    CampoBD,      // a field of a data source
    Expressao,    // a text computed at print time
    DadoSistema,  // date, page number...
    Imagem,
    Forma
};

ClasseComponente ClasseDoComponente(const QObject *componente);
// Labels, fields, expressions and system data: they have a font, an alignment and an
// auto-size switch.
bool EhTexto(ClasseComponente c);

// The bands in design order.
QList<Banda *> BandasEmOrdem(const Relatorio &r);

// The width the band prints at: the column width for the bands of the detail level, the
// useful width of the page for the others.
double LarguraBanda(const Banda *b);
// The height of the page between the top and bottom margins.
double AlturaUtil(const Relatorio &r);

// Where a band stands on the design: left 0, its top below the bands before it, the width
// it prints at and its height.
QRectF GeometriaDesenho(const Banda *b);

// --- Limits
// Margins in millimetres: whole numbers, none negative, each at most what leaves 50 mm of
// the page between it and the opposite one when both are at their limit.
int MargemMaxima(const Relatorio &r, bool horizontal);
Margens LimitaMargens(const Relatorio &r, const Margens &m);
// An element inside the width its band prints at and the useful height of the page: size
// at least 1, left and top at least 0, the right and bottom edges inside.
QRectF LimitaGeometria(const Elemento *e, const QRectF &g);
// A band's height: 0 (hidden) up to the useful height of the page.
double LimitaAlturaBanda(const Banda *b, double altura);
constexpr int TAMANHO_FONTE_MINIMO = 4;
constexpr int TAMANHO_FONTE_MAXIMO = 96;
int LimitaTamanhoFonte(int pontos);

} // namespace vx::rel
