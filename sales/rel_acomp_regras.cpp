/*
 * Sums sales items into report lines, then sorts the lines and works out their shares. Each item
 * passes through adiciona, which finds its line with linhaDe, copies the descriptive texts and
 * adds the amounts with soma. Items come either with a group name or with their place in the
 * report's order; the second way accepts them unsorted, and resultado puts the lines back in
 * order. The accumulator holds running state between calls, and resultado hands the lines over and
 * leaves it ready for another set.
 */
#include "sales/rel_acomp_regras.h"


#include <algorithm>
#include <set>

namespace vx::vendas {

namespace {

// The line an item goes to, as a key: the product variant (codes without regard to case
// and surrounding blanks) and/or the client or salesperson, as the kind groups them.
QString chaveLinhaAcomp(const ItemAcomp &i, AssuntoAcomp assunto, TipoAcomp tipo)
{
    // The separator keeps the codes apart: without it "1" with "23" and "12" with "3" would give
    // the same key.
    auto variante = [&i] {
        return i.codProd.trimmed().toCaseFolded() + QChar(0x1f) + i.codCor.trimmed().toCaseFolded() + QChar(0x1f)
               + i.codTipo.trimmed().toCaseFolded();
    };
    if (tipo == TipoAcomp::Analitico)
        return variante() + QChar(0x1e)
               + QString::number(assunto == AssuntoAcomp::Cliente ? i.codCliente : i.codVend);
    switch (assunto) {
    case AssuntoAcomp::Cliente:
        return QString::number(i.codCliente);
    case AssuntoAcomp::Funcionario:
        return QString::number(i.codVend);
    default:
        return variante();
    }
}

int acCmp(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// Compares by the names of product, colour and type, not by their codes. Two lines with equal
// names give 0 and keep the order they had.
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
    // The zero test on the total also prevents a division by zero. One part in three gives
    // 33.3333.
    if (parte.ehZero() || total.ehZero())
        return Fixo();
    return (parte * 100 / total).arredonda(4, Arredondamento::Par);
}

} // namespace

// The product subject has no analytic form and falls back to the synthetic one.
TipoAcomp TipoEfetivoAcomp(AssuntoAcomp assunto, TipoAcomp tipo)
{
    return assunto == AssuntoAcomp::Produto && tipo == TipoAcomp::Analitico ? TipoAcomp::Sintetico : tipo;
}

// Runs a finished list through the accumulator without places, so the order of the list settles
// ties and decides which texts a line ends up with.
Acompanhamento CalculaAcomp(const std::vector<ItemAcomp> &itens, AssuntoAcomp assunto, TipoAcomp tipoPedido)
{
    AcumuladorAcomp a(assunto, tipoPedido);
    for (const ItemAcomp &i : itens)
        a.adiciona(i);
    return a.resultado();
}

AcumuladorAcomp::AcumuladorAcomp(AssuntoAcomp assunto, TipoAcomp tipo, bool porGrupo)
    : assunto_(assunto), porGrupo_(porGrupo)
{
    // The kind is settled once here, so grouping and sorting work from the same value.
    r_.tipo = TipoEfetivoAcomp(assunto, tipo);
}

// Returns the index of the line and whether it was just added. The index stays valid as lines are
// appended, but a reference to a line may not, so callers take the reference afterwards.
std::pair<int, bool> AcumuladorAcomp::linhaDe(const ItemAcomp &i)
{
    if (r_.tipo != TipoAcomp::Analitico && assunto_ != AssuntoAcomp::Produto) {
        // One line per client or salesperson: found by the code itself.
        const int codigo = assunto_ == AssuntoAcomp::Cliente ? i.codCliente : i.codVend;
        auto achada = linhaPorCodigo_.constFind(codigo);
        if (achada != linhaPorCodigo_.constEnd())
            return {achada.value(), false};
        const int n = int(r_.linhas.size());
        r_.linhas.push_back(LinhaAcomp{});
        linhaPorCodigo_.insert(codigo, n);
        return {n, true};
    }
    const QString chave = chaveLinhaAcomp(i, assunto_, r_.tipo);
    auto achada = linhaPorChave_.constFind(chave);
    if (achada != linhaPorChave_.constEnd())
        return {achada.value(), false};
    const int n = int(r_.linhas.size());
    r_.linhas.push_back(LinhaAcomp{});
    linhaPorChave_.insert(chave, n);
    return {n, true};
}

// Overwrites all texts, so a line that gathers several items shows those of the last item copied,
// its order number included.
void AcumuladorAcomp::copiaTextos(LinhaAcomp &l, const ItemAcomp &i)
{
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
    l.codPed = i.codPed;
}

void AcumuladorAcomp::soma(LinhaAcomp &l, int n, const ItemAcomp &i)
{
    ++itens_;
    l.quant += i.quant;
    // Each product is rounded before it is added, with halves going to the even digit: 0.00015 and
    // 0.00025 both become 0.0002. The line and the grand total add the same rounded values, so the
    // lines sum exactly to the total.
    l.vrBruto += (i.quant * i.vrBruto).arredonda(4, Arredondamento::Par);
    l.vrLiq += (i.quant * i.vrLiq).arredonda(4, Arredondamento::Par);
    r_.totalQuant += i.quant;
    r_.totalVrLiq += (i.quant * i.vrLiq).arredonda(4, Arredondamento::Par);
    // Count each order once per line, whatever the order the items come in.
    if (comPosicoes_) {
        // Items with places: only the order being read is remembered (its few lines).
        if (std::find(linhasDoPedidoAtual_.begin(), linhasDoPedidoAtual_.end(), n) == linhasDoPedidoAtual_.end()) {
            linhasDoPedidoAtual_.push_back(n);
            ++l.qtPed;
        }
        return;
    }
    // Without places, the lines each order has touched are remembered, so an order that comes back
    // later is not counted twice in a line.
    QSet<int> &linhas = linhasDoPedido_[i.codPed.trimmed()];
    if (!linhas.contains(n)) {
        linhas.insert(n);
        ++l.qtPed;
    }
}

void AcumuladorAcomp::adiciona(const ItemAcomp &i, const QString &grupo)
{
    // Forgetting at a change of group keeps the memory small, but an order must then not span two
    // groups, or it would be counted again.
    if (porGrupo_ && grupo != grupo_) {
        linhasDoPedido_.clear();   // the orders of the group read before do not come again
        grupo_ = grupo;
    }
    const int n = linhaDe(i).first;
    LinhaAcomp &l = r_.linhas[size_t(n)];
    copiaTextos(l, i);
    soma(l, n, i);
}

void AcumuladorAcomp::adiciona(const ItemAcomp &i, const PosicaoAcomp &posicao)
{
    // Has to be set before soma runs, which picks its way of counting by it. The two forms of
    // adiciona must not be mixed before resultado, since posicoes_ needs one entry per line.
    comPosicoes_ = true;
    // An order's items come together: the orders read before do not come again.
    const QString pedido = i.codPed.trimmed();
    // Relies on the items of an order arriving together; an order that came back after another
    // would be counted once more.
    if (pedido != grupo_) {
        linhasDoPedidoAtual_.clear();
        grupo_ = pedido;
    }
    const auto [n, nova] = linhaDe(i);
    LinhaAcomp &l = r_.linhas[size_t(n)];
    if (nova) {
        // Holds the first and last place seen for the line. Entries are added in step with the
        // lines, so index n fits both.
        posicoes_.emplace_back(posicao, posicao);
        copiaTextos(l, i);
    } else {
        auto &[primeira, ultima] = posicoes_[size_t(n)];
        // The texts follow the item with the highest place, as if the items had been read sorted.
        // With places 5, 2 and 9 the line ends with first 2, last 9 and the texts of 9.
        if (ultima < posicao) {
            ultima = posicao;
            copiaTextos(l, i);
        } else if (posicao < primeira) {
            primeira = posicao;
        }
    }
    soma(l, n, i);
}

Acompanhamento AcumuladorAcomp::resultado()
{
    // The lines are moved out and the state is cleared, while the kind is kept, so the object can
    // take a new set of items.
    Acompanhamento r = std::move(r_);
    r_ = Acompanhamento{};
    r_.tipo = r.tipo;
    linhaPorChave_.clear();
    linhaPorCodigo_.clear();
    linhasDoPedido_.clear();
    linhasDoPedidoAtual_.clear();
    grupo_.clear();
    // This must come before the final sort: that sort is stable, so lines that tie in it stay in
    // the order established here.
    if (!posicoes_.empty()) {
        // The lines in the order their first items would have come in.
        std::vector<size_t> ordem(r.linhas.size());
        for (size_t k = 0; k < ordem.size(); ++k)
            ordem[k] = k;
        std::sort(ordem.begin(), ordem.end(),
                  [this](size_t a, size_t b) { return posicoes_[a].first < posicoes_[b].first; });
        std::vector<LinhaAcomp> linhas;
        linhas.reserve(r.linhas.size());
        for (size_t k : ordem)
            linhas.push_back(std::move(r.linhas[k]));
        r.linhas = std::move(linhas);
        posicoes_.clear();
    }
    comPosicoes_ = false;
    const AssuntoAcomp assunto = assunto_;

    auto ordem = [&](const LinhaAcomp &a, const LinhaAcomp &b) {
        switch (r.tipo) {
        // Orders only by client or salesperson, with the code separating equal names. The products
        // under each one keep their order from before the sort.
        case TipoAcomp::Analitico: {
            const int c = assunto == AssuntoAcomp::Cliente ? acCmp(a.cliente, b.cliente) : acCmp(a.vend, b.vend);
            if (c)
                return c < 0;
            return assunto == AssuntoAcomp::Cliente ? a.codCliente < b.codCliente : a.codVend < b.codVend;
        }
        // Highest net value first, then by name.
        case TipoAcomp::Sintetico:
            if (a.vrLiq != b.vrLiq)
                return a.vrLiq > b.vrLiq;
            if (assunto == AssuntoAcomp::Cliente)
                return acCmp(a.cliente, b.cliente) < 0;
            if (assunto == AssuntoAcomp::Funcionario)
                return acCmp(a.vend, b.vend) < 0;
            return acCmpProd(a, b) < 0;
        // Giro ranks by quantity and then value; Faturamento uses the same two the other way
        // round.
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

    // Done after sorting, since the running share depends on the order of the lines. It adds
    // shares already rounded, so three equal lines end at 99.9999 and not 100.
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
    // The plural "s" starts at 2, so 3 with "Cliente" gives "Total Geral em 3 Clientes", while 0
    // and 1 keep the singular.
    return QStringLiteral("Total Geral em %1 ").arg(linhas) + palavra + (linhas >= 2 ? QStringLiteral("s") : QString());
}

QString TotalGeralAnaliticoAcomp(int grupos, const QString &palavra, int linhas)
{
    // palavra is used as given here; the ending depends only on the number of product lines.
    return QStringLiteral("Total Geral em %1 ").arg(grupos) + palavra
        + QStringLiteral(" e %1 Produto").arg(linhas) + (linhas >= 2 ? QStringLiteral("s") : QString());
}

QString SubTotalAcomp(int linhas)
{
    return QStringLiteral("Sub-Total em %1 Produto").arg(linhas) + (linhas >= 2 ? QStringLiteral("s") : QString());
}

} // namespace vx::vendas
