#include "core/loc/grade_conjunto.h"

#include "core/db/conjunto.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace vx {

GradeConjunto::GradeConjunto(db::Conjunto *conjunto, const QList<ColunaGrade> &colunas, QObject *pai)
    : QAbstractTableModel(pai), conjunto_(conjunto), colunas_(colunas)
{
    if (conjunto) {
        connect(conjunto, &db::Conjunto::dadosMudaram, this, &GradeConjunto::atualiza);
        connect(conjunto, &db::Conjunto::estadoMudou, this, [this] {
            // Opening and closing change the rows; edits of a row do not.
            if (!conjunto_ || !conjunto_->active() || rowCount() != conjunto_->recordCount())
                atualiza();
        });
        connect(conjunto, &db::Conjunto::registroMudou, this, &GradeConjunto::selecionaAtual);
    }
}

GradeConjunto *GradeConjunto::liga(QTableView *grade, db::Conjunto *conjunto, const QList<ColunaGrade> &colunas)
{
    auto *m = new GradeConjunto(conjunto, colunas, grade);
    m->grade_ = grade;
    grade->setModel(m);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 4);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, m,
            [m](const QModelIndex &atual) { m->linhaEscolhida(atual.row()); });
    m->selecionaAtual();
    return m;
}

db::Conjunto *GradeConjunto::conjunto() const
{
    return conjunto_.data();
}

int GradeConjunto::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid() || !conjunto_ || !conjunto_->active())
        return 0;
    return conjunto_->recordCount();
}

int GradeConjunto::columnCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    return int(colunas_.size());
}

QVariant GradeConjunto::data(const QModelIndex &indice, int papel) const
{
    if (papel != Qt::DisplayRole || !indice.isValid() || !conjunto_ || !conjunto_->active())
        return QVariant();
    const int i = conjunto_->indiceCampo(colunas_.value(indice.column()).campo);
    if (i < 0 || indice.row() >= conjunto_->recordCount())
        return QVariant();
    db::Campo &c = conjunto_->campo(i);
    return db::textoExibido(conjunto_->valorEm(indice.row(), i), c.tipo(), c.displayFormat());
}

QVariant GradeConjunto::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || secao < 0 || secao >= colunas_.size())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    const ColunaGrade &col = colunas_.at(secao);
    if (!col.titulo.isEmpty())
        return col.titulo;
    if (conjunto_)
        if (db::Campo *c = conjunto_->procuraCampo(col.campo))
            return c->rotulo();
    return col.campo;
}

void GradeConjunto::atualiza()
{
    sincronizando_ = true;
    beginResetModel();
    endResetModel();
    sincronizando_ = false;
    selecionaAtual();
}

void GradeConjunto::selecionaAtual()
{
    if (!grade_ || sincronizando_)
        return;
    sincronizando_ = true;
    const int linha = conjunto_ && conjunto_->active() ? conjunto_->recNo() - 1 : -1;
    if (linha >= 0 && linha < rowCount())
        grade_->selectRow(linha);
    else
        grade_->clearSelection();
    sincronizando_ = false;
}

void GradeConjunto::linhaEscolhida(int linha)
{
    if (sincronizando_ || !conjunto_ || !conjunto_->active() || linha < 0 || linha >= conjunto_->recordCount())
        return;
    if (conjunto_->recNo() == linha + 1)
        return;
    sincronizando_ = true;
    conjunto_->setRecNo(linha + 1);
    sincronizando_ = false;
}

} // namespace vx
