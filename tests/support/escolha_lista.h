#pragma once
// The user takes a line of a lookup list: a click on it in the grid, then "&Exportar" (a list
// hands back only the row its search text names or the one the user went to).

#include "core/db/dataset.h"
#include "core/loc/formloc.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vx::teste {

// linha: 0-based; -1 for the line of the dataset's current row.
inline void EscolheLinha(vx::FormLoc &lista, int linha = -1)
{
    if (linha < 0)
        linha = lista.dataSet()->recNo() - 1;
    QTableView *g = lista.DBGrid1;
    g->scrollTo(g->model()->index(linha, 0));
    const QRect r = g->visualRect(g->model()->index(linha, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    lista.BtnExportar->click();
}

} // namespace vx::teste
