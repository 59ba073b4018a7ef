#pragma once
// Lets the application repaint during a long loop a few times a second rather than at
// every step: a loop over thousands of rows that called processEvents at each one spent
// most of its time repainting its progress bars.  The bars are still set at every step;
// they are painted when the events are processed.
//
//     Respiro respira;
//     for (...) { barra->setValue(++n); respira(); }

#include <QElapsedTimer>
#include <QEventLoop>

namespace vx {

class Respiro
{
public:
    explicit Respiro(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int intervaloMs = 50);
    // Processes the pending events when the interval has passed since the last time.
    void operator()();

private:
    QEventLoop::ProcessEventsFlags flags_;
    int intervaloMs_;
    QElapsedTimer relogio_;
};

} // namespace vx
