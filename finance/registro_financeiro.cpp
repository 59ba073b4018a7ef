#include "finance/registro_financeiro.h"

#include "core/registro_servicos.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_registro.h"

namespace vx {

void registraFormulariosFinanceiro()
{
    servicos::registra(QStringLiteral("SemParcialRec"),
                       [](const QVariantList &a) { return QVariant(financeiro::SemParcialRec(a.value(0).toString())); });
    servicos::registra(QStringLiteral("SemParcialPag"),
                       [](const QVariantList &a) { return QVariant(financeiro::SemParcialPag(a.value(0).toString())); });
    registraFormulariosRecebimento();
}

} // namespace vx
