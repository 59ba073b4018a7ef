// The production line computed over a stand-in data source: the gathering, the composite
// split, the stock rule, the pending test and the raw-material needs, worked out by hand.

#include "sales/linha_producao_regras.h"
#include "support/gravador_mensagens.h"

#include <gtest/gtest.h>

#include <map>

using namespace vx;
using namespace vx::vendas;

namespace {

// Feeds made-up order items to GeraLinhaProducao and compares the rows it returns with the
// expected ones. Each case fills the maps of FonteFalsa, which the calculation asks for series,
// stock, unit factors, confirmations, composite colours and compositions. The parameterised cases
// look at the product rows (lp2), the NecessidadeMP tests mainly at the raw-material rows (lp3),
// and the last tests at the totals for printing. Messages must come back inside the result, so a
// GravadorMensagens watches that none is shown during a run. Quantities are written as text with a
// decimal comma.
Fixo fx(const char *t)
{
    return Fixo::deTexto(QString::fromUtf8(t));
}

// Builds a slot array from pairs of slot number and quantity; slots not named stay at zero. Slot
// numbers start at 1 and are stored one lower, so {3, "12"} lands in s[2], and a 0 would write
// before the array.
QtSlots qts(std::initializer_list<std::pair<int, const char *>> v)
{
    QtSlots s{};
    for (const auto &[n, q] : v)
        s[n - 1] = fx(q);
    return s;
}

// The order of the parts matters: each map of FonteFalsa names its own beside it, and a key built
// in another order is simply not found, which the source reports as a missing row.
QString chave(const QString &a, const QString &b, const QString &c)
{
    return a + QLatin1Char('|') + b + QLatin1Char('|') + c;
}

// A data source held in maps, filled by each case.
class FonteFalsa : public FonteLP
{
public:
    std::map<QString, bool> serie1Grade;                       // grid -> first series (default true)
    std::map<QString, EstoquePALP> estPA;                      // prod|cor|tipo
    std::map<QString, QString> clientes;                       // sales order -> client
    std::map<QString, Fixo> fatores;                           // client|unidPed|unidEst
    std::map<QString, QString> semFator;                       // client|unidPed|unidEst -> the refusal
    std::map<QString, QtSlots> confirmados;                    // ped|prod|cor
    std::map<QString, CorCompostaLP> compostas;                // cor|grade
    std::map<QString, ComposicaoLP> composicoes;               // prod|cor|tipo
    std::map<QString, EstoqueMPLP> estMP;                      // prod|cor|tipo
    std::map<QString, FornecedorLP> parceiros;                 // prod|cor|tipo
    QStringList clientesPedidos;                               // clients asked for the unit factor

