#pragma once
// The raw-material data module FModuleMP: raw-material colours and types, stock with its
// entries and exits, purchase orders with their items and confirmations, inventory.

#include "core/modulos/modulo_dados.h"

namespace vx {

class TFModuleMP : public ModuloDados
{
public:
    explicit TFModuleMP(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSMPCor = nullptr;
    db::DataSet *IBDSMPTipo = nullptr;
    db::DataSet *IBDSMPEstoque = nullptr;
    db::DataSet *IBDSMPEnt = nullptr;
    db::DataSet *IBDSMPSaida = nullptr;
    db::DataSet *IBDSMPPedItem = nullptr;
    db::DataSet *IBDSMPPed = nullptr;
    db::DataSet *IBDSMPPedItemC = nullptr;
    db::DataSet *IBDSMPPedC = nullptr;
    db::DataSet *IBDSMPInvent = nullptr;
    // Transactions
    db::Transacao *IBTrMPCor = nullptr;
    db::Transacao *IBTrMPTipo = nullptr;
    db::Transacao *IBTrMPEstoque = nullptr;
    db::Transacao *IBTrMPEnt = nullptr;
    db::Transacao *IBTrMPSaida = nullptr;
    db::Transacao *IBTrMPPedItem = nullptr;
    db::Transacao *IBTrMPPed = nullptr;
    db::Transacao *IBTrMPPedItemC = nullptr;
    db::Transacao *IBTrMPPedC = nullptr;
    db::Transacao *IBTrMPInvent = nullptr;

    // Event handlers bound to the datasets.
    void IBDSMPCorBeforeOpen(db::DataSet &DataSet);
    void IBDSMPCorAfterClose(db::DataSet &DataSet);
    void IBDSMPCorAfterPost(db::DataSet &DataSet);
    void IBDSMPCorAfterInsert(db::DataSet &DataSet);
    void IBDSMPCorAfterEdit(db::DataSet &DataSet);
    void IBDSMPCorBeforeDelete(db::DataSet &DataSet);
    void IBDSMPPedItemCalcFields(db::DataSet &DataSet);
    void IBDSMPEstoqueCalcFields(db::DataSet &DataSet);
    void IBDSMPInventCalcFields(db::DataSet &DataSet);
};

extern TFModuleMP *FModuleMP;

} // namespace vx
