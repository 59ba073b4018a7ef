#pragma once
// What the station benches share (bench_estacoes, bench_numeracao): the processor time of
// this process and of the server, the median and percentiles, and the start of N station
// processes that get ready (each prints "pronto"), start together on "vai", and are timed
// until the last one ends.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace vx::bancada {

// This process's processor time, in ms.
// A comma-separated list of numbers of the command line ("1,5,10,20").
inline QList<int> ListaNumeros(const char *texto)
{
    QList<int> r;
    for (const QString &p : QString::fromLatin1(texto).split(QLatin1Char(','), Qt::SkipEmptyParts))
        r << p.toInt();
    return r;
}

inline double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Now on the machine's monotonic clock, in ms (the stations' action lines give their starts so).
inline qint64 AgoraMs()
{
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

// The processor time of another process (the server), in ms.
inline double CpuMsDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    const double ticks = campos.value(11).toDouble() + campos.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

inline double Percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

inline double Mediana(const std::vector<double> &v)
{
    return Percentil(v, 0.5);
}

// A station's side: ready, then waits for the start.  False when the parent went away.
// Stops this process as a frozen program stops (SIGSTOP: its machine still answers the
// server); a child of its own wakes it `segundos` later.
inline void Congela(unsigned segundos)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t eu = ::getpid();
    if (::fork() == 0) {
        for (int fd = 0; fd < 3; ++fd)
            ::close(fd);
        ::sleep(segundos);
        ::kill(eu, SIGCONT);
        ::_exit(0);
    }
    ::kill(eu, SIGSTOP);
}

inline bool EsperaLargada()
{
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[16];
    return std::fgets(linha, sizeof linha, stdin) != nullptr;
}

// The parent's side: N station processes of this program (argumentos(i) each one's
// arguments), started together once all are ready; wall time and the server's processor
// time from the start to the last one's end; each one's output lines and exit code.
struct Largada {
    double segundos = 0, cpuServidor = 0;
    std::vector<QList<QByteArray>> linhas;
    std::vector<int> saidas;
    // The server's processor time (ms) sampled every 20 ms from the start, each beside the
    // machine's monotonic clock (ms, as QElapsedTimer::msecsSinceReference gives it).
    std::vector<std::pair<qint64, double>> cpuServidorNoTempo;

    // The server's processor time at the monotonic moment ms (the last sample before it).
    double cpuServidorEm(qint64 ms) const
    {
        double r = 0;
        for (const auto &[t, cpu] : cpuServidorNoTempo) {
            if (t > ms)
                break;
            r = cpu;
        }
        return r;
    }
};

inline Largada LargaEstacoes(const char *programa, int n, const std::function<QStringList(int)> &argumentos,
                             qint64 pidServidor, int esperaProntaMs = 300000,
                             const std::function<void()> &aoLargar = {})
{
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString::fromLocal8Bit(programa), argumentos(i));
        ps.push_back(std::move(p));
    }
    for (auto &p : ps) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(esperaProntaMs))
                throw std::runtime_error("estação não ficou pronta");
        p->readLine();
    }
    if (aoLargar)
        aoLargar();
    Largada r;
    const double s0 = CpuMsDe(pidServidor);
    QElapsedTimer t;
    t.start();
    std::atomic<bool> fim{false};
    std::thread amostras([&] {
        while (!fim) {
            r.cpuServidorNoTempo.push_back({AgoraMs(), CpuMsDe(pidServidor) - s0});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (auto &p : ps) {
        p->write("vai\n");
        p->waitForBytesWritten();
    }
    for (auto &p : ps)
        p->waitForFinished(-1);
    fim = true;
    amostras.join();
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    r.cpuServidor = CpuMsDe(pidServidor) - s0;
    for (auto &p : ps) {
        r.linhas.push_back(p->readAllStandardOutput().split('\n'));
        r.saidas.push_back(p->exitCode());
    }
    return r;
}

} // namespace vx::bancada
