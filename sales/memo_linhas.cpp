/*
 * Backs a read-only list view with a count and a function that makes line i on request, so no text
 * is stored. Showing and clearing swap both together in the model under a reset; painting, copying
 * and reading the whole text each call the function again for the lines they need.
 */
#include "sales/memo_linhas.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>

namespace vx {

class MemoLinhas::Modelo : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &pai) const override { return pai.isValid() ? 0 : quantas; }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        // After clear the function is empty, but the count of 0 keeps it from being called here.
        if (papel != Qt::DisplayRole || !i.isValid() || i.row() >= quantas)
            return QVariant();
        return linha(i.row());
    }

    void define(int n, std::function<QString(int)> l)
    {
        // The reset makes the view drop its selection and old indexes, which would point at other
        // lines.
        beginResetModel();
        quantas = n;
        linha = std::move(l);
        endResetModel();
    }

    int quantas = 0;
    std::function<QString(int)> linha;
};

MemoLinhas::MemoLinhas(QWidget *pai) : QListView(pai), modelo_(new Modelo(this))
{
    setModel(modelo_);
    // Every line has the same height: the view lays out only what it shows.
    setUniformItemSizes(true);
    // Rows are laid out in batches between events, so a huge count does not freeze the window.
    setLayoutMode(QListView::Batched);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
}

MemoLinhas::~MemoLinhas() = default;

void MemoLinhas::mostra(int quantas, std::function<QString(int)> linha)
{
    modelo_->define(std::max(0, quantas), std::move(linha));
}

void MemoLinhas::clear()
{
    modelo_->define(0, {});
}

int MemoLinhas::quantasLinhas() const
{
    return modelo_->quantas;
}

QString MemoLinhas::linha(int i) const
{
    return i >= 0 && i < modelo_->quantas ? modelo_->linha(i) : QString();
}

QString MemoLinhas::toPlainText() const
{
    QString t;
    for (int i = 0; i < modelo_->quantas; ++i) {
        if (i > 0)
            t += QLatin1Char('\n');
        t += modelo_->linha(i);
    }
    return t;
}

void MemoLinhas::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy)) {
        // The selection has no guaranteed row order, so lines picked as 5 then 2 are sorted and
        // copied as 2, 5.
        QModelIndexList sel = selectionModel()->selectedRows();
        std::sort(sel.begin(), sel.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        QStringList linhas;
        for (const QModelIndex &i : sel)
            linhas << modelo_->linha(i.row());
        if (!linhas.isEmpty())
            QApplication::clipboard()->setText(linhas.join(QLatin1Char('\n')));
        return;
    }
    QListView::keyPressEvent(e);
}

} // namespace vx
