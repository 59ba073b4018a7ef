#pragma once
// The order reports' selection and the quantity left to confirm, without widgets.

#include "sales/cor_composta_regras.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <vector>

namespace vx::vendas {

// Kinds of range of the order reports, in the order of the dialog's choices.
enum class FaixaRelPed { Numero = 0, CodVend = 1, Vend = 2, CodCliente = 3, Cliente = 4, Lote = 5 };
// Confirmation state: every order, orders without confirmation, confirmed orders.
enum class StatusRelPed { Todos = 0, NaoConfirmados = 1, Confirmados = 2 };

struct SelecaoRelPed {
    QString condicao;        // " and ..." after "where a.Flag <> 3" (alias a = PAPED)
    QString ordem;           // "order by ..."
    QVariantList params;
};

// The selection of the orders.  Order numbers and codes compare as numbers, names as
// text up to the final name followed by "zzz".
SelecaoRelPed SelecaoRelPedidos(FaixaRelPed faixa, const QString &inicial, const QString &final_,
                                const QDate &dtInicial, const QDate &dtFinal, StatusRelPed status, bool comGrade);

// The codes of the live orders the selection takes, in its order.
QStringList PedidosSelecionados(const SelecaoRelPed &s);

// The table an order's items are printed from: the lotted items for an order with a lot.
QString TabelaItensRelPed(bool temLote);

// What is left to confirm of an item: ordered less confirmed, per slot (may be negative),
// and the total.
struct RestanteRelPed {
    QtSlots qt{};
    Fixo total;
};
RestanteRelPed RestantePedido(const QtSlots &pedido, const std::vector<QtSlots> &confirmados);

} // namespace vx::vendas
