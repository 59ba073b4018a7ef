#pragma once
// A new, empty database of the system: the schema of the catalogue and the rows that come
// with it.

#include <QString>
#include <QStringList>

#include <functional>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

// Creates the database file `caminho` (user SYSDBA with `senha`), runs the DDL and the seed.
// Refuses (vx::db::ErroBanco, nothing touched) when the file exists already.  A local file
// is made under a provisional name and renamed when complete, so that a killed run
// never leaves a half-made database under the name (the next run removes what it left); on
// any failure the half-made file is removed before the error goes on.  `complemento`, when
// given, runs on the new database after the seed, under the same rule (its failure removes
// the file too).  `progresso`, when given, hears how many of the steps are done (done, total)
// after each one.
void CriaBancoNovo(const QString &caminho, const QString &senha,
                   const std::function<void(vx::db::Conexao &)> &complemento = {},
                   const std::function<void(int, int)> &progresso = {});

} // namespace vx::schema
