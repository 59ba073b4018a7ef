#pragma once
// The sales follow-up: ordered items of a period summed per client, salesperson or product
// variant, ranked, with each line's share of the total and the running share.  No widgets.

#include "core/chaves_hash.h"
#include "core/db/fixo.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace vx::vendas {

enum class AssuntoAcomp { Cliente = 0, Funcionario = 1, Produto = 2 };
enum class TipoAcomp { Analitico = 0, Sintetico = 1, Giro = 2, Faturamento = 3 };

// One order item as read (its order's client and salesperson joined).
struct ItemAcomp {
    QString codPed;
    int codCliente = 0;
    QString cliente;
    int codVend = 0;
    QString vend;
    QString codProd, prod, codCor, cor, codTipo, tipo, unid;
    Fixo quant;               // QT1 + .. + QT15
    Fixo vrBruto, vrLiq;      // unit prices
};

struct LinhaAcomp {
    int codCliente = 0;
    QString cliente;
    int codVend = 0;
    QString vend;
    QString codProd, prod, codCor, cor, codTipo, tipo, unid;
    Fixo quant, vrBruto, vrLiq;
    int qtPed = 0;
    QString codPed;           // the last order counted into the line
    Fixo perc, percAcum;      // share and running share (Giro and Faturamento)
};

// The follow-up of sales: its lines and totals.
struct Acompanhamento {
    std::vector<LinhaAcomp> linhas;   // in the kind's order
    Fixo totalQuant, totalVrLiq;       // over every item read
    TipoAcomp tipo = TipoAcomp::Sintetico;
};

// "Produto" cannot be analytic: it runs as "Sintético".
TipoAcomp TipoEfetivoAcomp(AssuntoAcomp assunto, TipoAcomp tipo);

// Sums the items (given in order of order code) into lines, ranks them and works out the
// shares.  Orders are counted per line even when their items are not adjacent.
Acompanhamento CalculaAcomp(const std::vector<ItemAcomp> &itens, AssuntoAcomp assunto, TipoAcomp tipo);

// An item's place in the report's order: its order's code padded to ten places (as the
// orders are sorted), the item's code, and its turn among the rows one item gives (one for
// each live name of a repeated colour or type code).
struct PosicaoAcomp {
    QString grupo;
    qint64 item = 0;
    int vez = 0;
    bool operator<(const PosicaoAcomp &o) const
    {
        if (const int c = grupo.compare(o.grupo))
            return c < 0;
        return item != o.item ? item < o.item : vez < o.vez;
    }
};

// The same sums taken item by item as the items are read, so that the items need not be
// kept: each item finds its line by a key.  With `porGrupo`, each item comes with the group
// the reading sorted its order in (the items of one group come together), and the orders
// counted into the lines are remembered only within the group being read; without it
// every order is remembered, which any order of the items allows.
class AcumuladorAcomp {
public:
    AcumuladorAcomp(AssuntoAcomp assunto, TipoAcomp tipo, bool porGrupo = false);
    void adiciona(const ItemAcomp &item, const QString &grupo = QString());
    // An item read in any order of the orders (each order's items together), with its place
    // in the report's order: the result is the one the items give in the order of their
    // places (each line shows its last item's names, lines tied in the ranking keep the
    // order of their first items), so the reading need not sort.  Not to be mixed with the
    // other adiciona in one run.
    void adiciona(const ItemAcomp &item, const PosicaoAcomp &posicao);
    int itens() const { return itens_; }
    Acompanhamento resultado();

private:
    AssuntoAcomp assunto_;
    Acompanhamento r_;
    bool porGrupo_;
    QHash<ChaveTexto, int> linhaPorChave_;
    QHash<int, int> linhaPorCodigo_;             // the line of a client or salesperson
    QString grupo_;
    QHash<ChaveTexto, QSet<int>> linhasDoPedido_;   // order code -> lines it was counted in
    int itens_ = 0;
    bool comPosicoes_ = false;
    std::vector<int> linhasDoPedidoAtual_;       // with places: the lines the order being read was counted in
    // With places: each line's first and last place.
    std::vector<std::pair<PosicaoAcomp, PosicaoAcomp>> posicoes_;
    // The line of an item (made when new); whether it is new.
    std::pair<int, bool> linhaDe(const ItemAcomp &i);
    void copiaTextos(LinhaAcomp &l, const ItemAcomp &i);
    void soma(LinhaAcomp &l, int n, const ItemAcomp &i);
};

// The share printed with two decimals ("%n").
QString TextoPercAcomp(Fixo perc);

// "Total Geral em 3 Clientes" (the word in the plural from two lines on).
QString TotalGeralAcomp(int linhas, const QString &palavra);
// Analytic summary: "Total Geral em 2 Cliente e 5 Produtos".
QString TotalGeralAnaliticoAcomp(int grupos, const QString &palavra, int linhas);
// Analytic group footer: "Sub-Total em 3 Produtos".
QString SubTotalAcomp(int linhas);

} // namespace vx::vendas