    // A grid not in the map counts as first series, so only the cases about the second series have
    // to register one.
    bool serie1(const QString &g) override
    {
        auto it = serie1Grade.find(g);
        return it == serie1Grade.end() || it->second;
    }
    // A missing key gives nullopt and not a row of zeros, which keeps "no stock row" apart from
    // "nothing in stock". An item without a row stays in its own unit.
    std::optional<EstoquePALP> estoquePA(const QString &p, const QString &c, const QString &t) override
    {
        auto it = estPA.find(chave(p, c, t));
        return it == estPA.end() ? std::nullopt : std::optional<EstoquePALP>(it->second);
    }
    // Answers in a fixed order: equal units give 1, then a registered refusal, then the registered
    // factor. The three unnamed or unused parameters do not affect the answer, so a case cannot
    // make the factor depend on them.
    ResultadoRegraCom<Exato> fatorKg(const QString &cli, const QString &, const QString &, const QString &up,
                                     const QString &ue) override
    {
        // Recorded before any return, so that even a call with equal units leaves its client in
        // the list; the PCP test relies on this.
        clientesPedidos << cli;
        if (up == ue)
            return ResultadoRegraCom<Exato>::feitoCom(Exato(1));
        if (auto sem = semFator.find(chave(cli, up, ue)); sem != semFator.end())
            return ResultadoRegra::recusa(sem->second);
        auto it = fatores.find(chave(cli, up, ue));
        // A pair found in neither map gives a successful factor of zero, not a refusal. A case
        // that needs the refusal must fill semFator.
        return ResultadoRegraCom<Exato>::feitoCom(it == fatores.end() ? Exato() : Exato(it->second));
    }
    // An order without a registered client gives an empty text, the same value the PCP test
    // expects to see passed to fatorKg.
    QString clientePedido(const QString &codPed) override
    {
        auto it = clientes.find(codPed);
        return it == clientes.end() ? QString() : it->second;
    }
    // The type is not part of the key and the second argument is ignored, so two items of one
    // order with the same product and colour get the same confirmations.
    QtSlots confirmado(const ItemLP &i, const QString &) override
    {
        auto it = confirmados.find(chave(i.codPed, i.codProd, i.codCor));
        return it == confirmados.end() ? QtSlots{} : it->second;
    }
    // Keyed by colour and grid together, which lets one colour code have different shares in two
    // grids, or exist in one grid and be missing in another.
    std::optional<CorCompostaLP> corComposta(const QString &c, const QString &g) override
    {
        auto it = compostas.find(c + QLatin1Char('|') + g);
        return it == compostas.end() ? std::nullopt : std::optional<CorCompostaLP>(it->second);
    }
    // nullopt and a composition with an empty item list are different answers: the first ends as
    // LPSemComposicao, the second as LPComposicaoSemItem.
    std::optional<ComposicaoLP> composicao(const QString &p, const QString &c, const QString &t) override
    {
        auto it = composicoes.find(chave(p, c, t));
        return it == composicoes.end() ? std::nullopt : std::optional<ComposicaoLP>(it->second);
    }
    // Here nullopt means the raw material has no stock row; its line is still produced, with
    // LPMPSemEstoque and supplier code -1.
    std::optional<EstoqueMPLP> estoqueMP(const QString &p, const QString &c, const QString &t) override
    {
        auto it = estMP.find(chave(p, c, t));
        return it == estMP.end() ? std::nullopt : std::optional<EstoqueMPLP>(it->second);
    }
    // Without a partner the raw material is put down to the warehouse, supplier code 0.
    std::optional<FornecedorLP> fornecParceiro(const QString &p, const QString &c, const QString &t) override
    {
        auto it = parceiros.find(chave(p, c, t));
        return it == parceiros.end() ? std::nullopt : std::optional<FornecedorLP>(it->second);
    }
};

// Order 7 of client 33, without the grid: its "UpK" is 0,25 KG, and product A colour 001
// is stocked in KG.
void semGradeUpKEmKg(FonteFalsa &f, OpcoesLP &op)
{
    op.comGrade = false;
    f.clientes[QStringLiteral("7")] = QStringLiteral("33");
    f.fatores[chave("33", "UpK", "KG")] = fx("0,25");
    f.estPA[chave("A", "001", "5")] = EstoquePALP{QStringLiteral("KG"), {}, Fixo()};
}

// The type is fixed at 5, so stock and composition keys for these items must end in "5". Grid G1
// and unit PR are defaults; pcp marks an item that belongs to a PCP order instead of a sales
// order.
ItemLP item(const char *ped, const char *prod, const char *cor, QtSlots qt, const char *grade = "G1",
            const char *unid = "PR", bool pcp = false)
{
    ItemLP i;
    i.codPed = QString::fromUtf8(ped);
    i.codProd = QString::fromUtf8(prod);
    i.prod = QStringLiteral("PRODUTO ") + i.codProd;
    i.codCor = QString::fromUtf8(cor);
    i.cor = QStringLiteral("COR ") + i.codCor;
    i.codTipo = QStringLiteral("5");
    i.tipo = QStringLiteral("TIPO 5");
    i.grade = QString::fromUtf8(grade);
    i.unid = QString::fromUtf8(unid);
    i.qt = qt;
    i.pcp = pcp;
    return i;
}

// "prod cor tam: pendentes" of every product row, slots 1..6 (blank-free text).
QStringList linhas(const LinhasLP &r)
{
    QStringList out;
    for (const LinhaLP2 &l : r.lp2) {
        QStringList s;
        for (int n = 0; n < 6; ++n)
            s << l.pendente(n).paraTexto();
        // The calls to arg are chained with care: each one fills the lowest markers still left, so
        // product and colour take %1 and %2, the series %3, and unit and quantities %4 and %5.
        // Changing their order would swap the columns.
        out << QStringLiteral("%1 %2 %3 %4: %5").arg(l.codProd, l.codCor).arg(l.tam).arg(l.unid, s.join(QLatin1Char(' ')));
    }
    return out;
}

// The texts of the messages the computation leaves for the user, in order: the notices,
// then the outcome's own.
QStringList avisos(const ResultadoRegraCom<LinhasLP> &r)
{
    QStringList out;
    for (const ResultadoRegra &a : r.valor.avisos)
        out << a.mensagem;
    // A finished run has an empty outcome message; leaving it out lets the cases without notices
    // expect an empty list.
    if (!r.mensagem.isEmpty())
        out << r.mensagem;
    return out;
}

// One case of the table. An empty esperado also states that the calculation must not finish, so no
// separate flag is needed.
struct CasoLP {
    const char *nome;
    // Fills the source, the items and both option sets, all of which start at their defaults; a
    // case touches only what it is about.
    std::function<void(FonteFalsa &, std::vector<ItemLP> &, ConfigLP &, OpcoesLP &)> monta;
    QStringList esperado;      // product rows
    QStringList mensagens;     // messages for the user, in order
};

// Has no state of its own: source, items and options are built afresh inside the test body for
// each case.
class LinhaProducao : public ::testing::TestWithParam<CasoLP> {};

TEST_P(LinhaProducao, CalculoFeitoAMao)
{
    const CasoLP &c = GetParam();
    FonteFalsa f;
    std::vector<ItemLP> itens;
    ConfigLP cfg;
    OpcoesLP op;
    c.monta(f, itens, cfg, op);
    // Must exist before the calculation runs, or a message shown on the way would not be recorded
    // and the last check would prove nothing.
    teste::GravadorMensagens msgs;
    const ResultadoRegraCom<LinhasLP> r = GeraLinhaProducao(itens, f, cfg, op);
    EXPECT_EQ(linhas(r.valor), c.esperado);
    // Having rows and finishing go together: a run that leaves nothing to produce counts as
    // refused, with semPendente as its message.
    EXPECT_EQ(r.feito(), !c.esperado.isEmpty());
    EXPECT_EQ(avisos(r), c.mensagens);
    EXPECT_TRUE(msgs.vazio());
}

// Expected when confirmations or stock leave no slot to produce.
const QString semPendente = QStringLiteral("Não existe pedido pendente com os dados solicitado.  Tente novamente.");

INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaProducao,
    ::testing::Values(
        CasoLP{"series_separadas",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   // G2 becomes a second-series grid. The two items differ only in grid yet must
                   // not be added together: 4 goes to series 2 and 3 to series 1, with the series
                   // 2 row first.
                   f.serie1Grade[QStringLiteral("G2")] = false;
                   i.push_back(item("1", "A", "001", qts({{1, "3"}}), "G1"));
                   i.push_back(item("2", "A", "001", qts({{1, "4"}}), "G2"));
               },
               {QStringLiteral("A 001 2 PR: 4 0 0 0 0 0"), QStringLiteral("A 001 1 PR: 3 0 0 0 0 0")},
               {}},
        CasoLP{"mesma_serie_soma_pedidos_e_confirmacoes",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   // Both orders fall into one row, and each one's own confirmations are taken
                   // off: 5 + 7 - 2 - 3 leaves 7.
                   i.push_back(item("1", "A", "001", qts({{2, "5"}})));
                   i.push_back(item("2", "A", "001", qts({{2, "7"}})));
                   f.confirmados[chave("1", "A", "001")] = qts({{2, "2"}});
                   f.confirmados[chave("2", "A", "001")] = qts({{2, "3"}});
               },
               {QStringLiteral("A 001 1 PR: 0 7 0 0 0 0")},
               {}},
        CasoLP{"composta_60_40",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   ComponenteCor a{QStringLiteral("001"), QStringLiteral("PRETO"), Fixo(60)};
                   ComponenteCor b{QStringLiteral("002"), QStringLiteral("BRANCO"), Fixo(40)};
                   // The components are given with 002 first, while the rows come out with 001
                   // first, so the result does not follow the order of the definition. The 10
                   // pairs split into 6 and 4.
                   f.compostas[QStringLiteral("E01|G1")] = CorCompostaLP{Fixo(100), {b, a}};
                   i.push_back(item("1", "A", "E01", qts({{1, "10"}})));
               },
               {QStringLiteral("A 001 1 PR: 6 0 0 0 0 0"), QStringLiteral("A 002 1 PR: 4 0 0 0 0 0")},
               {}},
        CasoLP{"composta_50_30_e_cor_simples_igual",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   ComponenteCor a{QStringLiteral("001"), QStringLiteral("PRETO"), Fixo(50)};
                   ComponenteCor b{QStringLiteral("002"), QStringLiteral("BRANCO"), Fixo(30)};
                   // The shares add up to 80, not 100, and are taken relative to that sum: 10 × 50
                   // / 80 = 6,25 and 10 × 30 / 80 = 3,75. The plain colour 001 of the second order
                   // then joins the first row, giving 7,25.
                   f.compostas[QStringLiteral("E01|G1")] = CorCompostaLP{Fixo(80), {a, b}};
                   i.push_back(item("1", "A", "E01", qts({{1, "10"}})));
                   i.push_back(item("2", "A", "001", qts({{1, "1"}})));
               },
               {QStringLiteral("A 001 1 PR: 7,25 0 0 0 0 0"), QStringLiteral("A 002 1 PR: 3,75 0 0 0 0 0")},
               {}},
        // The same composite code in two grids with different shares: each grid's items
        // are split by their own grid.
        CasoLP{"composta_por_grade",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   ComponenteCor a{QStringLiteral("001"), QStringLiteral("PRETO"), Fixo(50)};
                   ComponenteCor b{QStringLiteral("002"), QStringLiteral("BRANCO"), Fixo(50)};
                   ComponenteCor c{QStringLiteral("001"), QStringLiteral("PRETO"), Fixo(100)};
                   // In G1 the 10 pairs give 5 to each colour; in G3 all 4 go to 001. The rows
                   // therefore hold 5 + 4 = 9 and 5. Using the shares of G1 for both items would
                   // give 7 and 7.
                   f.compostas[QStringLiteral("E01|G1")] = CorCompostaLP{Fixo(100), {a, b}};
                   f.compostas[QStringLiteral("E01|G3")] = CorCompostaLP{Fixo(100), {c}};
                   i.push_back(item("1", "A", "E01", qts({{1, "10"}}), "G1"));
                   i.push_back(item("2", "A", "E01", qts({{1, "4"}}), "G3"));
               },
               {QStringLiteral("A 001 1 PR: 9 0 0 0 0 0"), QStringLiteral("A 002 1 PR: 5 0 0 0 0 0")},
               {}},
        CasoLP{"composta_nao_localizada",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   // E01 exists, but only for G1, while the item is in G9. One composite colour
                   // that cannot be found cancels the whole report, not just its item.
                   f.compostas[QStringLiteral("E01|G1")] = CorCompostaLP{Fixo(100), {}};
                   i.push_back(item("1", "A", "E01", qts({{1, "10"}}), "G9"));
               },
               {},
               {QStringLiteral("Não localizada a cor composta E01"), QStringLiteral("Relatório cancelado")}},
        CasoLP{"doze_pedidos_doze_confirmados",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   // Ordered and confirmed cancel out exactly, and a row with zero pending in all
                   // slots is not produced.
                   i.push_back(item("1", "A", "001", qts({{3, "12"}})));
                   f.confirmados[chave("1", "A", "001")] = qts({{3, "12"}});
               },
               {},
               {semPendente}},
        CasoLP{"estoque_cobre_o_pedido",
               [](FonteFalsa &f, auto &i, ConfigLP &cfg, auto &) {
                   // The stock is only taken off because cfg.estoque is set: 12 - 20 is negative,
                   // and a row with nothing but surplus is dropped like an empty one.
                   cfg.estoque = true;
                   f.estPA[chave("A", "001", "5")] = EstoquePALP{QStringLiteral("PR"), qts({{3, "20"}}), Fixo()};
                   i.push_back(item("1", "A", "001", qts({{3, "12"}})));
               },
               {},
               {semPendente}},
        CasoLP{"estoque_ignorado_sem_ajuste",
               [](FonteFalsa &f, auto &i, auto &, auto &) {
                   // Same stock and order as the previous case, but with cfg.estoque left off the
                   // 12 stay pending in full.
                   f.estPA[chave("A", "001", "5")] = EstoquePALP{QStringLiteral("PR"), qts({{3, "20"}}), Fixo()};
                   i.push_back(item("1", "A", "001", qts({{3, "12"}})));
               },
               {QStringLiteral("A 001 1 PR: 0 0 12 0 0 0")},
               {}},
        // Stock over the order in one slot and short in another.
        CasoLP{"estoque_sobra_e_falta",
               [](FonteFalsa &f, auto &i, ConfigLP &cfg, auto &) {
                   // Slot 1 gives 5 - 8 = -3 and slot 2 gives 4 - 1 = 3. The surplus of one slot
                   // does not pay for the shortage of another, and the negative value stays in the
                   // row.
                   cfg.estoque = true;
                   f.estPA[chave("A", "001", "5")] =
                       EstoquePALP{QStringLiteral("PR"), qts({{1, "8"}, {2, "1"}}), Fixo()};
                   i.push_back(item("1", "A", "001", qts({{1, "5"}, {2, "4"}})));
               },
               {QStringLiteral("A 001 1 PR: -3 3 0 0 0 0")},
               {}},
        // The minimum stock is one total: 5 held back once, not 5 in every slot.
        CasoLP{"estoque_minimo_uma_vez_sem_estoque",
               [](FonteFalsa &f, auto &i, ConfigLP &cfg, auto &) {
                   // With estoqueMin alone the 30 in stock are not looked at. The orders are fully
                   // confirmed, so all that remains is the minimum of 5, which is put in slot 1
                   // even though the items use slots 2 and 3.
                   cfg.estoqueMin = true;
                   f.estPA[chave("A", "001", "5")] = EstoquePALP{QStringLiteral("PR"), qts({{2, "30"}}), Fixo(5)};
                   i.push_back(item("1", "A", "001", qts({{2, "4"}, {3, "6"}})));
                   f.confirmados[chave("1", "A", "001")] = qts({{2, "4"}, {3, "6"}});
               },
               {QStringLiteral("A 001 1 PR: 5 0 0 0 0 0")},
               {}},
        CasoLP{"estoque_minimo_retido_do_estoque",
               [](FonteFalsa &f, auto &i, ConfigLP &cfg, auto &) {
                   // The minimum of 5 is held back from the stock slot by slot: all 3 of slot 1,
                   // then 2 of the 4 in slot 2. That leaves 0 and 2 to use, so 3 - 0 = 3 and 4 - 2
                   // = 2 are pending.
                   cfg.estoque = true;
                   cfg.estoqueMin = true;
                   f.estPA[chave("A", "001", "5")] =
                       EstoquePALP{QStringLiteral("PR"), qts({{1, "3"}, {2, "4"}}), Fixo(5)};
                   i.push_back(item("1", "A", "001", qts({{1, "3"}, {2, "4"}})));
               },
               {QStringLiteral("A 001 1 PR: 3 2 0 0 0 0")},
               {}},
        CasoLP{"agrupado_por_tipo",
               [](FonteFalsa &, auto &i, ConfigLP &cfg, auto &) {
                   // Products A and B have the same type and colour, so they share one row; it
                   // keeps the code of the first item, A, and adds 2 + 3.
                   cfg.agrupaTipo = true;
                   i.push_back(item("1", "A", "001", qts({{1, "2"}})));
                   i.push_back(item("2", "B", "001", qts({{1, "3"}})));
               },
               {QStringLiteral("A 001 1 PR: 5 0 0 0 0 0")},
               {}},
        CasoLP{"upk_sem_grade",
               [](FonteFalsa &f, auto &i, auto &, OpcoesLP &op) {
                   semGradeUpKEmKg(f, op);
                   i.push_back(item("7", "A", "001", qts({{1, "10"}}), "", "UpK"));
                   // The confirmed quantity is in the order's unit too: (10 - 4) × 0,25 = 1,5 KG.
                   // Taking 4 off after converting would give -1,5.
                   f.confirmados[chave("7", "A", "001")] = qts({{1, "4"}});
               },
               {QStringLiteral("A 001 1 KG: 1,5 0 0 0 0 0")},
               {}},
        // A PCP order numbered 7 beside sales order 7: the PCP item does not take the sales
        // order's confirmations; it is planned in full while the sales order is fully confirmed.
        CasoLP{"pcp_ao_lado_de_pedido_de_venda",
               [](FonteFalsa &f, auto &i, auto &, OpcoesLP &op) {
                   semGradeUpKEmKg(f, op);
                   f.confirmados[chave("7", "A", "001")] = qts({{1, "10"}});
                   // This confirmation sits under the PCP item's own product and must be ignored:
                   // if it were taken, B would drop to zero and the report would be empty.
                   f.confirmados[chave("7", "B", "001")] = qts({{1, "10"}});
                   i.push_back(item("7", "A", "001", qts({{1, "10"}}), "", "UpK"));
                   i.push_back(item("7", "B", "001", qts({{1, "10"}}), "", "PR", true));
               },
               {QStringLiteral("B 001 1 PR: 10 0 0 0 0 0")},
               {}},
        // Codes equal but for case share a line, yet the stock is found by the exact code:
        // "A" has stock in KG and is converted, "a" has none and stays in its own unit
        // (added to the line as it is, the line keeping the first item's unit).
        CasoLP{"caixa_diferente_mesma_linha_estoque_pelo_codigo_exato",
               [](FonteFalsa &f, auto &i, auto &, OpcoesLP &op) {
                   // The sum mixes converted and unconverted quantities: 10 × 0,25 = 2,5, then 8
                   // as it is, then 4 × 0,25 = 1, together 11,5. The third item checks that the
                   // lookup for "a" does not stick to the next "A".
                   semGradeUpKEmKg(f, op);
                   i.push_back(item("7", "A", "001", qts({{1, "10"}}), "", "UpK"));
                   i.push_back(item("7", "a", "001", qts({{1, "8"}}), "", "UpK"));
                   i.push_back(item("7", "A", "001", qts({{1, "4"}}), "", "UpK"));
               },
               {QStringLiteral("A 001 1 KG: 11,5 0 0 0 0 0")},
               {}},
        // The same codes ordered by two clients: each item takes its own client's factor.
        CasoLP{"mesmos_codigos_fator_de_cada_cliente",
               [](FonteFalsa &f, auto &i, auto &, OpcoesLP &op) {
                   semGradeUpKEmKg(f, op);
                   // The factors give 10 × 0,25 + 10 × 0,5 + 2 × 0,25 = 8. The last item returns
                   // to client 33 on purpose: a factor remembered by product code alone would
                   // carry client 44's 0,5 over and give 8,5.
                   f.clientes[QStringLiteral("8")] = QStringLiteral("44");
                   f.fatores[chave("44", "UpK", "KG")] = fx("0,5");
                   i.push_back(item("7", "A", "001", qts({{1, "10"}}), "", "UpK"));
                   i.push_back(item("8", "A", "001", qts({{1, "10"}}), "", "UpK"));
                   i.push_back(item("7", "A", "001", qts({{1, "2"}}), "", "UpK"));
               },
               {QStringLiteral("A 001 1 KG: 8 0 0 0 0 0")},
               {}}),
    [](const ::testing::TestParamInfo<CasoLP> &i) { return std::string(i.param.nome); });

