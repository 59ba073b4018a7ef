#pragma once
// Keys the user types ahead of the program.  The window system hands each key to the window
// that has the keyboard when the key is struck, and the program reads it when it gets
// there: a key struck while a rule looked something up waits for the window the user was
// typing in, and is read only after the rule went on, perhaps opening a modal window (a
// lookup list, a question) over that window.  Qt then drops it: a window under a modal one
// takes no keys, and a window already hidden or gone (a list that closed, a question
// answered) takes none either.  Two pieces keep those keys:
//
//  - InstalaDesvioTeclas (at start-up): a key the X server addressed to a window of the
//    program that cannot take it now (under a modal window, hidden, or gone) goes to the
//    window that takes the keyboard now: the modal window in front, else the window with
//    the focus, else the window the last modal window went back to.  Such a key is
//    remembered as typed for the window it was addressed to (TeclaDesviada).  A key that
//    reaches a hidden window (on any platform, typed or posted: read while a list was still
//    up, handed over after it closed) goes the same way.  While a popup is up (a completion
//    list, a combo's list) Qt gives it every key, and none is turned.
//  - ExecutaComTeclado shows a modal dialog as exec() does, but first waits for the window
//    system to give it the keyboard, reading meanwhile nothing that is input: until the
//    program has read that the dialog has the keyboard, Qt hands every key to the window that
//    had it (whatever window the X server addressed the key to), now under the dialog, and
//    drops it there.  The wait ends when the dialog has the keyboard (or no window under it
//    does), however long the window manager takes, within a bound for one that never gives it.
//  - TeclasAdiante, while one modal window is up: the keys typed for the program's other
//    windows (posted to them, or turned away from them as above) are
//      Entrega: read before the window shows and delivered, in the order typed, to its field
//               with the focus once it is up (a lookup list: what was typed while it opened
//               is its search), or
//      Devolve: held, with the keys the window itself does not take (guarda), and given
//               back in the order typed to the window they were typed in once the modal
//               window is gone (a question takes no answer from keys typed before it
//               appeared, and those keys are not lost).  A modifier alone (the Alt of an
//               Alt+S struck as the window came up) is not held: it is the window's, and the
//               chord's key, held or not, carries its modifiers with it.
//    A key for a modal window opened over this one (a chooser over a form), or for a popup
//    not its own, is that window's: never taken.  What a list leaves unread goes back the
//    same way.  Either way the window the modal
//    one returns to is, from then on, where keys addressed to windows that are gone go.
//  - Keys struck after the modal window was answered (Alt+S, then the next field's text
//    at once) are read while it closes, before the rule that opened it goes on (its answer
//    clears the next field, or loads it), or wait for the window the user was typing in.
//    Once the window is hidden every key for it, for that window or for a hidden one is
//    held, behind the keys held before; when the modal window is done they all wait for the
//    program to read its input again (the rule has gone on, the focus is in the next
//    field) and are then handed on, in the order typed, to the window they were typed in
//    (its field with the focus then), never to the closed window.  A modal window the rule
//    opens meanwhile takes them as keys typed ahead of it.

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QDialog;
class QKeyEvent;
class QWidget;
class QWindow;

namespace vx {

// Installs the turning of keys (at the window-system level on X11 only), and the combos'
// search by the keys' own times (busca_combo.h).
void InstalaDesvioTeclas();

// Shows the dialog modally (QDialog::exec) once it has the keyboard; its result.  Answered
// while it waited for the keyboard (the keys typed ahead of it closed it), that answer.
int ExecutaComTeclado(QDialog &dialogo);

// A key the window system addressed to another window, turned to the one it reached.
struct TeclaDesviada {
    bool desviada = false;
    QPointer<QWindow> janela;   // the window it was addressed to (null when gone)
};
// Whether e is such a key (each key is told once).
TeclaDesviada DesvioDaTecla(const QKeyEvent &e);

class TeclasAdiante : public QObject {
public:
    enum class Modo { Entrega, Devolve };

    // modal: the window about to be shown; origem: the window the user was typing in (the
    // one it goes back to).
    TeclasAdiante(QWidget *modal, QWidget *origem, Modo modo);
    ~TeclasAdiante() override;
    TeclasAdiante(const TeclasAdiante &) = delete;
    TeclasAdiante &operator=(const TeclasAdiante &) = delete;

    // Entrega: reads what is waiting (timers left alone) before the modal window is shown,
    // keeping the keys typed in the other windows; a click that waited with them is dropped,
    // as the modal window would drop it.
    void recolhe();
    // Devolve: a key typed at the modal window that it does not take, held with the others.
    void guarda(const QKeyEvent &e);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Tecla {
        std::unique_ptr<QKeyEvent> evento;
        QPointer<QWindow> janela;
    };
    class Retidas;
    // The keys of the last modal window done that are still to be handed on (none: null).
    static Retidas *retidas_;
    void guardaPara(const QKeyEvent &e, QWindow *janela);
    void entrega();
    QWindow *janelaDaOrigem() const;

    QPointer<QWidget> modal_;
    QPointer<QWidget> origem_;
    Modo modo_;
    std::deque<Tecla> teclas_;
    bool recolhendo_ = false;
    bool fechado_ = false;   // hidden after it was up (answered, chosen, abandoned)
    // The window it was shown over made its transient parent while it is up, in place of
    // this one.
    QPointer<QWindow> paiAntes_;
    bool trocouPai_ = false;
};

} // namespace vx
