#pragma once
// The lookup lists: small modal forms in which the user searches a register by part of
// its name, picks a row and hands it back.  One list per register, made once for the
// whole run and shared by every form that needs it.
//
// A list owns no data: it works on the register's dataset in a data module, which the
// caller shares with it, so the row current in the dataset when the list closes is the
// answer.  The calling contract:
//
//   1. the caller selects in the dataset what the user typed (usually the code) and
//      opens it;
//   2. when that gives no row, or no code was typed, it sets the list's switches and
//      shows it (vx::ExecutaModal);
//   3. result Escolhido (1): the dataset's current row is the chosen one, the caller
//      copies what it needs; any other result (Abandonado, 3): nothing was chosen, the
//      caller puts the focus back on its code field.
//
// Showing does not reopen the dataset: the grid shows what the caller's select left in
// it, and "&Exportar" is enabled exactly when there are rows.  The search text kept from
// the last use is shown selected, so that the first key typed replaces it; a caller that
// opens the list from a key (the city fields) gives that key as the text the search
// begins with (iniciaBusca).  "&Fazer Busca" selects the rows whose name contains the
// search text (a plain substring; the search text is forced to upper case and the name
// compared in upper case; an empty text lists every row), in the list's order.
// "&Abandonar" and Esc leave the dataset as the last search left it.  "&Incluir", where
// the list has it, opens the register's insertion form and then closes the list with
// Abandonado; a user without the rights to that form (those of the menu items that open
// it, see core/loc/acesso_loc.h) is told so and stays in the list.
//
// The list never guesses what was not typed: "&Exportar" (Enter on it, Alt+E, a click) or a
// double click hands back the row that is chosen, and with no row chosen the list stays open.
// A row is chosen when
//   - the search put it there: after a search the current row is the first one whose name
//     begins with the search text (looked for among the first LinhasParaEscolha rows of
//     the search), or the first row of an empty search (every row listed), and "&Exportar"
//     takes the focus; when no row begins with the text, nothing is chosen, no line is
//     shown selected and the focus goes back to the search text (Enter there searches again);
//   - "&Incluir" left the list open on the rows its register left in the dataset
//     (tomaLinhasDoCadastro): their current row, "&Exportar" taking the focus;
//   - the user moved to it: a line clicked, or the current row moved in the grid (by the
//     keys, or by whoever moves the dataset while the list is up);
//   - the caller selected it: shown on rows the caller's select left, their current row.
// A chosen row found gone by then (another station deleted it) keeps the list open.
//
// A search reads only what a screen needs: it selects the key and the grid's columns (not
// every column of the register) and reads the first rows, the grid reading on as it is
// scrolled (DataSet::abreGradual).  When the list's order begins with the searched column and
// that column has a table of its distinct names, a search by part of the name walks the names
// that match in their order (through the table of their trigrams, those holding every
// trigram taken from the text) and reads each one's rows through the list's order
// (schema::BlocoBuscaPorNomes): the same rows in the same order, the first ones read without
// walking the history or the names that lie before or between them.  Choosing a line of such a
// search selects that row
// again, whole, by its key, so that the dataset's current row is the complete row the
// caller expects.  A list whose dataset computes fields, or whose grid shows columns the
// table does not have, selects every column.
//
// A list is a Designer form with the widgets EdLoc (search text), BtnBusca, BtnExportar,
// BtnAbandonar, DBGrid1 (a QTableView) and, optionally, BtnIncluir, and a class that says
// what it searches:
//
//     class TFCorLoc : public vx::FormLoc {
//         Q_OBJECT
//         Ui::TFCorLoc ui;
//     public:
//         explicit TFCorLoc(QWidget *pai = nullptr) : FormLoc(pai) {
//             ui.setupUi(this);
//             configuraLista(FModulePA->IBDSCor, {"Cor", "Descricao", "Descricao", {"Flag <> 3"}},
//                            {{"CODIGO"}, {"DESCRICAO"}});
//         }
//     };
//
// Switches (public fields the caller sets before showing, kept until set again) add
// their conditions through condicoesExtras(); BtnIncluir calls incluir().

#include "core/loc/grade_conjunto.h"
#include "core/ui/formbase.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableView;

namespace vx::db {
class DataSet;
}

namespace vx::schema {
struct Tabela;
}

namespace vx {

// What a list's search selects: "select <key and grid columns> from <tabela> where
// <condições> and upper(<campoBusca>) like <the text> order by <ordem>".
struct ConsultaLoc {
    QString tabela;          // "Cliente"
    QString campoBusca;      // "Nome"
    QString ordem;           // "Nome" or "Cidade, UF"
    QStringList condicoes;   // fixed conditions, written by the program: "Flag <> 3"
};

class FormLoc : public FormBase {
    Q_OBJECT
public:
    static constexpr int Escolhido = 1;
    static constexpr int Abandonado = 3;
    // Rows a search reads at a time.
    static constexpr int LinhasPorLeitura = 100;
    // Rows of a search among which the row whose name begins with the search text is
    // looked for (reading on beyond the first ones when needed).
    static constexpr int LinhasParaEscolha = 10 * LinhasPorLeitura;
    // Rows asked for at once (a drag of the grid's scroll bar) from which a search read in
    // the order of its table's index reads on with one sort of the table instead (see
    // DataSet::setLeitorDoResto); reaching the end always does.
    static constexpr int LinhasParaOrdenar = 50 * LinhasPorLeitura;

    ~FormLoc() override;

