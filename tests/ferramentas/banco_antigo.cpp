// vorelix-banco-antigo ARQUIVO VERSAO [LINHAS]: a database as the program of that schema
// version ("anterior": the one before this program's) made it, with its seed rows and
// LINHAS more rows (default 0) in every table: the fixture of the whole-program tests run
// again on a database upgraded by vorelix-newdb --atualiza (tests/CMakeLists.txt).

#include "support/banco_antigo.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/schema/catalogo.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    bool ok = args.size() == 2 || args.size() == 3;
    const int versao = !ok                                        ? 0
                       : args[1] == QLatin1String("anterior") ? vx::schema::VersaoAtual() - 1
                                                              : args[1].toInt(&ok);
    const int linhas = ok && args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || versao < 1 || linhas < 0) {
        err << "uso: vorelix-banco-antigo ARQUIVO VERSAO [LINHAS]\n";
        return 2;
    }
    try {
        vx::teste::CriaBancoNaVersao(args[0], versao);
        vx::db::Conexao con;
        con.conecta(args[0], QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        vx::teste::PreencheTabelas(con, versao, linhas);
    } catch (const vx::db::ErroBanco &e) {
        err << e.mensagem() << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
