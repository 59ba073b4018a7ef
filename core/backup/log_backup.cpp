/*
 * Turns the raw output of gbak, one line at a time, into the Portuguese log. Each line loses its
 * prefix and then goes through tests from the most exact to the most general: a fixed table of
 * step names, a list of patterns with captures, the rights, and at last anything that starts with
 * "writing ". The first test that fits decides, and a line that fits none is returned in the
 * tool's own words. The tables are constant and shared, while the set of details already summed up
 * belongs to each LogBackup object, so an object serves one backup run.
 */
#include "core/backup/log_backup.h"

#include <QHash>
#include <QRegularExpression>

namespace vx::backup {

namespace {

// The steps of a backup, each announced once by the tool.
const QHash<QString, QString> &etapasGbak()
{
    // The keys must be in lower case and without the "gbak:" prefix, since the lookup uses the
    // cleaned line in lower case. They match whole lines only: "writing domains" is a step, while
    // "writing domain X" is not found here and ends up left out as a detail.
    static const QHash<QString, QString> e{
        {QStringLiteral("starting transaction"), QStringLiteral("Iniciando a transação da cópia")},
        {QStringLiteral("writing domains"), QStringLiteral("Gravando os domínios")},
        {QStringLiteral("writing shadow files"), QStringLiteral("Gravando os arquivos-sombra")},
        {QStringLiteral("writing tables"), QStringLiteral("Gravando a estrutura das tabelas")},
        {QStringLiteral("writing indexes"), QStringLiteral("Gravando os índices")},
        {QStringLiteral("writing functions"), QStringLiteral("Gravando as funções")},
        {QStringLiteral("writing external functions"), QStringLiteral("Gravando as funções externas")},
        {QStringLiteral("writing id generators"), QStringLiteral("Gravando os geradores")},
        {QStringLiteral("writing generators"), QStringLiteral("Gravando os geradores")},
        {QStringLiteral("writing stored procedures"), QStringLiteral("Gravando os procedimentos")},
        {QStringLiteral("writing exceptions"), QStringLiteral("Gravando as exceções")},
        {QStringLiteral("writing character sets"), QStringLiteral("Gravando os conjuntos de caracteres")},
        {QStringLiteral("writing collations"), QStringLiteral("Gravando as ordenações")},
        {QStringLiteral("writing filters"), QStringLiteral("Gravando os filtros")},
        {QStringLiteral("writing triggers"), QStringLiteral("Gravando os gatilhos")},
        {QStringLiteral("writing trigger messages"), QStringLiteral("Gravando as mensagens dos gatilhos")},
        {QStringLiteral("writing table constraints"), QStringLiteral("Gravando as restrições das tabelas")},
        {QStringLiteral("writing referential constraints"), QStringLiteral("Gravando as chaves estrangeiras")},
        {QStringLiteral("writing check constraints"), QStringLiteral("Gravando as restrições de verificação")},
        {QStringLiteral("writing sql roles"), QStringLiteral("Gravando os papéis de acesso")},
        {QStringLiteral("writing names mapping"), QStringLiteral("Gravando o mapeamento de nomes")},
        {QStringLiteral("writing mapping"), QStringLiteral("Gravando o mapeamento de nomes")},
        {QStringLiteral("writing security classes"), QStringLiteral("Gravando as classes de segurança")},
        {QStringLiteral("writing packages"), QStringLiteral("Gravando os pacotes")},
        {QStringLiteral("writing types"), QStringLiteral("Gravando os tipos")},
        {QStringLiteral("writing views"), QStringLiteral("Gravando as visões")},
        {QStringLiteral("writing database create grants"), QStringLiteral("Gravando as permissões de criação")},
        {QStringLiteral("writing publications"), QStringLiteral("Gravando as publicações")},
    };
    return e;
}

// A pattern and the log line it gives. The text may leave a capture out, as the page size rule
// does with the database name in %1.
struct RegraGbak {
    QRegularExpression padrao;
    QString texto;   // %1, %2: the pattern's captures
};

// Lines with a name or a number in them.
const QList<RegraGbak> &regrasGbak()
{
    // The patterns are tried in this order, are anchored at both ends and, unlike the step table,
    // are case-sensitive. The table data rule has to be met before the general "writing " test in
    // traduz, which would otherwise drop the line.
    static const QList<RegraGbak> r{
        {QRegularExpression(QStringLiteral("^readied database (.+) for backup$")),
         QStringLiteral("Banco de dados %1 pronto para a cópia")},
        {QRegularExpression(QStringLiteral("^creating file (.+)$")), QStringLiteral("Criando o arquivo %1")},
        {QRegularExpression(QStringLiteral("^database (.+) has a page size of (\\d+) bytes\\.?$")),
         QStringLiteral("Páginas do banco de dados: %2 bytes")},
        {QRegularExpression(QStringLiteral("^writing data for table (.+)$")), QStringLiteral("Copiando os dados da tabela %1")},
        {QRegularExpression(QStringLiteral("^(\\d+) records? written$")), QStringLiteral("    %1 registro(s) copiado(s)")},
        {QRegularExpression(QStringLiteral("^closing file, committing, and finishing\\.?\\s*(\\d+) bytes written$")),
         QStringLiteral("Cópia concluída: %1 bytes gravados")},
    };
    return r;
}

} // namespace

QString LogBackup::traduz(const QString &linha)
{
    QString t = linha.trimmed();
    // Cuts the five characters of "gbak:" and the spaces after it, so "gbak:    120 records
    // written" becomes "120 records written" and can meet the anchored patterns.
    if (t.startsWith(QLatin1String("gbak:"), Qt::CaseInsensitive))
        t = t.mid(5).trimmed();
    if (t.isEmpty())
        return QString();

    const auto etapa = etapasGbak().constFind(t.toLower());
    if (etapa != etapasGbak().constEnd())
        return etapa.value();
    for (const RegraGbak &r : regrasGbak()) {
        const QRegularExpressionMatch m = r.padrao.match(t);
        if (m.hasMatch()) {
            QString s = r.texto;
            // Capture 1 fills %1, capture 2 fills %2; number 0 would be the whole match and is
            // skipped. "120 records written" gives "    120 registro(s) copiado(s)".
            for (int i = 1; i <= m.lastCapturedIndex(); ++i)
                s.replace(QStringLiteral("%") + QString::number(i), m.captured(i));
            return s;
        }
    }
    // The rights are written without a step of their own: one line says so.
    if (t.startsWith(QLatin1String("writing privilege for "))) {
        // Only the first right of a run gives a line. The set is not emptied here, so an object
        // used for a second backup would leave the rights line out.
        if (resumidos_.contains(QStringLiteral("privilegios")))
            return QString();
        resumidos_.insert(QStringLiteral("privilegios"));
        return QStringLiteral("Gravando as permissões de acesso");
    }
    // Every other "writing <something> <name>" is a detail of the step under way (a column,
    // a domain, an index, a generator and its value, a trigger ...).
    if (t.startsWith(QLatin1String("writing ")))
        return QString();
    // The line as received goes back, not t, so an unknown message keeps its "gbak:" prefix and
    // loses only the spaces around it.
    return linha.trimmed();
}

} // namespace vx::backup