// Sales order 7 has client 33 in the source, and the PCP item carries the same number. The factor
// must be asked for once, with an empty client, since the two numberings are unrelated.
TEST(LinhaProducaoPCP, NaoUsaClienteDoPedidoDeVendaDeMesmoNumero)
{
    FonteFalsa f;
    f.clientes[QStringLiteral("7")] = QStringLiteral("33");
    OpcoesLP op;
    op.comGrade = false;
    teste::GravadorMensagens msgs;
    GeraLinhaProducao({item("7", "A", "001", qts({{1, "1"}}), "", "PR", true)}, f, ConfigLP{}, op);
    // The list holds one empty text; it is not an empty list, which would mean the factor was
    // never asked for.
    EXPECT_EQ(f.clientesPedidos, QStringList{QString()});
}

// A unit the source has no factor for: each item stays in its own unit, and the source's
// reason comes among the notices the form shows, once per item, nothing shown on the way.
TEST(LinhaProducaoFator, SemFatorFicaNaUnidadeDoItemEAvisaPorItem)
{
    const QString motivo = QStringLiteral("Cliente não tem registro da conversão de unidade para kilograma");
    FonteFalsa f;
    f.clientes[QStringLiteral("7")] = QStringLiteral("33");
    // The refusal is only reached because the stock unit, KG, differs from the item's UpK; with
    // equal units the source answers 1 before looking at semFator.
    f.semFator[chave("33", "UpK", "KG")] = motivo;
    f.estPA[chave("A", "001", "5")] = EstoquePALP{QStringLiteral("KG"), {}, Fixo()};
    OpcoesLP op;
    op.comGrade = false;
    teste::GravadorMensagens msgs;
    const ResultadoRegraCom<LinhasLP> g =
        GeraLinhaProducao({item("7", "A", "001", qts({{1, "10"}}), "", "UpK"), item("7", "A", "001", qts({{1, "2"}}), "", "UpK")},
                          f, ConfigLP{}, op);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    ASSERT_TRUE(g.feito()) << g.mensagem.toStdString();
    // Fatal on purpose, since the loop below reads the first two notices by index.
    ASSERT_GE(g.valor.avisos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.valor.avisos[i].mensagem, motivo);
        EXPECT_EQ(g.valor.avisos[i].tipoMsg, TipoMsg::Erro);
    }
    // The missing factor is no reason to cancel: both items still share a row, 10 + 2 = 12 in
    // their own unit.
    ASSERT_EQ(g.valor.lp1.size(), 1u);
    EXPECT_EQ(g.valor.lp1[0].unid, QStringLiteral("UpK"));
    EXPECT_EQ(g.valor.lp1[0].pqt[0], fx("12"));
}

