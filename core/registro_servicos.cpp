/*
 * Keeps the callbacks in one process-wide hash; registering a name again replaces its callback.
 */
#include "core/registro_servicos.h"

#include <QHash>

namespace vx::servicos {

namespace {

QHash<QString, Servico> &tabela()
{
    static QHash<QString, Servico> t;
    return t;
}

} // namespace

void RegistraServico(const QString &nome, Servico s)
{
    tabela().insert(nome, std::move(s));
}

bool Registrado(const QString &nome)
{
    return tabela().contains(nome);
}

QVariant Executa(const QString &nome, const QVariantList &argumentos)
{
    const auto it = tabela().constFind(nome);
    // A name registered with an empty function answers like an unknown one, though Registrado says
    // true; calling it would throw.
    if (it == tabela().cend() || !*it)
        return QVariant();
    return (*it)(argumentos);
}

void LimpaServicos()
{
    tabela().clear();
}

} // namespace vx::servicos
