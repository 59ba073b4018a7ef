#pragma once
// The database location written to DatabaseName.INI ("Path") for a file the user chose.
//
// A file on this station is stored as it is.  A file on a network share is stored as the
// server itself names it: server, ":", the share's drive letter, ":", and the path inside
// the share with backslashes (a share D of server SRV1 holding \BASE\X.FDB gives
// SRV1:D:\BASE\X.FDB), so that the database engine of that server opens it as its own
// file.  The drive letter is the first letter of the share's name (a share named DADOS
// gives D).
//
// A share is recognised in the name itself (\\SRV1\D\BASE\X.FDB, //SRV1/D/BASE/X.FDB,
// smb://SRV1/D/BASE/X.FDB), in a folder the desktop mounted (…/gvfs/smb-share:server=srv1,
// share=d/BASE/X.FDB) or under a mount point of a share (cifs, smb3) of the mount table.

#include <QList>
#include <QString>

namespace vx::configbd {

// The rule on a drive text as the drive lists show it ("c: [SISTEMA]" for a local
// drive, "f: \\SRV1\D" for a mapped share) and the full file name on that drive:
//   - a drive text without "\\" is local: the file name itself;
//   - otherwise the server name starts after the last "\\", ends before the last single
//     backslash, and the character after that backslash is the drive letter; the result
//     is server + ":" + letter + ":" + the file name from its first backslash on.
// Empty when no path can be made of them (no backslash in the file name, no drive letter
// after the server).
QString CaminhoDaUnidade(const QString &unidade, const QString &arquivo);

// One line of the mount table.
struct Montagem {
    QString origem;  // "//SRV1/D", "/dev/sda1"
    QString ponto;   // "/mnt/srv1d"
    QString tipo;    // "cifs", "ext4"
};

// The mount table of the station (/proc/mounts).
QList<Montagem> LeMontagens();

// The share that holds the file, if any.
struct Compartilhamento {
    QString servidor;  // "SRV1"
    QString nome;      // "D" (the share)
    QString resto;     // "\BASE\X.FDB": the path inside the share, with backslashes
};
// True when arquivo lies on a share (by its name or under a mount point of one).
bool CompartilhamentoDe(const QString &arquivo, const QList<Montagem> &montagens, Compartilhamento &c);

// What "Path" gets for the file: the server's path of a file on a share, else the file
// as given (a local file, or a "host:path" typed for a database server).  Empty when a
// share path cannot be made.
QString CaminhoBanco(const QString &arquivo, const QList<Montagem> &montagens);

// DatabaseName.INI keeps the database password: readable and writable by its owner only.
// Sets that mode on an existing file (the INI writes that follow keep it; a missing file is
// made so by its first write, ArquivoIni with soDono).  False when the mode cannot be set.
bool ProtegeArquivoIni(const QString &caminho);

} // namespace vx::configbd