// ---- raw-material needs ----

EstoqueMPLP mp(const char *cod, const char *cor, QtSlots qt, bool grade = true)
{
    // Makes a stock row for a raw material. Colour and quantities come from the caller and the
    // type is always "1"; with grade false the row has no slots and qt[0] is its single quantity.
    // The row is only found if stored under the same product, colour and type.
    EstoqueMPLP e;
    e.codProd = QString::fromUtf8(cod);
    e.prod = QStringLiteral("MP ") + e.codProd;
    e.codCor = QString::fromUtf8(cor);
    e.codTipo = QStringLiteral("1");
    e.unid = QStringLiteral("UNIDADE");
    e.grade = grade;
    e.qt = qt;
    return e;
}

// quant is the number of products that the item quantities are meant for, so the need per slot is
// pending × item quantity / quant. Every item gets colour "1" and type "1", which is why the tests
// store the raw materials under chave(code, "1", "1").
ComposicaoLP composicao(const char *quant, std::vector<std::pair<const char *, const char *>> itens)
{
    ComposicaoLP c;
    c.quant = fx(quant);
    for (const auto &[cod, q] : itens)
        c.itens.push_back(ItemComposicaoLP{QString::fromUtf8(cod), QStringLiteral("MP ") + QString::fromUtf8(cod),
                                           QStringLiteral("1"), QStringLiteral("PRETA"), QStringLiteral("1"),
                                           QStringLiteral("LISO"), fx(q)});
    return c;
}

