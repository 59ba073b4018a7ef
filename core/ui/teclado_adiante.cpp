#include "core/ui/teclado_adiante.h"

#include "core/ui/busca_combo.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace vx {

namespace {

// A key press or release as the X protocol delivers it: 32 bytes, the same on every server.
struct EventoTeclaX {
    quint8 tipo;       // 2 press, 3 release (the high bit: sent by a client)
    quint8 codigo;     // the key's code (QKeyEvent::nativeScanCode)
    quint16 sequencia;
    quint32 tempo;     // the server's time of the stroke (QKeyEvent::timestamp)
    quint32 raiz;
    quint32 janela;    // the window the key is addressed to
    quint32 filha;
    qint16 raizX, raizY, janelaX, janelaY;
    quint16 estado;
    quint8 mesmaTela;
    quint8 preenche;
};
static_assert(sizeof(EventoTeclaX) == 32, "X key event layout");

struct Desvio {
    quint32 tempo;
    quint8 codigo;
    bool pressao;
    QPointer<QWindow> janela;
};

// The keys turned lately (a key is told once, or forgotten after these many).
std::deque<Desvio> desvios;
constexpr size_t MaxDesvios = 256;
// The window the last modal window went back to.
QPointer<QWindow> janelaDeVolta;

// A list that pops up over a window (a completion list, a combo's list): while it is up it
// takes every key of the program, whichever window it belongs to.
bool popupAberto()
{
    return QApplication::activePopupWidget() != nullptr;
}

// Under a modal window: it takes no keys (as Qt decides it: a popup is never under one).
bool bloqueada(QWindow *w)
{
    QWindow *modal = QGuiApplication::modalWindow();
    return modal && w != modal && w->type() != Qt::Popup && !modal->isAncestorOf(w, QWindow::IncludeTransients);
}

// The window itself, or one of its own (a popup or a tool window it owns).
bool daJanela(QWindow *janela, QWindow *w)
{
    return janela && w && (w == janela || janela->isAncestorOf(w, QWindow::IncludeTransients));
}

// A modifier key pressed or released by itself (Shift, Ctrl, Alt, AltGr, the logo key).
bool modificadorSozinho(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// The window that takes the keyboard now.
QWindow *janelaDoTeclado()
{
    if (QWindow *m = QGuiApplication::modalWindow(); m && m->isVisible())
        return m;
    if (QWindow *f = QGuiApplication::focusWindow(); f && f->isVisible() && !bloqueada(f))
        return f;
    if (janelaDeVolta && janelaDeVolta->isVisible() && !bloqueada(janelaDeVolta))
        return janelaDeVolta;
    return nullptr;
}

QWindow *janelaDoX(quint32 id)
{
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && quint32(w->winId()) == id)
            return w;
    return nullptr;
}

class DesvioTeclasX11 : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        auto *e = static_cast<EventoTeclaX *>(mensagem);
        const quint8 t = e->tipo & 0x7f;
        if ((t != 2 && t != 3) || popupAberto())
            return false;
        QWindow *dirigida = janelaDoX(e->janela);
        if (dirigida && dirigida->isVisible() && !bloqueada(dirigida))
            return false;
        QWindow *alvo = janelaDoTeclado();
        if (!alvo || alvo == dirigida || !alvo->handle())
            return false;
        // The same key, addressed to the window that takes it (Qt reads the window from the
        // event itself).
        e->janela = quint32(alvo->winId());
        e->filha = 0;
        desvios.push_back({e->tempo, e->codigo, t == 2, dirigida});
        if (desvios.size() > MaxDesvios)
            desvios.pop_front();
        return false;
    }
};

// The window a key is handed to takes the keyboard in the program first, if the X server has
// not given it yet (the keys held while a list closed, handed back to the form beneath it; a
// key addressed to a window that is gone, turned to this one).  Qt moves the focus inside a
// window without the keyboard unseen: a key that moves it (Tab, Enter) sends no focus events
// and no focusChanged, so no field is left and no panel entered; those rules would run only
// when the window got the keyboard, after the keys that followed were typed, and a panel's
// step would then write over what they typed.  Made the active window now, its focus moves
// are the ones the user makes, in the order of the keys; when the X server gives it the
// keyboard afterwards, it is the active window already and nothing runs again.
void AtivaParaATecla(QObject *objeto)
{
    QWidget *janela = nullptr;
    if (auto *w = qobject_cast<QWidget *>(objeto))
        janela = w->window();
    else if (auto *jw = qobject_cast<QWindow *>(objeto); jw && jw->isTopLevel())
        janela = QWidget::find(jw->winId());
    if (!janela || janela == QApplication::activeWindow() || !janela->isVisible() || popupAberto())
        return;
    QWindow *j = janela->windowHandle();
    if (!j || !j->isVisible() || (j->type() != Qt::Window && j->type() != Qt::Dialog) || bloqueada(j))
        return;
    QApplication::setActiveWindow(janela);
}

