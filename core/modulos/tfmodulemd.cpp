/*
 * Connects the miscellaneous-material module to its catalogue datasets and transactions and routes
 * their events to the base class. Opening, closing, posting and stamping follow the shared rules;
 * only the inventory dataset adds a calculation of its own, done in calculos::CalculaInventario.
 */
#include "core/modulos/tfmodulemd.h"

#include "core/modulos/calculos.h"

namespace vx {

TFModuleMD *FModuleMD = nullptr;

TFModuleMD::TFModuleMD(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModuleMD"), conexao)
{
    // These pointers are not owned here: the base destructor frees the datasets first, then the
    // transactions.
    IBDSMDEstoque = dsCatalogo("IBDSMDEstoque");
    IBDSMDEnt = dsCatalogo("IBDSMDEnt");
    IBDSMDSaida = dsCatalogo("IBDSMDSaida");
    IBDSMDInvent = dsCatalogo("IBDSMDInvent");
    IBTrMDEstoque = trCatalogo("IBTrMDEstoque");
    IBTrMDEnt = trCatalogo("IBTrMDEnt");
    IBTrMDSaida = trCatalogo("IBTrMDSaida");
    IBTrMDInvent = trCatalogo("IBTrMDInvent");

    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { IBDSMDEstoqueBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSMDEstoqueAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSMDEstoqueAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSMDEstoqueAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSMDEstoqueAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSMDEstoqueBeforeDelete(d); };
    // Empty list: no dataset of this module gets the commit handler after a delete.
    ligaEventos(m, {});
    // Set separately because ligaEventos takes no calculation handler.
    IBDSMDInvent->onCalcFields = [this](db::DataSet &d) { IBDSMDInventCalcFields(d); };
}

// The handlers carry the name of IBDSMDEstoque but act on whichever dataset raised the event.
void TFModuleMD::IBDSMDEstoqueBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModuleMD::IBDSMDEstoqueAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModuleMD::IBDSMDEstoqueAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModuleMD::IBDSMDEstoqueAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModuleMD::IBDSMDEstoqueAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModuleMD::IBDSMDEstoqueBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

void TFModuleMD::IBDSMDInventCalcFields(db::DataSet &DataSet) { calculos::CalculaInventario(DataSet); }

} // namespace vx