// Keeps the inputs and the result of one raw-material run together. A test fills f and cfg, calls
// roda and then reads r; the message recorder lives as long as the struct and so covers the run.
struct Calculo {
    FonteFalsa f;
    ConfigLP cfg;
    OpcoesLP op;
    LinhasLP r;
    teste::GravadorMensagens msgs;
    // Copies the rows even when the run is refused; the return value alone tells whether it
    // finished, so tests assert it before reading r.
    bool roda(const std::vector<ItemLP> &itens)
    {
        const ResultadoRegraCom<LinhasLP> g = GeraLinhaProducao(itens, f, cfg, op);
        r = g.valor;
        return g.feito();
    }
    // Finds a raw-material row by product code alone, the first one if several match, or nullptr.
    // The pointer leads into r.lp3 and is no longer valid after another roda. Inside the struct
    // this name hides the helper that builds stock rows.
    const LinhaLP3 *mp(const char *cod) const
    {
        for (const LinhaLP3 &l : r.lp3)
            if (l.codProd == QString::fromUtf8(cod))
                return &l;
        return nullptr;
    }
};

TEST(NecessidadeMP, ComposicaoDeDozeComTresPorItem)
{
    Calculo c;
    // Three soles serve 12 pairs, so 8 pairs need 8 × 3 / 12 = 2 and 7 pairs need 1,75: fractions
    // are kept, not rounded up.
    c.f.composicoes[chave("A", "001", "5")] = composicao("12", {{"SOLA", "3"}});
    c.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{5, "10"}, {6, "10"}}));
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{5, "8"}, {6, "7"}}))}));
    ASSERT_EQ(c.r.lp3.size(), 1u);
    const LinhaLP3 &l = c.r.lp3.front();
    EXPECT_EQ(l.pqt[4], Fixo(2));
    EXPECT_EQ(l.pqt[5], fx("1,75"));
    // uqt holds the products behind the need and eqt the stock, here 8 pairs and 10 soles for slot
    // 5.
    EXPECT_EQ(l.uqt[4], Fixo(8));
    EXPECT_EQ(l.eqt[4], Fixo(10));
    // The stock row says UNIDADE; the line carries the shortened unit.
    EXPECT_EQ(l.unid, QStringLiteral("UNID"));
    EXPECT_EQ(l.status, LPOk);
    EXPECT_EQ(l.fornec, QStringLiteral("000-ALMOXARIFADO-000"));
    EXPECT_EQ(l.codFornec, QStringLiteral("0"));
}