// A key that reaches a window already hidden (read from the window system while the window
// was still up: a list that has just closed) goes to the window that takes the keyboard now.
// A key for a window without the keyboard makes it the active one first (AtivaParaATecla).
class DesvioTeclasOcultas : public QObject {
protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
            return false;
        if (evento->type() == QEvent::KeyPress && QGuiApplication::platformName() == QLatin1String("xcb"))
            AtivaParaATecla(objeto);
        auto *janela = qobject_cast<QWindow *>(objeto);
        if (!janela || janela->isVisible() || popupAberto())
            return false;
        QWindow *alvo = janelaDoTeclado();
        if (!alvo || alvo == janela)
            return false;
        QCoreApplication::sendEvent(alvo, evento);
        return true;
    }
};

} // namespace

void InstalaDesvioTeclas()
{
    static bool instalado = false;
    if (instalado || !qApp)
        return;
    instalado = true;
    qApp->installEventFilter(new DesvioTeclasOcultas);
    InstalaBuscaNosCombos();
    static DesvioTeclasX11 filtro;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCoreApplication::instance()->installNativeEventFilter(&filtro);
}

namespace {

// How long the keys may wait for the window manager to give a modal dialog the keyboard while
// a window under it holds it: a window manager that never does (a desktop that refuses it)
// leaves the keys to Qt then.  With no window of the program holding it (the one before just
// closed), the keys reach the dialog as they are (tecladoSobOModal): they wait a moment only.
constexpr int LimiteEsperaTeclado = 5000;
constexpr int EsperaSemTeclado = 250;

// Whether a key read now would go to a window under the modal dialog.  Qt hands a key from
// the X server to the window it last read as having the keyboard, whatever window the key
// was addressed to, and drops it there when that window is under a modal one, before any
// filter of the program sees it: the key is lost.  With no window of the program holding
// the keyboard, a key goes to the window it was addressed to, and is turned (DesvioTeclasX11).
bool tecladoSobOModal(const QDialog &dialogo)
{
    QWindow *foco = QGuiApplication::focusWindow();
    return foco && foco != dialogo.windowHandle() && bloqueada(foco);
}

} // namespace

int ExecutaComTeclado(QDialog &dialogo)
{
    // The window manager gives the dialog the keyboard some time after it is mapped (longer
    // on a busy machine), and until the program has read that, every key goes to the window
    // that had the keyboard, now under the dialog, where Qt drops it.  Until then only what
    // is not input is read: the keys wait for the program, however long the window manager
    // takes (up to a bound for one that never gives it), and reach the dialog.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || dialogo.isVisible())
        return dialogo.exec();
    const bool eraModal = dialogo.testAttribute(Qt::WA_ShowModal);
    QPointer<QDialog> vivo(&dialogo);
    dialogo.setAttribute(Qt::WA_ShowModal, true);
    dialogo.setResult(0);
    dialogo.show();
    QElapsedTimer espera;
    espera.start();
    while (vivo && dialogo.isVisible() && QGuiApplication::focusWindow() != dialogo.windowHandle()
           && (tecladoSobOModal(dialogo) ? espera.elapsed() < LimiteEsperaTeclado : espera.elapsed() < EsperaSemTeclado))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (!vivo)
        return QDialog::Rejected;
    // Answered already: the keys typed ahead of it, handed to it meanwhile (TeclasAdiante),
    // closed it (a list's row chosen by the Enter typed after its name).  That answer
    // stands; exec() would show it again and wait for another, the row chosen lost.
    const int resultado = dialogo.isVisible() ? dialogo.exec() : dialogo.result();
    if (vivo)
        dialogo.setAttribute(Qt::WA_ShowModal, eraModal);
    return resultado;
}

