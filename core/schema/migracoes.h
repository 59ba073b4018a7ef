#pragma once
// What a schema version does to the rows already stored: a data migration.  Each is declared
// in the catalogue beside the column it concerns ("dados COLUNA FUNCAO versao=N",
// core/schema/catalogo.txt) and written here as a function that gives its statements.  The
// upgrade runs them on a database older than version N, in the transaction that stamps the
// version (core/schema/atualizacao.h), so a run that stops before the stamp leaves the rows
// as they were and the next run does it again.  A catalogue line naming a function that is
// not here is a defect of the build: the catalogue refuses it when it loads.

#include <QString>
#include <QStringList>

namespace vx::schema {

struct Tabela;
struct Coluna;

// What a migration knows of the database it upgrades.
struct BancoAntesDaMigracao {
    int versao = 1;           // the schema version the database stored
    bool temColuna = false;   // the migration's column was in it before the upgrade
};

// The statements of one migration on one table (none: nothing to do on this database).
using MigracaoDeDados = QStringList (*)(const Tabela &t, const Coluna &c, const BancoAntesDaMigracao &banco);

// The migration written under `nome`; nullptr when there is none.
MigracaoDeDados MigracaoPorNome(const QString &nome);

} // namespace vx::schema
