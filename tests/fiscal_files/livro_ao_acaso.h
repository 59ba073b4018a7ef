#pragma once
// Random documents for the books' cents, and the exact value of each line they print, worked
// out here from the documents' figures (not by the program's own valuing): 1 to 60 items over
// 1 to 5 keys (CFOP and ICMS rate), freight, insurance and other expenses, a third of the items
// with IPI, now and then a document whose items are all 0,00; a discount where the test sets one.

#include "core/db/fixo.h"
#include "fiscal_files/livro_valores.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace vx::teste {

// A printed line of a document, as the book keys it: tax, rate and CFOP (the tax code is the
// same for every item of a tax here).
struct ChaveLinhaAoAcaso {
    bool icms;
    qint64 aliquota;   // Fixo::bruto
    QString cfop;
    bool operator<(const ChaveLinhaAoAcaso &o) const
    {
        return std::tie(icms, aliquota, cfop) < std::tie(o.icms, o.aliquota, o.cfop);
    }
};
struct LinhaExataAoAcaso {
    Exato contabil, outros;
};
using LinhasExatasAoAcaso = std::map<ChaveLinhaAoAcaso, LinhaExataAoAcaso>;

inline Fixo CentavosAoAcaso(QRandomGenerator &g, qint64 ate)
{
    return Fixo::deEscalado(qint64(g.bounded(ate + 1)), -2);
}

// A document of the given code whose keys take their CFOPs from `cfops`.
inline livro::DocLv DocumentoAoAcaso(QRandomGenerator &g, const QString &codigo, const QStringList &cfops)
{
    static const int aliquotas[] = {0, 7, 12, 17, 25};
    livro::DocLv d;
    d.codigo = codigo;
    d.cnpj = QStringLiteral("11.111.111/0001-11");
    d.uf = QStringLiteral("CE");
    d.modelo = QStringLiteral("01");
    d.operacao = QStringLiteral("03");
    d.cfop = cfops.front();
    d.dtEmissao = QDate(2024, 4, 10);
    std::vector<std::pair<QString, int>> chaves;
    const int nChaves = 1 + int(g.bounded(5));
    while (int(chaves.size()) < nChaves) {
        const std::pair<QString, int> c{cfops.at(int(g.bounded(int(cfops.size())))), aliquotas[g.bounded(5)]};
        if (std::find(chaves.begin(), chaves.end(), c) == chaves.end())
            chaves.push_back(c);
    }
    const bool zerados = g.bounded(50) == 0;
    const int nItens = 1 + int(g.bounded(60));
    for (int k = 0; k < nItens; ++k) {
        const auto &[cfop, aliquota] = chaves[k < nChaves ? k : g.bounded(nChaves)];
        livro::ItemLv i;
        i.cfop = cfop;
        i.codICMS = QStringLiteral("1");
        i.codIPI = QStringLiteral("2");
        i.nICMS = Fixo(aliquota);
        const bool ipi = g.bounded(3) == 0;
        // With IPI a multiple of 0,10, so that its 10 % is in cents.
        i.totalLiq = zerados ? Fixo() : ipi ? Fixo::deEscalado(1 + qint64(g.bounded(99999)), -1) : CentavosAoAcaso(g, 999999);
        if (aliquota > 0) {
            i.nBaseICMS = i.totalLiq;
            i.nVrICMS = (i.totalLiq * Fixo(aliquota) / Fixo(100)).arredonda(2);
        }
        if (ipi) {
            i.nIPI = Fixo(10);
            i.baseIPI = i.totalLiq;
            i.nVrIPI = (i.totalLiq * Fixo(10) / Fixo(100)).arredonda(2);
        }
        d.vrLiqDF += i.totalLiq;
        d.itens.push_back(i);
    }
    // Each expense present two times in three.
    for (Fixo *despesa : {&d.vrFrete, &d.vrSeguro, &d.vrOutras})
        if (g.bounded(3) != 0)
            *despesa = CentavosAoAcaso(g, 99999);
    return d;
}

// A document's discount in percent, 0,01 to 60,00, now and then a round figure.
inline Fixo DescontoAoAcaso(QRandomGenerator &g)
{
    if (g.bounded(4) == 0)
        return Fixo(5 * (1 + int(g.bounded(12))));
    return Fixo::deEscalado(1 + qint64(g.bounded(6000)), -2);
}

// The exact book value and other value of each line the document prints.  Each item takes its
// net value's part of the expenses (all the same part when the items add up to zero); in the
// simplified regime its whole value is "other"; the discount takes its percent off the other
// value, exactly.
inline LinhasExatasAoAcaso LinhasExatasDe(const livro::DocLv &d, bool simples)
{
    const Exato despesas = Exato(d.vrFrete) + Exato(d.vrSeguro) + Exato(d.vrOutras);
    const Exato fatorDesconto = (Exato(100) - Exato(d.descont)) / Exato(100);
    LinhasExatasAoAcaso linhas;
    for (const livro::ItemLv &i : d.itens) {
        const Exato parte = d.vrLiqDF.ehZero() ? despesas / Exato(int(d.itens.size()))
                                               : Exato(i.totalLiq) * despesas / Exato(d.vrLiqDF);
        const Exato contabil = Exato(i.totalLiq) + Exato(i.nVrIPI) + parte;
        LinhaExataAoAcaso &l = linhas[{true, i.nICMS.bruto(), i.cfop}];
        l.contabil += contabil;
        l.outros += (simples ? contabil : Exato(i.totalLiq) - Exato(i.nBaseICMS)) * fatorDesconto;
        if (!i.nVrIPI.ehZero())
            linhas[{false, i.nIPI.bruto(), i.cfop}].contabil += contabil;
    }
    return linhas;
}

} // namespace vx::teste
