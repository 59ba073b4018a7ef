// vorelix-escrita-assincrona ARQUIVO: turns off the synchronous writes of a test database
// (the template every test copies, made by vorelix-newdb as a company's is): the tests'
// commits then do not wait for the disk (tests/CMakeLists.txt).

#include "support/banco_teste.h"

#include "core/db/erro_banco.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        err << "uso: vorelix-escrita-assincrona ARQUIVO\n";
        return 2;
    }
    try {
        vx::teste::DesligaEscritaForcada(args[0]);
    } catch (const vx::db::ErroBanco &e) {
        err << e.mensagem() << "\n";
        return 1;
    }
    return 0;
}
