/*
 * Carries typed calls through the services registry: the calling function packs its arguments into
 * a list by position, and its registering counterpart wraps the handler in a lambda that unpacks
 * them in the same order. The two halves meet only through the shared name constant, so
 * registration must come before the call.
 */
#include "sales/servicos_vendas.h"

#include "core/registro_servicos.h"
#include "core/ui/campos.h"

namespace vx::servicos {

namespace {

const QString nomeVerificaPgtoVinc = QStringLiteral("VerificaPgtoVinc");
const QString nomeGeraRecVinc = QStringLiteral("GeraRecVinc");
const QString nomeDescMetaCliente = QStringLiteral("DescMetaCliente");

} // namespace

bool VerificaPgtoVinc(const QString &cod, const QString &codPed, bool ladoPedido)
{
    const QVariant r = Executa(nomeVerificaPgtoVinc, {cod, codPed, ladoPedido});
    return r.isValid() && r.toBool();
}

void RegistraVerificaPgtoVinc(VerificacaoPgtoVinc f)
{
    // Positions must match the list VerificaPgtoVinc builds: value() past the end yields an empty
    // text or false, not an error.
    RegistraServico(nomeVerificaPgtoVinc, [f = std::move(f)](const QVariantList &a) {
        return QVariant(f(a.value(0).toString(), a.value(1).toString(), a.value(2).toBool()));
    });
}

bool GeraRecVinc(const QString &cod, const QString &codPed, bool ladoPedido)
{
    const QVariant r = Executa(nomeGeraRecVinc, {cod, codPed, ladoPedido});
    return r.isValid() && r.toBool();
}

void RegistraGeraRecVinc(GeracaoRecVinc f)
{
    RegistraServico(nomeGeraRecVinc, [f = std::move(f)](const QVariantList &a) {
        return QVariant(f(a.value(0).toString(), a.value(1).toString(), a.value(2).toBool()));
    });
}

// The value goes as text and comes back as text with two decimals, as order entry has always
// read it.
std::optional<Fixo> DescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data, Fixo valor)
{
    const QVariant r = Executa(nomeDescMetaCliente, {tipoComiss, codCliente, data, valor.paraTexto()});
    // Lets the caller tell an absent answer from a discounted value of zero.
    if (!r.isValid())
        return std::nullopt;
    // Unreadable text becomes a default Fixo; nullopt is kept for an invalid result.
    return ValorDigitado(r.toString()).value_or(Fixo());
}

void RegistraDescMetaCliente(DescontoMetaCliente f)
{
    RegistraServico(nomeDescMetaCliente, [f = std::move(f)](const QVariantList &a) {
        return QVariant(f(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(),
                          Fixo::deTexto(a.value(3).toString()))
                            .paraTexto(2));
    });
}

} // namespace vx::servicos
