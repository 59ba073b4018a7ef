#pragma once
// A read-only grid on a dataset, as the lookup lists show their register: one line per
// row of the dataset, the chosen fields as columns with their captions, whole lines
// selected.  The selected line is the dataset's current row: choosing a line moves the
// dataset, and a move of the dataset selects its line.  The grid follows the dataset when
// it is reopened or its rows change.
//
// The grid shows the rows the dataset holds; of a select read gradually it asks for more
// as it is scrolled to the end (canFetchMore / fetchMore), a page at a time, never for all
// at once.  Reaching far costs the rows on the way, not a page after another: while the
// scroll bar is dragged each fetch doubles the rows held, and Ctrl+End reads every row left
// in one step and goes to the last (Ctrl+Home back to the first).  Its
// columns are as wide as their captions and the contents of the first rows, within the
// field's size and a limit, whenever the rows are read anew.
//
//     GradeConjunto::liga(ui.DBGrid1, FModulePA->IBDSCliente,
//                         {{"CODIGO"}, {"NOME"}, {"OBS", "Obs"}});

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QTableView;

namespace vx::db {
class Conjunto;
}

namespace vx {

struct ColunaGrade {
    ColunaGrade() = default;
    ColunaGrade(const QString &c, const QString &t = QString()) : campo(c), titulo(t) {}
    QString campo;
    QString titulo;  // empty: the field's caption
};

class GradeConjunto : public QAbstractTableModel {
    Q_OBJECT
public:
    GradeConjunto(db::Conjunto *conjunto, const QList<ColunaGrade> &colunas, QObject *pai = nullptr);

    // Puts the model on the view (read-only, whole-line selection) and keeps the selection
    // and the dataset's current row together.  The model is a child of the view.
    static GradeConjunto *liga(QTableView *grade, db::Conjunto *conjunto, const QList<ColunaGrade> &colunas);

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    db::Conjunto *conjunto() const;
    // Reads the dataset again and selects its current row.
    void atualiza();

    // Sizes the columns from their captions, fields and the rows held.
    void ajustaLarguras();

    // Further roles of the cells (an icon, a background) that a form works out from the
    // row: asked for every role but the text, with the line and column; an invalid
    // QVariant when the cell has none.
    using Marcas = std::function<QVariant(int linha, int coluna, int papel)>;
    void defineMarcas(Marcas marcas);

private:
    void selecionaAtual();
    void linhaEscolhida(int linha);
    void linhasAcrescidas(int primeira, int ultima);
    int linhasDoConjunto() const;

    QPointer<db::Conjunto> conjunto_;
    QList<ColunaGrade> colunas_;
    QPointer<QTableView> grade_;
    Marcas marcas_;
    bool sincronizando_ = false;
    int linhas_ = 0;   // rows the view knows of
};

} // namespace vx
