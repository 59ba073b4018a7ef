#pragma once
// The station's clock.  Everything that asks "what time is it here" goes through it, so
// tests can put the program at any moment without waiting.

#include <QDate>
#include <QDateTime>
#include <functional>

namespace vx {

QDateTime agoraLocal();
inline QDate hojeLocal() { return agoraLocal().date(); }
// Replaces the clock (tests); an empty function restores the system clock.
void instalaRelogio(std::function<QDateTime()> relogio);
// True while no other clock is installed (agoraLocal is the system's).
bool relogioDoSistema();

} // namespace vx
