#pragma once
// What order entry asks of the confirmation, which comes after sales: typed calls of core's
// services registry (core/registro_servicos.h).  The confirmation registers them in its
// registration function with the registra... functions below, tests put stand-ins in the same
// way; the name of each service stands only in servicos_vendas.cpp.  Not registered, a
// service does nothing and answers false (or nothing).

#include "core/db/fixo.h"

#include <QString>

#include <functional>
#include <optional>

namespace vx::servicos {

// The payment guard of an order or confirmation (code "PD": the order's own), on the order
// side or the confirmation's: true when its linked payments may be generated.
using VerificacaoPgtoVinc = std::function<bool(const QString &cod, const QString &codPed, bool ladoPedido)>;
bool VerificaPgtoVinc(const QString &cod, const QString &codPed, bool ladoPedido);
void RegistraVerificaPgtoVinc(VerificacaoPgtoVinc f);

// Generates the linked payments (the payment form); true when it went ahead.
using GeracaoRecVinc = std::function<bool(const QString &cod, const QString &codPed, bool ladoPedido)>;
bool GeraRecVinc(const QString &cod, const QString &codPed, bool ladoPedido);
void RegistraGeraRecVinc(GeracaoRecVinc f);

// The value after the client's target discount of the commission scheme on the date
// (dd/mm/yy), to two decimals; nothing when not registered.
using DescontoMetaCliente =
    std::function<Fixo(const QString &tipoComiss, const QString &codCliente, const QString &data, Fixo valor)>;
std::optional<Fixo> DescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data, Fixo valor);
void RegistraDescMetaCliente(DescontoMetaCliente f);

} // namespace vx::servicos
