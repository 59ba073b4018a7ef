// The keyboard as a typist uses it, under a real X server (tests/scripts/teclado_x.sh starts
// Xvfb and a window manager): the whole program made as it starts, its forms opened by their
// menu items, and every key typed through the X server (xdotool, XTest) at a typist's pace,
// so that the window system decides, as on a desktop, which window a key is addressed to
// while the program opens and closes lists, questions and choosers.
//
// Nothing is waited on by the clock: each step waits until the program shows what the
// step needs (the form with the keyboard, the list closed, the question up) and fails only
// after a long bound, so that a loaded machine only makes the test slower.

#include "core/configbd/tfconfigbd.h"
#include "core/db/conexao.h"
#include "core/menus/menus_modulos.h"
#include "core/menus/menus_principais.h"
#include "core/principal/tfprincipal.h"
#include "programa/programa_montado.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace vx::teste {
namespace {

// How long a step may take on a loaded machine before the test gives up on it.
constexpr int LimitePasso = 30000;

// Which field each key reached ("EdCidade:F"), in the order the program read them: every
// key pressed into an edit, a button, a list or a combo.
class RegistroTeclas : public QObject {
public:
    RegistroTeclas() { qApp->installEventFilter(this); }
    ~RegistroTeclas() override { qApp->removeEventFilter(this); }
    RegistroTeclas(const RegistroTeclas &) = delete;
    RegistroTeclas &operator=(const RegistroTeclas &) = delete;

