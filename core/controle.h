#pragma once
// The settings row CONTROLE, read and written through FModule->IBDSControle.
//
// The dataset is opened at login and kept open: the values are those read then (a change
// made elsewhere is seen after the next login).  A reader opens it when it is closed.
//
// Kinds of values: yes/no texts, where only "Sim" means yes (empty or anything else is
// no); codes compared with fixed texts ("000", "002"...); integers and decimals, where an
// empty value reads as 0; folders; dates, where empty means none.
//
// A writer reads the row again, puts it into edit, sets its column and posts: the modify
// statement writes back every column, so the row is read first to write back what the
// database holds now rather than what was read at login (another station's change would be
// undone).  The post is committed at once, and the readers then see the row as read anew.

#include "core/db/fixo.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace vx::Controle {

// The column as text ("" when empty).
QString TextoDoControle(const QString &coluna);
// True only when the column holds "Sim".
bool SimDoControle(const QString &coluna);
// The column as an integer; 0 when empty.
int InteiroDoControle(const QString &coluna);
// The column as a fixed-point number; 0 when empty.
Fixo DecimalDoControle(const QString &coluna);
// The column as a date; an invalid date when empty.
QDate DataDoControle(const QString &coluna);

// Sets one column and posts (committed at once).
void GravaNoControle(const QString &coluna, const QVariant &valor);
// The writers of the program: the backup's date, the last folders chosen for the fiscal
// files, and the NF-e exchange folders.
void GravaDtBackup(const QDate &data);
void GravaSisifDest(const QString &pasta);
void GravaDiefDest(const QString &pasta);
void GravaSefazCeDest(const QString &pasta);
void GravaNFeIn(const QString &pasta);
void GravaNFeOut(const QString &pasta);

} // namespace vx::Controle
