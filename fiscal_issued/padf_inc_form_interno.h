#pragma once
// What the two files of the issued-document hand entry share: padf_inc_form.cpp (the controls,
// the number, the client, the items) and padf_inc_form_duplicatas.cpp (duplicatas, saving).

#include "core/db/fixo.h"

#include <QString>

class QDate;
class QLineEdit;
class QTableWidgetItem;

namespace vx::padf_inc {

// Shows v with the given decimals.
void MostraInc(QLineEdit *e, Fixo v, int casas);
// A date as dd/MM/yy; empty for an invalid date.
QString DataCurtaInc(const QDate &d);
// A value with thousands separators, as the grids show money.
QString MilharInc(Fixo v);
// A read-only cell of the form's grids.
QTableWidgetItem *CelulaInc(const QString &t);

} // namespace vx::padf_inc
