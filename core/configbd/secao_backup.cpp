/*
 * Derives the backup server from a database location and fills in the backup settings of an INI
 * that names neither server nor database.
 */
#include "core/configbd/secao_backup.h"

#include "core/arquivoini.h"

namespace vx::configbd {

namespace {
const QString Secao = QStringLiteral("Backup");
}

QString ServidorDoCaminho(const QString &caminho)
{
    // "host:path" (the host at least two characters: "C:\..." is a drive letter).
    const int doisPontos = caminho.indexOf(QLatin1Char(':'));
    // "SRV1:D:\BASE\X.FDB" gives "SRV1"; a slash before the colon marks a local path instead.
    if (doisPontos > 1 && !caminho.left(doisPontos).contains(QLatin1Char('/')))
        return caminho.left(doisPontos);
    return QStringLiteral("localhost");
}

bool GravaSecaoBackup(ArquivoIni &ini, const QString &caminho)
{
    if (ini.existeChave(Secao, QStringLiteral("ServerName")) || ini.existeChave(Secao, QStringLiteral("DatabaseName")))
        return true;
    // The chain stops at the first failed write; Dias and Ativo already present keep their values.
    return ini.gravaTexto(Secao, QStringLiteral("ServerName"), ServidorDoCaminho(caminho))
           && ini.gravaTexto(Secao, QStringLiteral("DatabaseName"), caminho)
           && (ini.existeChave(Secao, QStringLiteral("Dias")) || ini.gravaInteiro(Secao, QStringLiteral("Dias"), 7))
           && (ini.existeChave(Secao, QStringLiteral("Ativo")) || ini.gravaInteiro(Secao, QStringLiteral("Ativo"), 1));
}

} // namespace vx::configbd
