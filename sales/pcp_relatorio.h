#pragma once
// The printed PCP order "Pedido para PCP": the header row of FModulePA2->IBDSPAPedPCP and
// the items of FModulePA2->IBDSPAPedItemPCP as the entry form left them, grouped by
// product, with a slot row per item when the order has the size grid and the totals per
// slot and overall at the end.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"
#include "sales/lista_pedido.h"

#include <QPointer>

namespace vx {

class TFRPAPedPCP : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPedPCP(QObject *dono = nullptr);

    QPointer<rel::Banda> ColumnHeaderBand1;
    QPointer<rel::SubDetalhe> QRSubDetail1;
    QPointer<rel::Banda> SummaryBand1;
    QPointer<rel::Banda> ChildBand1;
    QPointer<rel::BandaGrupo> QRGroup1, QRGroup2, QRGroup3, QRGroup4;

protected:
    void antesImprimir(bool &imprime) override;

private:
    void QRSubDetail1BeforePrint();
    void ChildBand1BeforePrint();

    Fixo acum_[15];
    bool grade_ = false;
};

// Registers the report class by name.
void RegistraRelatorioPedidoPCP();

// Prints the PCP order the datasets stand on: print setup, then the printer.  Tests put
// their own output here (the same shape as the sales order's); an empty one puts the
// printer back.
void ImprimePedidoPCP();
void InstalaSaidaPedidoPCP(SaidaPedido saida);

} // namespace vx
