#pragma once
// Lets the application repaint during a long loop a few times a second rather than at
// every step: a loop over thousands of rows that called processEvents at each one spent
// most of its time repainting its progress bars.  A progress bar repaints itself at once,
// inside setValue, whenever its value changes visibly, so a bar advanced at every step is
// given its value here, at the same pace (and always at its end).
//
//     Respiro respira;
//     for (...) respira(barra, ++n);

#include <QElapsedTimer>
#include <QEventLoop>

class QProgressBar;

namespace vx {

class Respiro
{
public:
    explicit Respiro(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int intervaloMs = 50);
    // Processes the pending events when the interval has passed since the last time.
    void operator()();
    // Sets the bar to `valor` and processes the pending events when the interval has
    // passed, or when the value is the bar's maximum.
    void operator()(QProgressBar *barra, int valor);

private:
    QEventLoop::ProcessEventsFlags flags_;
    int intervaloMs_;
    QElapsedTimer relogio_;
};

} // namespace vx
