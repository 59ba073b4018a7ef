#pragma once
// Temporary files of writers that may be killed half-way: each writer holds a lock on its
// temporary while it lives, and a later run removes the temporaries of its own name pattern
// that nobody holds (left by a run that was killed), never one that a running writer is
// still writing (another station writing into the same folder).

#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// A lock held on `caminho` while the returned descriptor stays open (close it with
// soltaTrava); -1 when the file cannot be opened or another holds the lock.
int TravaArquivo(const QString &caminho);
void SoltaTrava(int &descritor);

// Removes the files of `pasta` matching any of `filtros` (QDir name filters) for which
// `aceita` (when given) says yes and that no writer holds.  Gives how many went.
int RemoveTemporariosAbandonados(const QString &pasta, const QStringList &filtros,
                                 const std::function<bool(const QString &nome)> &aceita = {});

} // namespace vx
