/*
 * Binds the raw-material datasets and transactions to public pointers and routes their events. The
 * constructor first fetches the pointers by name, then hands six life-cycle handlers to the base
 * class, then sets the calculated-field callbacks. An event enters through a lambda, passes to a
 * named method and ends in ModuloDados or in calculos, so this class holds wiring and no
 * calculation of its own.
 */
#include "core/modulos/tfmodulemp.h"

#include "core/modulos/calculos.h"

namespace vx {

// The constructor does not set this pointer; whoever builds the module must do so before other
// code goes through it.
TFModuleMP *FModuleMP = nullptr;

TFModuleMP::TFModuleMP(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModuleMP"), conexao)
{
    IBDSMPCor = dsCatalogo("IBDSMPCor");
    IBDSMPTipo = dsCatalogo("IBDSMPTipo");
    IBDSMPEstoque = dsCatalogo("IBDSMPEstoque");
    IBDSMPEnt = dsCatalogo("IBDSMPEnt");
    IBDSMPSaida = dsCatalogo("IBDSMPSaida");
    IBDSMPPedItem = dsCatalogo("IBDSMPPedItem");
    IBDSMPPed = dsCatalogo("IBDSMPPed");
    IBDSMPPedItemC = dsCatalogo("IBDSMPPedItemC");
    IBDSMPPedC = dsCatalogo("IBDSMPPedC");
    IBDSMPInvent = dsCatalogo("IBDSMPInvent");
    IBTrMPCor = trCatalogo("IBTrMPCor");
    IBTrMPTipo = trCatalogo("IBTrMPTipo");
    IBTrMPEstoque = trCatalogo("IBTrMPEstoque");
    IBTrMPEnt = trCatalogo("IBTrMPEnt");
    IBTrMPSaida = trCatalogo("IBTrMPSaida");
    IBTrMPPedItem = trCatalogo("IBTrMPPedItem");
    IBTrMPPed = trCatalogo("IBTrMPPed");
    IBTrMPPedItemC = trCatalogo("IBTrMPPedItemC");
    IBTrMPPedC = trCatalogo("IBTrMPPedC");
    IBTrMPInvent = trCatalogo("IBTrMPInvent");

    Manipuladores m;
    // The methods carry the colour dataset's name but act on whichever dataset arrives in d. Each
    // lambda keeps a raw this, so the module must stay alive, at the same address, for as long as
    // the events can fire.
    m.antesAbrir = [this](db::DataSet &d) { IBDSMPCorBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSMPCorAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSMPCorAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSMPCorAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSMPCorAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSMPCorBeforeDelete(d); };
    ligaEventos(m, {});
    IBDSMPPedItem->onCalcFields = [this](db::DataSet &d) { IBDSMPPedItemCalcFields(d); };
    IBDSMPPedItemC->onCalcFields = [this](db::DataSet &d) { IBDSMPPedItemCalcFields(d); };
    IBDSMPEstoque->onCalcFields = [this](db::DataSet &d) { IBDSMPEstoqueCalcFields(d); };
    // Entries and exits reuse the stock handler, so a change to it reaches three datasets.
    IBDSMPEnt->onCalcFields = [this](db::DataSet &d) { IBDSMPEstoqueCalcFields(d); };
    IBDSMPSaida->onCalcFields = [this](db::DataSet &d) { IBDSMPEstoqueCalcFields(d); };
    IBDSMPInvent->onCalcFields = [this](db::DataSet &d) { IBDSMPInventCalcFields(d); };
}

void TFModuleMP::IBDSMPCorBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModuleMP::IBDSMPCorAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModuleMP::IBDSMPCorAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModuleMP::IBDSMPCorAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModuleMP::IBDSMPCorAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModuleMP::IBDSMPCorBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

// Order items and confirmation items both come here; the last flag is false, where the
// finished-product modules pass true.
void TFModuleMP::IBDSMPPedItemCalcFields(db::DataSet &DataSet) { calculos::CalculaItemPedido(DataSet, true, false); }
void TFModuleMP::IBDSMPEstoqueCalcFields(db::DataSet &DataSet) { calculos::QuantidadeTotal(DataSet); }
void TFModuleMP::IBDSMPInventCalcFields(db::DataSet &DataSet) { calculos::CalculaInventario(DataSet); }

} // namespace vx
