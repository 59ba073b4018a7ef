#pragma once
// What the payable, account and issued-cheque forms share: the supplier and account
// lookups on leaving their code, and the reading and writing of dates and amounts in
// their fields.

#include "core/db/fixo.h"

#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;

namespace vx::financeiro::campos {

// Leaving a supplier code: looked up among legal (pj) or natural persons; an empty or
// unknown code shows the supplier list.  Fills code and name; false when nothing was
// taken (or the code is not an integer: the common message).
bool PegaFornecedor(QLineEdit *codigo, QLineEdit *nome, bool pj, QWidget *pai);

// Leaving an account number: the first live account of that number, or (empty, unknown)
// the account list.  Leaves the account current in FModuleDoc->IBDSCC; false when none.
bool PegaConta(const QString &conta, QWidget *pai);

// A "dd/mm/yy" field as a date (invalid when empty or not a date), and back.
QDate Data(const QLineEdit *campo);
void PoeData(QLineEdit *campo, const QDate &data);
// An amount field's text with two decimals (its value: vx::ValorDoCampo, core/ui/campos.h).
void PoeValor(QLineEdit *campo, Fixo v);
// Leaving an amount field: a number (refused naming the field), rewritten with two decimals.
bool SaiValor(QLineEdit *campo);

} // namespace vx::financeiro::campos

namespace vx::financeiro::campos {

// The account fields of a cheque form filled from the current account row.
struct CamposConta {
    QLineEdit *conta, *codBanco, *banco, *agencia, *titular;
    // The account number the fields were filled for (its bank in codBanco).
    QString nomeada = QString();
};
void PoeConta(const CamposConta &c);
// Leaving a cheque number field: zero-padded to six digits ("000.123"); empty stays empty
// unless vazioEZero.
void NormalizaCheque(QLineEdit *campo, bool vazioEZero);

} // namespace vx::financeiro::campos
