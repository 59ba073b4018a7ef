/*
 * A non-blocking flock tells abandoned files from live ones, since the kernel drops a lock when
 * its holder dies.
 */
#include "core/temporarios.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vx {

int TravaArquivo(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SoltaTrava(int &descritor)
{
    if (descritor >= 0)
        ::close(descritor);
    // A second call then does nothing, instead of closing a reused descriptor number.
    descritor = -1;
}

int RemoveTemporariosAbandonados(const QString &pasta, const QStringList &filtros,
                                 const std::function<bool(const QString &nome)> &aceita)
{
    // QDir takes an empty path as the current directory, which would be swept instead.
    if (pasta.trimmed().isEmpty())
        return 0;
    const QDir dir(pasta);
    int removidos = 0;
    for (const QString &n : dir.entryList(filtros, QDir::Files | QDir::Hidden | QDir::System)) {
        if (aceita && !aceita(n))
            continue;
        const QString caminho = dir.filePath(n);
        int fd = TravaArquivo(caminho);
        if (fd < 0)
            continue;
        // Removed with the lock still held, so no other TravaArquivo call can lock this file in
        // between.
        if (QFile::remove(caminho))
            ++removidos;
        SoltaTrava(fd);
    }
    return removidos;
}

} // namespace vx
