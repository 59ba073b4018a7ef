#pragma once
// A new, empty database of the system: the schema of the catalogue and the rows that come
// with it.

#include <QString>

#include <functional>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

// Creates the database file `caminho` (user SYSDBA with `senha`), runs the DDL and the seed.
// Refuses (vx::db::ErroBanco, nothing touched) when the file exists already.  On any failure
// after the file was created, the half-made file is removed before the error goes on.
// `complemento`, when given, runs on the new database after the seed, under the same rule
// (its failure removes the file too).
void criaBancoNovo(const QString &caminho, const QString &senha,
                   const std::function<void(vx::db::Conexao &)> &complemento = {});

} // namespace vx::schema
