// Program entry (the program itself is app/main_programa.cpp).

#include "app/main_programa.h"

int main(int argc, char **argv)
{
    return vx::ProgramaVorelix(argc, argv);
}
