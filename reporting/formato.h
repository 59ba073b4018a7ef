#pragma once
// Display formats of report fields: the value of a data field written with the field's
// format, in the Brazilian way.
//   numbers: "###,###,##0.00" -> "1.234,50" ("0" digit always shown, "#" digit when
//            significant, "." decimal point shown as ",", "," thousands separator shown as
//            ".", up to three sections "positive;negative;zero", quoted text copied);
//   dates and times: "dd/mm/yy" -> "09/12/26", "dd/mm/yyyy hh:nn" (d dd ddd dddd, m mm
//            mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz; "m" right after an hour means
//            minutes; quoted text copied).
// A null value gives "".  An empty format gives the plain text of the value (numbers with
// "," as decimal separator, dates "dd/mm/yyyy").

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vx::rel {

QString AplicaFormato(const QVariant &valor, const QString &formato);
QString FormataDataHora(const QDateTime &momento, const QString &formato);

} // namespace vx::rel
