// Entry of every test program: a QApplication on the offscreen platform, then GoogleTest.

#include "core/ui/teclado_adiante.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The embedded engine's lock table and shared memory go to a folder of this process's
    // own (unless one is given): the engine's shared memory holds locks that a process
    // killed at the wrong moment never gives back, and every other process using the same
    // folder (the machine's default one) would then wait on them for ever.  A test that
    // kills a child process gives the child a folder of its own too.
    std::string travas;
    if (!std::getenv("FIREBIRD_LOCK")) {
        const char *tmp = std::getenv("TMPDIR");
        std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorelix-travas-XXXXXX";
        if (mkdtemp(modelo.data())) {
            travas = modelo;
            setenv("FIREBIRD_LOCK", travas.c_str(), 1);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    int resultado = 0;
    {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Keys reaching a window already hidden go on as in the program.
        vx::InstalaDesvioTeclas();
        resultado = RUN_ALL_TESTS();
    }   // the application goes first: the test server stops and its folder is removed
    // The result is known and written: leave without the process's exit handlers.  The
    // embedded engine's own handlers can crash while it stops after a failed service
    // request (seen with two processors), which would turn a passed run into a failure.
    if (!travas.empty())
        QDir(QString::fromStdString(travas)).removeRecursively();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
