#pragma once
// A read-only grid model over a dataset or in-memory table: its rows in their order, the
// chosen fields (all by default) as columns, display texts in the cells and captions in
// the header.  It follows the set's changes.  Of a select read gradually it shows the rows
// read and asks for more as it is scrolled to the end (canFetchMore / fetchMore).

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QPointer>

namespace vx::db {
class Conjunto;
}

namespace vx::exportacao {

class ModeloConjunto : public QAbstractTableModel
{
    Q_OBJECT
public:
    // colunas: (field, caption) pairs; empty: every field with its caption.
    explicit ModeloConjunto(db::Conjunto *conjunto, const QList<QPair<QString, QString>> &colunas = {},
                            QObject *pai = nullptr);

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;

    // Reads the set again (after it was reopened).
    void atualiza();

private:
    int indiceCampo(int coluna) const;
    int linhasDoConjunto() const;
    void linhasAcrescidas(int primeira, int ultima);

    QPointer<db::Conjunto> m_conjunto;
    QList<QPair<QString, QString>> m_colunas;
    int m_linhas = 0;
};

} // namespace vx::exportacao
