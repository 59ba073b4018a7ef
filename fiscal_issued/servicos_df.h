#pragma once
// The confirmation services that involve the issued fiscal document: the offer to issue the
// document of a confirmation just recorded, and the finishing sequence of a confirmation
// (payment guard, document offer, payment form); the confirmation print through the
// services registry ("ListaConf", confirmation/servicos_confirmacao.h).

#include <QString>

#include <functional>
#include <optional>

namespace vx::df {

// Opens the document form for the confirmation; the new document's number when it closed
// with OK.  Replaceable (tests); by default the form TFPADFConf shown modally.
using AberturaDFConf = std::function<std::optional<QString>(const QString &codConf, const QString &codPed)>;
void InstalaAberturaDFConf(AberturaDFConf f);   // an empty function puts the form back

// True when a fiscal document was issued now.  Nothing is asked while the confirmation has
// linked receivables or cheques of its own; a confirmation that has a document already is
// refused with a warning.  The confirmation is linked to the new document.
bool OfereceDFConf(const QString &codConf, const QString &codPed);

// The finishing sequence of a confirmation: the payment guard, then the document offer, and
// the payment form when no document was issued.
void FinalizaConfirmacao(const QString &codConf, const QString &codPed);

// The confirmation print (registered by the confirmation reports).
void ListaConf(const QString &codPed, const QString &codConf);

// After a document was saved: without NF-e, for operations "01" and "03", the question
// "Lista Documento Fiscal ?" and the listing (the document then marked printed); with NF-e
// the question "Emitir NF-e ?" and the NF-e, a sent document marked printed.
void OfereceListagem(const QString &numero, const QString &operacao);

// "EmiteNFe" through the services registry: true only when it answered true.
bool EmiteNFe(const QString &numero);
// Registers "EmiteNFe" (the NF-e of the document numero sent; true when the transmitter
// accepted it): the fiscal documents' registration function, or a test's stand-in.
using EmissaoNFe = std::function<bool(const QString &numero)>;
void RegistraEmiteNFe(EmissaoNFe f);

} // namespace vx::df
