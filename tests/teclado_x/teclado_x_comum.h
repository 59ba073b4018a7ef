#pragma once
// What the real-X keyboard tests share (tests/scripts/teclado_x.sh starts Xvfb and a window
// manager): the typist on his own thread striking keys through the X server, the record of
// where each key went, the program made as it starts with its main window holding the
// keyboard, and the Enter walk that enters a menu form by Enter alone up to its main button.

#include "core/menus/menus_modulos.h"
#include "core/loc/formloc.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "core/db/conexao.h"
#include "core/principal/tfprincipal.h"
#include "programa/programa_montado.h"
#include "support/nome_tecla.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vx::teste {

// How long a step may take on a loaded machine before the test gives up on it.
inline constexpr int LimitePasso = 30000;

// Which field each key reached ("EdCidade:F"), in the order the program read them: every
// key pressed into an edit, a button, a list or a combo.
class RegistroTeclas : public QObject {
public:
    RegistroTeclas() { qApp->installEventFilter(this); }
    ~RegistroTeclas() override { qApp->removeEventFilter(this); }
    RegistroTeclas(const RegistroTeclas &) = delete;
    RegistroTeclas &operator=(const RegistroTeclas &) = delete;

    void limpa() { teclas_.clear(); }
    // Something else that happened between the keys (a focus move, a field written), in turn.
    void nota(const QString &texto) { teclas_.push_back({texto, nullptr}); }
    // The keys, "field:key" joined by blanks.
    QString texto() const
    {
        QStringList r;
        for (const Tecla &t : teclas_)
            r << t.texto;
        return r.join(QLatin1Char(' '));
    }
    // The keys that reached a field of janela.
    QStringList em(const QWidget *janela) const
    {
        QStringList r;
        for (const Tecla &t : teclas_)
            if (t.janela == janela)
                r << t.texto;
        return r;
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(objeto);
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractButton *>(w) && !qobject_cast<QAbstractItemView *>(w)
            && !qobject_cast<QComboBox *>(w))
            return false;
        const auto *k = static_cast<QKeyEvent *>(evento);
        const QString tecla = NomeDaTecla(*k);
        const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        teclas_.push_back({nome + QLatin1Char(':') + tecla, w->window()});
        return false;
    }

private:
    struct Tecla {
        QString texto;
        QPointer<QWidget> janela;
    };
    std::vector<Tecla> teclas_;
};

// xdotool's names of the keys of texto: each character as its key, '\n' Return, '\t' Tab,
// '\x1b' Escape; "{alt+p}" as written.
inline QStringList NomesDasTeclas(const QString &texto)
{
    QStringList r;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('{')) {
            const int fim = texto.indexOf(QLatin1Char('}'), i);
            r << texto.mid(i + 1, fim - i - 1);
            i = fim;
        } else if (c == QLatin1Char('\n')) {
            r << QStringLiteral("Return");
        } else if (c == QLatin1Char('\t')) {
            r << QStringLiteral("Tab");
        } else if (c == QChar(0x1b)) {
            r << QStringLiteral("Escape");
        } else if (c == QLatin1Char('/')) {
            r << QStringLiteral("slash");
        } else if (c == QLatin1Char('.')) {
            r << QStringLiteral("period");
        } else if (c == QLatin1Char('_')) {
            r << QStringLiteral("underscore");
        } else if (c == QLatin1Char(' ')) {
            r << QStringLiteral("space");
        } else if (c == QLatin1Char(':')) {
            r << QStringLiteral("colon");
        } else if (c == QLatin1Char(',')) {
            r << QStringLiteral("comma");
        } else if (c == QLatin1Char('-')) {
            r << QStringLiteral("minus");
        } else {
            r << QString(c);
        }
    }
    return r;
}

// Runs f on the program's thread (whatever window's loop runs there now) and gives its result.
template <class F>
auto NaGui(F f)
{
    decltype(f()) r{};
    QMetaObject::invokeMethod(qApp, [&] { r = f(); }, Qt::BlockingQueuedConnection);
    return r;
}

// A typist at the real keyboard, on a thread of his own: the program goes on in its own
// loops (a list, a question, a chooser opened by a key runs its loop where the key was read)
// while he waits for what it shows.  A step that takes longer than its bound fails; the
// lists and questions left open by then are closed, so that the test ends.
class Datilografa {
public:
    explicit Datilografa(QWidget *form) : form_(form) {}

