#pragma once
// The zip of a backup: files added to a zip archive with progress events, as the backup
// form shows them.
//
// The archive is written beside its final name and put in place only when every file went
// in, so a failure (a folder that cannot be written, a file that cannot be read, a full
// disk, a cancel) never leaves a half-written archive under the chosen name; an archive
// that already had that name keeps its other entries (an entry of the same name is
// replaced), as adding to an archive does.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::backup {

// Events of one adding, in this order: total size, total files, then per file "new file"
// and its progress, and "end of batch" once everything went in.
struct EventosZip
{
    std::function<void(qint64 bytes)> tamanhoTotal;
    std::function<void(int arquivos)> totalArquivos;
    std::function<void(const QString &arquivo, qint64 bytes)> novoArquivo;
    std::function<void(qint64 bytes)> progresso;   // bytes just done
    std::function<void()> fimLote;
    // Asked between two blocks: false cancels the adding (nothing is kept).
    std::function<bool()> continua;
};

enum class ResultadoZip {
    Ok,              // every file went in
    Erro,            // the archive could not be written (see the error text)
    NadaAdicionado   // no file to add (none of them exists), or the adding was cancelled
};

// The name a file is stored under: its full name without the root ("keep directory
// names"), with "/" separators.
QString NomeNoZip(const QString &arquivo);

// Adds the files (missing ones are skipped) to the archive at compression level nivel
// (0..9).  erro receives the reason of an Erro.
ResultadoZip AdicionaAoZip(const QString &zip, const QStringList &arquivos, const EventosZip &eventos,
                           int nivel = 9, QString *erro = nullptr);

struct EntradaZip
{
    QString nome;
    qint64 compactado = 0;
    qint64 tamanho = 0;
    QDateTime dataHora;
};

// The entries of an archive in archive order (empty when it cannot be read).
QList<EntradaZip> EntradasZip(const QString &zip);

} // namespace vx::backup
