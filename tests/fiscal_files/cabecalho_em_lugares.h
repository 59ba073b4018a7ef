#pragma once
// A document header read as the state returns meet it: from rows of two selects that put its
// columns in other places (one with a column more), and from a row without names.  Each
// column holds a distinct amount, so a value read from another column's place shows.

#include "core/db/fixo.h"
#include "fiscal_files/registro_fixo.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace vx::teste {

struct CabecalhoEmLugares {
    QStringList nomes;
    // The amount of a column of `nomes` (by its place there); FRETE " 1" (FOB) and OPERACAO
    // "03" (an exit); any other column "9".
    QVariant valor(const QString &nome) const
    {
        if (nome == QLatin1String("FRETE"))
            return QStringLiteral(" 1");
        if (nome == QLatin1String("OPERACAO"))
            return QStringLiteral("03");
        const int k = int(nomes.indexOf(nome));
        return k < 0 ? QVariant(QStringLiteral("9"))
                     : QVariant::fromValue(Fixo::deTexto(QStringLiteral("%1,%2").arg(101 * (k + 1)).arg(10 + k)));
    }
    Fixo fixo(const char *nome) const { return valor(QLatin1String(nome)).value<Fixo>(); }
    fixo::Reg linha(const QStringList &ns) const
    {
        const auto n = fixo::Reg::FazNomes(ns);
        QVariantList l;
        for (const QString &nome : ns)
            l << valor(nome);
        return fixo::Reg(n, l);
    }
    // The columns in order, reversed with "OUTRA" among them, in order again, without names,
    // reversed again: the rows a look-up keeping a column's place must each read right.
    std::vector<fixo::Reg> linhas() const
    {
        QStringList invertidos = nomes;
        std::reverse(invertidos.begin(), invertidos.end());
        invertidos.insert(3, QStringLiteral("OUTRA"));
        fixo::Reg semNomes;
        for (const QString &nome : nomes)
            semNomes.insert(nome, valor(nome));
        const fixo::Reg a = linha(nomes), b = linha(invertidos);
        return {a, b, a, semNomes, b};
    }
};

} // namespace vx::teste
