// Program entry (the program itself is core/main_programa.cpp).

#include "core/main_programa.h"

int main(int argc, char **argv)
{
    return vx::programaVorelix(argc, argv);
}
