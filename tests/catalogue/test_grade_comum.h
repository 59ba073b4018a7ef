#pragma once
// Test helpers of both catalogue fixtures (Catalogo, Composicao): reading a grid as text
// and fixed-point values written as text.

#include "core/db/fixo.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <QTableView>

namespace vx::teste {

// The grid reading of the catalogue fixtures, which derive from it.
struct LeituraGrade {
    // The texts of a grid, row by row, columns joined by "|".
    static QStringList linhasGrade(const QTableView *g)
    {
        QStringList r;
        const QAbstractItemModel *m = g->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList cels;
            for (int j = 0; j < m->columnCount(); ++j)
                cels << m->index(i, j).data().toString();
            r << cels.join(QLatin1Char('|'));
        }
        return r;
    }
};

// A value written as the user types it ("0,75").
inline Fixo Fx(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

} // namespace vx::teste
