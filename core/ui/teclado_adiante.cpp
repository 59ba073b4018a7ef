#include "core/ui/teclado_adiante.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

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

// Under a modal window: it takes no keys (as Qt decides it).
bool bloqueada(QWindow *w)
{
    QWindow *modal = QGuiApplication::modalWindow();
    return modal && w != modal && !modal->isAncestorOf(w, QWindow::IncludeTransients);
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
        if (t != 2 && t != 3)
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

// A key that reaches a window already hidden (read from the window system while the window
// was still up: a list that has just closed) goes to the window that takes the keyboard now.
class DesvioTeclasOcultas : public QObject {
protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
            return false;
        auto *janela = qobject_cast<QWindow *>(objeto);
        if (!janela || janela->isVisible())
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
    static DesvioTeclasX11 filtro;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCoreApplication::instance()->installNativeEventFilter(&filtro);
}

int ExecutaComTeclado(QDialog &dialogo)
{
    // The X server gives the dialog the keyboard a moment after it is mapped, and until the
    // program has read that, it hands every key on to the window that had the keyboard (now
    // under the dialog, where Qt drops them).  Until then, only what is not input is read:
    // the keys wait for the program, and reach the dialog.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || dialogo.isVisible())
        return dialogo.exec();
    const bool eraModal = dialogo.testAttribute(Qt::WA_ShowModal);
    dialogo.setAttribute(Qt::WA_ShowModal, true);
    dialogo.show();
    QElapsedTimer espera;
    espera.start();
    while (dialogo.isVisible() && QGuiApplication::focusWindow() != dialogo.windowHandle() && espera.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QPointer<QDialog> vivo(&dialogo);
    const int resultado = dialogo.exec();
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

TeclasAdiante::TeclasAdiante(QWidget *modal, QWidget *origem, Modo modo)
    : modal_(modal), origem_(origem), modo_(modo)
{
    qApp->installEventFilter(this);
}

TeclasAdiante::~TeclasAdiante()
{
    qApp->removeEventFilter(this);
    QWindow *volta = janelaDaOrigem();
    if (volta)
        janelaDeVolta = volta;
    // Unread or held: back to the window they were typed in, where the focus is again.
    for (Tecla &t : teclas_) {
        QWindow *j = t.janela && t.janela->isVisible() ? t.janela.data() : volta;
        if (j)
            QCoreApplication::postEvent(j, t.evento.release());
    }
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
    const bool tecla = t == QEvent::KeyPress || t == QEvent::KeyRelease;
    const bool clique = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
    // Only what reaches a window: its handing of a key on to its widgets is its own.
    auto *janela = qobject_cast<QWindow *>(objeto);
    if ((!tecla && !clique) || !janela)
        return false;
    const bool aberto = modal_ && modal_->isVisible();
    QWindow *propria = modal_ ? modal_->windowHandle() : nullptr;
    if (propria && (janela == propria || propria->isAncestorOf(janela, QWindow::IncludeTransients))) {
        if (!tecla || !aberto)
            return false;
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Addressed to another window (typed before this one took the keyboard).
        const TeclaDesviada d = DesvioDaTecla(*k);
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
