#pragma once
// The schema upgrade of a database made by an earlier version of the program, and the version
// check the program makes at start.  `vorelix-newdb --atualiza BANCO` runs it on a copy of
// the database (core/schema/atualizacao_na_copia.h); this is the upgrade of that copy.
//
// A database keeps its schema version in the one row of ESQUEMA; a database without that
// table comes from before the versions were kept and is taken to be of version 1.  The
// upgrade does not trust the number alone: it reads the database's own metadata and adds
// only what is missing or different from the catalogue (generators, tables, columns,
// triggers, indexes), so a database upgraded by hand or halfway comes up to date as well,
// and a second run changes nothing.  Rows are never deleted or rewritten, except for the
// conversions and the data migrations below.
//
// Firebird lets a transaction use a column only after the transaction that added it has
// committed, so the work lands in three transactions, each whole or not at all:
//   1. the missing generators, tables and columns; a column whose type changed (a DOUBLE
//      amount now NUMERIC) gets its new form beside it under a provisional name;
//   2. the data: a changed column's values copied into its new form (rounded once to its
//      scale), and a column the database fills (the items' entry order SEQ) given values
//      for the rows already there, in the order a plain scan of the table reads them (the
//      order they were stored and listed in before the column existed);
//   3. the data migrations of the versions after the database's (declared in the catalogue
//      beside their columns, written in core/schema/migracoes.h), the old forms dropped and
//      the new ones renamed into their places, the columns in the catalogue's order, the
//      missing triggers, the indexes made or made again, and last the version stamped.
// Until the third has committed the database still reads as older, so the program keeps
// refusing it and the next run takes up where the last one stopped.

#include <QString>
#include <QStringList>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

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

// Whether AtualizaEsquemaDoBanco would change anything (an earlier version, or metadata that
// differs from the catalogue), read without changing anything.  Refuses a database of a later
// version as it does.  Throws vx::db::ErroBanco.
bool HaOQueAtualizar(vx::db::Conexao &con);

// What the program says when the database it opened is of an earlier version: the command
// that upgrades it, with the program's folder, on a line of its own that the box keeps whole.
QString MensagemBancoAntigo(const QString &caminho);

} // namespace vx::schema
