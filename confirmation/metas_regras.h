#pragma once
// Rules of the four target registers (client target of a month, commission tiers for all,
// per salesperson, per salesperson and month) that their forms share: the month typed as
// mm/yyyy and stored as yyyymm, the checks of a save, and the save and delete themselves.
//
// A save overwrites the row of the same key (client and month; or the tier's target amount
// within the salesperson and month) and a delete marks the row deleted.  Both name the row
// by its whole key and carry the row as the form showed it: a row changed or deleted at
// another station meanwhile is left as it is and the user gets the data modules' message.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "core/usecundaria_dados.h"

#include <QList>
#include <QString>

namespace vx::metas {

enum class Tabela { Cliente, Comiss, Vend, Vend2 };

// "yyyymm" of a month typed "mm/yyyy"; "" when it is not one.
QString CompetDeMesAno(const QString &mesAno);
// "mm/yyyy" of a stored "yyyymm".
QString MesAnoDeCompet(const QString &compet);
// A typed month is a real month not later than the current one: done, or refused with the
// date message ("Data inválida.", "Data não pode ser superior a data do sistema.").
ResultadoRegra ValidaMesAno(const QString &mesAno);

// What a save writes.  codigo: the client (Cliente) or the salesperson (Vend, Vend2), as
// typed; mesAno: the month (Cliente, Vend2); taxa: the discount (Cliente) or the rate.
struct Meta {
    Tabela tabela = Tabela::Comiss;
    QString codigo;
    QString mesAno;
    Fixo meta;
    Fixo taxa;
};

// The register's dataset (FModulePA2) selected on the rows the form shows for that key.
db::DataSet *SelecionaMetas(const Meta &m);

// Checks of a save, in the form's order: empty when all pass, else the first that fails as
// the messages to show in their order (a month's date message before the field's), the
// last naming the field to focus ("codigo", "mesAno", "taxa").
QList<ResultadoRegra> ConfereMeta(const Meta &m);

// Done; refused (a check of ConfereMeta failed: its first message, naming the field); a
// conflict (the row changed or deleted at another station: the record search's message, or
// none when the data modules have told the user).
// Checks, then writes the target: the row of the same key is overwritten, else a row is
// added.  carregada is that row as the form showed it (or "no row").
ResultadoRegra GravaMeta(const Meta &m, const LinhaCarregada &carregada = LinhaCarregada());
// Marks the row CODIGO deleted, when it still is as the form showed it.
ResultadoRegra ExcluiMeta(Tabela t, int codigo, const LinhaCarregada &carregada);

// The question of the delete key for the dataset's current row.
QString PerguntaExclusao(Tabela t, db::DataSet &ds);

} // namespace vx::metas
