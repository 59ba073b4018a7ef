/*
 * Decides whether a backup warning is due and shows it. AvisaBackup gathers the settings and
 * today's date; LembreteBackup only computes from what it is given.
 */
#include "core/principal/lembrete_backup.h"

#include "core/controle.h"
#include "core/mensagens.h"
#include "core/relogio.h"

namespace vx {

QString LembreteBackup(const SituacaoBackup &s, const QDate &hoje)
{
    int ativo = s.iniAtivo;
    // Both switches must be 1: the settings row can silence a station, but not turn on one whose
    // INI has it off.
    if (ativo == 1)
        ativo = s.ativoBackup;
    if (ativo != 1)
        return QString();

    if (!s.dtBackup.isValid())
        return QStringLiteral("Atenção!!!\r\rNão existe registro de backup no sistema.\r\rAvise ao responsável!");

    const qint64 dias = s.dtBackup.daysTo(hoje);
    // With a period of 7, day 6 is silent and day 7 warns; with 45, day 29 is silent and day 30
    // warns.
    if (dias < s.iniDias && dias < DiasMaximoBackup)
        return QString();
    return QStringLiteral("Atenção!!!\r\rJá se passaram ") + QString::number(dias)
         + QStringLiteral(" dias desde o último backup.") + QStringLiteral("\r\r") + QStringLiteral("Avise ao responsável!");
}

void AvisaBackup(int iniAtivo, int iniDias)
{
    SituacaoBackup s;
    s.iniDias = iniDias;
    s.iniAtivo = iniAtivo;
    s.dtBackup = Controle::DataDoControle(QStringLiteral("DTBACKUP"));
    if (s.iniAtivo == 1)
        s.ativoBackup = Controle::InteiroDoControle(QStringLiteral("ATIVOBACKUP"));
    const QString aviso = LembreteBackup(s, HojeLocal());
    if (!aviso.isEmpty())
        MsgCuidado(aviso);
}

} // namespace vx
