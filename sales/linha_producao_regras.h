#pragma once
// The production line: for a chosen set of finished-product order items (a lot, or the
// sales or PCP orders of a range), how much of each product, real colour, type and size
// series is still to be made, and which raw materials that takes from which supplier.
// Nothing is written to the database.
//
// The computation works over a data source (FonteLP) so that the rules can be checked
// without a database; FonteLPBanco reads the live tables.  The three result tables are
// kept in memory, in the order the reports print them.
//
// Rules kept here on purpose:
// - PCP orders are numbered apart from sales orders: their items are planned from their
//   own quantities only (no sales confirmations, no sales client for the unit factor).
// - The minimum stock of a product is a total: it is held back once per row, from the
//   stock slots in order, and what the stock cannot cover is added once to the first
//   ordered slot; it is never taken from every slot.
// - A composite colour belongs to a grid: the gathering keeps the grid in its key and
//   splits each composite by its code and that grid.
// - A raw material without a stock row is listed with its real need, accumulated; a
//   composition written for 0 units cannot give a need and is reported, not divided.

#include "core/chaves_hash.h"
#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "sales/cor_composta_regras.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vx::vendas {

// Status codes of product and raw-material rows.
enum StatusLinhaProducao {
    LPOk = 0,
    LPSemComposicao = 1,
    LPComposicaoSemItem = 2,
    LPMPSemEstoque = 3,
    LPMPInsuficiente = 4,
    LPComposicaoQtZero = 5,
};
QString StatusLP(int status);

// One chosen order item.
struct ItemLP {
    QString codPed, codProd, prod, grade, codCor, cor, codTipo, tipo, unid;
    QtSlots qt{};
    bool pcp = false;   // an item of a production (PCP) order
    // The order's client as read with the item (CodCliente as text, "" when none); when
    // not read with it, the source is asked.
    std::optional<QString> codCliente;
    // The quantities already confirmed for the item, as FonteLP::confirmado gives them
    // without an extra condition, when read with the item; when not, the source is asked.
    std::optional<QtSlots> confirmado;
};

// Quantities per order product, colour (as ordered), type, grid and series.
struct LinhaLP1 {
    QString codProd, prod, codCor, cor, codTipo, tipo, unid, grade;
    int tam = 1;
    QtSlots pqt{}, cqt{};
};

// Product rows after composite colours are split and stock is taken into account.
struct LinhaLP2 {
    QString codProd, prod, codCor, cor, codTipo, tipo, unid;
    int tam = 1;
    QtSlots pqt{}, cqt{}, eqt{};
    int status = LPOk;
    // Pending quantity of slot n (0-based): ordered less confirmed less stock.
    Fixo pendente(int n) const { return pqt[n] - cqt[n] - eqt[n]; }
};

// Raw-material rows, one per raw material and size series.
struct LinhaLP3 {
    QString codProd, prod, codFornec, fornec, codCor, cor, codTipo, tipo, unid;
    bool grade = false;
    bool lpIndiv = false, lpPA = false;
    int tam = 1;
    QtSlots pqt{}, eqt{}, uqt{};
    int status = LPOk;
};

struct ConfigLP {
    bool agrupaTipo = false;   // PALPGroupTipo
    bool estoque = false;      // RelPALPEst
    bool estoqueMin = false;   // RelPALPEstMin
};

struct EstoquePALP {
    QString unid;
    QtSlots qt{};
    Fixo estMin;
};

struct CorCompostaLP {
    Fixo quant;                          // the sum of the components' shares
    std::vector<ComponenteCor> componentes;
};

struct ItemComposicaoLP {
    QString codProd, prod, codCor, cor, codTipo, tipo;
    Fixo quant;
};

struct ComposicaoLP {
    QString codigo;
    Fixo quant;                          // finished units the composition is written for
    std::vector<ItemComposicaoLP> itens;
};

struct EstoqueMPLP {
    QString codProd, prod, codCor, cor, codTipo, tipo, unid;
    bool grade = false, lpIndiv = false, lpPA = false;
    QtSlots qt{};
};

struct FornecedorLP {
    QString codigo, nome;
};

