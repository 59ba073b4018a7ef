#pragma once
// A typist who types ahead of the program.  The window system hands each key to the window
// that has the focus when the key is struck and the program reads it when it gets there: a
// key struck while a rule is still looking something up waits in the queue of the window the
// user was typing in, and reaches the program only after the rule has gone on (perhaps
// opening a lookup list over that window).
//
//   - teclasNaFila: keys struck while the program was busy, all queued for the window at once
//     (the program reads them when it is free again);
//   - Datilografo: one key every 30 ms, each queued for the window that has the focus at
//     that moment (a key struck while the program is busy waits for it, in order).
//
// Characters are typed as themselves; '\t' is Tab, '\r' is Enter.

#include "core/db/conexao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

namespace vx::teste {

inline int CodigoTecla(QChar c)
{
    if (c == QLatin1Char('\t'))
        return Qt::Key_Tab;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return Qt::Key_Return;
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    const QChar m = c.toUpper();
    if (m.unicode() < 128 && m.isLetterOrNumber())
        return m.unicode();
    return Qt::Key_unknown;
}

// One key struck: its press and release queued for the window.
inline void FilaTecla(QWindow *janela, QChar c)
{
    if (!janela)
        return;
    const int k = CodigoTecla(c);
    const QString texto = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
    QCoreApplication::postEvent(janela, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, texto));
    QCoreApplication::postEvent(janela, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, texto));
}

// The window the keys go to: the one with the focus (the form's own while the program has
// not yet shown another).
inline QWindow *JanelaDoFoco(QWidget *padrao)
{
    if (QWindow *w = QGuiApplication::focusWindow())
        return w;
    return padrao ? padrao->window()->windowHandle() : nullptr;
}

// Every key of teclas struck while the program is busy: queued for form's window now.
inline void TeclasNaFila(QWidget *form, const QString &teclas)
{
    QWindow *janela = form->window()->windowHandle();
    for (const QChar c : teclas)
        FilaTecla(janela, c);
}

// Strikes one key of teclas every intervalo ms, from a thread of its own (the keyboard does
// not wait for the program): each key goes to the window that has the focus at the moment
// it is struck and is read by the program when it gets to it, as the window system queues
// it.  esperaTerminar() runs the program until every key has been struck and read.
class Datilografo : public QObject {
public:
    Datilografo(QWidget *form, const QString &teclas, int intervalo = 30)
        : teclas_(teclas), intervalo_(intervalo)
    {
        janela_.store(JanelaDoFoco(form));
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *w) {
            if (w)
                janela_.store(w);
        });
        batedor_ = std::thread([this] {
            auto momento = std::chrono::steady_clock::now();
            for (const QChar c : teclas_) {
                momento += std::chrono::milliseconds(intervalo_);
                std::this_thread::sleep_until(momento);
                QCoreApplication::postEvent(this, new Batida(c, janela_.load()));
            }
            batidas_.store(true);
        });
    }
    ~Datilografo() override
    {
        if (batedor_.joinable())
            batedor_.join();
    }
    void esperaTerminar(int limiteMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!batidas_.load() && t.elapsed() < limiteMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (batedor_.joinable())
            batedor_.join();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

protected:
    struct Batida : QEvent {
        Batida(QChar c, QWindow *j) : QEvent(tipo()), tecla(c), janela(j) {}
        static QEvent::Type tipo()
        {
            static const int t = QEvent::registerEventType();
            return QEvent::Type(t);
        }
        QChar tecla;
        QWindow *janela;
    };
    bool event(QEvent *e) override
    {
        if (e->type() != Batida::tipo())
            return QObject::event(e);
        auto *b = static_cast<Batida *>(e);
        // The window struck at may be gone since (a list closed): the key is lost with it.
        if (QGuiApplication::allWindows().contains(b->janela)) {
            const int k = CodigoTecla(b->tecla);
            const QString texto(b->tecla);
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, texto);
            QCoreApplication::sendEvent(b->janela, &press);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, texto);
            QCoreApplication::sendEvent(b->janela, &release);
        }
        return true;
    }

private:
    QString teclas_;
    int intervalo_;
    std::atomic<QWindow *> janela_{nullptr};
    std::atomic<bool> batidas_{false};
    std::thread batedor_;
};

// While it lives, every statement sent to the database waits a while first, as on a busy
// server: a lookup then takes several keystrokes' time.
class BancoLento {
public:
    explicit BancoLento(int esperaMs = 40)
        : anterior_(db::InstalaAntesDoComando([esperaMs] { std::this_thread::sleep_for(std::chrono::milliseconds(esperaMs)); }))
    {
    }
    ~BancoLento() { db::InstalaAntesDoComando(anterior_); }
    BancoLento(const BancoLento &) = delete;
    BancoLento &operator=(const BancoLento &) = delete;

private:
    db::GanchoComando anterior_;
};

} // namespace vx::teste
