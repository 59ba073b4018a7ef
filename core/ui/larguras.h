#pragma once
// Widths that hold their text: an edit as wide as the longest value it must show, a grid
// column as wide as its heading.  Measured in the widget's own font, as Qt lays it out, so
// they hold in whatever font the program runs with.

#include <QString>

class QComboBox;
class QLineEdit;
class QTableView;

namespace vx {

// A name of the given number of characters, upper case, accented and in words, as wide as
// a long real name of that length (a client's, a salesperson's, a product's): what a field
// that shows such a name is made wide enough for.
QString NomeComprido(int caracteres);

// The width an edit needs to show texto whole (with its cursor, margins and frame).
int LarguraParaTexto(const QLineEdit *campo, const QString &texto);

// Makes the edit at least that wide (a layout then never squeezes it below), raising its
// maximum width where that was narrower.
void AjustaLarguraCampo(QLineEdit *campo, const QString &texto);

// Makes the combo at least as wide as its longest item (call it after filling it).
void AjustaComboAoConteudo(QComboBox *combo);

// Widens a column of the grid, when its heading needs more, to show the heading whole
// (each of its lines).
void AjustaColunaAoCabecalho(QTableView *grade, int coluna);
void AjustaColunasAoCabecalho(QTableView *grade);

} // namespace vx
