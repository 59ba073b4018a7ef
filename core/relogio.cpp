/*
 * Reads the time from the installed function, or from the system when there is none; the day comes
 * from a fixed date while a counter of live scopes is above zero.
 */
#include "relogio.h"

namespace vx {

namespace {
std::function<QDateTime()> &relogioInstalado()
{
    static std::function<QDateTime()> r;
    return r;
}
// The day of the DiaFixo scopes alive, and how many there are.
QDate diaFixo;
int escoposDiaFixo = 0;
} // namespace

QDate HojeLocal()
{
    return escoposDiaFixo > 0 ? diaFixo : AgoraLocal().date();
}

DiaFixo::DiaFixo()
{
    if (escoposDiaFixo++ == 0)
        diaFixo = AgoraLocal().date();
}

DiaFixo::DiaFixo(const QDate &dia)
{
    // Only the step from 0 to 1 sets the day; a nested scope (1 to 2) ignores the day it is given.
    if (escoposDiaFixo++ == 0)
        diaFixo = dia;
}

DiaFixo::~DiaFixo()
{
    if (--escoposDiaFixo == 0)
        diaFixo = QDate();
}

QDateTime AgoraLocal()
{
    const auto &r = relogioInstalado();
    return r ? r() : QDateTime::currentDateTime();
}

void InstalaRelogio(std::function<QDateTime()> relogio)
{
    relogioInstalado() = std::move(relogio);
}

bool RelogioDoSistema()
{
    return !relogioInstalado();
}

} // namespace vx
