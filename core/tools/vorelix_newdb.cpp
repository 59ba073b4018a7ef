// vorelix-newdb PATH [--senha SENHA] [--configuracao ARQUIVO]: creates a new database of the
// system (schema and the rows it comes with) and, when a settings file is given, writes the
// company's settings into it (core/schema/configuracao_empresa.h).  The file is read and
// checked before anything is created.  Never overwrites an existing file; on failure nothing
// is left behind.

#include "core/db/erro_banco.h"
#include "core/schema/banco_novo.h"
#include "core/schema/configuracao_empresa.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    QString caminho;
    QString senha = QStringLiteral("masterkey");
    QString arquivoConfig;
    bool erroUso = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--senha") && i + 1 < args.size())
            senha = args[++i];
        else if (args[i].startsWith(QLatin1String("--senha=")))
            senha = args[i].mid(8);
        else if (args[i] == QLatin1String("--configuracao") && i + 1 < args.size())
            arquivoConfig = args[++i];
        else if (args[i].startsWith(QLatin1String("--configuracao=")))
            arquivoConfig = args[i].mid(15);
        else if (caminho.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            caminho = args[i];
        else
            erroUso = true;
    }
    if (caminho.isEmpty() || erroUso) {
        err << "uso: vorelix-newdb ARQUIVO [--senha SENHA] [--configuracao ARQUIVO_DE_CONFIGURACOES]\n";
        return 2;
    }
    try {
        std::optional<vx::schema::ConfiguracaoEmpresa> cfg;
        if (!arquivoConfig.isEmpty())
            cfg = vx::schema::leArquivoConfiguracao(arquivoConfig);
        QStringList feito;
        vx::schema::criaBancoNovo(caminho, senha, [&](vx::db::Conexao &con) {
            if (cfg)
                feito = vx::schema::aplicaConfiguracao(con, *cfg);
        });
        if (cfg)
            out << "Configurações de " << arquivoConfig << " gravadas no banco " << caminho << " ("
                << feito.size() << " diferentes do padrão).\n";
    } catch (const vx::schema::ErroConfiguracao &e) {
        err << e.mensagem() << "\n";
        return 1;
    } catch (const vx::db::ErroBanco &e) {
        err << e.mensagem() << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