    // Waits until condicao (run on the program's thread) holds; false when the step took
    // too long.
    bool espera(const std::function<bool()> &condicao)
    {
        QElapsedTimer prazo;
        prazo.start();
        while (!NaGui(condicao)) {
            if (prazo.elapsed() > LimitePasso) {
                fechaJanelasAbertas();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Strikes the keys, one every intervalo ms, through the X server at the window that
    // has the keyboard; returns once the last one was struck.
    bool digita(const QString &teclas, int intervalo)
    {
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(intervalo)};
        args << NomesDasTeclas(teclas);
        return xdotool(args);
    }

    // Holds a key down for ms milliseconds, as the typist's xdotool is held when the machine
    // is loaded between the key's press and its release.
    bool segura(const QString &tecla, int ms)
    {
        const bool desceu = xdotool({QStringLiteral("keydown"), tecla});
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return xdotool({QStringLiteral("keyup"), tecla}) && desceu;
    }

    // Presses a key and leaves it down (a modifier held for the keys that follow), or lets it up.
    bool desce(const QString &tecla) { return xdotool({QStringLiteral("keydown"), tecla}); }
    bool sobe(const QString &tecla) { return xdotool({QStringLiteral("keyup"), tecla}); }

    // Strikes the keys while the program is busy (its thread held until the last one was
    // struck), as a typist ahead of a slow program: the X server addresses each key as the
    // windows stand when it is struck, and the program reads them all afterwards, at once.
    bool digitaComProgramaOcupado(const QString &teclas, int intervalo)
    {
        auto estado = std::make_shared<std::atomic<int>>(0);   // 1 held, 2 let go
        QMetaObject::invokeMethod(
            qApp,
            [estado] {
                estado->store(1);
                QElapsedTimer prazo;
                prazo.start();
                while (estado->load() == 1 && prazo.elapsed() < LimitePasso)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            },
            Qt::QueuedConnection);
        QElapsedTimer prazo;
        prazo.start();
        while (estado->load() == 0 && prazo.elapsed() < LimitePasso)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool ok = estado->load() == 1 && digita(teclas, intervalo);
        estado->store(2);
        return ok;
    }

    // The windows in front of the form (a list, a question), closed.
    void fechaJanelasAbertas()
    {
        for (int i = 0; i < 10; ++i) {
            const bool fechou = NaGui([this] {
                auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!d || d == form_)
                    return false;
                d->done(QDialog::Rejected);
                return true;
            });
            if (!fechou)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    bool xdotool(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), args);
        const bool ok = p.waitForFinished(LimitePasso) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        EXPECT_TRUE(ok) << "xdotool " << args.join(QLatin1Char(' ')).toStdString() << ": " << p.errorString().toStdString()
                        << p.readAllStandardError().toStdString();
        return ok;
    }

    QPointer<QWidget> form_;
};

// Where the keys go now, for a failure's message.
inline std::string OndeEstaOTeclado()
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *foco = QApplication::focusWidget();
    QWindow *janela = QGuiApplication::focusWindow();
    return std::string("modal window ") + (modal ? modal->metaObject()->className() : "none") + ", window with the keyboard "
           + (janela ? janela->title().toStdString() : "none") + ", focus in "
           + (foco ? foco->metaObject()->className() + std::string(" ") + foco->objectName().toStdString() : "nothing");
}

// The window in front that holds the keyboard (the X server gave it the keyboard and the
// program has read it).
inline bool TemTeclado(const QWidget *janela)
{
    return janela && janela->isVisible() && QGuiApplication::focusWindow() == janela->windowHandle();
}

inline bool FocoEm(const QWidget *campo)
{
    return campo && TemTeclado(campo->window()) && QApplication::focusWidget() == campo;
}

inline QString SoDigitos(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\D")));
}

// The pace of the keys, in milliseconds: the one a run asks for in VX_TECLAS_MS (the bench
// bench/mede_enter_x.sh runs the walks at 30, 80 and 120 ms each), else the test's own.
inline int Ritmo(int proprio)
{
    static const int pedido = qEnvironmentVariableIntValue("VX_TECLAS_MS");
    return pedido > 0 ? pedido : proprio;
}

