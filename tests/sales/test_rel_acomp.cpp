// The sales follow-up's lines: keys per kind, distinct orders, ranking, shares and the
// summary texts.

#include "sales/rel_acomp_regras.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::vendas;

namespace {

ItemAcomp it(const char *ped, int cli, const char *prod, const char *cor, const char *quant, const char *vrLiq)
{
    ItemAcomp i;
    i.codPed = QString::fromLatin1(ped);
    i.codCliente = cli;
    i.cliente = QStringLiteral("CLIENTE %1").arg(cli);
    i.codVend = cli % 2 + 1;
    i.vend = QStringLiteral("VEND %1").arg(i.codVend);
    i.codProd = QString::fromLatin1(prod);
    i.prod = QStringLiteral("PRODUTO ") + i.codProd;
    i.codCor = QString::fromLatin1(cor);
    i.codTipo = QStringLiteral("1");
    i.quant = Fixo::deTexto(QString::fromLatin1(quant));
    i.vrLiq = Fixo::deTexto(QString::fromLatin1(vrLiq));
    i.vrBruto = i.vrLiq;
    return i;
}

const std::vector<ItemAcomp> vendas = {
    it("1", 10, "A", "001", "10", "2"),   // client 10: 10 units, 20
    it("1", 10, "A", "001", "5", "2"),    //            +5 units, 10 (same order, same line)
    it("2", 20, "A", "001", "3", "10"),   // client 20: 3 units, 30
    it("3", 30, "B", "002", "2", "1"),    // client 30: 2 units, 2
    it("4", 10, "B", "002", "1", "1"),    // client 10: second order, 1 unit, 1
};

TEST(RelAcomp, GiroPorClienteRankeiaPorQuantidadeComParticipacoes)
{
    const Acompanhamento r = CalculaAcomp(vendas, AssuntoAcomp::Cliente, TipoAcomp::Giro);
    ASSERT_EQ(r.linhas.size(), 3u);
    EXPECT_EQ(r.totalQuant, Fixo(21));
    struct Esperado {
        int cli, qtPed;
        const char *quant, *perc, *acum;
    };
    const Esperado esperado[] = {
        {10, 2, "16", "76,19", "76,19"},
        {20, 1, "3", "14,29", "90,48"},
        {30, 1, "2", "9,52", "100,00"},
    };
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(r.linhas[n].codCliente, esperado[n].cli);
        EXPECT_EQ(r.linhas[n].qtPed, esperado[n].qtPed);
        EXPECT_EQ(r.linhas[n].quant.paraTexto(), QString::fromLatin1(esperado[n].quant));
        EXPECT_EQ(TextoPercAcomp(r.linhas[n].perc), QString::fromUtf8(esperado[n].perc));
        EXPECT_EQ(TextoPercAcomp(r.linhas[n].percAcum), QString::fromUtf8(esperado[n].acum));
    }
    EXPECT_EQ(TotalGeralAcomp(int(r.linhas.size()), QStringLiteral("Cliente")), QStringLiteral("Total Geral em 3 Clientes"));
    EXPECT_EQ(TotalGeralAcomp(1, QStringLiteral("Cliente")), QStringLiteral("Total Geral em 1 Cliente"));
}

TEST(RelAcomp, FaturamentoPorValorLiquido)
{
    const Acompanhamento r = CalculaAcomp(vendas, AssuntoAcomp::Cliente, TipoAcomp::Faturamento);
    ASSERT_EQ(r.linhas.size(), 3u);
    EXPECT_EQ(r.totalVrLiq, Fixo(63));
    EXPECT_EQ(r.linhas[0].codCliente, 10);   // 31
    EXPECT_EQ(r.linhas[1].codCliente, 20);   // 30
    EXPECT_EQ(TextoPercAcomp(r.linhas[1].perc), QStringLiteral("47,62"));
}

// The product subject cannot be analytic: it runs as "Sintético", one line per variant.
TEST(RelAcomp, ProdutoAnaliticoViraSinteticoEContaPedidosDistintos)
{
    std::vector<ItemAcomp> v = vendas;
    v.push_back(it("5", 40, "A", "001", "1", "2"));
    const Acompanhamento r = CalculaAcomp(v, AssuntoAcomp::Produto, TipoAcomp::Analitico);
    EXPECT_EQ(r.tipo, TipoAcomp::Sintetico);
    ASSERT_EQ(r.linhas.size(), 2u);
    EXPECT_EQ(r.linhas[0].codProd, QStringLiteral("A"));
    EXPECT_EQ(r.linhas[0].qtPed, 3);   // orders 1, 2 and 5
    EXPECT_EQ(r.linhas[0].quant, Fixo(19));
    EXPECT_EQ(r.linhas[0].perc, Fixo());   // no shares in "Sintético"
    EXPECT_EQ(r.linhas[1].qtPed, 2);
}

