#pragma once
// The miscellaneous-material data module FModuleMD: stock with its entries and exits,
// inventory.

#include "core/modulos/modulo_dados.h"

namespace vx {

class TFModuleMD : public ModuloDados
{
public:
    explicit TFModuleMD(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSMDEstoque = nullptr;
    db::DataSet *IBDSMDEnt = nullptr;
    db::DataSet *IBDSMDSaida = nullptr;
    db::DataSet *IBDSMDInvent = nullptr;
    // Transactions
    db::Transacao *IBTrMDEstoque = nullptr;
    db::Transacao *IBTrMDEnt = nullptr;
    db::Transacao *IBTrMDSaida = nullptr;
    db::Transacao *IBTrMDInvent = nullptr;

    // Event handlers bound to the datasets.
    void IBDSMDEstoqueBeforeOpen(db::DataSet &DataSet);
    void IBDSMDEstoqueAfterClose(db::DataSet &DataSet);
    void IBDSMDEstoqueAfterPost(db::DataSet &DataSet);
    void IBDSMDEstoqueAfterInsert(db::DataSet &DataSet);
    void IBDSMDEstoqueAfterEdit(db::DataSet &DataSet);
    void IBDSMDEstoqueBeforeDelete(db::DataSet &DataSet);
    void IBDSMDInventCalcFields(db::DataSet &DataSet);
};

extern TFModuleMD *FModuleMD;

} // namespace vx
