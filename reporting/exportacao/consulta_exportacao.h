#pragma once
// What the table export wizard asks of the database and how it builds its statement: the
// user tables and their fields, the type of a field, which fields can be joined, the SQL
// of a filter, and the select of the result.

#include "core/db/campo.h"

#include <QString>
#include <QStringList>

namespace vx::db {
class Conexao;
}

namespace vx::exportacao {

// The user tables of the database (no system tables, no views), without the settings,
// company, users, rights, listing, backup-log, text-layout and report-layout tables.
QStringList TabelasUsuario(db::Conexao &conexao);
// The fields of a table in their order, without FLAG, UDHUM and the row version; *temFlag tells whether
// the table has FLAG.
QStringList CamposTabela(db::Conexao &conexao, const QString &tabela, bool *temFlag = nullptr);
// The type of a field, as a select of it gives it.
db::TipoCampo TipoCampo(db::Conexao &conexao, const QString &tabela, const QString &campo);
// Text with text; integers among themselves; decimals among themselves; date with date;
// time with time; any other type with nothing.
bool TiposCompativeis(db::TipoCampo a, db::TipoCampo b);

// "Igual a" ... "Menor ou igual que" (joins); the same plus "Comece com", "Contenha"
// (filters); and the SQL operator of each (" = ", ..., " like ").
const QStringList &OperadoresUniao();
const QStringList &OperadoresFiltro();
QString OperadorSql(int operador);

// The condition of a filter after the field ("  = 12", " like '12%'", " = 'D''Avila'"):
// the value is checked by the field's type first (with the message of the check) and goes
// into the statement only as a checked number or a quoted SQL string.  False when the
// value does not pass.
bool CondicaoFiltro(int operador, db::TipoCampo tipo, const QString &valor, QString *condicao);

// An SQL string literal: quotes around, inner quotes doubled.
QString TextoSql(const QString &texto);

} // namespace vx::exportacao