TEST(RelAcomp, AnaliticoPorClienteUmaLinhaPorVariante)
{
    const Acompanhamento r = CalculaAcomp(vendas, AssuntoAcomp::Cliente, TipoAcomp::Analitico);
    ASSERT_EQ(r.linhas.size(), 4u);   // 10/A, 10/B, 20/A, 30/B
    EXPECT_EQ(r.linhas[0].codCliente, 10);
    EXPECT_EQ(r.linhas[1].codCliente, 10);
    EXPECT_EQ(TotalGeralAnaliticoAcomp(3, QStringLiteral("Cliente"), 4), QStringLiteral("Total Geral em 3 Cliente e 4 Produtos"));
    EXPECT_EQ(SubTotalAcomp(1), QStringLiteral("Sub-Total em 1 Produto"));
}

// Lines found by key: codes in any letter case and with blanks around are one line; an
// order whose items come apart is counted once per line; summed as the items are read, by
// the group of the reading (orders "12" and "012" share one), the lines are those of the
// items summed whole.
TEST(RelAcomp, AcumuladoPorGrupoComoOsItensInteiros)
{
    std::vector<ItemAcomp> v = {
        it("12", 10, "A", "001", "1", "2"),  it("012", 10, "a ", " 001", "2", "2"), it("12", 10, "B", "002", "1", "3"),
        it("12", 10, "A", "001", "4", "2"),  it("13", 20, "A", "001", "1", "5"),    it("13", 10, "A", "001", "1", "5"),
        it("14", 30, "C", "003", "2", "1"),
    };
    const QStringList grupos{"0000000012", "0000000012", "0000000012", "0000000012",
                             "0000000013", "0000000013", "0000000014"};
    for (const AssuntoAcomp assunto : {AssuntoAcomp::Cliente, AssuntoAcomp::Funcionario, AssuntoAcomp::Produto}) {
        for (const TipoAcomp tipo : {TipoAcomp::Analitico, TipoAcomp::Sintetico, TipoAcomp::Giro, TipoAcomp::Faturamento}) {
            SCOPED_TRACE(int(assunto) * 10 + int(tipo));
            const Acompanhamento inteiro = CalculaAcomp(v, assunto, tipo);
            AcumuladorAcomp a(assunto, tipo, true);
            for (size_t i = 0; i < v.size(); ++i)
                a.adiciona(v[i], grupos[int(i)]);
            EXPECT_EQ(a.itens(), int(v.size()));
            const Acompanhamento lido = a.resultado();
            ASSERT_EQ(lido.linhas.size(), inteiro.linhas.size());
            for (size_t n = 0; n < lido.linhas.size(); ++n) {
                EXPECT_EQ(lido.linhas[n].codCliente, inteiro.linhas[n].codCliente);
                EXPECT_EQ(lido.linhas[n].codProd, inteiro.linhas[n].codProd);
                EXPECT_EQ(lido.linhas[n].qtPed, inteiro.linhas[n].qtPed);
                EXPECT_EQ(lido.linhas[n].quant, inteiro.linhas[n].quant);
                EXPECT_EQ(lido.linhas[n].vrLiq, inteiro.linhas[n].vrLiq);
                EXPECT_EQ(lido.linhas[n].percAcum, inteiro.linhas[n].percAcum);
            }
        }
    }
    // Client 10's line: orders 12, 012 and 13; product A (any case): 12, 012 and 13 twice.
    const Acompanhamento porCliente = CalculaAcomp(v, AssuntoAcomp::Cliente, TipoAcomp::Sintetico);
    ASSERT_EQ(porCliente.linhas.size(), 3u);
    EXPECT_EQ(porCliente.linhas[0].codCliente, 10);
    EXPECT_EQ(porCliente.linhas[0].qtPed, 3);
    EXPECT_EQ(porCliente.linhas[0].quant, Fixo(9));
    const Acompanhamento porProduto = CalculaAcomp(v, AssuntoAcomp::Produto, TipoAcomp::Giro);
    ASSERT_EQ(porProduto.linhas.size(), 3u);
    EXPECT_EQ(porProduto.linhas[0].codProd.trimmed().toUpper(), QStringLiteral("A"));
    EXPECT_EQ(porProduto.linhas[0].qtPed, 3);
    EXPECT_EQ(porProduto.linhas[0].quant, Fixo(9));
}

} // namespace