TEST(NecessidadeMP, MateriaPrimaCompartilhadaDaUmaLinha)
{
    Calculo c;
    // Two products use the same sole, one and two per pair: 3 × 1 + 4 × 2 = 11 needed for 3 + 4 =
    // 7 pairs. The stock of 50 must appear once and not be added for each product.
    c.f.composicoes[chave("A", "001", "5")] = composicao("1", {{"SOLA", "1"}});
    c.f.composicoes[chave("B", "001", "5")] = composicao("1", {{"SOLA", "2"}});
    c.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{1, "50"}}));
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{1, "3"}})), item("2", "B", "001", qts({{1, "4"}}))}));
    ASSERT_EQ(c.r.lp3.size(), 1u);
    EXPECT_EQ(c.r.lp3.front().pqt[0], Fixo(11));
    EXPECT_EQ(c.r.lp3.front().uqt[0], Fixo(7));
    EXPECT_EQ(c.r.lp3.front().eqt[0], Fixo(50));
}

TEST(NecessidadeMP, FornecedorParceiroEAlmoxarifadoEmOrdem)
{
    Calculo c;
    // SOLA comes first in the composition but last in the result, so the rows are put in order and
    // do not follow the composition.
    c.f.composicoes[chave("A", "001", "5")] = composicao("1", {{"SOLA", "1"}, {"FIVELA", "2"}});
    c.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{1, "50"}}));
    c.f.estMP[chave("FIVELA", "1", "1")] = mp("FIVELA", "1", qts({{1, "50"}}));
    // Only SOLA has a partner, so its row carries that supplier while FIVELA falls back to the
    // warehouse.
    c.f.parceiros[chave("SOLA", "1", "1")] = FornecedorLP{QStringLiteral("12"), QStringLiteral("ATELIE PARCEIRO")};
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{1, "3"}}))}));
    ASSERT_EQ(c.r.lp3.size(), 2u);
    EXPECT_EQ(c.r.lp3[0].codProd, QStringLiteral("FIVELA"));
    EXPECT_EQ(c.r.lp3[0].fornec, QStringLiteral("000-ALMOXARIFADO-000"));
    EXPECT_EQ(c.r.lp3[1].codProd, QStringLiteral("SOLA"));
    EXPECT_EQ(c.r.lp3[1].codFornec, QStringLiteral("12"));
    EXPECT_EQ(c.r.lp3[1].fornec, QStringLiteral("ATELIE PARCEIRO"));
}