class TecladoX : public ProgramaMontado {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "needs a real X server: run it through tests/scripts/teclado_x.sh (ctest -R teclado_x)";
        ProgramaMontado::SetUp();
        Administrador = true;
        // The main window up, as the program starts: its start-up finds the database
        // location where it looks for it (and no backup reminder to show).
        auto *principal = static_cast<TFPrincipal *>(principal_);
        ASSERT_TRUE(pastaPrograma_.isValid());
        {
            QFile ini(QDir(pastaPrograma_.path()).filePath(QStringLiteral("DatabaseName.INI")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[DatabaseName]\r\nPath=%1\r\n[Backup]\r\nAtivo=0\r\n").arg(banco_.caminho()).toUtf8());
        }
        principal->PastaPrograma = pastaPrograma_.path();
        // The user is in already.
        principal->executaLogin = nullptr;
        principal->aposLogin = nullptr;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [] {
            QWidget *m = QApplication::activeModalWidget();
            auto *caixa = qobject_cast<QMessageBox *>(m);
            ADD_FAILURE() << "the start showed " << (m ? m->metaObject()->className() : "?") << " "
                          << (caixa ? caixa->text().toStdString() : std::string());
            if (auto *d = qobject_cast<QDialog *>(m))
                d->done(QDialog::Rejected);
        });
        vigia.start(10000);
        principal->resize(1000, 700);
        principal->show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < LimitePasso && !(TemTeclado(principal) && !principal->windowTitle().isEmpty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        vigia.stop();
        ASSERT_TRUE(TemTeclado(principal)) << "the main window did not get the keyboard: " << OndeEstaOTeclado();
        ConfiguraMenu(*principal->Menus);
    }
    void TearDown() override
    {
        principal_->hide();
        Administrador = false;
        ProgramaMontado::TearDown();
    }

    // Opens the form by its menu item and runs roteiro with it once it is up.
    // The menu item's form entered once for each of `entradas` by Enter alone, from its first
    // field to its main button, as its 1st, 2nd, 3rd entry (120, 80, 30 ms a key) in one run of
    // the program, once the rows `preparo` are in and the menus are as a login leaves them.
    // `aposEntrada(i)` (on the typist's thread) checks what entry i left.  Where Enter does not
    // press the button a failure is added and no entry follows.
    void entraPorEnter(const char *item, const char *botao, const QStringList &preparo,
                       const QList<QList<QPair<QString, QString>>> &entradas,
                       const std::function<void(int)> &aposEntrada = {});

    // Opens the form by its menu item and, once it is up, runs roteiro with it on the
    // typist's thread; then closes whatever is left open.
    using Roteiro = std::function<void(QDialog &, Datilografa &, RegistroTeclas &)>;
    void abre(const QString &item, const Roteiro &roteiro)
    {
        ASSERT_TRUE(static_cast<TFPrincipal *>(principal_)->Menus->alcancavel(item)) << item.toStdString() << " is not on the menus";
        RegistroTeclas registro;
        std::thread datilografa;
        std::atomic<bool> terminou{false};
        QTimer aberto, fecha;
        aberto.setInterval(20);
        fecha.setInterval(50);
        QObject::connect(&aberto, &QTimer::timeout, [&] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            aberto.stop();
            datilografa = std::thread([&, form] {
                Datilografa d(form);
                roteiro(*form, d, registro);
                terminou = true;
            });
            fecha.start();
        });
        // The roteiro done (or given up): the form, and whatever it left open, closed.
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            if (!terminou)
                return;
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->done(QDialog::Rejected);
        });
        aberto.start();
        static_cast<TFPrincipal *>(principal_)->Menus->escolhe(item);
        // The typist may still be asking the program (the form closed under him).
        const bool rodou = datilografa.joinable();
        while (rodou && !terminou)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (rodou)
            datilografa.join();
        EXPECT_TRUE(rodou) << item.toStdString() << " opened no form";
    }

    // An item of an order typed by the keyboard: its product (code, name, sale price) and the
    // unit price typed.
    struct ItemDigitado {
        const char *codigo, *nome, *venda, *digitado;
    };
    using DigitaItem = std::function<void(const ItemDigitado &, Datilografa &)>;
    // The items typed one after the other on the order form opened from the menu, its header
    // filled: each once the product code is empty with the keyboard, digita typing its keys up
    // to the Tab that leaves the unit price.  When the keyboard reaches the quantity the
    // product code and the price shown are the item's, and the item is added by the keyboard;
    // at the end the stored items hold the prices typed.
    void itensPeloTeclado(const std::vector<ItemDigitado> &itens, const DigitaItem &digita);

    QTemporaryDir pastaPrograma_;

};