// Items read in any order of the orders (each order's items together, in any order among
// themselves), each with its place in the report's order, give the lines of the items
// summed in that order: each line shows the names of its last item (a client renamed
// between orders, a colour code with two names giving two rows of one item), and lines
// tied in the ranking keep the order of their first items.
TEST(RelAcomp, AcumuladoComPosicoesComoOsItensEmOrdem)
{
    struct Lido {
        ItemAcomp item;
        PosicaoAcomp pos;
    };
    auto lido = [](ItemAcomp i, const char *grupo, qint64 item, int vez = 0, const char *cliente = nullptr,
                   const char *cor = nullptr) {
        if (cliente)
            i.cliente = QString::fromLatin1(cliente);
        if (cor)
            i.cor = QString::fromLatin1(cor);
        return Lido{i, PosicaoAcomp{QString::fromLatin1(grupo), item, vez}};
    };
    // In the report's order: orders 7, 12 and 012 (one group), 13, 14.
    const std::vector<Lido> emOrdem = {
        lido(it("7", 40, "D", "004", "1", "3"), "0000000007", 70),                        // ties with client 50
        lido(it("12", 10, "A", "001", "1", "2"), "0000000012", 5, 0, nullptr, "AZUL"),
        lido(it("12", 10, "A", "001", "1", "2"), "0000000012", 5, 1, nullptr, "CELESTE"),  // a second name of 001
        lido(it("12", 10, "B", "002", "2", "2"), "0000000012", 9),
        lido(it("012", 10, "A", "001", "2", "2"), "0000000012", 11, 0, "CLIENTE DEZ"),
        lido(it("13", 50, "D", "004", "1", "3"), "0000000013", 3, 0, "CLIENTE 40"),       // same name as 40
        lido(it("13", 10, "C", "003", "1", "5"), "0000000013", 4, 0, "CLIENTE X"),
        lido(it("14", 20, "A", "001", "3", "1"), "0000000014", 1),
    };
    std::vector<ItemAcomp> itens;
    for (const Lido &l : emOrdem)
        itens.push_back(l.item);
    // The orders as the engine may find them: blocks of one order, each in its own order.
    const std::vector<std::vector<int>> leituras = {
        {0, 1, 2, 3, 4, 5, 6, 7},   // in order
        {7, 5, 6, 4, 3, 2, 1, 0},   // every order and item reversed
        {6, 5, 0, 3, 1, 2, 7, 4},   // 13 first, then 7, then 12 with its items shuffled, 14, 012 last
    };
    for (const AssuntoAcomp assunto : {AssuntoAcomp::Cliente, AssuntoAcomp::Funcionario, AssuntoAcomp::Produto}) {
        for (const TipoAcomp tipo : {TipoAcomp::Analitico, TipoAcomp::Sintetico, TipoAcomp::Giro, TipoAcomp::Faturamento}) {
            const Acompanhamento esperado = CalculaAcomp(itens, assunto, tipo);
            for (size_t k = 0; k < leituras.size(); ++k) {
                SCOPED_TRACE(QStringLiteral("assunto %1 tipo %2 leitura %3").arg(int(assunto)).arg(int(tipo)).arg(k).toStdString());
                AcumuladorAcomp a(assunto, tipo, true);
                for (int i : leituras[k])
                    a.adiciona(emOrdem[size_t(i)].item, emOrdem[size_t(i)].pos);
                EXPECT_EQ(a.itens(), int(itens.size()));
                const Acompanhamento r = a.resultado();
                EXPECT_EQ(r.totalQuant, esperado.totalQuant);
                EXPECT_EQ(r.totalVrLiq, esperado.totalVrLiq);
                ASSERT_EQ(r.linhas.size(), esperado.linhas.size());
                for (size_t n = 0; n < r.linhas.size(); ++n) {
                    const LinhaAcomp &x = r.linhas[n], &e = esperado.linhas[n];
                    EXPECT_EQ(x.codCliente, e.codCliente) << n;
                    EXPECT_EQ(x.cliente, e.cliente) << n;
                    EXPECT_EQ(x.codVend, e.codVend) << n;
                    EXPECT_EQ(x.codProd, e.codProd) << n;
                    EXPECT_EQ(x.codCor, e.codCor) << n;
                    EXPECT_EQ(x.cor, e.cor) << n;
                    EXPECT_EQ(x.codPed, e.codPed) << n;
                    EXPECT_EQ(x.qtPed, e.qtPed) << n;
                    EXPECT_EQ(x.quant, e.quant) << n;
                    EXPECT_EQ(x.vrBruto, e.vrBruto) << n;
                    EXPECT_EQ(x.vrLiq, e.vrLiq) << n;
                    EXPECT_EQ(x.perc, e.perc) << n;
                    EXPECT_EQ(x.percAcum, e.percAcum) << n;
                }
            }
        }
    }
    // What the places decide, by client: client 10 shows its last order's name and counts
    // orders 12, 012 and 13; clients 20, 40 and 50 tie (3.00 each), 20 first by its name,
    // 40 and 50 (one name) in the order of their first items (7 before 13).
    AcumuladorAcomp a(AssuntoAcomp::Cliente, TipoAcomp::Sintetico, true);
    for (int i : leituras[2])
        a.adiciona(emOrdem[size_t(i)].item, emOrdem[size_t(i)].pos);
    const Acompanhamento r = a.resultado();
    ASSERT_EQ(r.linhas.size(), 4u);
    EXPECT_EQ(r.linhas[0].codCliente, 10);
    EXPECT_EQ(r.linhas[0].cliente, QStringLiteral("CLIENTE X"));
    EXPECT_EQ(r.linhas[0].qtPed, 3);
    EXPECT_EQ(r.linhas[1].codCliente, 20);
    EXPECT_EQ(r.linhas[2].codCliente, 40);
    EXPECT_EQ(r.linhas[3].codCliente, 50);
}