TeclaDesviada DesvioDaTecla(const QKeyEvent &e)
{
    const bool pressao = e.type() == QEvent::KeyPress;
    for (auto it = desvios.begin(); it != desvios.end(); ++it) {
        if (it->tempo == quint32(e.timestamp()) && it->codigo == e.nativeScanCode() && it->pressao == pressao) {
            TeclaDesviada d{true, it->janela};
            desvios.erase(it);
            return d;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------

// The keys a modal window held when it was done.  The rule that opened it goes on first (the
// answer clears or loads the next field, the focus goes there); they are handed on once the
// program reads its input again, in the order typed, each to the window it was typed in (its
// field with the focus then), or to the window the modal one went back to.  Until then a key
// that reaches that window, the closed one or another hidden one waits behind them.  A modal
// window opened before they are all handed on (by the rule, or by one of them: Enter on a
// field that opens a list) takes those left as keys typed ahead of it.
class TeclasAdiante::Retidas : public QObject {
public:
    Retidas(std::deque<Tecla> teclas, QWindow *volta, QWindow *fechada)
        : teclas_(std::move(teclas)), volta_(volta), fechada_(fechada)
    {
        retidas_ = this;
        qApp->installEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { entrega(); }, Qt::QueuedConnection);
    }
    ~Retidas() override
    {
        qApp->removeEventFilter(this);
        if (retidas_ == this)
            retidas_ = nullptr;
    }
    Retidas(const Retidas &) = delete;
    Retidas &operator=(const Retidas &) = delete;

    // The keys not handed on yet, for the modal window opened meanwhile (which holds what
    // comes after them).
    std::deque<Tecla> tomadas()
    {
        qApp->removeEventFilter(this);
        if (retidas_ == this)
            retidas_ = nullptr;
        return std::exchange(teclas_, {});
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type t = evento->type();
        auto *janela = qobject_cast<QWindow *>(objeto);
        if (entregando_ || (t != QEvent::KeyPress && t != QEvent::KeyRelease) || !janela)
            return false;
        if (janela != volta_.data() && janela != fechada_.data() && janela->isVisible())
            return false;   // a window the user types in now (one opened since)
        const auto *k = static_cast<QKeyEvent *>(evento);
        DesvioDaTecla(*k);
        const bool propria = janela->isVisible() && janela != fechada_.data();
        teclas_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(k->clone())), propria ? janela : nullptr});
        return true;
    }

private:
    // The window a key goes to: the one it was typed in, else the one the modal window went
    // back to, else the one that takes the keyboard now.
    QWindow *destino(const Tecla &tecla) const
    {
        if (tecla.janela && tecla.janela->isVisible())
            return tecla.janela.data();
        return volta_ && volta_->isVisible() ? volta_.data() : janelaDoTeclado();
    }

    // Handed on at once: the X server gives their window the keyboard back a moment after
    // the modal window went away (longer while the window manager is busy), and each key
    // makes its window the active one first (AtivaParaATecla), so a key that moves the focus
    // leaves the field and enters the panel as it does with the keyboard there.
    void entrega()
    {
        entregando_ = true;
        while (!teclas_.empty()) {
            Tecla tecla = std::move(teclas_.front());
            teclas_.pop_front();
            QWindow *j = destino(tecla);
            // A key that opens a modal window leaves the others to it (tomadas).
            retidas_ = this;
            if (j)
                QCoreApplication::sendEvent(j, tecla.evento.get());
        }
        if (retidas_ == this)
            retidas_ = nullptr;
        deleteLater();
    }

    std::deque<Tecla> teclas_;
    QPointer<QWindow> volta_;
    QPointer<QWindow> fechada_;
    bool entregando_ = false;
};

TeclasAdiante::Retidas *TeclasAdiante::retidas_ = nullptr;

TeclasAdiante::TeclasAdiante(QWidget *modal, QWidget *origem, Modo modo)
    : modal_(modal), origem_(origem), modo_(modo)
{
    // Shown for the window the user was typing in, over it.  The window system reads the keys
    // struck while the modal window closes as keys for it, and Qt hands them on once it is
    // hidden: a window that is not that window's own (a lookup list made once for the whole
    // program, opened over a modal form) is then blocked by the modal form beneath, and Qt
    // drops its keys before anything in the program sees them (the Enter struck after the
    // one that chose a row, lost).  The window's own, they reach the hidden window, and are
    // held below until the window beneath has the keyboard again.
    if (modal && origem && modal->isWindow() && origem->window() != modal && origem->window()->windowHandle()) {
        modal->winId();
        QWindow *janela = modal->windowHandle();
        QWindow *volta = origem->window()->windowHandle();
        if (janela && janela->transientParent() != volta && !janela->isAncestorOf(volta, QWindow::IncludeTransients)) {
            paiAntes_ = janela->transientParent();
            trocouPai_ = true;
            janela->setTransientParent(volta);
        }
    }
    // Keys of the modal window done before, still to be handed on: typed ahead of this one
    // (a list hands them to its field once up, recolhe).
    if (retidas_) {
        QWindow *volta = janelaDaOrigem();
        for (Tecla &t : retidas_->tomadas())
            teclas_.push_back({std::move(t.evento), t.janela ? t.janela.data() : volta});
    }
    qApp->installEventFilter(this);
}

