#pragma once
// What the purchasing report dialogs and layouts share: the money mask and the style of
// their layouts' labels and fields, the period date fields, the CFOP field checked
// against the fiscal module's CFOP table, and a text field that types in capitals.

#include "reporting/campos_banda.h"

#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;

namespace vx::relcompras {

// The money mask of the purchasing report layouts.
QString MascaraMoeda();

// The layouts' labels and fields: Arial 7 in boxes 13 high, labels bold unless told
// otherwise and as wide as given; a money field takes MascaraMoeda() and is right-aligned.
inline constexpr rel::EstiloBanda EstiloCompras{7, 13, false};

// Both period fields set to today's date.
void DatasDeHoje(QLineEdit *inicial, QLineEdit *final_);

// An optional date field: empty is accepted, otherwise a valid date not after today.
bool DataOpcionalOk(QLineEdit *campo);

// The date of an optional field; an empty one gives a null date.
QDate DataOpcional(QLineEdit *campo);

// The CFOP field left: empty means every CFOP; a code not in use opens the CFOP list, and
// the one chosen fills the field. False (focus back on the field) when nothing was chosen.
bool ConfereCfop(QWidget *pai, QLineEdit *campo);

// What is typed in the field turns to capitals, the cursor staying where it was.
void MaiusculasAoDigitar(QLineEdit *campo);

} // namespace vx::relcompras
