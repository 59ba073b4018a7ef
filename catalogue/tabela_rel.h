#pragma once
// The listing of a price table, TFRPATabela ("Demandas para Licitação"): the items loaded in
// FModulePA2->IBDSTabelaItem under the table's code and description (IBDSTabela's current
// row).  Without colour and type, those columns print blank.

#include "reporting/base/TFRPadraoRel.h"

namespace vx {

class TFRPATabela : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPATabela(QObject *dono = nullptr, bool mostraCorTipo = true);

    bool MostraCorTipo;

protected:
    void antesImprimir(bool &imprime) override;
};

} // namespace vx
