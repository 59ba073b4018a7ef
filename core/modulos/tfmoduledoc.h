/*
 * Gives the rest of the program direct pointers to the documents datasets and their transactions.
 * The base class owns the objects; the constructor fills the pointers and binds the handlers
 * declared at the end, which the datasets then call as they open, close, post or calculate.
 */
#pragma once
// The documents data module FModuleDoc: receivables and their instalments, banks, cheques
// received and issued, payables, bank accounts, payment forms, exchanges.

#include "core/modulos/modulo_dados.h"

namespace vx {

class TFModuleDoc : public ModuloDados
{
public:
    // The connection is borrowed from FModule and must outlive this module, whose datasets and
    // transactions use it until they are destroyed.
    explicit TFModuleDoc(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSRec = nullptr;
    db::DataSet *IBDSBanco = nullptr;
    db::DataSet *IBDSRecPC = nullptr;
    db::DataSet *IBDSRCh = nullptr;
    db::DataSet *IBDSTipDoc = nullptr;
    db::DataSet *IBDSFuncionExt = nullptr;
    db::DataSet *IBDSCC = nullptr;
    db::DataSet *IBDSPag = nullptr;
    db::DataSet *IBDSPagPC = nullptr;
    db::DataSet *IBDSECh = nullptr;
    db::DataSet *IBDSFPgto = nullptr;
    db::DataSet *IBDSTroca = nullptr;
    db::DataSet *IBDSTrocaDoc = nullptr;
    db::DataSet *IBDSRecTroca = nullptr;
    db::DataSet *IBDSRChTroca = nullptr;
    // Transactions
    db::Transacao *IBTrRec = nullptr;
    db::Transacao *IBTrBanco = nullptr;
    db::Transacao *IBTrRecPC = nullptr;
    db::Transacao *IBTrRCh = nullptr;
    db::Transacao *IBTrTipDoc = nullptr;
    db::Transacao *IBTrFuncionExt = nullptr;
    db::Transacao *IBTrCC = nullptr;
    db::Transacao *IBTrPag = nullptr;
    db::Transacao *IBTrPagPc = nullptr;
    db::Transacao *IBTrECh = nullptr;
    db::Transacao *IBTrFPgto = nullptr;
    db::Transacao *IBTrTroca = nullptr;
    db::Transacao *IBTrTrocaDoc = nullptr;
    db::Transacao *IBTrRecTroca = nullptr;
    db::Transacao *IBTrRChTroca = nullptr;

    // Event handlers bound to the datasets.
    void IBDSRecBeforeOpen(db::DataSet &DataSet);
    void IBDSRecAfterClose(db::DataSet &DataSet);
    // Bound to every table dataset of the module, not to IBDSTipDoc alone; the three stamp
    // handlers below serve the stamped ones.
    void IBDSTipDocAfterPost(db::DataSet &DataSet);
    void IBDSTipDocAfterInsert(db::DataSet &DataSet);
    void IBDSTipDocAfterEdit(db::DataSet &DataSet);
    void IBDSTipDocBeforeDelete(db::DataSet &DataSet);
    // Runs for IBDSRecTroca as well as IBDSRec.
    void IBDSRecCalcFields(db::DataSet &DataSet);
    void IBDSPagCalcFields(db::DataSet &DataSet);
};

// Null until CriaModulos runs, and again after DestroiModulos.
extern TFModuleDoc *FModuleDoc;

} // namespace vx
