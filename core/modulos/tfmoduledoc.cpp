/*
 * Connects the documents module to its catalogue datasets and transactions, then binds events in
 * two steps. The handlers every dataset shares go through ligaEventos and end in the base class,
 * which opens, commits, rolls back and stamps. The calculated fields of receivables and payables
 * are bound afterwards, dataset by dataset, and both end in calculos::CalculaDocumento.
 */
#include "core/modulos/tfmoduledoc.h"

#include "core/modulos/calculos.h"

namespace vx {

TFModuleDoc *FModuleDoc = nullptr;

TFModuleDoc::TFModuleDoc(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModuleDoc"), conexao)
{
    // Each lookup throws std::logic_error when the catalogue has no such name, so a mismatch stops
    // the construction instead of leaving a null pointer.
    IBDSRec = dsCatalogo("IBDSRec");
    IBDSBanco = dsCatalogo("IBDSBanco");
    IBDSRecPC = dsCatalogo("IBDSRecPC");
    IBDSRCh = dsCatalogo("IBDSRCh");
    IBDSTipDoc = dsCatalogo("IBDSTipDoc");
    IBDSFuncionExt = dsCatalogo("IBDSFuncionExt");
    IBDSCC = dsCatalogo("IBDSCC");
    IBDSPag = dsCatalogo("IBDSPag");
    IBDSPagPC = dsCatalogo("IBDSPagPC");
    IBDSECh = dsCatalogo("IBDSECh");
    IBDSFPgto = dsCatalogo("IBDSFPgto");
    IBDSTroca = dsCatalogo("IBDSTroca");
    IBDSTrocaDoc = dsCatalogo("IBDSTrocaDoc");
    IBDSRecTroca = dsCatalogo("IBDSRecTroca");
    IBDSRChTroca = dsCatalogo("IBDSRChTroca");
    IBTrRec = trCatalogo("IBTrRec");
    IBTrBanco = trCatalogo("IBTrBanco");
    IBTrRecPC = trCatalogo("IBTrRecPC");
    IBTrRCh = trCatalogo("IBTrRCh");
    IBTrTipDoc = trCatalogo("IBTrTipDoc");
    IBTrFuncionExt = trCatalogo("IBTrFuncionExt");
    IBTrCC = trCatalogo("IBTrCC");
    IBTrPag = trCatalogo("IBTrPag");
    // The last letter is lower case here, unlike in IBDSPagPC.
    IBTrPagPc = trCatalogo("IBTrPagPc");
    IBTrECh = trCatalogo("IBTrECh");
    IBTrFPgto = trCatalogo("IBTrFPgto");
    IBTrTroca = trCatalogo("IBTrTroca");
    IBTrTrocaDoc = trCatalogo("IBTrTrocaDoc");
    IBTrRecTroca = trCatalogo("IBTrRecTroca");
    IBTrRChTroca = trCatalogo("IBTrRChTroca");

    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { IBDSRecBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSRecAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSTipDocAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSTipDocAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSTipDocAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSTipDocBeforeDelete(d); };
    // No dataset here needs a commit after delete: on a stamped table the delete is a marked row
    // that is posted, and the after-post handler commits it.
    ligaEventos(m, {});
    IBDSRec->onCalcFields = [this](db::DataSet &d) { IBDSRecCalcFields(d); };
    // Shares the handler of IBDSRec, so a change to that calculation reaches both datasets.
    IBDSRecTroca->onCalcFields = [this](db::DataSet &d) { IBDSRecCalcFields(d); };
    IBDSPag->onCalcFields = [this](db::DataSet &d) { IBDSPagCalcFields(d); };
}

void TFModuleDoc::IBDSRecBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModuleDoc::IBDSRecAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModuleDoc::IBDSTipDocAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModuleDoc::IBDSTipDocAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModuleDoc::IBDSTipDocAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModuleDoc::IBDSTipDocBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

// The flag is the only difference between the two handlers: true for the receivable datasets,
// false for the payable one.
void TFModuleDoc::IBDSRecCalcFields(db::DataSet &DataSet) { calculos::CalculaDocumento(DataSet, true); }
void TFModuleDoc::IBDSPagCalcFields(db::DataSet &DataSet) { calculos::CalculaDocumento(DataSet, false); }

} // namespace vx
