#pragma once
// The finished-product data module FModulePA: clients and client types, employees and
// roles, suppliers and their size names, colours, product types, sizes and grids, composite
// colours, finished-product stock with its entries, exits and inventory, sales orders with
// their items, lot items and confirmations, production lots, order types, sale releases.
//
// Clients and employees share one transaction, IBTrFuncion: ending it (closing either
// dataset) closes both.  IBTrCliente exists but no dataset uses it.

#include "core/modulos/modulo_dados.h"

namespace vx {

class TFModulePA : public ModuloDados
{
public:
    explicit TFModulePA(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSCliente = nullptr;
    db::DataSet *IBDSClTipo = nullptr;
    db::DataSet *IBDSFuncion = nullptr;
    db::DataSet *IBDSCor = nullptr;
    db::DataSet *IBDSTamanho = nullptr;
    db::DataSet *IBDSTipCalc = nullptr;
    db::DataSet *IBDSGrade = nullptr;
    db::DataSet *IBDSCargo = nullptr;
    db::DataSet *IBDSPAEstoque = nullptr;
    db::DataSet *IBDSPAEnt = nullptr;
    db::DataSet *IBDSPASaida = nullptr;
    db::DataSet *IBDSPAPedItem = nullptr;
    db::DataSet *IBDSPAPed = nullptr;
    db::DataSet *IBDSFornec = nullptr;
    db::DataSet *IBDSPAPedItemC = nullptr;
    db::DataSet *IBDSPAPedC = nullptr;
    db::DataSet *IBDSPAInvent = nullptr;
    db::DataSet *IBDSCorGrade = nullptr;
    db::DataSet *IBDSCorGradeCor = nullptr;
    db::DataSet *IBDSPAPedItemL = nullptr;
    db::DataSet *IBDSFornecTam = nullptr;
    db::DataSet *IBDSPALote = nullptr;
    db::DataSet *IBDSPALotePed = nullptr;
    db::DataSet *IBDSPAPedTipo = nullptr;
    db::DataSet *IBDSVLiberar = nullptr;
    db::DataSet *IBDSVUsuario = nullptr;
    // Transactions
    db::Transacao *IBTrFuncion = nullptr;
    db::Transacao *IBTrCLTipo = nullptr;
    db::Transacao *IBTrCor = nullptr;
    db::Transacao *IBTrTamanho = nullptr;
    db::Transacao *IBTrTipCalc = nullptr;
    db::Transacao *IBTrGrade = nullptr;
    db::Transacao *IBTrCargo = nullptr;
    db::Transacao *IBTrPAEstoque = nullptr;
    db::Transacao *IBTrPAEnt = nullptr;
    db::Transacao *IBTrPASaida = nullptr;
    db::Transacao *IBTrPAPedItem = nullptr;
    db::Transacao *IBTrPAPed = nullptr;
    db::Transacao *IBTrFornec = nullptr;
    db::Transacao *IBTrPAPedItemC = nullptr;
    db::Transacao *IBTrPAPedC = nullptr;
    db::Transacao *IBTrPAInvent = nullptr;
    db::Transacao *IBTrCorGrade = nullptr;
    db::Transacao *IBTrCorGradeCor = nullptr;
    db::Transacao *IBTrPAPedItemL = nullptr;
    db::Transacao *IBTrFornecTam = nullptr;
    db::Transacao *IBTrPALote = nullptr;
    db::Transacao *IBTrPALotePed = nullptr;
    db::Transacao *IBTrPAPedTipo = nullptr;
    db::Transacao *IBTrVLiberar = nullptr;
    db::Transacao *IBTrVUsuario = nullptr;
    db::Transacao *IBTrCliente = nullptr;

    // Event handlers bound to the datasets.
    void IBDSClienteBeforeOpen(db::DataSet &DataSet);
    void IBDSClienteAfterClose(db::DataSet &DataSet);
    void IBDSClienteAfterPost(db::DataSet &DataSet);
    void IBDSClienteAfterInsert(db::DataSet &DataSet);
    void IBDSClienteAfterEdit(db::DataSet &DataSet);
    void IBDSClienteBeforeDelete(db::DataSet &DataSet);
    void IBDSGradeCalcFields(db::DataSet &DataSet);
    void IBDSPAPedItemCalcFields(db::DataSet &DataSet);
    void IBDSPAPedCCalcFields(db::DataSet &DataSet);
    void IBDSPAInventCalcFields(db::DataSet &DataSet);
};

extern TFModulePA *FModulePA;

} // namespace vx
