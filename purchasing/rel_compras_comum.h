#pragma once
// What the purchasing report dialogs and layouts share: the money mask and the small
// Arial 7 label and field of their layouts, the period date fields, the CFOP field checked
// against the fiscal module's CFOP table, and a text field that types in capitals.

#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;

namespace vx::db {
class FonteDados;
}

namespace vx::rel {
class Banda;
class CampoBD;
class Rotulo;
}

namespace vx::relcompras {

// The money mask of the purchasing report layouts.
QString MascaraMoeda();

// A label 13 points high in Arial 7 (bold unless told otherwise), not growing with its text.
rel::Rotulo *CriaRotulo(rel::Banda *b, const QString &nome, double x, double y, double w, const QString &texto,
                        bool direita = false, bool negrito = true);

// A data field 13 points high in Arial 7; a money one takes the mask and is right-aligned.
rel::CampoBD *CriaCampo(rel::Banda *b, const QString &nome, double x, double y, double w, db::FonteDados *f,
                        const QString &col, bool moeda = false);

// Whether the text holds any digit (a mask with nothing typed holds none).
bool TemDigito(const QString &t);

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
