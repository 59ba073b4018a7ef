#pragma once
// A database made by an earlier version of the program brought up to this program's schema
// (`vorelix-newdb --atualiza BANCO`), and the version check the program makes at start.
//
// A database keeps its schema version in the one row of ESQUEMA; a database without that
// table comes from before the versions were kept and is taken to be of version 1.  The
// upgrade does not trust the number alone: it reads the database's own metadata and adds
// only what is missing or different from the catalogue (generators, tables, columns,
// triggers, indexes), so a database upgraded by hand or halfway comes up to date as well,
// and a second run changes nothing.  Rows are never deleted or rewritten, except for the
// conversions below.
//
// Firebird lets a transaction use a column only after the transaction that added it has
// committed, so the work lands in three transactions, each whole or not at all:
//   1. the missing generators, tables and columns; a column whose type changed (a DOUBLE
//      amount now NUMERIC) gets its new form beside it under a provisional name;
//   2. the data: a changed column's values copied into its new form (rounded once to its
//      scale), and a column the database fills (the items' entry order SEQ) given values
//      for the rows already there, in the order a plain scan of the table reads them (the
//      order they were stored and listed in before the column existed);
//   3. the old forms dropped and the new ones renamed into their places, the columns in the
//      catalogue's order, the missing triggers, the indexes made or made again, the items'
//      entry order mended (below), and last the version stamped.
//
// Versions 5 to 9 numbered the stored items sorted on RDB$DB_KEY, whose bytes do not sort in
// record order: a database upgraded by them has its old items out of their order.  Version
// VersaoOrdemDosItens renumbers them, in the transaction that stamps the version: the rows
// that upgrade numbered are the ones whose SEQ still rises in RDB$DB_KEY order (rows entered
// later break that rise at once); they get the same set of numbers again, given out in the
// order a plain scan reads them, so rows entered after the upgrade keep theirs.
// Until the third has committed the database still reads as older, so the program keeps
// refusing it and the next run takes up where the last one stopped.

#include <QString>
#include <QStringList>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

// The schema version whose upgrade mends the entry order of items numbered by versions 5 to 9.
inline constexpr int VersaoOrdemDosItens = 10;

// The schema version a database is in: ESQUEMA.VERSAO; 1 when it has no ESQUEMA.
// Throws vx::db::ErroBanco.
int VersaoDoBanco(vx::db::Conexao &con);

struct ResultadoAtualizacao {
    int versaoAntes = 0;    // as the database stored it
    int versaoDepois = 0;   // this program's
    QStringList comandos;   // the statements run, in order (none: it was up to date)
};

// Brings the database up to this program's schema as described above.  Refuses, with
// nothing changed, a database of a later version than the program's.  Throws
// vx::db::ErroBanco (the transaction that failed rolled back; those before it stand).
ResultadoAtualizacao AtualizaEsquemaDoBanco(vx::db::Conexao &con);

// What the program says when the database it opened is of an earlier version: the command
// that upgrades it, with the program's folder, on a line of its own that the box keeps whole.
QString MensagemBancoAntigo(const QString &caminho);

} // namespace vx::schema
