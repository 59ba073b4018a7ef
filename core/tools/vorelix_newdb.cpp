// vorelix-newdb PATH [--senha SENHA] [--configuracao ARQUIVO]: creates a new database of the
// system (schema and the rows it comes with) and, when a settings file is given, writes the
// company's settings into it (core/schema/configuracao_empresa.h).  The file is read and
// checked before anything is created.  Never overwrites an existing file; on failure nothing
// is left behind.
// vorelix-newdb --atualiza PATH [--senha SENHA]: brings a database made by an earlier version
// up to this version's schema (core/schema/atualizacao.h).

#include "core/db/conexao.h"
#include "core/schema/comando_newdb.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const int resultado = vx::schema::ExecutaNewdb(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    // Everything is written and synced by now.
    vx::db::EncerraProcesso(resultado);
}