TeclasAdiante::~TeclasAdiante()
{
    qApp->removeEventFilter(this);
    // Done: the window is again the one it was made for (the keys read while it closed are
    // all in by now).
    if (trocouPai_ && modal_ && modal_->windowHandle())
        modal_->windowHandle()->setTransientParent(paiAntes_);
    QWindow *volta = janelaDaOrigem();
    if (volta)
        janelaDeVolta = volta;
    // Unread, held, or struck after it closed: to the window they were typed in once the
    // rule has gone on.
    if (!teclas_.empty())
        new Retidas(std::move(teclas_), volta, modal_ ? modal_->windowHandle() : nullptr);
}

QWindow *TeclasAdiante::janelaDaOrigem() const
{
    return origem_ && origem_->isVisible() ? origem_->window()->windowHandle() : nullptr;
}

void TeclasAdiante::recolhe()
{
    recolhendo_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    recolhendo_ = false;
    if (!teclas_.empty())
        QMetaObject::invokeMethod(this, [this] { entrega(); }, Qt::QueuedConnection);
}

void TeclasAdiante::guarda(const QKeyEvent &e)
{
    guardaPara(e, janelaDaOrigem());
}

void TeclasAdiante::guardaPara(const QKeyEvent &e, QWindow *janela)
{
    teclas_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(e.clone())), janela});
    if (modo_ == Modo::Entrega && !recolhendo_)
        entrega();
}

bool TeclasAdiante::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type t = evento->type();
    // Closing: on X11 the keyboard goes back to the window below before the modal window is
    // unmapped (without a window manager the X server would give it to no window meanwhile,
    // and the keys struck then would reach no program).
    if (t == QEvent::Close && objeto == modal_.data() && origem_ && origem_->isVisible()
        && QGuiApplication::platformName() == QLatin1String("xcb"))
        origem_->window()->activateWindow();
    if (t == QEvent::Hide && objeto == modal_.data())
        fechado_ = true;
    const bool tecla = t == QEvent::KeyPress || t == QEvent::KeyRelease;
    const bool clique = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
    // Only what reaches a window: its handing of a key on to its widgets is its own.
    auto *janela = qobject_cast<QWindow *>(objeto);
    if ((!tecla && !clique) || !janela)
        return false;
    const bool aberto = modal_ && modal_->isVisible();
    QWindow *propria = modal_ ? modal_->windowHandle() : nullptr;
    // While it is up, a key for a modal window opened over it (a chooser, a question), or
    // for a popup not its own, is that window's.
    if (!recolhendo_ && aberto && propria) {
        QWindow *frente = QGuiApplication::modalWindow();
        if (bloqueada(propria) && frente && daJanela(frente, janela))
            return false;
        if (janela->type() == Qt::Popup && janela->isVisible() && !daJanela(propria, janela))
            return false;
    }
    // Done (answered, chosen): a key struck since, read before the rule that opened it went
    // on, waits with the others for the window it was typed in.
    if (fechado_ && !aberto) {
        QWindow *volta = janelaDaOrigem();
        if (!tecla || (janela != propria && janela != volta && janela->isVisible()))
            return false;
        const auto *k = static_cast<QKeyEvent *>(evento);
        DesvioDaTecla(*k);
        teclas_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(k->clone())),
                           janela != propria && janela->isVisible() ? janela : volta});
        return true;
    }
    if (daJanela(propria, janela)) {
        if (!tecla || !aberto)
            return false;
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Addressed to another window (typed before this one took the keyboard).
        const TeclaDesviada d = DesvioDaTecla(*k);
        // A modifier alone (the Alt of Alt+S struck as a question came up, before it had the
        // keyboard) is no key typed for the window beneath: the chord's key says where the
        // chord goes, and carries its modifiers with it wherever it is handed.  Given back,
        // the Alt reached the form while the question took the S.
        if (d.desviada && modo_ == Modo::Devolve && modificadorSozinho(*k))
            return false;
        if (d.desviada) {
            guardaPara(*k, d.janela ? d.janela.data() : janelaDaOrigem());
            return true;
        }
        // Behind the keys still to be delivered, in the order typed.
        if (modo_ == Modo::Entrega && !teclas_.empty()) {
            guardaPara(*k, nullptr);
            return true;
        }
        return false;
    }
    if (!recolhendo_ && (!aberto || !bloqueada(janela)))
        return false;
    if (clique)
        return recolhendo_;
    guardaPara(*static_cast<QKeyEvent *>(evento), janela);
    return true;
}

void TeclasAdiante::entrega()
{
    while (!teclas_.empty()) {
        if (!modal_ || !modal_->isVisible())
            return;   // given back when the modal window is done
        QWidget *alvo = QApplication::focusWidget();
        if (!alvo || alvo->window() != modal_.data())
            alvo = modal_->focusWidget() ? modal_->focusWidget() : modal_.data();
        std::unique_ptr<QKeyEvent> e = std::move(teclas_.front().evento);
        teclas_.pop_front();
        QCoreApplication::sendEvent(alvo, e.get());
    }
}

} // namespace vx