// The four statuses: no composition, composition without items, raw material without
// stock row, stock short of the need.
TEST(NecessidadeMP, Status)
{
    Calculo c;
    c.f.composicoes[chave("B", "001", "5")] = composicao("1", {});
    // SOLA has stock and COURO has none; one raw material without a stock row is enough to mark
    // product C.
    c.f.composicoes[chave("C", "001", "5")] = composicao("1", {{"SOLA", "1"}, {"COURO", "1"}});
    c.f.composicoes[chave("D", "001", "5")] = composicao("1", {{"SOLA", "3"}});
    c.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{4, "10"}}));
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{4, "1"}})), item("1", "B", "001", qts({{4, "1"}})),
                        item("1", "C", "001", qts({{4, "1"}})), item("1", "D", "001", qts({{4, "3"}}))}));
    // Collected by product code, so that the check does not depend on the order of the rows.
    std::map<QString, int> st;
    for (const LinhaLP2 &l : c.r.lp2)
        st[l.codProd] = l.status;
    EXPECT_EQ(st[QStringLiteral("A")], LPSemComposicao);
    EXPECT_EQ(st[QStringLiteral("B")], LPComposicaoSemItem);
    EXPECT_EQ(st[QStringLiteral("C")], LPMPSemEstoque);
    EXPECT_EQ(st[QStringLiteral("D")], LPOk);
    ASSERT_NE(c.mp("SOLA"), nullptr);
    // C needs 1 × 1 and D needs 3 × 3. The total equals the stock exactly, and an exact match
    // still counts as enough.
    EXPECT_EQ(c.mp("SOLA")->pqt[3], Fixo(10));   // 1 + 9
    EXPECT_EQ(c.mp("SOLA")->status, LPOk);       // 10 in stock covers 10

    Calculo d;
    d.f.composicoes[chave("D", "001", "5")] = composicao("1", {{"SOLA", "3"}});
    d.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{4, "10"}}));
    // One pair more is enough to tip it: 4 × 3 = 12 against the same 10 in stock.
    ASSERT_TRUE(d.roda({item("1", "D", "001", qts({{4, "4"}}))}));
    EXPECT_EQ(d.mp("SOLA")->pqt[3], Fixo(12));
    EXPECT_EQ(d.mp("SOLA")->status, LPMPInsuficiente);
    EXPECT_EQ(StatusLP(LPMPInsuficiente), QStringLiteral("Estoque de matéria prima insuficiente para atender o pedido"));
    // A code outside the known statuses gives a fixed text instead of an empty one.
    EXPECT_EQ(StatusLP(99), QStringLiteral("Status desconhecido"));
}

// A raw material without stock row is listed with what the products really need, added
// up, not with the products' ordered quantities.
TEST(NecessidadeMP, SemEstoqueMostraNecessidadeAcumulada)
{
    Calculo c;
    // Both compositions are for 12 pairs, so the two products need 2 and 1. Showing the ordered
    // pairs instead would give 12.
    c.f.composicoes[chave("A", "001", "5")] = composicao("12", {{"COURO", "3"}});
    c.f.composicoes[chave("B", "001", "5")] = composicao("12", {{"COURO", "3"}});
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{5, "8"}})), item("1", "B", "001", qts({{5, "4"}}))}));
    const LinhaLP3 *l = c.mp("COURO");
    ASSERT_NE(l, nullptr);
    // Code -1 keeps this row apart from a warehouse row, which has 0.
    EXPECT_EQ(l->codFornec, QStringLiteral("-1"));
    EXPECT_EQ(l->fornec, QStringLiteral("0000-Produto não localizado no estoque-0000"));
    EXPECT_EQ(l->pqt[4], Fixo(3));   // 8 × 3 / 12 + 4 × 3 / 12
    EXPECT_EQ(l->status, LPMPSemEstoque);
}

