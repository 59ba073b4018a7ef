#include "core/schema/comando_newdb.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/schema/atualizacao.h"
#include "core/schema/banco_novo.h"
#include "core/schema/configuracao_empresa.h"
#include "core/schema/configuracao_padrao.h"

#include <exception>
#include <optional>

namespace vx::schema {

namespace {

void atualiza(const QString &caminho, const QString &senha, QTextStream &out)
{
    db::Conexao con;
    con.conecta(caminho, QStringLiteral("SYSDBA"), senha);
    const ResultadoAtualizacao r = atualizaBanco(con);
    const QList<ConfiguracaoNoPadrao> noPadrao = configuracoesNoPadrao(con);
    con.desconecta();
    if (r.comandos.isEmpty())
        out << "O banco " << caminho << " já está atualizado (esquema versão " << r.versaoDepois << ").\n";
    else
        out << "Banco " << caminho << " atualizado da versão " << r.versaoAntes << " para a versão "
            << r.versaoDepois << " do esquema (" << r.comandos.size() << " comandos).\n";
    for (const QString &linha : avisoConfiguracoesNoPadrao(noPadrao, caminho))
        out << linha << "\n";
}

void cria(const QString &caminho, const QString &senha, const QString &arquivoConfig, QTextStream &out)
{
    std::optional<ConfiguracaoEmpresa> cfg;
    if (!arquivoConfig.isEmpty())
        cfg = leArquivoConfiguracao(arquivoConfig);
    QStringList feito;
    // A line at each fifth of the work, so that the wait shows it moves.
    int quinto = 0;
    const auto progresso = [&](int pronto, int total) {
        const int agora = pronto * 5 / total;
        if (agora <= quinto)
            return;
        quinto = agora;
        out << "  " << agora * 20 << "% (" << pronto << " de " << total << " etapas)\n";
        out.flush();
    };
    criaBancoNovo(
        caminho, senha,
        [&](db::Conexao &con) {
            if (cfg)
                feito = aplicaConfiguracao(con, *cfg);
        },
        progresso);
    if (cfg)
        out << "Configurações de " << arquivoConfig << " gravadas no banco " << caminho << " (" << feito.size()
            << " diferentes do padrão).\n";
}

} // namespace

int executaNewdb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString caminho;
    QString senha = QStringLiteral("masterkey");
    QString arquivoConfig;
    bool atualizar = false;
    bool erroUso = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--senha") && i + 1 < args.size())
            senha = args[++i];
        else if (args[i].startsWith(QLatin1String("--senha=")))
            senha = args[i].mid(8);
        else if (args[i] == QLatin1String("--configuracao") && i + 1 < args.size())
            arquivoConfig = args[++i];
        else if (args[i].startsWith(QLatin1String("--configuracao=")))
            arquivoConfig = args[i].mid(15);
        else if (args[i] == QLatin1String("--atualiza"))
            atualizar = true;
        else if (caminho.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            caminho = args[i];
        else
            erroUso = true;
    }
    if (caminho.isEmpty() || erroUso || (atualizar && !arquivoConfig.isEmpty())) {
        err << "uso: vorelix-newdb ARQUIVO [--senha SENHA] [--configuracao ARQUIVO_DE_CONFIGURACOES]\n"
               "     vorelix-newdb --atualiza ARQUIVO [--senha SENHA]\n";
        err.flush();
        return 2;
    }
    int status = 0;
    try {
        if (atualizar)
            atualiza(caminho, senha, out);
        else
            cria(caminho, senha, arquivoConfig, out);
    } catch (const ErroConfiguracao &e) {
        err << e.mensagem() << "\n";
        status = 1;
    } catch (const db::ErroBanco &e) {
        err << e.mensagem() << "\n";
        status = 1;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        status = 1;
    }
    out.flush();
    err.flush();
    return status;
}

} // namespace vx::schema
