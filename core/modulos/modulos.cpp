/*
 * Builds and tears down the process-wide data modules around the one connection that FModule owns.
 * Creation skips a module whose pointer is set, and destruction nulls each pointer, so either may
 * be called again.
 */
#include "core/modulos/modulos.h"

namespace vx {

void CriaModuloPrincipal()
{
    if (!FModule)
        FModule = new TFModule;
}

void CriaModulos()
{
    // In the program's order of creation.
    CriaModuloPrincipal();
    // Borrowed by the modules below, which is why FModule must exist first.
    db::Conexao *con = FModule->IBDbMaster;
    if (!FModulePA)
        FModulePA = new TFModulePA(con);
    if (!FModuleDoc)
        FModuleDoc = new TFModuleDoc(con);
    if (!FModuleSif)
        FModuleSif = new TFModuleSif(con);
    if (!FModuleMP)
        FModuleMP = new TFModuleMP(con);
    if (!FModuleMD)
        FModuleMD = new TFModuleMD(con);
    if (!FModulePA2)
        FModulePA2 = new TFModulePA2(con);
}

void DestroiModulos()
{
    // Reverse order of creation.
    delete FModulePA2;
    FModulePA2 = nullptr;
    delete FModuleMD;
    FModuleMD = nullptr;
    delete FModuleMP;
    FModuleMP = nullptr;
    delete FModuleSif;
    FModuleSif = nullptr;
    delete FModuleDoc;
    FModuleDoc = nullptr;
    delete FModulePA;
    FModulePA = nullptr;
    delete FModule;
    FModule = nullptr;
}

} // namespace vx
