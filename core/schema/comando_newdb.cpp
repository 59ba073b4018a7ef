#include "core/schema/comando_newdb.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/schema/atualizacao.h"
#include "core/schema/banco_novo.h"
#include "core/schema/configuracao_empresa.h"
#include "core/schema/configuracao_padrao.h"

#include <QDateTime>

#include <exception>
#include <optional>

namespace vx::schema {

namespace {

// Thrown when the upgrade may not start: the message says why and what to do.
struct Recusa {
    QString mensagem;
};

void atualiza(const QString &caminho, const QString &senha, QTextStream &out)
{
    db::Conexao con;
    con.conecta(caminho, QStringLiteral("SYSDBA"), senha);
    // A station working on the database while its tables change would meet statements that
    // no longer fit them, or hold the tables the upgrade must alter.
    const QStringList outras = OutrasEstacoes(con);
    if (!outras.isEmpty()) {
        con.desconecta();
        throw Recusa{QStringLiteral("O banco %1 não foi atualizado: há %2 conexão(ões) de outras estações com ele:\n"
                                    "%3\n"
                                    "Feche o sistema em todas as estações (e qualquer outro programa ligado ao banco) "
                                    "e execute o comando de novo.")
                         .arg(caminho)
                         .arg(outras.size())
                         .arg(QStringLiteral("  ") + outras.join(QStringLiteral("\n  ")))};
    }
    const ResultadoAtualizacao r = AtualizaEsquemaDoBanco(con);
    const QList<ConfiguracaoNoPadrao> noPadrao =
        r.comandos.isEmpty() ? QList<ConfiguracaoNoPadrao>() : ConfiguracoesNoPadrao(con);
    con.desconecta();
    if (r.comandos.isEmpty())
        out << "O banco " << caminho << " já está atualizado (esquema versão " << r.versaoDepois << ").\n";
    else
        out << "Banco " << caminho << " atualizado da versão " << r.versaoAntes << " para a versão "
            << r.versaoDepois << " do esquema (" << r.comandos.size() << " comandos).\n";
    // Said at the end of an upgrade that did something (run again, it only says it is done).
    if (!r.comandos.isEmpty())
        for (const QString &linha : AvisoConfiguracoesNoPadrao(noPadrao, caminho))
            out << linha << "\n";
}

void cria(const QString &caminho, const QString &senha, const QString &arquivoConfig, QTextStream &out)
{
    std::optional<ConfiguracaoEmpresa> cfg;
    if (!arquivoConfig.isEmpty())
        cfg = LeArquivoConfiguracao(arquivoConfig);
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
    CriaBancoNovo(
        caminho, senha,
        [&](db::Conexao &con) {
            if (cfg)
                feito = AplicaConfiguracao(con, *cfg);
        },
        progresso);
    if (cfg)
        out << "Configurações de " << arquivoConfig << " gravadas no banco " << caminho << " (" << feito.size()
            << " diferentes do padrão).\n";
}

} // namespace

QStringList OutrasEstacoes(db::Conexao &con)
{
    QStringList r;
    const auto linhas = con.linhas(QStringLiteral(
        "select trim(MON$USER), trim(coalesce(MON$REMOTE_ADDRESS, '')), trim(coalesce(MON$REMOTE_PROCESS, '')), "
        "MON$TIMESTAMP from MON$ATTACHMENTS "
        "where MON$ATTACHMENT_ID <> current_connection and coalesce(MON$SYSTEM_FLAG, 0) = 0 "
        "order by MON$TIMESTAMP"));
    for (const QVariantList &l : linhas) {
        QString linha = QStringLiteral("usuário %1").arg(l.value(0).toString());
        const QString endereco = l.value(1).toString();
        linha += endereco.isEmpty() ? QStringLiteral(", nesta máquina") : QStringLiteral(", de %1").arg(endereco);
        if (!l.value(2).toString().isEmpty())
            linha += QStringLiteral(", programa %1").arg(l.value(2).toString());
        const QDateTime desde = l.value(3).toDateTime();
        if (desde.isValid())
            linha += QStringLiteral(", desde %1").arg(desde.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        r << linha;
    }
    return r;
}

int ExecutaNewdb(const QStringList &args, QTextStream &out, QTextStream &err)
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
    } catch (const Recusa &e) {
        err << e.mensagem << "\n";
        status = 1;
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
