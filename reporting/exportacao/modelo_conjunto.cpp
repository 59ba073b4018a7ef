/*
 * Shows a db::Conjunto in a Qt view without copying its cells: only the row count is held, in
 * m_linhas, and data reads each value from the set when asked. Signals of the set keep the count
 * current, either by a full reset in atualiza or, when more rows of a gradual select arrive, by
 * inserting them at the end in linhasAcrescidas.
 */
#include "reporting/exportacao/modelo_conjunto.h"

#include "core/db/conjunto.h"

namespace vx::exportacao {

ModeloConjunto::ModeloConjunto(db::Conjunto *conjunto, const QList<QPair<QString, QString>> &colunas, QObject *pai)
    : QAbstractTableModel(pai), m_conjunto(conjunto), m_colunas(colunas)
{
    m_linhas = linhasDoConjunto();
    if (conjunto) {
        connect(conjunto, &db::Conjunto::dadosMudaram, this, &ModeloConjunto::atualiza);
        connect(conjunto, &db::Conjunto::estadoMudou, this, &ModeloConjunto::atualiza);
        connect(conjunto, &db::Conjunto::linhasAcrescidas, this, &ModeloConjunto::linhasAcrescidas);
    }
}

void ModeloConjunto::atualiza()
{
    beginResetModel();
    m_linhas = linhasDoConjunto();
    endResetModel();
}

// While a gradual select has a record being inserted, one row is taken off the count: 50 rows read
// in that state give 49.
int ModeloConjunto::linhasDoConjunto() const
{
    if (!m_conjunto || !m_conjunto->active())
        return 0;
    // The rows read so far of a select read gradually; all of them otherwise.
    return m_conjunto->temMaisLinhas() ? m_conjunto->linhasLidas() - (m_conjunto->estado() == db::Estado::Insercao ? 1 : 0)
                                       : m_conjunto->recordCount();
}

int ModeloConjunto::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    return m_linhas;
}

bool ModeloConjunto::canFetchMore(const QModelIndex &pai) const
{
    return !pai.isValid() && m_conjunto && m_conjunto->active() && m_conjunto->temMaisLinhas()
           && m_conjunto->estado() == db::Estado::Navegacao;
}

void ModeloConjunto::fetchMore(const QModelIndex &pai)
{
    if (canFetchMore(pai))
        m_conjunto->buscaMais();   // linhasAcrescidas tells the view
}

void ModeloConjunto::linhasAcrescidas(int primeira, int ultima)
{
    // Only a block that starts right after the last known row can be announced as an insertion:
    // with m_linhas 50, rows 50 to 99 fit and raise it to 100. Anything else means the count is
    // out of step, and the model is reset.
    if (primeira != m_linhas || ultima < primeira) {
        atualiza();
        return;
    }
    beginInsertRows(QModelIndex(), primeira, ultima);
    m_linhas = ultima + 1;
    endInsertRows();
}

int ModeloConjunto::columnCount(const QModelIndex &pai) const
{
    if (pai.isValid() || !m_conjunto || !m_conjunto->active())
        return 0;
    return m_colunas.isEmpty() ? m_conjunto->contagemCampos() : int(m_colunas.size());
}

int ModeloConjunto::indiceCampo(int coluna) const
{
    if (m_colunas.isEmpty())
        return coluna;
    return m_conjunto->indiceCampo(m_colunas.value(coluna).first);
}

QVariant ModeloConjunto::data(const QModelIndex &indice, int papel) const
{
    if (papel != Qt::DisplayRole || !indice.isValid() || !m_conjunto || !m_conjunto->active())
        return QVariant();
    const int i = indiceCampo(indice.column());
    // The set can have changed before the model hears of it, so the row is checked against both
    // the announced count and the rows really read; a negative field index gives an empty cell.
    if (i < 0 || indice.row() >= m_linhas || indice.row() >= m_conjunto->linhasLidas())
        return QVariant();
    db::Campo &c = m_conjunto->campo(i);
    return db::TextoExibido(m_conjunto->valorEm(indice.row(), i), c.tipo(), c.displayFormat());
}

QVariant ModeloConjunto::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || !m_conjunto)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    if (!m_colunas.isEmpty())
        return m_colunas.value(secao).second;
    if (!m_conjunto->active() || secao >= m_conjunto->contagemCampos())
        return QVariant();
    return m_conjunto->campo(secao).rotulo();
}

} // namespace vx::exportacao
