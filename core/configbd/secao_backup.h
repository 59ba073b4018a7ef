#pragma once
// The backup settings of DatabaseName.INI (section "Backup") for a database location.
//
// The backup refuses to start without "ServerName" and "DatabaseName"; a new INI gets
// them for the database it names, so the first backup works without editing the file:
//   ServerName    the server that runs the backup: the host of "host:path", "localhost"
//                 for a file of this station;
//   DatabaseName  the database exactly as "Path" names it (the backup compares the two);
//   Dias, Ativo   the reminder's defaults (7 days, on), written so the user sees them.
// scripts/grava-ini.sh writes the same entries for ./run.sh.

#include <QString>

namespace vx {

class ArquivoIni;

namespace configbd {

// The "ServerName" for a database location.
QString ServidorDoCaminho(const QString &caminho);

// Writes the entries above unless the section already has "ServerName" or
// "DatabaseName" (settings the user made are kept).  False when the file could not be
// written (ini.erro() tells why).
bool GravaSecaoBackup(ArquivoIni &ini, const QString &caminho);

} // namespace configbd
} // namespace vx
