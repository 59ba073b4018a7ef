#pragma once
// Deleting a sales price table with its items.  The table row and every live item are
// marked deleted (FLAG 3 with the stamp of a delete, as the data modules' deletes do) by
// two set-based statements that run as one transaction: all of it lands or none of it, and
// a table of thousands of items takes one round trip.  The table row is named by the stamp
// the form loaded, so a table that another station changed or deleted meanwhile is left
// as it is; an item locked or changed by a concurrent transaction makes the whole delete
// roll back.

#include "core/resultado_regra.h"

#include <QString>
#include <QVariant>

namespace vx::db {
class Conexao;
}

namespace vx::tabela {

// Marks table `codigo` and its live items deleted, provided the table row still has the
// stamp udhum/flag that the form loaded (udhum may be null) and, when versao is given (a
// null one: the row had none), the same row version: done with the number of items marked
// deleted, or a conflict with the data modules' message (the table changed or deleted at
// another station, or a row changed or held by a concurrent transaction), nothing written.
// Other database failures are thrown (db::ErroBanco), with nothing written.
ResultadoRegraCom<int> ExcluiTabela(db::Conexao &conexao, int codigo, const QVariant &udhum, const QVariant &flag,
                                    const QVariant &versao = QVariant());

} // namespace vx::tabela
