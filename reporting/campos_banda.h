#pragma once
// A band's captions, data fields and computed texts as the reports lay them out: Arial of
// the report's size in a box of the report's height, a caption bold and as wide as the box
// given.  A report names its style once (an EstiloBanda) and builds its elements through
// these three, instead of a copy of them per report file.
//
//     const rel::EstiloBanda EstiloMeuRel{8, 15};
//     rel::RotuloBanda(b, EstiloMeuRel, "QRLblValor", 400, 2, 80, "Valor", rel::Alinhamento::Direita);
//     rel::CampoBanda(b, EstiloMeuRel, "QRDBTxtValor", 400, 0, 80, ds, "VALOR", "###,##0.00",
//                     rel::Alinhamento::Direita);

#include "reporting/fontes.h"
#include "reporting/relatorio.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <utility>

namespace vx::rel {

// A report's band elements: Arial of `pontos` points in boxes `altura` high.  Captions keep
// the width given unless `rotuloAjustado` sizes them to their text (a caption's own default).
struct EstiloBanda {
    double pontos = 7;
    double altura = 15;
    bool rotuloAjustado = false;

    QFont fonte(bool negrito = false, bool italico = false) const
    {
        return FonteRelatorio(QStringLiteral("Arial"), pontos, negrito, italico);
    }
};

// The lists' style: Arial 7 in boxes 15 high, captions as wide as given.
inline constexpr EstiloBanda EstiloLista{7, 15, false};

// The reports' pattern of a money value ("1.234,50").
inline const QString FormatoMoeda = QStringLiteral("###,###,##0.00");

// A caption, bold unless told otherwise.
inline Rotulo *RotuloBanda(Banda *b, const EstiloBanda &e, const QString &nome, double x, double y, double w,
                           const QString &texto, Alinhamento a = Alinhamento::Esquerda, bool negrito = true)
{
    Rotulo *r = b->criaRotulo(nome, QRectF(x, y, w, e.altura), texto);
    r->defineFonte(e.fonte(negrito));
    r->defineAutoTamanho(e.rotuloAjustado);
    r->defineAlinhamento(a);
    return r;
}

// A data field: the column of the data source, with its display pattern.
inline CampoBD *CampoBanda(Banda *b, const EstiloBanda &e, const QString &nome, double x, double y, double w,
                           db::FonteDados *f, const QString &coluna, const QString &formato = QString(),
                           Alinhamento a = Alinhamento::Esquerda)
{
    CampoBD *c = b->criaCampo(nome, QRectF(x, y, w, e.altura), f, coluna, formato);
    c->defineFonte(e.fonte());
    c->defineAlinhamento(a);
    return c;
}

// A computed text: what `calcula` gives each time the band prints.
inline Expressao *ExpressaoBanda(Banda *b, const EstiloBanda &e, const QString &nome, double x, double y, double w,
                                 std::function<QString()> calcula, Alinhamento a = Alinhamento::Esquerda,
                                 bool negrito = false)
{
    Expressao *ex = b->criaExpressao(nome, QRectF(x, y, w, e.altura), std::move(calcula));
    ex->defineFonte(e.fonte(negrito));
    ex->defineAlinhamento(a);
    return ex;
}

} // namespace vx::rel
