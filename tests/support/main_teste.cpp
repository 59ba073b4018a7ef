// Entry of every test program: a QApplication on the offscreen platform, then GoogleTest.

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    int resultado = 0;
    {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        resultado = RUN_ALL_TESTS();
    }   // the application goes first: the test server stops and its folder is removed
    // The result is known and written: leave without the process's exit handlers.  The
    // embedded engine's own handlers can crash while it stops after a failed service
    // request (seen with two processors), which would turn a passed run into a failure.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
