#pragma once
// The backup reminder shown after every login.
//
// DatabaseName.INI, section "Backup": "Ativo" (1 on, default 1) and "Dias" (the reminder
// period, default 7).  When the station has it on, the settings row decides
// (CONTROLE.ATIVOBACKUP, empty reads as 0).  The user is warned when no backup was ever
// recorded (CONTROLE.DTBACKUP empty) or when the last one is "Dias" days old or older, and
// always from 30 days on.

#include <QDate>
#include <QString>

namespace vx {

struct SituacaoBackup {
    int iniAtivo = 1;      // [Backup] Ativo
    int iniDias = 7;       // [Backup] Dias
    int ativoBackup = 0;   // CONTROLE.ATIVOBACKUP (read only when iniAtivo is 1)
    QDate dtBackup;        // CONTROLE.DTBACKUP; invalid when empty
};

// Longest reminder period, whatever "Dias" says.
constexpr int DiasMaximoBackup = 30;

// The warning to show, or an empty text when there is none.
QString LembreteBackup(const SituacaoBackup &s, const QDate &hoje);

// With the INI values read at start-up and the settings row as it stands, shows the
// warning when due (warning dialog, OK).
void AvisaBackup(int iniAtivo, int iniDias);

} // namespace vx
