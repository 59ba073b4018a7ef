#pragma once
// Printing a sales order: one of the seven report layouts (chosen by the settings) straight
// to the printer after the print setup, or the text layout "PAPed" on the text printer,
// copy after copy on the user's answer.
//
// The caller has FModulePA->IBDSPAPed on the order and FModulePA->IBDSPAPedItem open on its
// items.  Afterwards the receivable and cheque datasets stay open on the order's own
// documents, the in-memory item table holds its last filling, and after the type-ordered
// layout the items stay in type order.

#include <QString>

#include <functional>

namespace vx::rel {
class Relatorio;
}

namespace vx {

void ListaPedido(bool Grade, const QString &CodPed);

// Where a report layout goes: the print setup (false: the user gave up, nothing prints) and
// the print.  Tests install their own; an empty function puts the printer back.
struct SaidaPedido {
    std::function<bool(rel::Relatorio &)> configura;
    std::function<void(rel::Relatorio &)> imprime;
};
void instalaSaidaPedido(SaidaPedido saida);

} // namespace vx
