/*
 * Picks out the CONTROLE settings a database still holds at their plain defaults and words a
 * notice about them. The first function compares three values of each setting (the default, the
 * new company's and the stored one) as settings-file text and keeps a row per match. The second
 * turns those rows into lines, with example commands, and touches no database.
 */
#include "core/schema/configuracao_padrao.h"

#include "core/db/conexao.h"
#include "core/schema/configuracao_empresa.h"

#include <QCoreApplication>
#include <QDir>

namespace vx::schema {

QList<ConfiguracaoNoPadrao> ConfiguracoesNoPadrao(db::Conexao &con)
{
    const QString tabela = QStringLiteral("CONTROLE");
    QList<ConfiguracaoNoPadrao> lista;
    for (const DescricaoControle &d : DescricoesControle()) {
        if (d.uso != QLatin1String("configuracao"))
            continue;
        // Both sides go through the same formatting, so values are equal when the settings file
        // would write them alike.
        const QString padrao = TextoDoValor(tabela, d.coluna, d.padrao);
        const QString nova = TextoDoValor(tabela, d.coluna, d.empresaNova);
        // A default that already suits a new company leaves nothing to set, so the database isn't
        // asked for that column.
        if (padrao == nova)
            continue;
        // The column names come from the catalogue, never from the user.
        const QString atual =
            TextoDoValor(tabela, d.coluna, con.valor(QStringLiteral("select first 1 %1 from CONTROLE").arg(d.coluna)));
        if (atual == padrao)
            lista.append({d.coluna, atual, nova});
    }
    return lista;
}

QStringList AvisoConfiguracoesNoPadrao(const QList<ConfiguracaoNoPadrao> &lista, const QString &banco)
{
    if (lista.isEmpty())
        return {};
    QStringList linhas;
    linhas << QStringLiteral("Configurações ainda no padrão de um banco sem arquivo de configurações "
                             "(a de uma empresa nova entre parênteses):");
    QStringList exemplo;
    for (const ConfiguracaoNoPadrao &c : lista) {
        const QString valor = c.valor.isEmpty() ? QStringLiteral("(vazio)") : c.valor;
        const QString nova = c.empresaNova.isEmpty() ? QStringLiteral("vazio") : c.empresaNova;
        linhas << QStringLiteral("    %1 = %2 (%3)").arg(c.coluna, valor, nova);
        // An empty new value is listed above but can't serve as an example; one with a space is
        // quoted so the shell passes COLUNA=valor as a single argument.
        if (!c.empresaNova.isEmpty())
            exemplo << QStringLiteral("%1=%2").arg(c.coluna, c.empresaNova.contains(QLatin1Char(' '))
                                                               ? QLatin1Char('"') + c.empresaNova + QLatin1Char('"')
                                                               : c.empresaNova);
    }
    const QString config = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vorelix-config")));
    linhas << QStringLiteral("Para vê-las todas e mudá-las (com os valores da empresa), por exemplo:");
    linhas << QStringLiteral("    %1 %2").arg(config, banco);
    if (!exemplo.isEmpty())
        linhas << QStringLiteral("    %1 %2 %3").arg(config, banco, exemplo.join(QLatin1Char(' ')));
    linhas << QStringLiteral("    %1 %2 --aplica ARQUIVO").arg(config, banco);
    return linhas;
}

} // namespace vx::schema
