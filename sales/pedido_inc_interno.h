#pragma once
// What the two files of the order entry form share: pedido_inc.cpp (the controls, the
// fields' exits, loading an order) and pedido_inc_acoes.cpp (adding, removing, totals).

#include "core/db/fixo.h"

#include <QString>

class QWidget;

namespace vx::pedido_inc {

// A value with two decimals, as the form's money and commission fields show it.
QString DuasCasas(Fixo v);
// Whether w is pai or inside it (false when either is null).
bool DentroDe(QWidget *w, QWidget *pai);

} // namespace vx::pedido_inc
