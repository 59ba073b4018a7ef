#pragma once
// Named services that an earlier subsystem calls in a later one (order entry in sales
// opens the payment form and runs the payment guard of confirmation): the later subsystem
// registers a callback under a name in its registration function; the caller runs it by
// name.  An unregistered name does nothing and answers an invalid QVariant.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace vx::servicos {

using Servico = std::function<QVariant(const QVariantList &argumentos)>;

void RegistraServico(const QString &nome, Servico s);
bool Registrado(const QString &nome);
QVariant Executa(const QString &nome, const QVariantList &argumentos = {});
// Drops every registration (tests).
void LimpaServicos();

} // namespace vx::servicos
