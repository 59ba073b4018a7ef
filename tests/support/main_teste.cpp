// Entry of every test program: a QApplication on the offscreen platform, then GoogleTest.
//
// Run as one of CTest's batches (a GoogleTest shard), it ends with a line that says how many
// tests it ran, skipped and failed ("[lote] test_core 3/8: ..."; ./test.sh lists them), and
// it fails when it ran none: a batch whose every test was skipped, or that found no test,
// has checked nothing.

#include "core/ui/estilo.h"
#include "core/ui/teclado_adiante.h"
#include "support/disco_cheio.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The batch's line; false when the batch ran no test.
bool relataLote(const char *programa)
{
    const char *lote = std::getenv("GTEST_SHARD_INDEX");
    const char *lotes = std::getenv("GTEST_TOTAL_SHARDS");
    if (!lote || !lotes || GTEST_FLAG_GET(list_tests))
        return true;
    const ::testing::UnitTest &u = *::testing::UnitTest::GetInstance();
    const int executados = u.successful_test_count() + u.failed_test_count();
    std::string nome = programa ? programa : "";
    nome = nome.substr(nome.find_last_of('/') + 1);
    std::printf("[lote] %s %d/%s: %d testes executados, %d pulados, %d falharam%s\n", nome.c_str(),
                std::atoi(lote) + 1, lotes, executados, u.skipped_test_count(), u.failed_test_count(),
                executados == 0 ? " -- nenhum teste executado: o lote falha" : "");
    return executados > 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The tests of a full disk mount a small one: without root, in a namespace of this
    // process's own, entered before any thread starts.
    vx::teste::PreparaDiscoCheio();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Every temporary file and folder of the run (the tests', the engine's, the tools' it
    // starts) goes in a folder of this process's own, removed at its end: the folders that
    // outlive their objects (a static's, under the quick exit below) are not left behind.
    std::string pasta;
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorelix-teste-XXXXXX";
        // Open to be passed through (not listed) by other users: the private database server
        // of the server tests runs as the engine's own user and keeps its folder in here.
        if (mkdtemp(modelo.data()) && chmod(modelo.c_str(), 0711) == 0) {
            pasta = modelo;
            setenv("TMPDIR", pasta.c_str(), 1);
        }
    }
    // The embedded engine's lock table and shared memory go to a folder of this process's
    // own (unless one is given): the engine's shared memory holds locks that a process
    // killed at the wrong moment never gives back, and every other process using the same
    // folder (the machine's default one) would then wait on them for ever.  A test that
    // kills a child process gives the child a folder of its own too.
    if (!std::getenv("FIREBIRD_LOCK") && !pasta.empty()) {
        const std::string travas = pasta + "/travas";
        if (mkdir(travas.c_str(), 0700) == 0)
            setenv("FIREBIRD_LOCK", travas.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    int resultado = 0;
    {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The program's look, as the program sets it (the focus marks the tests look at).
        vx::InstalaEstiloPrograma();
        // Keys reaching a window already hidden go on as in the program.
        vx::InstalaDesvioTeclas();
        resultado = RUN_ALL_TESTS();
        if (!relataLote(argc > 0 ? argv[0] : nullptr))
            resultado = 1;
    }   // the application goes first: the test server stops and its folder is removed
    // The result is known and written: leave without the process's exit handlers.  The
    // embedded engine's own handlers can crash while it stops after a failed service
    // request (seen with two processors), which would turn a passed run into a failure.
    if (!pasta.empty())
        QDir(QString::fromStdString(pasta)).removeRecursively();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
