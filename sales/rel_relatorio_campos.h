#pragma once
// Band helpers shared by the sales reports: their 7-point font, a caption, a computed text
// and a money value read from a row that may be null.

#include "core/db/fixo.h"
#include "reporting/relatorio.h"
#include "reporting/fontes.h"

#include <QVariant>

#include <functional>
#include <utility>

namespace vx::vendas {

inline QFont relFonteVendas(bool negrito)
{
    return rel::fonteRelatorio(QStringLiteral("Arial"), 7, negrito);
}

// A fixed-size caption 15 units high.
inline rel::Rotulo *relRotuloVendas(rel::Banda *b, const QString &nome, double x, double y, double w, const QString &texto,
                                    bool negrito, bool direita)
{
    rel::Rotulo *r = b->criaRotulo(nome, QRectF(x, y, w, 15), texto);
    r->defineFonte(relFonteVendas(negrito));
    r->defineAutoTamanho(false);
    if (direita)
        r->defineAlinhamento(rel::Alinhamento::Direita);
    return r;
}

// A computed text 15 units high.
inline rel::Expressao *relExpressaoVendas(rel::Banda *b, const QString &nome, double x, double y, double w,
                                          std::function<QString()> f, bool direita, bool negrito)
{
    rel::Expressao *e = b->criaExpressao(nome, QRectF(x, y, w, 15), std::move(f));
    e->defineFonte(relFonteVendas(negrito));
    if (direita)
        e->defineAlinhamento(rel::Alinhamento::Direita);
    return e;
}

} // namespace vx::vendas
