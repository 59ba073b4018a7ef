/*
 * Turns a failed write into the end of a Portuguese sentence. MotivoFalhaGravacao goes by the
 * error number first and, for 0 or a number it has no text for, asks ProblemaDeGravacao, which
 * examines the folder and the file as they stand now; the two Mensagem functions put that cause
 * into a whole sentence. Nothing here changes the disk, and a cause that went away since the
 * failure is not found.
 */
#include "core/falha_arquivo.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vx {

namespace {

QString nativo(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// The folder that would hold `caminho` ("" for a bare name: the current one).
QString pastaDe(const QString &caminho)
{
    return QFileInfo(caminho).absolutePath();
}

// Full means fewer than 4 blocks open to ordinary users (f_bavail leaves out root's reserve), or
// no inode left: 3 blocks is full, 4 is not while inodes remain. File systems that do not count
// inodes give f_files as 0, and their f_favail of 0 is then no sign. A failed statvfs counts as
// not full.
bool discoCheio(const QString &pasta)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &s) != 0)
        return false;
    // Less than a few blocks free: the last write did not fit.
    return s.f_bavail < 4 || (s.f_favail == 0 && s.f_files > 0);
}

// The process's own limit (RLIMIT_FSIZE) can stop a write on an empty disk. A file exactly at the
// limit counts, since not one more byte fits.
bool passouDoLimite(const QString &caminho)
{
    struct rlimit l {};
    if (::getrlimit(RLIMIT_FSIZE, &l) != 0 || l.rlim_cur == RLIM_INFINITY)
        return false;
    const QFileInfo fi(caminho);
    return fi.exists() && rlim_t(fi.size()) >= l.rlim_cur;
}

} // namespace

QString MotivoFalhaGravacao(const QString &caminho, int erroSistema)
{
    const QString pasta = pastaDe(caminho);
    const QFileInfo fp(pasta);
    // What the error number says plainly.
    switch (erroSistema) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo que o sistema permite gravar");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case EISDIR:
        return QStringLiteral("já existe uma pasta com esse nome");
    case ENOTDIR:
    case ENOENT:
        // With the folder in place these two numbers name no clear cause, so the checks further
        // down decide.
        if (!fp.isDir())
            return QStringLiteral("a pasta \"%1\" não existe").arg(nativo(pasta));
        break;
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para gravar na pasta \"%1\"").arg(nativo(pasta));
    case EIO:
        return QStringLiteral("o disco falhou ao gravar (erro de entrada e saída)");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    default:
        break;
    }
    // Otherwise what the folder and the file tell now.
    const QString problema = ProblemaDeGravacao(caminho);
    if (!problema.isEmpty())
        return problema;
    if (erroSistema != 0)
        return QStringLiteral("o sistema recusou a gravação (erro nº %1)").arg(erroSistema);
    return QStringLiteral("o sistema recusou a gravação");
}

QString ProblemaDeGravacao(const QString &caminho)
{
    const QFileInfo fi(caminho);
    const QString pasta = pastaDe(caminho);
    const QFileInfo fp(pasta);
    if (fi.isDir())
        return QStringLiteral("já existe uma pasta com esse nome");
    // Must come before the access() test, which fails for a missing folder too and would report it
    // as a lack of permission.
    if (!fp.exists())
        return QStringLiteral("a pasta \"%1\" não existe").arg(nativo(pasta));
    if (!fp.isDir())
        return QStringLiteral("\"%1\" não é uma pasta").arg(nativo(pasta));
    if (discoCheio(pasta))
        return QStringLiteral("o disco está cheio");
    if (passouDoLimite(caminho))
        return QStringLiteral("o arquivo passou do tamanho máximo que o sistema permite gravar");
    // errno is read right after access(), before another call can change it.
    if (::access(QFile::encodeName(pasta).constData(), W_OK) != 0)
        return errno == EROFS ? QStringLiteral("o disco só permite leitura")
                              : QStringLiteral("não há permissão para gravar na pasta \"%1\"").arg(nativo(pasta));
    if (fi.exists() && !fi.isWritable())
        return QStringLiteral("não há permissão para gravar o arquivo");
    return QString();
}

QString MensagemFalhaGravacao(const QString &caminho, int erroSistema)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
        .arg(nativo(caminho), MotivoFalhaGravacao(caminho, erroSistema));
}

QString MensagemFalhaCriacao(const QString &caminho, int erroSistema)
{
    return QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.")
        .arg(nativo(caminho), MotivoFalhaGravacao(caminho, erroSistema));
}

} // namespace vx
