#pragma once
// The lines of a list that reads its rows a page at a time, as the user sees them all:
// Ctrl+End on the grid until no further line comes, then the first column of each line.

#include <QStringList>
#include <QTableWidget>
#include <QTest>

namespace vx::teste {

inline QStringList TodasAsLinhas(QTableWidget *g)
{
    for (int antes = -1; antes != g->rowCount();) {
        antes = g->rowCount();
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    }
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i)
        r << g->item(i, 0)->text();
    return r;
}

} // namespace vx::teste
