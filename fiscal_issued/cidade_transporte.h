#pragma once

class QKeyEvent;
class QLineEdit;
class QString;
class QWidget;

namespace vx {

// The transporter's city of a fiscal document's transport page: the city and state typed are
// looked up in the municipalities; when there is no such pair the municipality list opens
// over `pai`, its search beginning with inicioBusca when given (else the text it kept).  The
// chosen (or found) city and state are written back to the two edits.  False when the list was
// abandoned.
bool BuscaCidadeTransporte(QWidget *pai, QLineEdit *cidade, QLineEdit *uf, const QString *inicioBusca = nullptr);

// A key pressed in that city field: the city is only chosen from the municipalities, so a
// typed key (other than those that move on: Enter, Tab, Backtab, Esc) is swallowed, Backspace
// and space first clearing city and state, and the lookup above runs (a list it opens searches
// with the character typed, or with nothing for those two).  True when the key was
// taken; false for a key the field handles as usual.
bool TeclaNaCidadeTransporte(QWidget *pai, const QKeyEvent *k, QLineEdit *cidade, QLineEdit *uf);

} // namespace vx
