#pragma once
// Small steps every confirmation rules file repeats: the connection to use (the one given
// or the main data module's), a joint write on it, opening a dataset with named
// parameters and reading a field as text.  Inline, so each file just brings them in.

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/db/gravacao_conjunta.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace vx::confirmacao::apoio_conf {

inline db::Conexao &Con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

// Every confirmation action locks the order (and the stock rows) before it reads them for
// its checks: a station confirming the same order meanwhile is waited for, and the checks
// see what it left.
inline std::unique_ptr<db::GravacaoConjunta> NovaGravacao(db::Conexao *c)
{
    const auto l = db::GravacaoConjunta::Leitura::Confirmada;
    return c ? std::make_unique<db::GravacaoConjunta>(c, l) : std::make_unique<db::GravacaoConjunta>(l);
}

inline void AbreConsulta(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

inline QString Txt(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asString();
}

} // namespace vx::confirmacao::apoio_conf
