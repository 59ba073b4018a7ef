// Program entry (the program itself is app/main_programa.cpp).

#include "app/main_programa.h"
#include "core/db/conexao.h"

int main(int argc, char **argv)
{
    const int resultado = vx::ProgramaVorelix(argc, argv);
    // The windows are closed and every file written and synced.
    vx::db::EncerraProcesso(resultado);
}
