#pragma once
// The command vorelix-newdb, callable from a test as the tool runs it:
//   vorelix-newdb BANCO [--senha SENHA] [--configuracao ARQUIVO]
//       creates a new database (schema, seed rows, the company's settings when a file is given);
//   vorelix-newdb --atualiza BANCO [--senha SENHA]
//       brings a database of an earlier version up to date on a copy that takes its place
//       (core/schema/atualizacao_na_copia.h); refused, with nothing changed, while other
//       stations are attached to the database (they are listed, to be closed first).
// Returns the exit status: 0 done, 1 refused or failed (the reason on `err`), 2 wrong usage.

#include <QStringList>
#include <QTextStream>

namespace vx::schema {

int ExecutaNewdb(const QStringList &argumentos, QTextStream &out, QTextStream &err);

} // namespace vx::schema
