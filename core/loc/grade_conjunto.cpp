/*
 * Shows the rows a dataset holds in a table view and keeps the view's current line and the
 * dataset's current row on the same record. Signals from the dataset lead either to a full reset
 * or, for rows read on at the end, to an insertion that leaves the other lines alone. Once the
 * view is attached, linhas_ is the row count it was last told of, and it changes only between the
 * model's begin and end calls. Moves travel both ways, and sincronizando_ keeps one from coming
 * back as the other. Lines count from 0, dataset rows from 1.
 */
#include "core/loc/grade_conjunto.h"

#include "core/db/conjunto.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace vx {

GradeConjunto::GradeConjunto(db::Conjunto *conjunto, const QList<ColunaGrade> &colunas, QObject *pai)
    : QAbstractTableModel(pai), conjunto_(conjunto), colunas_(colunas)
{
    // A dataset already open shows its rows at once.
    linhas_ = linhasDoConjunto();
    if (conjunto) {
        connect(conjunto, &db::Conjunto::dadosMudaram, this, &GradeConjunto::atualiza);
        connect(conjunto, &db::Conjunto::estadoMudou, this, [this] {
            // Opening and closing change the rows; edits of a row do not.
            if (!conjunto_ || !conjunto_->active() || linhas_ != linhasDoConjunto())
                atualiza();
        });
        connect(conjunto, &db::Conjunto::registroMudou, this, &GradeConjunto::selecionaAtual);
        connect(conjunto, &db::Conjunto::linhasAcrescidas, this, &GradeConjunto::linhasAcrescidas);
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
    grade->installEventFilter(m);
    // setModel gives the view a new selection model, so this connection has to come after it; made
    // earlier, it would listen to the one replaced.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, m,
            [m](const QModelIndex &atual) { m->linhaEscolhida(atual.row()); });
    // A dataset that was already open emits nothing at this point, so the first selection and
    // widths are set by hand.
    m->selecionaAtual();
    m->ajustaLarguras();
    return m;
}

db::Conjunto *GradeConjunto::conjunto() const
{
    return conjunto_.data();
}

int GradeConjunto::linhasDoConjunto() const
{
    if (!conjunto_ || !conjunto_->active())
        return 0;
    // The row being inserted is among those held but is not shown: with 11 held during an
    // insertion, the grid has 10 lines.
    return conjunto_->linhasLidas() - (conjunto_->estado() == db::Estado::Insercao ? 1 : 0);
}

int GradeConjunto::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    // The stored count, not the dataset's own: the view must not see the number of rows change
    // outside a reset or an announced insertion.
    return linhas_;
}

bool GradeConjunto::canFetchMore(const QModelIndex &pai) const
{
    return !pai.isValid() && conjunto_ && conjunto_->active() && conjunto_->temMaisLinhas()
           && conjunto_->estado() == db::Estado::Navegacao;
}

void GradeConjunto::fetchMore(const QModelIndex &pai)
{
    // With 300 rows held, a drag asks for 600 and the next step for 1200. The std::max below keeps
    // the request above zero when no row is held.
    if (!canFetchMore(pai))
        return;
    // linhasAcrescidas tells the view.  A drag of the scroll bar's handle to its end asks
    // again at each step: as many rows again as are held, so a far row costs a few steps.
    if (grade_ && grade_->verticalScrollBar()->isSliderDown())
        conjunto_->buscaAte(2 * std::max(linhas_, 1));
    else
        conjunto_->buscaMais();
}

bool GradeConjunto::eventFilter(QObject *objeto, QEvent *evento)
{
    // Ctrl+End: the view goes to the last row it knows of, so every row is read first.
    if (objeto == grade_ && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_End && (k->modifiers() & Qt::ControlModifier) && canFetchMore(QModelIndex()))
            conjunto_->buscaAte(-1);
    }
    // The key is not consumed: the view still handles Ctrl+End itself, by now knowing the rows
    // just read.
    return QAbstractTableModel::eventFilter(objeto, evento);
}

void GradeConjunto::linhasAcrescidas(int primeira, int ultima)
{
    const int total = linhasDoConjunto();
    // Lines can be added in place only when they continue exactly where the view stands: with
    // linhas_ at 100, rows 100 to 199 must bring the total to 200. Any other case, such as a
    // signal missed or a row being inserted, falls back to a reset.
    if (primeira != linhas_ || ultima < primeira || total != ultima + 1) {
        atualiza();
        return;
    }
    beginInsertRows(QModelIndex(), primeira, ultima);
    linhas_ = total;
    endInsertRows();
}

int GradeConjunto::columnCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    return int(colunas_.size());
}

void GradeConjunto::defineMarcas(Marcas marcas)
{
    marcas_ = std::move(marcas);
    if (linhas_ > 0)
        emit dataChanged(index(0, 0), index(linhas_ - 1, int(colunas_.size()) - 1));
}

