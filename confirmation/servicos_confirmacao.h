#pragma once
// The confirmation's services in core's services registry (core/registro_servicos.h), typed:
// the confirmation registers the print and the payment form, the issued fiscal documents
// (after the confirmation) register the document offer; the confirmation's forms and the
// fiscal documents call them through these functions, and tests put stand-ins in with the
// registra... functions.  The name of each service stands only in servicos_confirmacao.cpp.
// Not registered, a service does nothing (and answers false).

#include <QString>

#include <functional>

namespace vx::servicos {

// The confirmation codConf of order codPed printed in the configured layout, with copies.
using ListagemConf = std::function<void(const QString &codPed, const QString &codConf)>;
void ListaConf(const QString &codPed, const QString &codConf);
void RegistraListaConf(ListagemConf f);

// The payment form of the sale (code "PD": the order's own), shown modally.
using AberturaPAPgto = std::function<void(const QString &cod, const QString &codPed)>;
void AbrePAPgto(const QString &cod, const QString &codPed);
void RegistraAbrePAPgto(AberturaPAPgto f);

// The offer to issue the fiscal document of a confirmation just recorded: true when a
// document was issued now.
using OfertaDFConf = std::function<bool(const QString &codConf, const QString &codPed)>;
bool OfereceDFConf(const QString &codConf, const QString &codPed);
void RegistraOfereceDFConf(OfertaDFConf f);

} // namespace vx::servicos
