/*
 * Connects the finished-product datasets to their transactions and event rules. Construction runs
 * in three steps: pointers are looked up by name, the shared life-cycle handlers go to the base
 * class, and the datasets with calculated fields get their callbacks. At run time an event goes
 * from lambda to method, then to ModuloDados for opening, closing, posting, inserting, editing and
 * deleting, or to calculos for calculated fields. The pointers are public, and TFModulePA2 reaches
 * the client dataset through the global FModulePA.
 */
#include "core/modulos/tfmodulepa.h"

#include "core/modulos/calculos.h"

namespace vx {

// TFModulePA2::PrecoCliente dereferences this without a check, so it has to be assigned before the
// first client price lookup.
TFModulePA *FModulePA = nullptr;

TFModulePA::TFModulePA(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModulePA"), conexao)
{
    // PrecoCliente in TFModulePA2 may close this dataset and reopen it on a single client, so code
    // that needs its own query here has to reopen it after a price lookup.
    IBDSCliente = dsCatalogo("IBDSCliente");
    IBDSClTipo = dsCatalogo("IBDSClTipo");
    IBDSFuncion = dsCatalogo("IBDSFuncion");
    IBDSCor = dsCatalogo("IBDSCor");
    IBDSTamanho = dsCatalogo("IBDSTamanho");
    IBDSTipCalc = dsCatalogo("IBDSTipCalc");
    IBDSGrade = dsCatalogo("IBDSGrade");
    IBDSCargo = dsCatalogo("IBDSCargo");
    IBDSPAEstoque = dsCatalogo("IBDSPAEstoque");
    IBDSPAEnt = dsCatalogo("IBDSPAEnt");
    IBDSPASaida = dsCatalogo("IBDSPASaida");
    IBDSPAPedItem = dsCatalogo("IBDSPAPedItem");
    IBDSPAPed = dsCatalogo("IBDSPAPed");
    IBDSFornec = dsCatalogo("IBDSFornec");
    IBDSPAPedItemC = dsCatalogo("IBDSPAPedItemC");
    IBDSPAPedC = dsCatalogo("IBDSPAPedC");
    IBDSPAInvent = dsCatalogo("IBDSPAInvent");
    IBDSCorGrade = dsCatalogo("IBDSCorGrade");
    IBDSCorGradeCor = dsCatalogo("IBDSCorGradeCor");
    IBDSPAPedItemL = dsCatalogo("IBDSPAPedItemL");
    IBDSFornecTam = dsCatalogo("IBDSFornecTam");
    IBDSPALote = dsCatalogo("IBDSPALote");
    IBDSPALotePed = dsCatalogo("IBDSPALotePed");
    IBDSPAPedTipo = dsCatalogo("IBDSPAPedTipo");
    IBDSVLiberar = dsCatalogo("IBDSVLiberar");
    IBDSVUsuario = dsCatalogo("IBDSVUsuario");
    IBTrFuncion = trCatalogo("IBTrFuncion");
    // The transaction is spelled CLTipo and its dataset ClTipo, so one name cannot be formed from
    // the other by swapping the prefix.
    IBTrCLTipo = trCatalogo("IBTrCLTipo");
    IBTrCor = trCatalogo("IBTrCor");
    IBTrTamanho = trCatalogo("IBTrTamanho");
    IBTrTipCalc = trCatalogo("IBTrTipCalc");
    IBTrGrade = trCatalogo("IBTrGrade");
    IBTrCargo = trCatalogo("IBTrCargo");
    IBTrPAEstoque = trCatalogo("IBTrPAEstoque");
    IBTrPAEnt = trCatalogo("IBTrPAEnt");
    IBTrPASaida = trCatalogo("IBTrPASaida");
    IBTrPAPedItem = trCatalogo("IBTrPAPedItem");
    IBTrPAPed = trCatalogo("IBTrPAPed");
    IBTrFornec = trCatalogo("IBTrFornec");
    IBTrPAPedItemC = trCatalogo("IBTrPAPedItemC");
    IBTrPAPedC = trCatalogo("IBTrPAPedC");
    IBTrPAInvent = trCatalogo("IBTrPAInvent");
    IBTrCorGrade = trCatalogo("IBTrCorGrade");
    IBTrCorGradeCor = trCatalogo("IBTrCorGradeCor");
    IBTrPAPedItemL = trCatalogo("IBTrPAPedItemL");
    IBTrFornecTam = trCatalogo("IBTrFornecTam");
    IBTrPALote = trCatalogo("IBTrPALote");
    IBTrPALotePed = trCatalogo("IBTrPALotePed");
    IBTrPAPedTipo = trCatalogo("IBTrPAPedTipo");
    IBTrVLiberar = trCatalogo("IBTrVLiberar");
    IBTrVUsuario = trCatalogo("IBTrVUsuario");
    // Kept beside IBTrFuncion, which the clients and the employees share; no dataset uses it.
    IBTrCliente = adicionaTransacao(QStringLiteral("IBTrCliente"));

    Manipuladores m;
    // One set of handlers is written once and receives the firing dataset as d, despite the client
    // name on the methods. The lambdas capture this, which ties their use to the lifetime of the
    // module.
    m.antesAbrir = [this](db::DataSet &d) { IBDSClienteBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSClienteAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSClienteAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSClienteAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSClienteAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSClienteBeforeDelete(d); };
    // With an empty list no dataset of this module asks for the commit right after a delete that
    // TFModulePA2 requests for its sales targets.
    ligaEventos(m, {});
    IBDSGrade->onCalcFields = [this](db::DataSet &d) { IBDSGradeCalcFields(d); };
    // Stock, entries and exits share the grid's handler because they need the same total from
    // calculos::QuantidadeTotal; a rule meant for one of them needs a handler of its own.
    IBDSPAEstoque->onCalcFields = [this](db::DataSet &d) { IBDSGradeCalcFields(d); };
    IBDSPAEnt->onCalcFields = [this](db::DataSet &d) { IBDSGradeCalcFields(d); };
    IBDSPASaida->onCalcFields = [this](db::DataSet &d) { IBDSGradeCalcFields(d); };
    IBDSPAPedItem->onCalcFields = [this](db::DataSet &d) { IBDSPAPedItemCalcFields(d); };
    // Confirmation items and lot items are calculated exactly like order items, with the same
    // flags.
    IBDSPAPedItemC->onCalcFields = [this](db::DataSet &d) { IBDSPAPedItemCalcFields(d); };
    IBDSPAPedItemL->onCalcFields = [this](db::DataSet &d) { IBDSPAPedItemCalcFields(d); };
    // The confirmation dataset has its own rule; the order dataset IBDSPAPed gets no
    // calculated-field callback here.
    IBDSPAPedC->onCalcFields = [this](db::DataSet &d) { IBDSPAPedCCalcFields(d); };
    IBDSPAInvent->onCalcFields = [this](db::DataSet &d) { IBDSPAInventCalcFields(d); };
}

void TFModulePA::IBDSClienteBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModulePA::IBDSClienteAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModulePA::IBDSClienteAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModulePA::IBDSClienteAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModulePA::IBDSClienteAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModulePA::IBDSClienteBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

void TFModulePA::IBDSGradeCalcFields(db::DataSet &DataSet) { calculos::QuantidadeTotal(DataSet); }
// Both flags are true here. Raw-material items pass false as the last one, and the
// production-order items of TFModulePA2 pass false as the first, so a change to the flags' meaning
// in calculos has to be checked against these callers.
void TFModulePA::IBDSPAPedItemCalcFields(db::DataSet &DataSet) { calculos::CalculaItemPedido(DataSet, true, true); }
void TFModulePA::IBDSPAPedCCalcFields(db::DataSet &DataSet) { calculos::PedidoConfirmado(DataSet); }
// Same rule as the raw-material inventory, so both modules follow a change in
// calculos::CalculaInventario.
void TFModulePA::IBDSPAInventCalcFields(db::DataSet &DataSet) { calculos::CalculaInventario(DataSet); }

} // namespace vx
