#pragma once
// Printing a sales order: one of the seven report layouts (chosen by the settings) straight
// to the printer after the print setup, or the text layout "PAPed" on the text printer,
// copy after copy on the user's answer.
//
// The order is the one whose number the caller gives (Grade: the caller's grid mode):
// ListaPedido reads it and its items into FModulePA->IBDSPAPed and IBDSPAPedItem itself, so
// the print never depends on what a form left in them; a number that names no live order
// prints nothing.  Afterwards those two datasets stay on the order, the receivable and cheque
// datasets on the order's own documents, the in-memory item table holds its last filling,
// and after the type-ordered layout the items stay in type order.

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
void InstalaSaidaPedido(SaidaPedido saida);

} // namespace vx
