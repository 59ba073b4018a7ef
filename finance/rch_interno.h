#pragma once
// Helpers shared by the receivable and received-cheque writes (not for the forms): opening
// a dataset of a set of writes on a select, locking and reading a cheque by its whole key,
// and the endings of a refused or conflicting action.

#include "finance/rch_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace vx::chequerec::interno {

std::unique_ptr<db::GravacaoConjunta> NovaGravacao(db::Conexao *c);
void AbreConsulta(db::DataSet *ds, const QStringList &sql, const QVariantMap &params);

// Locks the live cheque of that key (false when there is none) and opens it in ch.
bool BloqueiaCheque(db::GravacaoConjunta &g, db::DataSet *ch, const ChaveCheque &k);
void AbreCheque(db::DataSet *ch, const ChaveCheque &k);

// Rolls back, tells the user and answers Recusado / Conflito.
ResultadoRegra RecusaGravacao(db::GravacaoConjunta &g, const QString &msg);
ResultadoRegra RecusaPorConflito(db::GravacaoConjunta &g);

// Writes the fields of c into the current (inserted or edited) row of ch.
void PoeCheque(db::DataSet *ch, const DadosCheque &c);

bool EhSim(const QString &t);

} // namespace vx::chequerec::interno