QVariant GradeConjunto::data(const QModelIndex &indice, int papel) const
{
    if (papel != Qt::DisplayRole) {
        if (!marcas_ || !indice.isValid() || !conjunto_ || !conjunto_->active() || indice.row() >= linhas_
            || indice.row() >= conjunto_->linhasLidas())
            return QVariant();
        return marcas_(indice.row(), indice.column(), papel);
    }
    if (!indice.isValid() || !conjunto_ || !conjunto_->active())
        return QVariant();
    const int i = conjunto_->indiceCampo(colunas_.value(indice.column()).campo);
    // Between a change in the dataset and its signal, linhas_ may differ from the rows really
    // held, so the line is checked against both counts. A column whose field the dataset lacks
    // shows empty cells.
    if (i < 0 || indice.row() >= linhas_ || indice.row() >= conjunto_->linhasLidas())
        return QVariant();
    db::Campo &c = conjunto_->campo(i);
    return db::TextoExibido(conjunto_->valorEm(indice.row(), i), c.tipo(), c.displayFormat());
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
    // Whatever the reset does to the selection must not reach the dataset as a move of the user.
    // The flag has to be down again before selecionaAtual, which returns at once while it is up.
    sincronizando_ = true;
    beginResetModel();
    linhas_ = linhasDoConjunto();
    endResetModel();
    sincronizando_ = false;
    selecionaAtual();
    ajustaLarguras();
}

void GradeConjunto::ajustaLarguras()
{
    if (!grade_ || colunas_.isEmpty())
        return;
    // Captions in the header's font, contents in the grid's; a field's size (in average
    // characters) bounds what its contents may take, and no column takes more than
    // MaximoCaracteres, so that a long observation does not push the others away.
    constexpr int MaximoCaracteres = 45;
    constexpr int AmostraLinhas = 60;
    const QFontMetrics fm = grade_->fontMetrics();
    const QFontMetrics fmCab = grade_->horizontalHeader()->fontMetrics();
    const int media = fm.averageCharWidth();
    const int margem = 2 * grade_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade_) + 10;
    const int amostra = std::min(linhas_, AmostraLinhas);
    for (int c = 0; c < colunas_.size(); ++c) {
        int caracteres = MaximoCaracteres;
        int minimo = 0;
        if (conjunto_) {
            const int i = conjunto_->indiceCampo(colunas_.at(c).campo);
            if (i >= 0) {
                const db::TipoCampo t = conjunto_->tipoCampo(i);
                const int tam = conjunto_->tamanhoCampo(i);
                if (db::EhTextual(t) && tam > 0)
                    caracteres = std::min(tam, MaximoCaracteres);
                else if (t == db::TipoCampo::Data)
                    caracteres = 10;
                else if (db::EhNumerico(t))
                    caracteres = 16;
                // Without rows, room for a usual value of the field.
                minimo = std::min(caracteres, db::EhNumerico(t) ? 6 : 12) * media;
            }
        }
        // For a text field of size 80, an average character 7 wide and a margin of 14, contents
        // may take 45 * 7 + 14 = 329 and the column gets at least 12 * 7 + 14 = 98. The limit
        // binds the contents only; a longer caption keeps its full width.
        const int limite = caracteres * media + margem;
        int largura = std::max(minimo + margem, fmCab.horizontalAdvance(headerData(c, Qt::Horizontal).toString()) + margem + 8);
        // Measuring text is costly: only the longest texts of the sample are measured.
        QString maiores[2];
        // Keeps the two longest by number of characters, since the longest text need not be the
        // widest on screen. Lengths 5, 9 and 7 leave 9 and 7: the 9 pushes the 5 to second place,
        // and the 7 then replaces it.
        for (int r = 0; r < amostra; ++r) {
            QString t = data(index(r, c)).toString();
            if (t.size() > maiores[0].size()) {
                maiores[1] = std::move(maiores[0]);
                maiores[0] = std::move(t);
            } else if (t.size() > maiores[1].size()) {
                maiores[1] = std::move(t);
            }
        }
        for (const QString &t : maiores)
            if (!t.isEmpty())
                largura = std::max(largura, std::min(limite, fm.horizontalAdvance(t) + margem));
        grade_->setColumnWidth(c, largura);
    }
}

void GradeConjunto::selecionaAtual()
{
    if (!grade_ || sincronizando_)
        return;
    sincronizando_ = true;
    // No current row, or one the view has not been told of, clears the selection instead of
    // leaving another line marked.
    const int linha = conjunto_ && conjunto_->active() ? conjunto_->recNo() - 1 : -1;
    if (linha >= 0 && linha < rowCount())
        grade_->selectRow(linha);
    else
        grade_->clearSelection();
    sincronizando_ = false;
}

void GradeConjunto::linhaEscolhida(int linha)
{
    if (sincronizando_ || !conjunto_ || !conjunto_->active() || linha < 0 || linha >= linhasDoConjunto())
        return;
    if (conjunto_->recNo() == linha + 1)
        return;
    // With the flag up, a registroMudou raised by this move does not select the line a second
    // time.
    sincronizando_ = true;
    conjunto_->setRecNo(linha + 1);
    sincronizando_ = false;
}

} // namespace vx
