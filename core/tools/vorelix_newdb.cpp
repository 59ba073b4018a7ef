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

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const int resultado = vx::schema::ExecutaNewdb(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    vx::db::EncerraMotor();
    // Everything is written and synced by now: leave without the process's exit handlers.
    // After a run that used the engine's services (the copy, the validation), a thread the
    // engine left behind can still be running when its library is unloaded at exit, and the
    // process would die there after reporting success.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
