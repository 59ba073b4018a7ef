#include "core/modulos/modulos.h"

namespace vx {

void criaModulos()
{
    if (FModule)
        return;
    // In the program's order of creation.
    FModule = new TFModule;
    db::Conexao *con = FModule->IBDbMaster;
    FModulePA = new TFModulePA(con);
    FModuleDoc = new TFModuleDoc(con);
    FModuleSif = new TFModuleSif(con);
    FModuleMP = new TFModuleMP(con);
    FModuleMD = new TFModuleMD(con);
    FModulePA2 = new TFModulePA2(con);
}

void destroiModulos()
{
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
