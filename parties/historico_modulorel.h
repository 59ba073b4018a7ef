#pragma once
// The report data module FModuleRel: read-only datasets over orders, order items,
// receivables, their partial payments and received cheques, which the client and
// salesperson histories select and print.
//
// Each dataset has its own transaction, started when it opens and rolled back when it
// closes.  A history dialog replaces a dataset's whole select text, binds the detail
// datasets to their masters (setMaster: a detail takes the master row's CODIGO for its
// parameter :Codigo and is read again whenever the master moves) and unbinds them when it
// closes, so that the next user of a dataset finds it unbound.  The module is a data
// module like the others: the closing of transactions after each form opened from a menu
// reaches its transactions too.

#include "core/modulos/modulo_dados.h"

namespace vx {

class TFModuleRel : public ModuloDados
{
public:
    explicit TFModuleRel(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSPAPed = nullptr;
    db::DataSet *IBDSPAPedItem = nullptr;
    db::DataSet *IBDSRec = nullptr;
    db::DataSet *IBDSRecPC = nullptr;
    db::DataSet *IBDSRCh = nullptr;
    // Transactions
    db::Transacao *IBTrPAPed = nullptr;
    db::Transacao *IBTrPAPedItem = nullptr;
    db::Transacao *IBTrRec = nullptr;
    db::Transacao *IBTrRecPC = nullptr;
    db::Transacao *IBTrRCh = nullptr;

    // The masters the detail datasets follow (the data sources SrcPAPed and SrcRec).
    db::DataSet *SrcPAPed() const { return IBDSPAPed; }
    db::DataSet *SrcRec() const { return IBDSRec; }

    // Closes every dataset and removes every binding to a master.
    void soltaDetalhes();
};

extern TFModuleRel *FModuleRel;

// Makes FModuleRel on the main connection (after the data modules) when it does not exist.
TFModuleRel &CriaModuloRel();
// Destroys it (before the data modules go).
void DestroiModuloRel();

} // namespace vx
