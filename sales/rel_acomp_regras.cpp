#include "sales/rel_acomp_regras.h"


#include <algorithm>
#include <set>

namespace vx::vendas {

namespace {

bool acIgual(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool mesmaLinhaAcomp(const LinhaAcomp &l, const ItemAcomp &i, AssuntoAcomp assunto, TipoAcomp tipo)
{
    const bool variante = acIgual(l.codProd, i.codProd) && acIgual(l.codCor, i.codCor) && acIgual(l.codTipo, i.codTipo);
    if (tipo == TipoAcomp::Analitico)
        return variante && (assunto == AssuntoAcomp::Cliente ? l.codCliente == i.codCliente : l.codVend == i.codVend);
    switch (assunto) {
    case AssuntoAcomp::Cliente:
        return l.codCliente == i.codCliente;
    case AssuntoAcomp::Funcionario:
        return l.codVend == i.codVend;
    default:
        return variante;
    }
}

int acCmp(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

int acCmpProd(const LinhaAcomp &a, const LinhaAcomp &b)
{
    if (int c = acCmp(a.prod, b.prod))
        return c;
    if (int c = acCmp(a.cor, b.cor))
        return c;
    return acCmp(a.tipo, b.tipo);
}

// Share of a total in percent, 0 when either is 0, kept with four decimals.
Fixo percAcomp(Fixo parte, Fixo total)
{
    if (parte.ehZero() || total.ehZero())
        return Fixo();
    return (parte * 100 / total).arredonda(4, Arredondamento::Par);
}

} // namespace

TipoAcomp TipoEfetivoAcomp(AssuntoAcomp assunto, TipoAcomp tipo)
{
    return assunto == AssuntoAcomp::Produto && tipo == TipoAcomp::Analitico ? TipoAcomp::Sintetico : tipo;
}

ResultadoAcomp CalculaAcomp(const std::vector<ItemAcomp> &itens, AssuntoAcomp assunto, TipoAcomp tipoPedido)
{
    ResultadoAcomp r;
    r.tipo = TipoEfetivoAcomp(assunto, tipoPedido);
    std::vector<std::set<QString>> pedidos;
    for (const ItemAcomp &i : itens) {
        auto it = std::find_if(r.linhas.begin(), r.linhas.end(),
                               [&](const LinhaAcomp &l) { return mesmaLinhaAcomp(l, i, assunto, r.tipo); });
        if (it == r.linhas.end()) {
            r.linhas.push_back(LinhaAcomp{});
            pedidos.emplace_back();
            it = r.linhas.end() - 1;
        }
        LinhaAcomp &l = *it;
        l.codCliente = i.codCliente;
        l.cliente = i.cliente;
        l.codVend = i.codVend;
        l.vend = i.vend;
        l.codProd = i.codProd;
        l.prod = i.prod;
        l.codCor = i.codCor;
        l.cor = i.cor;
        l.codTipo = i.codTipo;
        l.tipo = i.tipo;
        l.unid = i.unid;
        l.quant += i.quant;
        l.vrBruto += (i.quant * i.vrBruto).arredonda(4, Arredondamento::Par);
        l.vrLiq += (i.quant * i.vrLiq).arredonda(4, Arredondamento::Par);
        r.totalQuant += i.quant;
        r.totalVrLiq += (i.quant * i.vrLiq).arredonda(4, Arredondamento::Par);
        // Count each order once per line, whatever the order the items come in.
        std::set<QString> &vistos = pedidos[size_t(it - r.linhas.begin())];
        if (vistos.insert(i.codPed.trimmed()).second)
            ++l.qtPed;
        l.codPed = i.codPed;
    }

    auto ordem = [&](const LinhaAcomp &a, const LinhaAcomp &b) {
        switch (r.tipo) {
        case TipoAcomp::Analitico: {
            const int c = assunto == AssuntoAcomp::Cliente ? acCmp(a.cliente, b.cliente) : acCmp(a.vend, b.vend);
            if (c)
                return c < 0;
            return assunto == AssuntoAcomp::Cliente ? a.codCliente < b.codCliente : a.codVend < b.codVend;
        }
        case TipoAcomp::Sintetico:
            if (a.vrLiq != b.vrLiq)
                return a.vrLiq > b.vrLiq;
            if (assunto == AssuntoAcomp::Cliente)
                return acCmp(a.cliente, b.cliente) < 0;
            if (assunto == AssuntoAcomp::Funcionario)
                return acCmp(a.vend, b.vend) < 0;
            return acCmpProd(a, b) < 0;
        case TipoAcomp::Giro:
            if (a.quant != b.quant)
                return a.quant > b.quant;
            if (a.vrLiq != b.vrLiq)
                return a.vrLiq > b.vrLiq;
            return acCmpProd(a, b) < 0;
        case TipoAcomp::Faturamento:
            if (a.vrLiq != b.vrLiq)
                return a.vrLiq > b.vrLiq;
            if (a.quant != b.quant)
                return a.quant > b.quant;
            return acCmpProd(a, b) < 0;
        }
        return false;
    };
    std::stable_sort(r.linhas.begin(), r.linhas.end(), ordem);

    if (r.tipo == TipoAcomp::Giro || r.tipo == TipoAcomp::Faturamento) {
        Fixo acum;
        for (LinhaAcomp &l : r.linhas) {
            l.perc = r.tipo == TipoAcomp::Giro ? percAcomp(l.quant, r.totalQuant) : percAcomp(l.vrLiq, r.totalVrLiq);
            acum += l.perc;
            l.percAcum = acum;
        }
    }
    return r;
}

QString TextoPercAcomp(Fixo perc)
{
    return perc.formata(QStringLiteral("###,###,##0.00"));
}

QString TotalGeralAcomp(int linhas, const QString &palavra)
{
    return QStringLiteral("Total Geral em %1 ").arg(linhas) + palavra + (linhas >= 2 ? QStringLiteral("s") : QString());
}

QString TotalGeralAnaliticoAcomp(int grupos, const QString &palavra, int linhas)
{
    return QStringLiteral("Total Geral em %1 ").arg(grupos) + palavra
        + QStringLiteral(" e %1 Produto").arg(linhas) + (linhas >= 2 ? QStringLiteral("s") : QString());
}

QString SubTotalAcomp(int linhas)
{
    return QStringLiteral("Sub-Total em %1 Produto").arg(linhas) + (linhas >= 2 ? QStringLiteral("s") : QString());
}

} // namespace vx::vendas