TEST(NecessidadeMP, ComposicaoDeQuantidadeZeroAvisaSemDividir)
{
    Calculo c;
    c.f.composicoes[chave("A", "001", "5")] = composicao("0", {{"SOLA", "3"}});
    // SOLA is in stock, so the missing raw-material row can only be due to the zero quantity of
    // the composition.
    c.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{1, "10"}}));
    // The run still finishes: the product keeps its row, with a status of its own, and the reason
    // comes as a notice.
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{1, "8"}}))}));
    EXPECT_TRUE(c.r.lp3.empty());
    ASSERT_EQ(c.r.lp2.size(), 1u);
    EXPECT_EQ(c.r.lp2.front().status, LPComposicaoQtZero);
    ASSERT_EQ(c.r.avisos.size(), 1);
    EXPECT_TRUE(c.r.avisos[0].mensagem.contains(QStringLiteral("quantidade 0")));
    EXPECT_EQ(c.r.avisos[0].tipoMsg, TipoMsg::Cuidado);
    EXPECT_TRUE(c.msgs.vazio());
}

// A negative pending slot (stock over the order) adds no need and no units.
TEST(NecessidadeMP, SobraNaoGeraNecessidade)
{
    Calculo c;
    c.cfg.estoque = true;
    // Slot 1 is 5 - 9 = -4 and slot 2 has no stock, so 2 stay pending. Counted as it is, the -4
    // would make a negative need for SOLA in slot 1.
    c.f.estPA[chave("A", "001", "5")] = EstoquePALP{QStringLiteral("PR"), qts({{1, "9"}}), Fixo()};
    c.f.composicoes[chave("A", "001", "5")] = composicao("1", {{"SOLA", "1"}});
    c.f.estMP[chave("SOLA", "1", "1")] = mp("SOLA", "1", qts({{1, "10"}}));
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{1, "5"}, {2, "2"}}))}));
    EXPECT_EQ(c.mp("SOLA")->pqt[0], Fixo());
    EXPECT_EQ(c.mp("SOLA")->uqt[0], Fixo());
    EXPECT_EQ(c.mp("SOLA")->pqt[1], Fixo(2));
    // The row itself keeps the negative balance; SaldoImpressoLP turns it into zero only for
    // printing.
    EXPECT_EQ(SaldoImpressoLP(c.r.lp2.front().pendente(0)), Fixo());
}

// Stocked without slots: its single quantity stands against the whole need.
TEST(NecessidadeMP, SemGradeComparaNecessidadeTotal)
{
    Calculo c;
    c.f.composicoes[chave("A", "001", "5")] = composicao("1", {{"LINHA", "1"}});
    // Three are needed in each of two slots, 6 in all against a stock of 5. Slot 1 on its own
    // would fit, so the need has to be summed before comparing.
    c.f.estMP[chave("LINHA", "1", "1")] = mp("LINHA", "1", qts({{1, "5"}}), false);
    ASSERT_TRUE(c.roda({item("1", "A", "001", qts({{1, "3"}, {2, "3"}}))}));
    EXPECT_EQ(c.mp("LINHA")->status, LPMPInsuficiente);
}

} // namespace

namespace {

// Builds only what the totals read: the series, the ordered slots and the stock slots. pendente(n)
// is the first array less the second.
LinhaLP2 linhaLP(int tam, std::initializer_list<std::pair<int, const char *>> pedido,
                 std::initializer_list<std::pair<int, const char *>> estoque)
{
    LinhaLP2 l;
    l.tam = tam;
    l.pqt = qts(pedido);
    l.eqt = qts(estoque);
    return l;
}

// A surplus slot prints blank and lowers neither the row's nor the ticket's total.
TEST(TotaisLP, SobraNaoDiminuiTotais)
{
    const LinhaLP2 a = linhaLP(1, {{1, "5"}, {2, "4"}}, {{1, "8"}, {2, "1"}});   // -3, 3
    const LinhaLP2 b = linhaLP(2, {{1, "2"}}, {});
    EXPECT_EQ(SaldoImpressoLP(a.pendente(0)), Fixo());
    EXPECT_EQ(TotalLinhaLP(a, true), Fixo(3));
    // Without the grid only slot 1 counts, and here it is a surplus, so the total is zero although
    // slot 2 has 3 pending.
    EXPECT_EQ(TotalLinhaLP(a, false), Fixo());
    const auto acc = AcumuladoresTicketLP({a, b});
    EXPECT_EQ(acc[0], Fixo());
    EXPECT_EQ(acc[1], Fixo(3));
    // The accumulators hold series 1 first and series 2 from index 15 on, so this is slot 1 of row
    // b.
    EXPECT_EQ(acc[15], Fixo(2));
    // Adds 0 + 3 + 2; letting the -3 through would give 2.
    EXPECT_EQ(TotalTicketLP(acc, true), Fixo(5));
}

// Without grid a ticket counts slot 1 of both series: pending 5 and 3 give 8.
TEST(TotaisLP, TicketSemGrade)
{
    const LinhaLP2 a = linhaLP(1, {{1, "5"}}, {});
    const LinhaLP2 b = linhaLP(2, {{1, "3"}}, {});
    // The two rows land in different accumulators, 0 and 15, so a total that read only the first
    // would give 5.
    EXPECT_EQ(TotalTicketLP(AcumuladoresTicketLP({a, b}), false), Fixo(8));
}

} // namespace
