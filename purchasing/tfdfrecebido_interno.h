#pragma once
// What the two files of the received fiscal document's form share: tfdfrecebido.cpp (finding
// the controls, the fields' exits, the items) and tfdfrecebido_documento.cpp (the instalments,
// saving, cancelling).

#include <QString>

class QComboBox;
class QDate;
class QLabel;
class QWidget;

namespace vx::recebido::tela {

// The code in a "NN - text" combo: its first two characters, trimmed.
QString DoisDF(const QComboBox *c);
// Selects the combo's first item whose code is inicio's first two characters; else the first.
void EscolhePorInicioDF(QComboBox *c, const QString &inicio);
// Whether a masked text has any digit typed.
bool TemDigitosDF(const QString &t);
// A date as dd/MM/yy; empty for an invalid date.
QString DataCurtaDF(const QDate &d);
// The label in the same row of the grid as campo (its caption); null when there is none.
QLabel *RotuloDF(QWidget *campo);

} // namespace vx::recebido::tela
