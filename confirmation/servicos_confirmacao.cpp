/*
 * Turns three typed calls into named entries of the services registry and back: the calling
 * functions pack their two codes into a variant list, and the registering functions wrap a typed
 * function that unpacks them by position. Both sides must keep the same argument order, which
 * differs between the services.
 */
#include "confirmation/servicos_confirmacao.h"

#include "core/registro_servicos.h"

namespace vx::servicos {

namespace {

const QString nomeListaConf = QStringLiteral("ListaConf");
const QString nomeAbrePAPgto = QStringLiteral("AbrePAPgto");
const QString nomeOfereceDFConf = QStringLiteral("OfereceDFConf");

} // namespace

void ListaConf(const QString &codPed, const QString &codConf)
{
    Executa(nomeListaConf, {codPed, codConf});
}

void RegistraListaConf(ListagemConf f)
{
    // value() gives an empty variant instead of failing when the list is short, so f then receives
    // an empty string.
    RegistraServico(nomeListaConf, [f = std::move(f)](const QVariantList &a) {
        f(a.value(0).toString(), a.value(1).toString());
        return QVariant();
    });
}

void AbrePAPgto(const QString &cod, const QString &codPed)
{
    Executa(nomeAbrePAPgto, {cod, codPed});
}

void RegistraAbrePAPgto(AberturaPAPgto f)
{
    RegistraServico(nomeAbrePAPgto, [f = std::move(f)](const QVariantList &a) {
        f(a.value(0).toString(), a.value(1).toString());
        return QVariant();
    });
}

bool OfereceDFConf(const QString &codConf, const QString &codPed)
{
    return Executa(nomeOfereceDFConf, {codConf, codPed}).toBool();
}

void RegistraOfereceDFConf(OfertaDFConf f)
{
    RegistraServico(nomeOfereceDFConf, [f = std::move(f)](const QVariantList &a) {
        return QVariant(f(a.value(0).toString(), a.value(1).toString()));
    });
}

} // namespace vx::servicos
