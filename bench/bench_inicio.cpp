// Start-up to the login: the program from its launch until the login dialog is shown (its
// first frame is painted and flushed; the dialog then fades in over 51 ticks of 10 ms, also
// timed, until opaque), beside a bare Qt window from its launch until its first paint plus a
// raw attachment to the same database through the client library alone (the embedded
// engine loading in a fresh process), all measured in the same run.
//
// Every sample is a fresh process (the engine loads once per process): this binary starts
// itself with --filho=... and the child writes one line on its standard output when it is
// ready.  --filho=janela-anexo DB (a bare window and a raw attach in one process) and
// --filho=programa FOLDER (the program to its login) also serve to time whole processes
// from outside (each ends itself when ready).  The children run offscreen, in turn within each iteration, so that the machine's
// load falls on all of them alike; the closing lines give the medians and the ratio.

#include "core/acesso/acesso.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/db/conexao.h"
#include "app/main_programa.h"
#include "core/principal/tfprincipal.h"
#include "core/schema/banco_novo.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Relogio = std::chrono::steady_clock;

double msDesde(Relogio::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
}

// ---------------------------------------------------------------------------------------
// The children

[[noreturn]] void pronto(double ms = 0)
{
    char linha[64];
    const int n = std::snprintf(linha, sizeof linha, "pronto %.3f\n", ms);
    [[maybe_unused]] ssize_t w = ::write(1, linha, size_t(n));
    // Nothing torn down: the measure ends here and the process with it.
    ::_exit(0);
}

class JanelaNua : public QMainWindow
{
protected:
    void paintEvent(QPaintEvent *e) override
    {
        QMainWindow::paintEvent(e);
        pronto();
    }
};

int filhoJanela(int argc, char **argv)
{
    QApplication app(argc, argv);
    JanelaNua janela;
    janela.setWindowTitle(QStringLiteral("Vorelix"));
    janela.showMaximized();
    return app.exec();
}

// The attachment alone, timed inside the process: the parameters the program uses for a
// local file.
int filhoAnexo(const char *caminho)
{
    using namespace Firebird;
    const Relogio::time_point t0 = Relogio::now();
    IMaster *mestre = fb_get_master_interface();
    ThrowStatusWrapper st(mestre->getStatus());
    try {
        IXpbBuilder *dpb = mestre->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "masterkey");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        IProvider *prov = mestre->getDispatcher();
        IAttachment *a = prov->attachDatabase(&st, caminho, dpb->getBufferLength(&st), dpb->getBuffer(&st));
        const double ms = msDesde(t0);
        (void)a;
        pronto(ms);
    } catch (const FbException &e) {
        char texto[512];
        mestre->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        std::fprintf(stderr, "%s\n", texto);
        return 1;
    }
}

// A bare Qt window and a raw attachment in one process, as the program's floor: ready once
// the window has painted and the database is attached (the attachment on a thread, as the
// program opens it early).  For timing whole processes from outside.
int filhoJanelaEAnexo(int argc, char **argv, const char *caminho)
{
    std::thread anexo([caminho] {
        using namespace Firebird;
        IMaster *mestre = fb_get_master_interface();
        ThrowStatusWrapper st(mestre->getStatus());
        IXpbBuilder *dpb = mestre->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "masterkey");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        IProvider *prov = mestre->getDispatcher();
        (void)prov->attachDatabase(&st, caminho, dpb->getBufferLength(&st), dpb->getBuffer(&st));
    });
    QApplication app(argc, argv);
    struct Janela : QMainWindow {
        std::thread *anexo = nullptr;
        void paintEvent(QPaintEvent *e) override
        {
            QMainWindow::paintEvent(e);
            anexo->join();
            pronto();
        }
    } janela;
    janela.anexo = &anexo;
    janela.setWindowTitle(QStringLiteral("Vorelix"));
    janela.showMaximized();
    return app.exec();
}

// Ready at the login's first frame (shown), or when it has faded in completely (opaco).
class ProntoNaPintura : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // An update request paints the whole window and flushes it to the screen.
        if (e->type() == QEvent::UpdateRequest && o == vx::FSenhaAcesso && vx::FSenhaAcesso->isVisible()) {
            o->event(e);
            pronto();
        }
        return false;
    }
};

int filhoPrograma(int argc, char **argv, const char *pasta, bool opaco)
{
    vx::OpcoesPrograma o;
    o.pastaPrograma = QString::fromLocal8Bit(pasta);
    o.antesDoLaco = [opaco](vx::TFPrincipal &) {
        if (opaco) {
            QObject::connect(vx::FSenhaAcesso->TimerAlphaBV, &QTimer::timeout, [] {
                if (vx::FSenhaAcesso->AlphaBlendValue() >= 255)
                    pronto();
            });
        } else {
            vx::FSenhaAcesso->installEventFilter(new ProntoNaPintura);
        }
    };
    return vx::ProgramaVorelix(argc, argv, o);
}

// ---------------------------------------------------------------------------------------
// The parent

