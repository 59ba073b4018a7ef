#pragma once
// Databases as earlier versions of the program made them, for the upgrade's tests: the
// schema of a version comes from the catalogue (schema::Ddl(versao): the tables, columns,
// types and indexes of that version), its seed rows from the seed without the columns that
// version lacked.  Nothing of it is a stored file: a new version in the catalogue is a new
// fixture at once.

#include <QString>
#include <QStringList>

namespace vx::db {
class Conexao;
}

namespace vx::teste {

// Creates the database file `caminho` as the program of schema version `versao` made it.
void CriaBancoNaVersao(const QString &caminho, int versao);
// The same, copied from a template of that version kept beside the template database (made
// when missing or older than the test program, as that one).
void CopiaBancoNaVersao(int versao, const QString &caminho);

// Puts `linhas` rows into every table of the schema of `versao`: each column gets a value of
// its type that tells the row and the column apart (texts cut to the column's length,
// amounts with decimals, dates), FLAG 1 where the table has it.
void PreencheTabelas(vx::db::Conexao &con, int versao, int linhas);

// Every row of every table of `versao`'s schema, in the columns that version had, as texts
// that compare across versions (amounts to four decimals, whether stored DOUBLE or NUMERIC);
// sorted.
QStringList RetratoDados(vx::db::Conexao &con, int versao);

// The schema as the database's own metadata tells it, sorted: each table's columns in
// order with their types (a missing subtype as 0, as a restore writes it), each index with its table, columns or expression, the
// generators and the triggers with their source.
QStringList RetratoEsquema(vx::db::Conexao &con);

} // namespace vx::teste
