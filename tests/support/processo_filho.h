#pragma once
// A test of this test program run in a child process (the kill tests: the child is killed at
// a moment the parent or the child itself chooses).

#include "core/gravacao_arquivo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <csignal>

#include <unistd.h>

namespace vx::teste {

// Runs this test program's disabled test `teste` in a child process with `ambiente`; kills
// it after `espera` ms (negative: lets it end, or die by itself).  Gives the time it ran, in
// ms (-1 when it could not start).
inline qint64 RodaFilho(const QString &teste, const QProcessEnvironment &ambiente, int espera)
{
    QProcess p;
    // The child runs the one test named, whatever batch of the test program this one is.
    QProcessEnvironment amb = ambiente;
    amb.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    amb.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    amb.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    // The child is killed at any moment, perhaps holding a lock of the embedded engine's
    // shared memory: its lock folder is its own, so that this process never waits on it.
    QTemporaryDir travas;
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    p.setProcessEnvironment(amb);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + teste});
    if (!p.waitForStarted())
        return -1;
    if (espera >= 0 && !p.waitForFinished(espera))
        p.kill();
    p.waitForFinished(120000);
    return t.elapsed();
}

// For the child: the process kills itself at the file writer's call number `chamada` (1 the
// first; 0: never), counting only the calls `conta` accepts (every call when empty).
inline void MataNaChamada(int chamada, std::function<bool(PassoGravacao)> conta = {})
{
    auto n = std::make_shared<int>(0);
    InstalaFalhaGravacao([=](PassoGravacao p, const QString &) {
        if ((!conta || conta(p)) && ++*n == chamada)
            ::kill(::getpid(), SIGKILL);
        return 0;
    });
}

} // namespace vx::teste