// The rows of sql, their columns joined by "|".
inline QStringList LinhasDe(db::Conexao &c, const QString &sql)
{
    QStringList r;
    for (const QVariantList &l : c.linhas(sql)) {
        QStringList cols;
        for (const QVariant &v : l)
            cols << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        r << cols.join(QLatin1Char('|'));
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Forms entered by Enter alone, as a typist does: in each field he needs he types its value
// (over what it shows) and strikes Enter; in the others only Enter; a question or a message
// he answers with Enter once it is up; at the main button Enter presses it.  The walk notes
// every stop and fails on a stop the user cannot see, on another button before the main one,
// on Enter going round the form, and on Enter that moves nothing.  The same form is entered
// three times in one run of the program, and the stored rows are read back.

// What a walk met: the fields stopped on, in order, and whether Enter pressed the button.
struct Passeio {
    QStringList paradas;
    bool pressionado = false;
};

// The keyboard's place now: a message box up (its text), or the form's focused control;
// neither (both empty) while another window has it or the program has not settled.
struct OndeEsta {
    QString caixa;
    QString campo;
    bool visto = false;   // the control is shown, enabled and has room
    bool botao = false;   // a push button
    QWidget *widget = nullptr;
};

// The form, or a form it opened over itself (the instalments' form of a document); a lookup
// list is no stop: its keys are typed with the field that opens it.
inline OndeEsta OndeEstaAgora(const QDialog *form)
{
    OndeEsta r;
    QWidget *frente = QApplication::activeModalWidget();
    if (auto *caixa = qobject_cast<QMessageBox *>(frente)) {
        if (TemTeclado(caixa))
            r.caixa = caixa->text().isEmpty() ? QStringLiteral("(caixa)") : caixa->text();
        return r;
    }
    const auto *janela = qobject_cast<QDialog *>(frente);
    if (!janela || qobject_cast<const FormLoc *>(janela) || qobject_cast<const QFileDialog *>(janela) || !TemTeclado(janela))
        return r;
    if (janela != form && janela->parentWidget() && janela->parentWidget()->window() != form)
        return r;
    QWidget *w = QApplication::focusWidget();
    // The control itself, not the line edit inside a combo.
    for (QWidget *p = w; p && p != janela; p = p->parentWidget())
        if (p->focusProxy() == w || qobject_cast<QComboBox *>(p))
            w = p;
    if (!w || w->window() != janela)
        return r;
    r.widget = w;
    r.campo = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (janela != form)
        r.campo = QString::fromLatin1(janela->metaObject()->className()).section(QStringLiteral("::"), -1) + QLatin1Char('/') + r.campo;
    r.visto = w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0 && !w->visibleRegion().isEmpty();
    r.botao = qobject_cast<QAbstractButton *>(w) && !qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w);
    return r;
}

inline bool MesmoLugar(const OndeEsta &a, const OndeEsta &b)
{
    return a.caixa == b.caixa && a.widget == b.widget;
}

// One entry of the form by Enter, from where the focus stands to the main button pressed and
// its messages answered.  valores: what is typed in a field (by its name; in a form opened
// over this one, "Classe/Campo"), once; a button named there is pressed by Enter on the way
// (each time the walk meets it: "&Próximo" from page to page); "(texto" the answer to the
// message that holds texto (else Enter, its first button; an empty answer ends the walk
// there, the message up, for the caller to answer).
inline Passeio EntraPorEnter(QDialog &form, Datilografa &d, const QString &botao, const QList<QPair<QString, QString>> &valores,
                      int intervalo)
{
    Passeio p;
    QSet<QString> digitados;
    QHash<QString, int> vezes;
    OndeEsta agora;
    // The program settles: the keyboard in the form or in a message box.
    auto assenta = [&] {
        return d.espera([&] {
            agora = OndeEstaAgora(&form);
            return !agora.caixa.isEmpty() || agora.widget;
        });
    };
    for (int passo = 0; passo < 200; ++passo) {
        if (!assenta()) {
            ADD_FAILURE() << "the keyboard is neither in the form nor in a message: " << NaGui(OndeEstaOTeclado)
                          << "; stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString();
            return p;
        }
        const OndeEsta antes = agora;
        auto noCaminho = [&](const QString &nome) {
            return std::any_of(valores.begin(), valores.end(), [&](const auto &v) { return v.first == nome; });
        };
        if (!antes.caixa.isEmpty()) {
            QString resposta = QStringLiteral("\n");
            for (const auto &[campo, texto] : valores)
                if (campo.startsWith(QLatin1Char('(')) && antes.caixa.contains(campo.mid(1)))
                    resposta = texto;
            if (resposta.isEmpty()) {
                p.paradas << QStringLiteral("(%1) ...").arg(QString(antes.caixa).replace(QLatin1Char('\n'), QLatin1Char(' ')));
                return p;   // the caller answers it
            }
            p.paradas << QStringLiteral("(%1)%2")
                             .arg(QString(antes.caixa).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                  resposta == QLatin1String("\n") ? QString() : QLatin1Char(' ') + resposta);
            EXPECT_TRUE(d.digita(resposta, intervalo));
        } else if (p.pressionado) {
            return p;   // the button pressed and its messages answered: the form waits for the next entry
        } else if (!antes.visto) {
            ADD_FAILURE() << "the focus stops on " << antes.campo.toStdString() << ", which the user cannot see; stops: "
                          << p.paradas.join(QStringLiteral(" > ")).toStdString();
            return p;
        } else if (antes.botao && antes.campo != botao && !noCaminho(antes.campo)) {
            ADD_FAILURE() << "Enter meets " << antes.campo.toStdString() << " before " << botao.toStdString()
                          << "; stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString();
            return p;
        } else if (antes.botao && antes.campo != botao) {
            p.paradas << antes.campo;
            EXPECT_TRUE(d.digita(QStringLiteral("\n"), intervalo));
        } else if (++vezes[antes.campo] > 2) {
            ADD_FAILURE() << "Enter goes round the form and never reaches " << botao.toStdString()
                          << "; stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString();
            return p;
        } else {
            p.paradas << antes.campo;
            p.pressionado = antes.campo == botao;
            QString teclas;
            for (const auto &[campo, texto] : valores)
                if (campo == antes.campo && !digitados.contains(campo)) {
                    digitados.insert(campo);
                    // Over what the field shows, as a typist selects it first.
                    const bool temTexto = NaGui([&] {
                        auto *ed = qobject_cast<QLineEdit *>(antes.widget);
                        return ed && !ed->text().isEmpty() && ed->selectedText() != ed->text();
                    });
                    teclas = (temTexto ? QStringLiteral("{ctrl+a}") : QString()) + texto;
                    p.paradas.last() += QStringLiteral(" \"%1\"").arg(QString(texto).replace(QLatin1Char('\n'), QStringLiteral("{Enter}")));
                }
            EXPECT_TRUE(d.digita(teclas + QStringLiteral("\n"), intervalo));
        }
        // Enter moved something: the focus, a message up or gone, the form's next entry.
        if (!d.espera([&] {
                const OndeEsta depois = OndeEstaAgora(&form);
                return (!depois.caixa.isEmpty() || depois.widget) && !MesmoLugar(depois, antes);
            })) {
            ADD_FAILURE() << "Enter on " << (antes.caixa.isEmpty() ? antes.campo : antes.caixa).toStdString()
                          << " moved nothing; stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString();
            return p;
        }
    }
    ADD_FAILURE() << "the walk never ended; stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString();
    return p;
}

// A form of the menus entered three times by Enter alone in one run of the program: what is
// typed in each entry, and the rows that must stand once the three are saved.
inline void TecladoX::entraPorEnter(const char *item, const char *botao, const QStringList &preparo,
                                    const QList<QList<QPair<QString, QString>>> &entradas,
                                    const std::function<void(int)> &aposEntrada)
{
    for (const QString &sql : preparo)
        banco_.conexao().executa(sql);
    // The settings as the rows left them, as a login reads them (the menus follow the grid's).
    FModule->IBDSControle->close();
    ConfiguraMenu(*static_cast<TFPrincipal *>(principal_)->Menus);
    const int intervalos[] = {120, 80, 30};
    abre(QString::fromLatin1(item), [&](QDialog &form, Datilografa &d, RegistroTeclas &) {
        for (int i = 0; i < entradas.size(); ++i) {
            const int intervalo = Ritmo(intervalos[i % 3]);
            SCOPED_TRACE(QStringLiteral("entry %1 of the form, %2 ms a key").arg(i + 1).arg(intervalo).toStdString());
            const Passeio p = EntraPorEnter(form, d, QString::fromLatin1(botao), entradas.at(i), intervalo);
            std::cout << "[ enter ] " << item << " entry " << (i + 1) << ", " << intervalo << " ms: "
                      << (p.pressionado ? "pressed" : "NOT PRESSED") << ", " << p.paradas.size()
                      << " stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString() << std::endl;
            if (!p.pressionado) {
                ADD_FAILURE() << "Enter did not press " << botao;
                return;
            }
            if (aposEntrada)
                aposEntrada(i);
        }
    });
}

struct FormPorEnter {
    const char *item;     // the menu item that opens it
    const char *botao;    // its main button
    QStringList preparo;  // rows the entries need
    QList<QList<QPair<QString, QString>>> entradas;
    QString consulta;
    QStringList gravado;
};

class TecladoXEnter : public TecladoX, public ::testing::WithParamInterface<FormPorEnter> {};

} // namespace vx::teste
