#pragma once

class QLineEdit;
class QWidget;

namespace vx {

// The transporter's city of a fiscal document's transport page: the city and state typed are
// looked up in the municipalities; when there is no such pair the municipality list opens
// over `pai`.  The chosen (or found) city and state are written back to the two edits.  False
// when the list was abandoned.
bool BuscaCidadeTransporte(QWidget *pai, QLineEdit *cidade, QLineEdit *uf);

} // namespace vx