// A program folder: its database with a user (so that the login shows itself rather than
// the first-user dialog) and DatabaseName.INI.  Returns the database's path.
QString preparaPasta(const QString &pasta)
{
    const QString banco = QDir(pasta).filePath(QStringLiteral("VORELIX.FDB"));
    vx::schema::CriaBancoNovo(banco, QStringLiteral("masterkey"), [](vx::db::Conexao &c) {
        c.executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                  {1, vx::CifraNomeUsuario(QStringLiteral("BENCH")), vx::CifraSenhaUsuario(QStringLiteral("x")),
                   vx::MarcaAcessoTotal(1)});
    });
    QFile ini(QDir(pasta).filePath(QStringLiteral("DatabaseName.INI")));
    if (!ini.open(QIODevice::WriteOnly))
        std::abort();
    ini.write(QStringLiteral("[DatabaseName]\r\nPath=%1\r\n[Backup]\r\nAtivo=0\r\n").arg(banco).toUtf8());
    return banco;
}

struct Ambiente
{
    QTemporaryDir dir;
    QString banco;

    Ambiente() { banco = preparaPasta(dir.path()); }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

struct Amostra
{
    double ms = -1;       // launch to the ready line (or the child's own figure)
    double proprio = -1;  // the figure the child wrote
};

// Starts this program with the arguments, waits for its ready line (at most a minute) and
// ends it.
Amostra executaFilho(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    static std::string eu = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toStdString();
    argv.push_back(eu.data());
    std::vector<std::string> copia = args;
    for (std::string &a : copia)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int tubo[2];
    if (::pipe(tubo) != 0)
        return {};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    const Relogio::time_point t0 = Relogio::now();
    pid_t pid = 0;
    const int r = posix_spawn(&pid, eu.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(tubo[1]);
    Amostra a;
    if (r != 0) {
        ::close(tubo[0]);
        return a;
    }
    std::string lido;
    char buf[256];
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0)
            break;
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n <= 0)
            break;
        lido.append(buf, size_t(n));
        if (lido.find('\n') != std::string::npos) {
            a.ms = msDesde(t0);
            break;
        }
    }
    ::close(tubo[0]);
    ::kill(pid, SIGKILL);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    if (a.ms >= 0 && lido.rfind("pronto ", 0) == 0)
        a.proprio = std::atof(lido.c_str() + 7);
    else
        a.ms = -1;
    return a;
}

std::map<std::string, std::vector<double>> g_amostras;

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_InicioAteLogin(benchmark::State &state)
{
    Ambiente &amb = ambiente();
    const std::string banco = amb.banco.toStdString();
    const std::string pasta = amb.dir.path().toStdString();
    for (auto _ : state) {
        const Amostra janela = executaFilho({"--filho=janela"});
        const Amostra anexo = executaFilho({"--filho=anexo", banco});
        const Amostra programa = executaFilho({"--filho=programa", pasta});
        const Amostra opaco = executaFilho({"--filho=programa-opaco", pasta});
        if (janela.ms < 0 || anexo.ms < 0 || programa.ms < 0 || opaco.ms < 0) {
            state.SkipWithError("a child did not get ready");
            break;
        }
        g_amostras["janela"].push_back(janela.ms);
        g_amostras["anexo"].push_back(anexo.proprio);
        g_amostras["programa"].push_back(programa.ms);
        g_amostras["opaco"].push_back(opaco.ms);
        state.SetIterationTime(programa.ms / 1000.0);
    }
    state.counters["janela_ms"] = mediana(g_amostras["janela"]);
    state.counters["anexo_ms"] = mediana(g_amostras["anexo"]);
    state.counters["programa_ms"] = mediana(g_amostras["programa"]);
    state.counters["opaco_ms"] = mediana(g_amostras["opaco"]);
}
BENCHMARK(BM_InicioAteLogin)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2) {
        const std::string modo = argv[1];
        if (modo == "--filho=janela")
            return filhoJanela(argc, argv);
        if (modo == "--filho=anexo" && argc >= 3)
            return filhoAnexo(argv[2]);
        if (modo == "--prepara" && argc >= 3) {
            // A program folder for timing from outside.
            const QString pasta = QString::fromLocal8Bit(argv[2]);
            QDir().mkpath(pasta);
            preparaPasta(pasta);
            return 0;
        }
        if (modo == "--filho=janela-anexo" && argc >= 3)
            return filhoJanelaEAnexo(argc, argv, argv[2]);
        if ((modo == "--filho=programa" || modo == "--filho=programa-opaco") && argc >= 3)
            return filhoPrograma(argc, argv, argv[2], modo == "--filho=programa-opaco");
    }
    // The children show their windows offscreen; the parent shows nothing.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double janela = mediana(g_amostras["janela"]);
    const double anexo = mediana(g_amostras["anexo"]);
    const double programa = mediana(g_amostras["programa"]);
    const double opaco = mediana(g_amostras["opaco"]);
    if (janela + anexo > 0) {
        std::printf("\nMedians: bare Qt window %.0f ms, raw embedded attach %.0f ms, program to the login shown %.0f ms "
                    "(until the login has faded in: %.0f ms)\n",
                    janela, anexo, programa, opaco);
        std::printf("Program / (window + attach): %.2f (target 1.5)\n", programa / (janela + anexo));
    }
    return 0;
}
