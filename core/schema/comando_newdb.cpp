/*
 * Turns a command line into one of two jobs on a database, creating it or bringing it up to date,
 * and turns failures into an exit status. The arguments are parsed to the end before either job
 * starts, so wrong usage never reaches a database. Each job writes its progress and result to
 * `out` and reports failure by throwing; the entry function catches the exception, puts its
 * message on `err` and returns 1.
 */
#include "core/schema/comando_newdb.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/schema/atualizacao_na_copia.h"
#include "core/schema/banco_novo.h"
#include "core/schema/configuracao_empresa.h"
#include "core/schema/configuracao_padrao.h"

#include <exception>
#include <optional>

namespace vx::schema {

namespace {

void atualiza(const QString &caminho, const QString &senha, QTextStream &out)
{
    // Each stage is flushed at once, so the user sees it while the work is still going on rather
    // than all the stages together at the end.
    const AtualizacaoNaCopia r = AtualizaNaCopia(caminho, senha, [&](const QString &etapa) {
        out << etapa << "\n";
        out.flush();
    });
    const ResultadoAtualizacao &a = r.atualizacao;
    // A completed earlier upgrade has its own report and returns here, so the count of commands
    // and the notice about settings left at their defaults belong only to an upgrade done in this
    // run.
    if (r.completada) {
        out << "Banco " << caminho << " atualizado para a versão " << a.versaoDepois
            << " do esquema: a atualização interrompida foi completada.\n";
        out << "O banco como estava antes da atualização foi guardado no servidor em " << r.anterior << ".\n";
        return;
    }
    if (a.comandos.isEmpty()) {
        out << "O banco " << caminho << " já está atualizado (esquema versão " << a.versaoDepois << ").\n";
        return;
    }
    out << "Banco " << caminho << " atualizado da versão " << a.versaoAntes << " para a versão " << a.versaoDepois
        << " do esquema (" << a.comandos.size() << " comandos).\n";
    if (db::Conexao::caminhoLocal(caminho))
        out << "O banco como estava antes da atualização foi guardado em " << r.anterior << ".\n";
    else
        out << "O banco como estava antes da atualização foi guardado no servidor em " << r.anterior
            << " (a próxima atualização o substitui).\n";
    // Said at the end of an upgrade that did something (run again, it only says it is done).
    for (const QString &linha : AvisoConfiguracoesNoPadrao(r.noPadrao, caminho))
        out << linha << "\n";
}

void cria(const QString &caminho, const QString &senha, const QString &arquivoConfig, QTextStream &out)
{
    // The settings file is read and checked whole before CriaBancoNovo is called, so a mistake in
    // it ends the command before creation begins. Without a file `cfg` stays empty, and both the
    // callback and the last message do nothing.
    std::optional<ConfiguracaoEmpresa> cfg;
    if (!arquivoConfig.isEmpty())
        cfg = LeArquivoConfiguracao(arquivoConfig);
    QStringList feito;
    // A line at each fifth of the work, so that the wait shows it moves.
    int quinto = 0;
    const auto progresso = [&](int pronto, int total) {
        // Integer division gives the fifth reached: of 12 steps, step 2 gives 10 / 12 = 0 and
        // prints nothing, step 3 gives 15 / 12 = 1 and prints 20%. A jump over several fifths
        // prints one line, for the last of them.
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

int ExecutaNewdb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString caminho;
    QString senha = QStringLiteral("masterkey");
    QString arquivoConfig;
    bool atualizar = false;
    bool erroUso = false;
    for (int i = 0; i < args.size(); ++i) {
        // An option given last, without its value, fails this test and falls through to the final
        // branch, where it counts as wrong usage; so does a second path.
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
    // A settings file goes only with creation, so together with --atualiza it is refused instead
    // of being silently ignored.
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
