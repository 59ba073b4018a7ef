#include "reporting/exportacao/modelo_conjunto.h"

#include "core/db/conjunto.h"

namespace vx::exportacao {

ModeloConjunto::ModeloConjunto(db::Conjunto *conjunto, const QList<QPair<QString, QString>> &colunas, QObject *pai)
    : QAbstractTableModel(pai), m_conjunto(conjunto), m_colunas(colunas)
{
    if (conjunto) {
        connect(conjunto, &db::Conjunto::dadosMudaram, this, &ModeloConjunto::atualiza);
        connect(conjunto, &db::Conjunto::estadoMudou, this, &ModeloConjunto::atualiza);
    }
}

void ModeloConjunto::atualiza()
{
    beginResetModel();
    endResetModel();
}

int ModeloConjunto::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid() || !m_conjunto || !m_conjunto->active())
        return 0;
    return m_conjunto->recordCount();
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
    if (i < 0 || indice.row() >= m_conjunto->recordCount())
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
