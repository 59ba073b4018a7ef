#pragma once
// The station's clock.  Everything that asks "what time is it here" goes through it, so
// tests can put the program at any moment without waiting.

#include <QDate>
#include <QDateTime>
#include <functional>

namespace vx {

QDateTime AgoraLocal();
// Today, by the clock; while a DiaFixo lives, the day it read.
QDate HojeLocal();
// One day for a whole run (a report's preparation): while one lives, HojeLocal() gives the
// day the clock gave when the first of them began, so that every row of the run reckons
// with the same day (a run that crosses midnight does not mix two) and none reads the clock.
// Nested ones keep the outer day.  GUI thread only, as the program is.
class DiaFixo
{
public:
    DiaFixo();
    // The day given (read from the clock by the caller) instead of a reading of its own.
    explicit DiaFixo(const QDate &dia);
    ~DiaFixo();
    DiaFixo(const DiaFixo &) = delete;
    DiaFixo &operator=(const DiaFixo &) = delete;
};
// Replaces the clock (tests); an empty function restores the system clock.
void InstalaRelogio(std::function<QDateTime()> relogio);
// True while no other clock is installed (agoraLocal is the system's).
bool RelogioDoSistema();

} // namespace vx
