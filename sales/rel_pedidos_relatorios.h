#pragma once
// The order reports: the list of orders with their totals (TFRPAPeds2), the orders with
// their items, each item's confirmed quantities and what is left to confirm (TFRPAPeds),
// and the ordered items grouped by product variant across the orders (TFRPAPedsItem).
// Each fills its in-memory tables from a selection (rel_pedidos_periodo_regras.h) and
// prints them.  An order with a lot prints its lotted items in TFRPAPeds; the grouped
// layout always prints the items as ordered.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"
#include "sales/rel_pedidos_periodo_regras.h"

namespace vx::db {
class TabelaMemoria;
}

namespace vx::vendas {

// The orders of the selection, with their display stands summed over their live
// confirmations unless the settings say the payment is on the order (PAPedGerarDoc).
void CarregaPedidosRel(db::TabelaMemoria &t, const SelecaoRelPed &s);
// The live items of an order: the lotted items when it has a lot.
void CarregaItensPedidoRel(db::TabelaMemoria &t, const QString &codPed, bool temLote);
// The live confirmed items of an order item (product, colour, type and grid).
void CarregaItensConfRel(db::TabelaMemoria &t, const QString &codPed, const QString &codProd, const QString &codCor,
                         const QString &codTipo, const QString &grade);
// Every live ordered item of the selected orders, by product name, product, colour name,
// colour, type name, type and grid.
void CarregaItensAgrupadosRel(db::TabelaMemoria &t, const SelecaoRelPed &s);

class TFRPAPeds2 : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPeds2(QObject *dono = nullptr);
    db::TabelaMemoria *CDSPed = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    int qt_ = 0;
    Fixo soma_[5];   // VrBruto, VrLiq, QtExp, VrExpTtl, VrFinal
    bool semExp_ = false;
};

class TFRPAPeds : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPeds(QObject *dono = nullptr);
    bool ComGrade = true;
    bool NovaPagina = false;
    db::TabelaMemoria *CDSPed = nullptr;
    db::TabelaMemoria *CDSItem = nullptr;
    db::TabelaMemoria *CDSItemC = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    RestanteRelPed restante_;
    bool semExp_ = false;
};

class TFRPAPedsItem : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPedsItem(QObject *dono = nullptr);
    bool ComGrade = true;
    db::TabelaMemoria *CDSItem = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    Fixo slots_[15];
};

void RegistraRelatoriosPedidos();

} // namespace vx::vendas
