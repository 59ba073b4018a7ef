#pragma once
// What the report tests read from a prepared document.

#include "reporting/pagina.h"
#include "support/qt_impressao.h"

#include <QList>
#include <QStringList>

namespace vx::teste {

struct Ocorrencia {
    int pagina;                 // 1-based
    rel::BandaImpressa banda;
    QStringList textos;         // its texts, in layout order
};

inline QStringList TextosDe(const rel::Pagina &p, const rel::BandaImpressa &b)
{
    QStringList r;
    for (const rel::ItemPagina &i : p.itensDe(b))
        if (i.tipo == rel::TipoItem::Texto)
            r << i.texto;
    return r;
}

// Every printed band, in order (nome empty), or those of one band.
inline QList<Ocorrencia> Ocorrencias(const rel::Documento &d, const QString &nome = QString())
{
    QList<Ocorrencia> r;
    for (int n = 0; n < d.paginas.size(); ++n)
        for (const rel::BandaImpressa &b : d.paginas[n].bandas)
            if (nome.isEmpty() || b.nome == nome)
                r << Ocorrencia{n + 1, b, TextosDe(d.paginas[n], b)};
    return r;
}

// "Band:first text" of every printed band, for comparing sequences.
inline QStringList Sequencia(const rel::Documento &d, const QStringList &ignorar = {})
{
    QStringList r;
    for (const Ocorrencia &o : Ocorrencias(d))
        if (!ignorar.contains(o.banda.nome))
            r << o.banda.nome + QLatin1Char(':') + o.textos.value(0);
    return r;
}

} // namespace vx::teste
