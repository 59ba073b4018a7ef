/*
 * Builds and turns the status bar's banner text and reads the lock key lights. The caller keeps
 * the text and the reference time and passes both to AvancaFaixa at each tick; nothing is stored
 * here.
 */
#include "core/principal/faixa.h"

#include <QDir>
#include <QFile>

namespace vx::faixa {

namespace {

// The maker's trademark as the banner shows it (6 characters).
QString marca() { return QStringLiteral("QUELTA"); }

} // namespace

QString EmpresaDaFaixa() { return QStringLiteral("Quelta Sistemas e Automação Comercial Ltda"); }
QString EnderecoWeb() { return QStringLiteral("www.quelta.com.br"); }

QString TextoDaFaixa()
{
    const auto brancos = [](int n) { return QString(n, QLatin1Char(' ')); };
    // The web address starts at index 11 + 6 + 13 + 42 + 12 = 84, so it reaches the left edge
    // after 84 turns, and 72 more complete the 156.
    return brancos(11) + marca() + brancos(13) + EmpresaDaFaixa() + brancos(12) + EnderecoWeb() + brancos(13) + EmpresaDaFaixa();
}

QString Gira(const QString &texto)
{
    if (texto.size() < 2)
        return texto;
    return texto.mid(1) + texto.at(0);
}

bool EmPausa(const QString &texto)
{
    // The comparison is case-sensitive, so "Quelta" in the company name does not count as the
    // trademark.
    return texto.mid(11, 6) == marca() || texto.left(17) == EnderecoWeb();
}

bool AvancaFaixa(QString &texto, QDateTime &referencia, const QDateTime &agora)
{
    // At exactly 10000 ms the text still rests. Between resting places referencia stays old, so
    // each tick turns the text.
    if (referencia.msecsTo(agora) <= PausaMs)
        return false;
    texto = Gira(texto);
    if (EmPausa(texto))
        referencia = agora;
    return true;
}

QString TextoTeclado(bool numLock, bool capsLock)
{
    if (numLock && capsLock)
        return QStringLiteral("Num Lock - Caps Lock");
    if (capsLock)
        return QStringLiteral("Caps Lock");
    if (numLock)
        return QStringLiteral("Num Lock");
    return QString();
}

namespace {

bool algumaLuzAcesa(const QDir &leds, const QString &sufixo)
{
    const QStringList nomes = leds.entryList({QStringLiteral("*::") + sufixo}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &n : nomes) {
        QFile f(leds.filePath(n + QStringLiteral("/brightness")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const int brilho = f.readAll().trimmed().toInt(&ok);
        // A light that cannot be read or holds no number is passed over, and the next keyboard is
        // tried.
        if (ok && brilho > 0)
            return true;
    }
    return false;
}

} // namespace

EstadoTeclas LeEstadoTeclas()
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    EstadoTeclas e;
    if (!leds.exists())
        return e;
    e.numLock = algumaLuzAcesa(leds, QStringLiteral("numlock"));
    e.capsLock = algumaLuzAcesa(leds, QStringLiteral("capslock"));
    return e;
}

} // namespace vx::faixa
