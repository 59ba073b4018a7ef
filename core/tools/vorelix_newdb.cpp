// vorelix-newdb PATH [--senha SENHA]: creates a new database of the system (schema and the
// rows it comes with).  Never overwrites an existing file; on failure nothing is left behind.

#include "core/db/erro_banco.h"
#include "core/schema/banco_novo.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QString caminho;
    QString senha = QStringLiteral("masterkey");
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--senha") && i + 1 < args.size())
            senha = args[++i];
        else if (args[i].startsWith(QLatin1String("--senha=")))
            senha = args[i].mid(8);
        else if (caminho.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            caminho = args[i];
        else {
            caminho.clear();
            break;
        }
    }
    if (caminho.isEmpty()) {
        err << "uso: vorelix-newdb ARQUIVO [--senha SENHA]\n";
        return 2;
    }
    try {
        vx::schema::criaBancoNovo(caminho, senha);
    } catch (const vx::db::ErroBanco &e) {
        err << e.mensagem() << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