    db::DataSet *dataSet() const { return dataSet_; }
    // The select text and the search parameter of a search for texto (as the search
    // would run it; the parameter BUSCA holds the pattern).
    QStringList sqlBusca() const;
    // The columns the common search selects: "*", or the key and the grid's columns.
    QString colunasBusca() const;
    static QString padraoBusca(const QString &texto);

    // The search text the next showing begins with, in place of the one kept: the key that
    // opened the list (empty for a key that erases, Backspace or space).
    void iniciaBusca(const QString &texto);
    // A row is chosen (see above): what "&Exportar" would hand back now.
    bool linhaEscolhida() const { return escolhida_; }

    QLineEdit *EdLoc = nullptr;
    QPushButton *BtnBusca = nullptr;
    QPushButton *BtnExportar = nullptr;
    QPushButton *BtnAbandonar = nullptr;
    QPushButton *BtnIncluir = nullptr;  // nullptr when the list has none
    QTableView *DBGrid1 = nullptr;

    // Handlers.
    void FormShow();
    void BtnBuscaClick();
    void BtnExportarClick();
    void BtnAbandonarClick();
    void BtnIncluirClick();

    // Closing without a choice leaves every column in the dataset (alargaBusca).
    void done(int resultado) override;

protected:
    // After "&Incluir" left the list open: the rows the register left in the dataset are the
    // list's, their current row chosen and "&Exportar" focused (when there are rows).
    void tomaLinhasDoCadastro();
    explicit FormLoc(QWidget *pai = nullptr);

    // After setupUi: finds the widgets by name, binds the grid and the buttons.
    void configuraLista(db::DataSet *ds, const ConsultaLoc &consulta, const QList<ColunaGrade> &colunas);

    // The switches' conditions, added after the fixed ones ("PJ = 'Sim'").
    virtual QStringList condicoesExtras() const { return {}; }
    // The kind the switches hold the rows to, as a column of the table and its value ("PJ",
    // "Sim"; no column: none), besides their conditions: where the table keeps the searched
    // names by that column (schema::TabelaDeNomes), a search by part of a name walks only the
    // names of that kind.
    struct ClasseLoc {
        QString coluna;
        QString valor;
    };
    virtual ClasseLoc classeBusca() const { return {}; }
    // What "&Incluir" does before the list closes (the register's insertion form).
    virtual void incluir() {}
    // The register form "&Incluir" opens now, whose rights it needs ("" : no check).
    virtual QString formInclusao() const { return QString(); }
    // The rights check of "&Incluir" (with the refusal message); true when it may go on.
    bool confereInclusao() const;

    // Runs a search: the select (its parameter BUSCA gets the pattern of the search text),
    // reading the first rows; "&Exportar" and the focus follow the result.
    void executaBusca(const QStringList &sql);
    // Hands back the dataset's current row (a row of the list's narrow search is selected
    // again whole) and closes with Escolhido; false (the list stays) when that row is gone.
    bool escolhe();
    // When the dataset holds the list's narrow search: the same search with every column
    // (the same rows, the same current row), so that whoever uses the dataset next (a
    // register opened by "&Incluir", a caller after "&Abandonar") finds every column.
    void alargaBusca();

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ajustaExportar();
    bool releEscolhida();
    QStringList sqlBuscaCom(const QString &colunas) const;
    // After a common search read in the order of its table's index: the dataset reads far
    // (to the end, a far row) by a select of the rows after the last one held, the table
    // read in its stored order and sorted once (the same order, ties as the index gives them).
    void preparaLeituraDoResto(const QString &colunas);
    // After a search: the first row whose name begins with texto becomes current (and
    // chosen); false when there is none.
    bool posicionaNoComeco(const QString &texto);
    // The dataset's rows as the list left them: changes of the current row from now on are
    // moves of the user.
    void marcaSelecaoDaLista();
    // Sets the dataset's select to the common search with those columns: through the names
    // found when the search is by part of a name (buscaPorNomes_) and the list can.
    void preparaBusca(const QString &colunas);
    // The trigrams of the search text whose names the search walks (empty: none, or no
    // table of trigrams for the list's names).
    QStringList trigramasDaBuscaPara(const QString &texto) const;
    // The table of trigrams of the list's names, when a search for texto can go by it (null:
    // no such table, a text under three characters or with characters beyond 16 bits).
    const schema::Tabela *trigramasDaBusca(const QString &texto) const;
    // Whether a name found by a search by names may begin with the (upper case) text: false
    // only when the names' trigrams hold none that does, names being stored in upper case.
    bool algumNomeComeca(const QString &texto) const;
    // Trigrams of the search text the names walked hold at most.
    static constexpr int MaximoListasBusca = 4;

    db::DataSet *dataSet_ = nullptr;
    ConsultaLoc consulta_;
    QList<ColunaGrade> colunas_;
    GradeConjunto *modelo_ = nullptr;
    // The select text of the list's last narrow search (empty: none, or every column).
    QString sqlEstreito_;
    // The select text the dataset held when the list last left it (a search, or its
    // widening): showed on another, the rows are the caller's.
    QString sqlDaLista_;
    bool escolhida_ = false;
    // While the list itself moves the dataset (its search, its choice): no move of the user.
    int posicionando_ = 0;
    bool iniciaBusca_ = false;
    QString textoInicial_;
    // What the first character typed does to the search text shown: replaces the kept
    // text, follows the key that opened the list, or (after any other key) nothing special.
    enum PrimeiraTecla { Nenhuma, Substitui, Continua };
    PrimeiraTecla primeiraTecla_ = Nenhuma;
    // The last common search was by part of a name, walking the names that hold these
    // trigrams of its text (none: every name).
    bool buscaPorNomes_ = false;
    QStringList trigramasBusca_;
};

} // namespace vx