// Where the computation reads what it needs.
class FonteLP
{
public:
    virtual ~FonteLP() = default;
    // A computation begins (a source that keeps what it read within a run forgets it).
    virtual void iniciaExecucao() {}
    virtual bool serie1(const QString &grade) = 0;
    virtual std::optional<EstoquePALP> estoquePA(const QString &codProd, const QString &codCor,
                                                 const QString &codTipo) = 0;
    // Factor from the item's unit to the stock unit (0 or refused, with the reason for the
    // user, when there is none).  codCliente is empty for a PCP order.  Exact.
    virtual ResultadoRegraCom<Exato> fatorKg(const QString &codCliente, const QString &codProd, const QString &codTipo,
                         const QString &unidPedido, const QString &unidEstoque) = 0;
    virtual QString clientePedido(const QString &codPed) = 0;
    // The quantities already confirmed for the sales item (extra condition appended).
    virtual QtSlots confirmado(const ItemLP &item, const QString &condicao) = 0;
    virtual std::optional<CorCompostaLP> corComposta(const QString &codCor, const QString &grade) = 0;
    virtual std::optional<ComposicaoLP> composicao(const QString &codProd, const QString &codCor,
                                                   const QString &codTipo) = 0;
    virtual std::optional<EstoqueMPLP> estoqueMP(const QString &codProd, const QString &codCor,
                                                 const QString &codTipo) = 0;
    // The supplier of the raw material's latest entry when it is a partner.
    virtual std::optional<FornecedorLP> fornecParceiro(const QString &codProd, const QString &codCor,
                                                       const QString &codTipo) = 0;
};

struct OpcoesLP {
    bool leConfirmacoes = true;
    bool comGrade = true;
    QString condicao;                    // appended to the confirmations' select when not blank
    std::function<void()> avancaItem, avancaProduto, avancaMP;   // progress, may be empty
};

struct LinhasLP {
    std::vector<LinhaLP1> lp1;
    std::vector<LinhaLP2> lp2;           // in the report's order
    std::vector<LinhaLP3> lp3;           // in the report's order (supplier, name, ...)
    QList<ResultadoRegra> avisos;        // the messages for the user before the outcome's own,
                                         // in the order they arose
};

// The whole computation.  Refused when a composite colour is missing ("Relatório
// cancelado", after the colour's message in avisos) or nothing is pending (the information
// message); the form shows the value's avisos and then the outcome.
ResultadoRegraCom<LinhasLP> GeraLinhaProducao(const std::vector<ItemLP> &itens, FonteLP &fonte, const ConfigLP &cfg,
                                              const OpcoesLP &op);
// The same over items handed one by one to `comItem` as they are read (so that the items
// of a long range need not be kept).
using ItensLP = std::function<void(const std::function<void(const ItemLP &)> &comItem)>;
ResultadoRegraCom<LinhasLP> GeraLinhaProducaoDe(const ItensLP &itens, FonteLP &fonte, const ConfigLP &cfg,
                                                const OpcoesLP &op);

// The value a report prints for a pending slot: 0 (printed blank) for nothing or a surplus.
// A surplus (stock over the order) never lowers a row's, a ticket's or a report's total.
Fixo SaldoImpressoLP(Fixo pendente);

// A product row's total as the reports print it: its pending slots (slot 1 alone without
// grid), a surplus counting 0.
Fixo TotalLinhaLP(const LinhaLP2 &l, bool comGrade);

// The 30 accumulators of a production ticket (one type and colour): series 1 in 0..14,
// series 2 in 15..29, from the product rows of the group.
std::array<Fixo, 30> AcumuladoresTicketLP(const std::vector<LinhaLP2> &grupo);
// The ticket's quantity: every accumulator with grid, slot 1 of both series without.
Fixo TotalTicketLP(const std::array<Fixo, 30> &acc, bool comGrade);

// Where the chosen items come from.
enum class OrigemLP { Lote, Pedidos, PedidosPCP };

// The live items of one lot (lotted items of its orders), or of the sales or PCP orders of
// an order-number and order-date range (empty bounds are open), of the grid kind asked.
std::vector<ItemLP> LeItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial,
                              const QString &pedFinal, const QDate &dtInicial, const QDate &dtFinal, bool comGrade);
// The same items handed one by one as they are read, each sales item with its confirmed
// quantities (read in the same statement, order by order); the number of items.  With
// comPedidos, the number of chosen orders (the orders alone, with or without items) is
// counted by the same statement and handed once, before the first item.
int PercorreItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial, const QString &pedFinal,
                    const QDate &dtInicial, const QDate &dtFinal, bool comGrade,
                    const std::function<void(const ItemLP &)> &comItem,
                    const std::function<void(int)> &comPedidos = {});
