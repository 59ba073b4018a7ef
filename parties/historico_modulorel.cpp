/*
 * Fills five dataset and transaction pairs in one loop, and keeps the single shared module that
 * CriaModuloRel makes on first use and DestroiModuloRel deletes.
 */
#include "parties/historico_modulorel.h"

#include "core/modulos/tfmodule.h"

#include <stdexcept>

namespace vx {

TFModuleRel *FModuleRel = nullptr;

TFModuleRel::TFModuleRel(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModuleRel"), conexao)
{
    // Holds the addresses of the member pointers, so that the loop below can fill the members
    // through them.
    struct {
        db::DataSet **ds;
        db::Transacao **tr;
        const char *nome;
    } conjuntos[] = {{&IBDSPAPed, &IBTrPAPed, "PAPed"},
                     {&IBDSPAPedItem, &IBTrPAPedItem, "PAPedItem"},
                     {&IBDSRec, &IBTrRec, "Rec"},
                     {&IBDSRecPC, &IBTrRecPC, "RecPC"},
                     {&IBDSRCh, &IBTrRCh, "RCh"}};
    for (const auto &c : conjuntos) {
        const QString nome = QString::fromLatin1(c.nome);
        *c.tr = adicionaTransacao(QStringLiteral("IBTr") + nome);
        *c.ds = adicionaDataSet(QStringLiteral("IBDS") + nome, *c.tr);
        (*c.ds)->setSql(QStringLiteral("select * from ") + nome);
    }
    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { antesDeAbrir(d); };
    m.depoisFechar = [this](db::DataSet &d) { depoisDeFechar(d); };
    ligaEventos(m, {});
}

void TFModuleRel::soltaDetalhes()
{
    for (db::DataSet *d : dataSets()) {
        // Closed first, so that the master and the parameters go while the dataset is no longer
        // open.
        d->close();
        d->setMaster(nullptr);
        d->limpaParametros();
    }
}

TFModuleRel &CriaModuloRel()
{
    if (!FModuleRel) {
        if (!FModule)
            throw std::logic_error("FModuleRel made before the data modules");
        FModuleRel = new TFModuleRel(FModule->IBDbMaster);
    }
    return *FModuleRel;
}

void DestroiModuloRel()
{
    delete FModuleRel;
    // Without the null, a later CriaModuloRel would return the deleted module instead of making a
    // new one.
    FModuleRel = nullptr;
}

} // namespace vx
