#pragma once
// The sales follow-up: ordered items of a period summed per client, salesperson or product
// variant, ranked, with each line's share of the total and the running share.  No widgets.

#include "core/db/fixo.h"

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

struct ResultadoAcomp {
    std::vector<LinhaAcomp> linhas;   // in the kind's order
    Fixo totalQuant, totalVrLiq;       // over every item read
    TipoAcomp tipo = TipoAcomp::Sintetico;
};

// "Produto" cannot be analytic: it runs as "Sintético".
TipoAcomp TipoEfetivoAcomp(AssuntoAcomp assunto, TipoAcomp tipo);

// Sums the items (given in order of order code) into lines, ranks them and works out the
// shares.  Orders are counted per line even when their items are not adjacent.
ResultadoAcomp CalculaAcomp(const std::vector<ItemAcomp> &itens, AssuntoAcomp assunto, TipoAcomp tipo);

// The share printed with two decimals ("%n").
QString TextoPercAcomp(Fixo perc);

// "Total Geral em 3 Clientes" (the word in the plural from two lines on).
QString TotalGeralAcomp(int linhas, const QString &palavra);
// Analytic summary: "Total Geral em 2 Cliente e 5 Produtos".
QString TotalGeralAnaliticoAcomp(int grupos, const QString &palavra, int linhas);
// Analytic group footer: "Sub-Total em 3 Produtos".
QString SubTotalAcomp(int linhas);

} // namespace vx::vendas
