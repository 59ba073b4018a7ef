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
