/*
 * Fills a table widget from a select, one page at a time. abre runs the select and shows the first
 * page; further pages come when the list is scrolled to its end, when its last line becomes
 * current, or when procura runs past the lines held. linhas_ counts the lines already filled, line
 * i being row i + 1 of the dataset.
 */
#include "core/loc/lista_gradual.h"

#include "core/db/dataset.h"
#include "core/db/transacao.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

namespace vx {

ListaGradual::ListaGradual(db::Conexao *conexao, QTableWidget *grade, Celulas celulas, QObject *pai)
    : QObject(pai), grade_(grade), celulas_(std::move(celulas)),
      transacao_(std::make_unique<db::Transacao>(conexao, QStringLiteral("IBTrListaGradual")))
{
    transacao_->setIsolamento(db::Transacao::Isolamento::LeituraLeve);
    dataSet_ = new db::DataSet(conexao, transacao_.get(), QStringLiteral("IBDSListaGradual"), this);
    connect(grade_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { rolou(); });
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        // With an empty list linhas_ - 1 is -1, the same value the grid gives for no current cell,
        // hence the test for linha >= 0.
        if (linha >= 0 && linha == linhas_ - 1)
            leMais();
    });
}

ListaGradual::~ListaGradual()
{
    // Members are destroyed before QObject deletes its children, so without this the transaction
    // would go before the dataset that uses it.
    delete dataSet_;
    dataSet_ = nullptr;
}

void ListaGradual::abre(const QStringList &sql, const QVariantMap &parametros)
{
    dataSet_->close();
    if (transacao_->ativa())
        transacao_->rollback();
    dataSet_->limpaParametros();
    dataSet_->setSql(sql);
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        dataSet_->setParametro(p.key(), p.value());
    // A count left from the previous select, say 100, would make acrescenta take a first page of
    // 100 rows for nothing new.
    linhas_ = 0;
    {
        const QSignalBlocker b(grade_);
        grade_->setRowCount(0);
    }
    dataSet_->abreGradual(LinhasPorLeitura);
    acrescenta();
}

bool ListaGradual::leMais()
{
    if (!dataSet_->active() || !dataSet_->temMaisLinhas() || !dataSet_->buscaMais())
        return false;
    const int antes = linhas_;
    acrescenta();
    return linhas_ > antes;
}

int ListaGradual::procura(const std::function<bool(int)> &achou)
{
    for (int i = 0;; ++i) {
        // leMais returns true only when lines were added, so line i exists by the time achou is
        // asked about it.
        if (i >= linhas_ && !leMais())
            return -1;
        if (achou(i))
            return i;
    }
}

void ListaGradual::acrescenta()
{
    const int lidas = dataSet_->linhasLidas();
    if (lidas <= linhas_)
        return;
    // The new lines come in without moving the current one: no "current changed" while
    // they are filled.
    const QSignalBlocker b(grade_);
    grade_->setRowCount(lidas);
    for (int i = linhas_; i < lidas; ++i) {
        // celulas_ is given the dataset itself, so each row is made current first; afterwards the
        // dataset stands on the last row read, whatever line is current in the grid.
        dataSet_->setRecNo(i + 1);
        const QStringList cels = celulas_(*dataSet_);
        for (int c = 0; c < cels.size(); ++c)
            grade_->setItem(i, c, new QTableWidgetItem(cels[c]));
    }
    linhas_ = lidas;
}

void ListaGradual::rolou()
{
    const QScrollBar *b = grade_->verticalScrollBar();
    if (b->value() >= b->maximum() && dataSet_->temMaisLinhas())
        leMais();
}

} // namespace vx
