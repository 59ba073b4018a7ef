#pragma once
// What the main form's status bar shows besides the user and the date: the scrolling
// banner of the first panel and the keyboard state of the fourth.
//
// The banner is a fixed text of 156 characters that turns left one character per tick.
// It stands still for ten seconds after start-up, again whenever the web address reaches
// the left edge and whenever the text is back where it started.

#include <QDateTime>
#include <QString>

namespace vx::faixa {

// The maker's company name and web address as the banner shows them.
QString EmpresaDaFaixa();      // 42 characters
QString EnderecoWeb();  // 17 characters

// 11 blanks, the trademark, 13 blanks, the company name, 12 blanks, the web address, 13
// blanks, the company name again.
QString TextoDaFaixa();

// The text turned left by one character (the first goes to the end).
QString Gira(const QString &texto);

// The text stands at one of its resting places: the trademark at characters 12 to 17
// (the starting position) or the web address at characters 1 to 17.
bool EmPausa(const QString &texto);

// How long the banner rests, in milliseconds.
constexpr qint64 PausaMs = 10000;

// One tick of the banner: when more than PausaMs passed since referencia the text turns
// (and referencia becomes agora when it reaches a resting place); otherwise nothing
// changes.  True when the text turned.  The reference is a full date and time, so that a
// pause begun before midnight ends ten seconds later as any other.
bool AvancaFaixa(QString &texto, QDateTime &referencia, const QDateTime &agora);

// The state of the lock keys as the fourth panel shows it: "Num Lock - Caps Lock",
// "Caps Lock", "Num Lock" or empty.
QString TextoTeclado(bool numLock, bool capsLock);

struct EstadoTeclas {
    bool numLock = false;
    bool capsLock = false;
};

// The lock keys of the station, read from the keyboard lights the system publishes
// (/sys/class/leds/*::numlock and *::capslock; any keyboard with the light on counts).
// Both off when the system publishes none (a remote session).
EstadoTeclas LeEstadoTeclas();

} // namespace vx::faixa
