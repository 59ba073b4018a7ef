// Program entry (the program itself is app/main_programa.cpp).

#include "app/main_programa.h"
#include "core/db/conexao.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int resultado = vx::ProgramaVorelix(argc, argv);
    vx::db::EncerraMotor();
    // The windows are closed and every file written and synced: leave without the process's
    // exit handlers, which could meet a thread the database engine's services left running
    // (after a backup) once its library is unloaded.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
