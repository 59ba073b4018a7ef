#pragma once
// The second finished-product data module FModulePA2: bills of raw material, the per-client
// unit-to-kilogram conversions, trims, price tables, commission targets, returned and
// production-order items.
//
// A sales target (METAVEND) is named by its code alone: its delete marks the row deleted
// and then removes it, and that removal is committed at once, like every post.

#include "core/db/fixo.h"
#include "core/modulos/modulo_dados.h"

namespace vx {

class TFModulePA2 : public ModuloDados
{
public:
    explicit TFModulePA2(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSPACompos = nullptr;
    db::DataSet *IBDSPAComposItem = nullptr;
    db::DataSet *IBDSPAComposEnt = nullptr;
    db::DataSet *IBDSClM2toKg = nullptr;
    db::DataSet *IBDSClUntoKg = nullptr;
    db::DataSet *IBDSEnfCor = nullptr;
    db::DataSet *IBDSEnfTipo = nullptr;
    db::DataSet *IBDSTabela = nullptr;
    db::DataSet *IBDSTabelaItem = nullptr;
    db::DataSet *IBDSMetaComiss = nullptr;
    db::DataSet *IBDSMetaVend = nullptr;
    db::DataSet *IBDSMetaCliente = nullptr;
    db::DataSet *IBDSMetaVend2 = nullptr;
    db::DataSet *IBDSPAPedItemD = nullptr;
    db::DataSet *IBDSCorGradeCorTam = nullptr;
    db::DataSet *IBDSPAPedItemPCP = nullptr;
    db::DataSet *IBDSPAPedPCP = nullptr;
    // Transactions
    db::Transacao *IBTrPACompos = nullptr;
    db::Transacao *IBTrPAComposItem = nullptr;
    db::Transacao *IBTrPAComposEnt = nullptr;
    db::Transacao *IBTrClM2toKg = nullptr;
    db::Transacao *IBTrClUntoKg = nullptr;
    db::Transacao *IBTrEnfCor = nullptr;
    db::Transacao *IBTrEnfTipo = nullptr;
    db::Transacao *IBTrTabela = nullptr;
    db::Transacao *IBTrTabelaItem = nullptr;
    db::Transacao *IBTrMetaComiss = nullptr;
    db::Transacao *IBTrMetaVend = nullptr;
    db::Transacao *IBTrMetaCliente = nullptr;
    db::Transacao *IBTrMetaVend2 = nullptr;
    db::Transacao *IBTrPAPedItemD = nullptr;
    db::Transacao *IBTrCorGradeCorTam = nullptr;
    db::Transacao *IBTrPAPedItemPCP = nullptr;
    db::Transacao *IBTrPAPedPCP = nullptr;

    // DESCR of the price table CodTabela ("" when CodTabela is blank or unknown); IBDSTabela is
    // left open on it (and not reopened when it already stands on that table).
    QString DescrTabela(const QString &CodTabela);
    // The sale price of the product in the client's own price table; 0 when an argument is
    // blank or the client has no table.  IBDSCliente is left open on the client.
    Fixo PrecoCliente(const QString &CodCliente, const QString &CodProd, const QString &CodCor,
                      const QString &CodTipo);
    // VRVENDA of the product in the price table (on the scratch dataset IBDSMaiorValor); 0
    // when an argument is blank or the table does not list the product.
    Fixo PrecoTabela(const QString &CodTabela, const QString &CodProd, const QString &CodCor,
                     const QString &CodTipo);

    // Event handlers bound to the datasets.
    void IBDSPAComposBeforeOpen(db::DataSet &DataSet);
    void IBDSPAComposAfterClose(db::DataSet &DataSet);
    void IBDSPAComposAfterPost(db::DataSet &DataSet);
    void IBDSPAComposAfterInsert(db::DataSet &DataSet);
    void IBDSPAComposAfterEdit(db::DataSet &DataSet);
    void IBDSPAComposBeforeDelete(db::DataSet &DataSet);
    void IBDSPAPedItemDCalcFields(db::DataSet &DataSet);
    void IBDSPAPedItemPCPCalcFields(db::DataSet &DataSet);
    void IBDSPAComposCalcFields(db::DataSet &DataSet);
    void IBDSMetaClienteCalcFields(db::DataSet &DataSet);
};

extern TFModulePA2 *FModulePA2;

} // namespace vx