// How many items LeItensLP would read.
int ContaItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial, const QString &pedFinal,
                 const QDate &dtInicial, const QDate &dtFinal, bool comGrade);
// Whether LeItensLP would read any item (stops at the first).
bool HaItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial, const QString &pedFinal,
               const QDate &dtInicial, const QDate &dtFinal, bool comGrade);

// Condition on an order-number column (text of digits) from a range of two edits, compared
// as numbers ("5" to "12" takes 5 to 12): " and ..." with its values appended to params, or
// empty without bounds.
QString CondicaoNumeroPedido(const QString &coluna, const QString &inicial, const QString &final_,
                             QVariantList &params);

// The live tables.
class FonteLPBanco : public FonteLP
{
public:
    // Within one run, a stock row, a grid's series, an order's client and an order's
    // confirmed items are read once.
    void iniciaExecucao() override;
    bool serie1(const QString &grade) override;
    std::optional<EstoquePALP> estoquePA(const QString &codProd, const QString &codCor, const QString &codTipo) override;
    ResultadoRegraCom<Exato> fatorKg(const QString &codCliente, const QString &codProd, const QString &codTipo,
                                     const QString &unidPedido, const QString &unidEstoque) override;
    QString clientePedido(const QString &codPed) override;
    QtSlots confirmado(const ItemLP &item, const QString &condicao) override;
    std::optional<CorCompostaLP> corComposta(const QString &codCor, const QString &grade) override;
    std::optional<ComposicaoLP> composicao(const QString &codProd, const QString &codCor, const QString &codTipo) override;
    std::optional<EstoqueMPLP> estoqueMP(const QString &codProd, const QString &codCor, const QString &codTipo) override;
    std::optional<FornecedorLP> fornecParceiro(const QString &codProd, const QString &codCor,
                                               const QString &codTipo) override;
    // The same items handed on a block of orders at a time, the confirmed items of the
    // block's orders (condicao as for confirmado) read first in one select; an item that
    // came with its confirmed quantities (and no condition) is handed on as it comes.
    ItensLP emBlocos(ItensLP itens, const QString &condicao);

private:
    // The confirmed items of the orders given (at most a block) in one select, kept in
    // place of the ones read before.
    void leConfirmados(const QStringList &pedidos, const QString &condicao);
    std::optional<EstoquePALP> leEstoquePA(const QString &codProd, const QString &codCor, const QString &codTipo);
    // The whole finished stock in estoques_ (what one-by-one reads would have found).
    void leEstoquesPA();
    QHash<ChaveTexto, bool> series_;
    // The finished stock read in a run, by product, colour and type (codes trimmed, as the
    // database compares them).  After EstoquesUmAUm rows read one by one, the whole table is
    // read once (a long range asks for most of it).
    struct ChaveEstoque {
        QString prod, cor, tipo;
        bool operator==(const ChaveEstoque &o) const { return prod == o.prod && cor == o.cor && tipo == o.tipo; }
        friend size_t qHash(const ChaveEstoque &c, size_t seed = 0)
        {
            return HashTexto(c.tipo, HashTexto(c.cor, HashTexto(c.prod, seed)));
        }
    };
    static constexpr int EstoquesUmAUm = 256;
    int estoquesLidos_ = 0;
    bool estoqueInteiro_ = false;
    QHash<ChaveEstoque, std::optional<EstoquePALP>> estoques_;
    // The compositions' heads (code and quantity) by product, colour and type (codes
    // trimmed, as the database compares them; the lowest code of each).  After
    // ComposicoesUmAUm heads read one by one, every head is read once (a long range asks
    // for one per product row: most of the table, or nothing, at a select each).
    struct CabComposicao {
        QVariant codigo;
        Fixo quant;
    };
    static constexpr int ComposicoesUmAUm = 256;
    int composicoesLidas_ = 0;
    bool composicoesInteiras_ = false;
    QHash<ChaveEstoque, CabComposicao> composicoes_;
    void leComposicoes();
    QString pedidoCliente_, cliente_;
    bool temCliente_ = false;
    // The confirmed quantities of the orders read last, by order, product, colour, type and
    // grid.
    QSet<ChaveTexto> pedidosConf_;
    QString condicaoConf_;
    QHash<ChaveTexto, QtSlots> confirmados_;
};

} // namespace vx::vendas