    void limpa() { teclas_.clear(); }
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
        QString tecla = k->text();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            tecla = QStringLiteral("Enter");
        else if (k->key() == Qt::Key_Escape)
            tecla = QStringLiteral("Esc");
        else if (tecla.isEmpty() || !tecla.at(0).isPrint())
            tecla = QStringLiteral("#%1").arg(k->key());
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
QStringList NomesDasTeclas(const QString &texto)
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
std::string OndeEstaOTeclado()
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
bool TemTeclado(const QWidget *janela)
{
    return janela && janela->isVisible() && QGuiApplication::focusWindow() == janela->windowHandle();
}

bool FocoEm(const QWidget *campo)
{
    return campo && TemTeclado(campo->window()) && QApplication::focusWidget() == campo;
}

QString SoDigitos(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\D")));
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

    QTemporaryDir pastaPrograma_;

};

// The city typed ahead of its list on the client form: its first letter opens the city list,
// the rest of the name is the list's search, Enter searches, takes the city and leaves the
// field, and the CEP follows at once.  The same in the first, the second and the third entry
// of the form in one run of the program (each entry saved, its message answered), at the
// pace of a fast, a usual and a slow typist.
TEST_F(TecladoX, CidadeDigitadaAdianteEmCadaEntradaDoCliente)
{
    struct Entrada {
        const char *nome, *cidade, *cep;
        int intervalo;
    };
    const Entrada entradas[] = {{"CLIENTE UM", "FORTALEZA", "60010000", 120},
                                {"CLIENTE DOIS", "SOBRAL", "62010000", 80},
                                {"CLIENTE TRES", "CRATO", "63100000", 30}};
    abre(QStringLiteral("MenuPAClientePFInc"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        auto campo = [&form](const char *nome) { return form.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
        QLineEdit *cpf = campo("MEdCPF");
        QLineEdit *cidade = campo("EdCidade");
        QLineEdit *uf = campo("EdUF");
        QLineEdit *cep = campo("MEdCEP");
        auto *gravar = form.findChild<QAbstractButton *>(QStringLiteral("BtnGravar"));
        ASSERT_TRUE(cpf && cidade && uf && cep && gravar) << "not the client form: " << form.metaObject()->className();
        for (int i = 0; i < 3; ++i) {
            const Entrada &e = entradas[i];
            SCOPED_TRACE(QStringLiteral("entry %1 of the form, %2 ms a key").arg(i + 1).arg(e.intervalo).toStdString());
            ASSERT_TRUE(d.espera([&] { return FocoEm(cpf); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            // From the CPF to the city by Enter, the name typed on the way.
            ASSERT_TRUE(d.digita(QStringLiteral("\n\n\n") + QLatin1String(e.nome) + QStringLiteral("\n\n\n\n\n\n"), 30));
            ASSERT_TRUE(d.espera([&] { return FocoEm(cidade); })) << "Enter did not reach the city: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { registro.limpa(); return true; });
            ASSERT_TRUE(d.digita(QLatin1String(e.cidade) + QStringLiteral("\n\n\n\n") + QLatin1String(e.cep), e.intervalo));
            // Every key read: the list closed, the CEP typed.
            const bool chegou = d.espera([&] {
                return QApplication::activeModalWidget() == &form && SoDigitos(cep->text()) == QLatin1String(e.cep);
            });
            const QString lido = NaGui([&] {
                return QStringLiteral("city \"%1\"/%2, CEP \"%3\"; the keys went: %4")
                    .arg(cidade->text(), uf->text(), cep->text(), registro.texto());
            });
            EXPECT_TRUE(chegou && NaGui([&] { return cidade->text().toUpper() == QLatin1String(e.cidade) && uf->text() == QLatin1String("CE"); }))
                << lido.toStdString();
            if (!chegou)
                return;
            // Saved by the keyboard: Tab on to "Gravar" (Enter stays in the memo before it),
            // Enter on it; the message that says so answered with Enter once it is up.
            for (int tabs = 0; tabs < 20 && !NaGui([&] { return FocoEm(gravar); }); ++tabs) {
                QWidget *antes = NaGui([] { return QApplication::focusWidget(); });
                ASSERT_TRUE(d.digita(QStringLiteral("\t"), 30));
                ASSERT_TRUE(d.espera([&] { return QApplication::focusWidget() != antes; }))
                    << "Tab did not move on: " << NaGui(OndeEstaOTeclado);
            }
            ASSERT_TRUE(NaGui([&] { return FocoEm(gravar); })) << "Tab did not reach Gravar: " << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            ASSERT_TRUE(d.espera([&] { return TemTeclado(qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); }))
                << "no message after the save: " << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            ASSERT_TRUE(d.espera([&] { return !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }));
        }
    });
    const auto linhas = banco_.conexao().linhas(
        QStringLiteral("select NOME, upper(CIDADE), UF, CEP from CLIENTE where NOME like 'CLIENTE %' order by CODIGO"));
    QStringList gravados;
    for (const QVariantList &l : linhas)
        gravados << l.value(0).toString() + QLatin1Char('|') + l.value(1).toString() + QLatin1Char('|') + l.value(2).toString()
                        + QLatin1Char('|') + SoDigitos(l.value(3).toString());
    EXPECT_EQ(gravados.join(QLatin1Char(' ')).toStdString(),
              "CLIENTE UM|FORTALEZA|CE|60010000 CLIENTE DOIS|SOBRAL|CE|62010000 CLIENTE TRES|CRATO|CE|63100000");
}

// A path typed into the database location's file chooser: the chooser's completion list
// opens on the first letters of a name and the rest is typed while it is up.  Every key is
// the chooser's: the name typed and Enter choose the file, Esc closes the list and then the
// chooser; the location form beneath gets none of them (its "Procurar..." pressed again,
// its "Gravar", its abandon on Esc).
TEST_F(TecladoX, CaminhoDigitadoNoEscolhedorDeArquivo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir dir(pasta.path());
    for (const char *nome : {"arquivo1.fdb", "arquivo2.fdb", "arquivo3.fdb"}) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(dir.mkdir(QStringLiteral("arquivos")));
    auto *config = static_cast<TFPrincipal *>(principal_)->configBD();
    config->PastaPrograma = pasta.path();

    struct Caso {
        const char *nome, *resto, *escolhido;
    };
    // Typed after "arq", once the completion list is up.
    const Caso casos[] = {{"the rest of the name and Enter", "uivo2.fdb\n", "arquivo2.fdb"},
                          {"Esc twice", "u\x1b\x1b", ""}};
    abre(QStringLiteral("MenuOutrosConfigBD"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        ASSERT_EQ(&form, config) << "not the location form: " << form.metaObject()->className();
        auto *arquivo = form.findChild<QLineEdit *>(QStringLiteral("EdArquivo"));
        ASSERT_TRUE(arquivo);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(d.espera([&] { return TemTeclado(&form); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { arquivo->clear(); return true; });
            ASSERT_TRUE(d.digita(QStringLiteral("{alt+p}"), 30));
            QPointer<QFileDialog> escolhedor;
            ASSERT_TRUE(d.espera([&] {
                escolhedor = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                return TemTeclado(escolhedor) && QApplication::focusWidget()
                       && QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit");
            })) << "the chooser did not open with the keyboard in its name: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { registro.limpa(); return true; });
            ASSERT_TRUE(d.digita(QStringLiteral("arq"), 80));
            ASSERT_TRUE(d.espera([] {
                auto *p = qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget());
                return p && p->isVisible();
            })) << "the completion list did not open";
            ASSERT_TRUE(d.digita(QLatin1String(c.resto), 80));
            ASSERT_TRUE(d.espera([&] { return !escolhedor || !escolhedor->isVisible(); }))
                << "the chooser stayed open; the keys went: " << NaGui([&] { return registro.texto(); }).toStdString();
            const QStringList naBase = NaGui([&] { return registro.em(&form); });
            EXPECT_TRUE(naBase.isEmpty()) << "keys for the chooser reached the form beneath: " << naBase.join(QLatin1Char(' ')).toStdString()
                                          << "; all keys: " << NaGui([&] { return registro.texto(); }).toStdString();
            ASSERT_TRUE(NaGui([&] { return form.isVisible(); })) << "the form beneath was closed";
            const QString esperado = *c.escolhido ? QDir::cleanPath(dir.filePath(QLatin1String(c.escolhido))) : QString();
            EXPECT_EQ(NaGui([&] { return arquivo->text(); }).toStdString(), esperado.toStdString());
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("DatabaseName.INI")))) << "the form's Gravar was pressed";
    });
}

// The next entry typed on at once, as a typist who knows the form does: Enter on "Gravar",
// Enter for the message that says the client was saved (the supplier form says nothing) and
// the whole next entry, its city typed ahead of the city list, in one run of keys, without
// waiting for the program.  Each of the three entries of the client and of the supplier form
// in one run of the program, at 120, 80 and 30 ms a key: the rows stored hold every city.
TEST_F(TecladoX, EntradaSeguinteDigitadaSemEsperarOPrograma)
{
    struct Form {
        const char *item, *primeiro, *tabela;
        // The Enters from the first field to the name and from the name to the city; the key
        // that answers the save's message (none: the form says nothing).
        QString ateNome, ateCidade, resposta;
    };
    const Form forms[] = {{"MenuPAClientePFInc", "MEdCPF", "CLIENTE", QStringLiteral("\n\n\n"), QStringLiteral("\n\n\n\n\n\n"),
                           QStringLiteral("\n")},
                          {"MenuMPFornecInc", "MEdCNPJ", "FORNEC", QStringLiteral("\n\n"), QStringLiteral("\n\n\n\n\n"), QString()}};
    struct Entrada {
        const char *nome, *cidade, *cep;
        int intervalo;
    };
    const Entrada entradas[] = {{"ENTRADA UM", "FORTALEZA", "60010000", 120},
                                {"ENTRADA DOIS", "SOBRAL", "62010000", 80},
                                {"ENTRADA TRES", "CRATO", "63100000", 30}};
    for (const Form &f : forms) {
        SCOPED_TRACE(f.item);
        abre(QLatin1String(f.item), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
            auto campo = [&form](const char *nome) { return form.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
            QLineEdit *primeiro = campo(f.primeiro);
            QLineEdit *cidade = campo("EdCidade");
            QLineEdit *uf = campo("EdUF");
            QLineEdit *cep = campo("MEdCEP");
            auto *gravar = form.findChild<QAbstractButton *>(QStringLiteral("BtnGravar"));
            ASSERT_TRUE(primeiro && cidade && uf && cep && gravar) << "not the form expected: " << form.metaObject()->className();
            ASSERT_TRUE(d.espera([&] { return FocoEm(primeiro); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            QString antes;   // the keys that end the entry before: Enter on "Gravar" and on its message
            for (const Entrada &e : entradas) {
                SCOPED_TRACE(QStringLiteral("%1, %2 ms a key").arg(QLatin1String(e.nome)).arg(e.intervalo).toStdString());
                NaGui([&] { registro.limpa(); return true; });
                ASSERT_TRUE(d.digita(antes + f.ateNome + QLatin1String(e.nome) + f.ateCidade + QLatin1String(e.cidade)
                                         + QStringLiteral("\n\n\n\n") + QLatin1String(e.cep),
                                     e.intervalo));
                const bool chegou = d.espera([&] {
                    return QApplication::activeModalWidget() == &form && SoDigitos(cep->text()) == QLatin1String(e.cep);
                });
                EXPECT_TRUE(chegou && NaGui([&] { return cidade->text().toUpper() == QLatin1String(e.cidade) && uf->text() == QLatin1String("CE"); }))
                    << NaGui([&] {
                           return QStringLiteral("city \"%1\"/%2, CEP \"%3\"; the keys went: %4")
                               .arg(cidade->text(), uf->text(), cep->text(), registro.texto());
                       }).toStdString();
                if (!chegou)
                    return;
                for (int tabs = 0; tabs < 20 && !NaGui([&] { return FocoEm(gravar); }); ++tabs) {
                    QWidget *foco = NaGui([] { return QApplication::focusWidget(); });
                    ASSERT_TRUE(d.digita(QStringLiteral("\t"), 30));
                    ASSERT_TRUE(d.espera([&] { return QApplication::focusWidget() != foco; }))
                        << "Tab did not move on: " << NaGui(OndeEstaOTeclado);
                }
                ASSERT_TRUE(NaGui([&] { return FocoEm(gravar); })) << "Tab did not reach Gravar: " << NaGui(OndeEstaOTeclado);
                antes = QStringLiteral("\n") + f.resposta;
            }
            // The last entry saved, its message answered once it is up (an Enter struck before
            // it appeared is no answer: it goes back to the form).
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            if (!f.resposta.isEmpty()) {
                ASSERT_TRUE(d.espera([&] { return TemTeclado(qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); }))
                    << "no message after the save: " << NaGui(OndeEstaOTeclado);
                ASSERT_TRUE(d.digita(f.resposta, 30));
            }
            ASSERT_TRUE(d.espera([&] { return FocoEm(primeiro) && cidade->text().isEmpty(); }))
                << "the last entry was not saved: " << NaGui(OndeEstaOTeclado);
        });
        const auto linhas = banco_.conexao().linhas(
            QStringLiteral("select NOME, upper(CIDADE), UF, CEP from %1 where NOME like 'ENTRADA %' order by NOME").arg(QLatin1String(f.tabela)));
        QStringList gravados;
        for (const QVariantList &l : linhas)
            gravados << l.value(0).toString() + QLatin1Char('|') + l.value(1).toString() + QLatin1Char('|') + l.value(2).toString()
                            + QLatin1Char('|') + SoDigitos(l.value(3).toString());
        EXPECT_EQ(gravados.join(QLatin1Char(' ')).toStdString(),
                  "ENTRADA DOIS|SOBRAL|CE|62010000 ENTRADA TRES|CRATO|CE|63100000 ENTRADA UM|FORTALEZA|CE|60010000");
    }
}

} // namespace
} // namespace vx::teste
