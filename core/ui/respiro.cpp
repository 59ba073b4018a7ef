/*
 * Throttles event processing with one timer, started at construction and restarted after each
 * pass, so both call forms share the same interval.
 */
#include "core/ui/respiro.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace vx {

Respiro::Respiro(QEventLoop::ProcessEventsFlags flags, int intervaloMs) : flags_(flags), intervaloMs_(intervaloMs)
{
    relogio_.start();
}

void Respiro::operator()()
{
    if (relogio_.elapsed() < intervaloMs_)
        return;
    QCoreApplication::processEvents(flags_);
    relogio_.restart();
}

void Respiro::operator()(QProgressBar *barra, int valor)
{
    // A value skipped here is not kept for later.
    if (relogio_.elapsed() < intervaloMs_ && valor != barra->maximum())
        return;
    barra->setValue(valor);
    QCoreApplication::processEvents(flags_);
    relogio_.restart();
}

} // namespace vx
