#pragma once
// The parts of a backup that do not depend on the form: the names of its files, the files
// that go into the zip, and the record of a successful backup in the database.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vx::backup {

// Name of the file folder "Backup" under the program folder, where the ".gbk" are written.
inline constexpr QLatin1String PastaBackup{"Backup"};

// "Backup_" + the date as yyyymmdd + "_" + the time as hhmmss + extensao (".zip", ".gbk").
QString NomeBackup(const QDateTime &momento, const QString &extensao);

// The folder of a file name: the name up to and including its last "\" or "/"; the whole
// name when it has neither.
QString PastaDeArquivo(const QString &arquivo);

// Where the backup service reaches the database the settings name ([Backup] ServerName and
// DatabaseName), from the machine the program runs on; `conexao` is the program's own
// database location ([DatabaseName] Path).  Never asked of the user:
//   - "host:path" is on that server: the server makes the backup and sends it here;
//   - a file path the program's connection reaches through a server (DatabaseName written
//     as the server names the file) is on that server: through the connection's address;
//   - a file path with a ServerName of another machine is on that machine: "ServerName:path";
//   - otherwise it is a file of this machine, backed up by this program's own engine.
QString BancoDoBackup(const QString &serverName, const QString &databaseName, const QString &conexao);

// The INI files of a folder (".INI" in any letter case), in name order, full names.
QStringList ArquivosIni(const QString &pasta);

// The texts a backup writes in its log row MOVBCK: the zip's full name and the stamp of
// the current user and moment, each enciphered under the program's internal name.
QString EnderecoCifrado(const QString &zip);
QString CarimboBackup();

// Records a successful backup through the main data module (each write committed at once;
// throws db::ErroBanco): the MOVBCK row of the zip, and CONTROLE.DtBackup := today, from
// which the start-up reminder counts the days since the last backup.
void RegistraMovBck(const QString &zip);
void GravaDtBackup();

} // namespace vx::backup
