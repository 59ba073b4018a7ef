#pragma once
// What the receivable and received-cheque forms share: amounts and dates in their edits,
// the document types, and the bank of a typed code.

#include "core/db/fixo.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vx::reccampos {

// An amount edit's text with two decimals (its value: vx::ValorDoCampo, core/ui/campos.h).
void PoeValorNoCampo(QLineEdit *ed, Fixo v);
// A date edit ("dd/mm/yy" mask): its date (invalid when empty or not a date), and writing
// one ("" for an invalid date).
QDate DataDoCampo(const QLineEdit *ed);
void PoeDataNoCampo(QLineEdit *ed, const QDate &d);
void MascaraData(QLineEdit *ed);
void MascaraCheque(QLineEdit *ed);
// The document types, in order, into the combo (no type selected).
void CarregaTipos(QComboBox *cb, bool comTodos = false);
// Leaving an amount: refused when not a number, else rewritten with two decimals.
bool SaidaValor(QLineEdit *ed);
// The check of a bank code: empty, or an integer (the common message), zero-padded to
// three digits.
bool ConfereCodigoBanco(QLineEdit *codigo);
// The bank of a typed code (zero-padded to three digits) or chosen in the bank list; with
// ofereceInclusao a missing bank may be registered first.  False when none.
bool InformaBanco(QLineEdit *codigo, QLineEdit *nome, QWidget *pai, bool ofereceInclusao);
// The salesperson of a typed code (empty clears the name).
bool InformaVendedor(QLineEdit *codigo, QLineEdit *nome, QWidget *pai);

} // namespace vx::reccampos
