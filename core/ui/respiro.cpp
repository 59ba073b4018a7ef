#include "core/ui/respiro.h"

#include <QCoreApplication>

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

} // namespace vx
