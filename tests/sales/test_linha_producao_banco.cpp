// The production line over the live tables: the items chosen by order-number range, and a
// whole computation read from orders, compositions, raw-material stock and entries.

#include "sales/linha_producao_regras.h"
#include "test_vendas_comum.h"

#include <gtest/gtest.h>

#include <set>

using namespace vx;
using namespace vx::vendas;

namespace {

class LinhaProducaoBanco : public teste::Vendas {
protected:
    void entrada(const QString &codProd, int fornec, const QString &nome, const QDate &dt)
    {
        insere(QStringLiteral("MPENT"), {"CODPROD", "PROD", "CODFORNEC", "FORNEC", "CODCOR", "CODTIPO", "DTLANC", "FLAG"},
               {codProd, codProd, fornec, nome, 1, 1, dt, 1});
    }
    void fornecedor(int codigo, const QString &nome, bool parceiro)
    {
        insere(QStringLiteral("FORNEC"), {"CODIGO", "NOME", "PJ", "PARTNER", "FLAG"},
               {codigo, nome, "Sim", parceiro ? "Sim" : "Não", 1});
    }
};

// Order numbers are text in the table; a range of numbers takes them as numbers.
TEST_F(LinhaProducaoBanco, FaixaDeNumerosDePedidoComparaComoNumero)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    for (const char *p : {"4", "5", "7", "12", "13", "50"}) {
        pedido(QString::fromLatin1(p), true);
        item(QString::fromLatin1(p), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"),
             QStringLiteral("G1"), {"1"}, QStringLiteral("10"));
    }
    struct Caso {
        const char *ini, *fim;
        std::set<QString> esperado;
    };
    const Caso casos[] = {
        {"5", "12", {"5", "7", "12"}},
        {"13", "", {"13", "50"}},
        {"", "5", {"4", "5"}},
        {"", "", {"4", "5", "7", "12", "13", "50"}},
    };
    for (const Caso &c : casos) {
        std::set<QString> achados;
        for (const ItemLP &i : LeItensLP(OrigemLP::Pedidos, QString(), QString::fromLatin1(c.ini),
                                         QString::fromLatin1(c.fim), QDate(), QDate(), true))
            achados.insert(i.codPed);
        EXPECT_EQ(achados, c.esperado) << c.ini << ".." << c.fim;
    }
    EXPECT_TRUE(LeItensLP(OrigemLP::Pedidos, QString(), "5", "12", QDate(), QDate(), false).empty());
}

TEST_F(LinhaProducaoBanco, CalculoCompletoComFornecedorDaUltimaEntrada)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    pedido(QStringLiteral("5"), true);
    item(QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"),
         {"", "", "", "", "8", "7"}, QStringLiteral("10"));
    insere(QStringLiteral("PACOMPOS"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "FLAG"},
           {"A", "A", "001", "1", 12, 1});
    const int comp = valorNoBanco(QStringLiteral("select max(CODIGO) from PACOMPOS")).toInt();
    insere(QStringLiteral("PACOMPOSITEM"), {"CODPACOMPOS", "CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "FLAG"},
           {comp, "SOLA", "SOLA", "1", "1", 3, 1});
    insere(QStringLiteral("MPESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "QT5", "QT6", "FLAG"},
           {"SOLA", "SOLA", 1, 1, "Sim", "PR", 10, 1, 1});
    fornecedor(10, QStringLiteral("ATELIE PARCEIRO"), true);
    fornecedor(11, QStringLiteral("DISTRIBUIDORA"), false);
    entrada(QStringLiteral("SOLA"), 11, QStringLiteral("DISTRIBUIDORA"), QDate(2024, 3, 1));
    entrada(QStringLiteral("SOLA"), 10, QStringLiteral("ATELIE PARCEIRO"), QDate(2024, 4, 1));

    FonteLPBanco fonte;
    ResultadoRegraCom<LinhasLP> r;
    const auto itens = LeItensLP(OrigemLP::Pedidos, QString(), "5", "5", QDate(), QDate(), true);
    ASSERT_EQ(itens.size(), 1u);
    ASSERT_TRUE((r = GeraLinhaProducao(itens, fonte, ConfigLP{}, OpcoesLP{})).feito());
    ASSERT_EQ(r.valor.lp3.size(), 1u);
    const LinhaLP3 &l = r.valor.lp3.front();
    EXPECT_EQ(l.pqt[4], Fixo(2));
    EXPECT_EQ(l.pqt[5], Fixo::deTexto(QStringLiteral("1,75")));
    EXPECT_EQ(l.codFornec, QStringLiteral("10"));
    EXPECT_EQ(l.fornec, QStringLiteral("ATELIE PARCEIRO"));
    EXPECT_EQ(l.status, LPMPInsuficiente);   // 1 in stock in slot 6 against 1,75

    // A later entry from a supplier that is no partner sends it to the warehouse.
    entrada(QStringLiteral("SOLA"), 11, QStringLiteral("DISTRIBUIDORA"), QDate(2024, 5, 1));
    ASSERT_TRUE((r = GeraLinhaProducao(itens, fonte, ConfigLP{}, OpcoesLP{})).feito());
    ASSERT_EQ(r.valor.lp3.size(), 1u);
    EXPECT_EQ(r.valor.lp3.front().fornec, QStringLiteral("000-ALMOXARIFADO-000"));
    EXPECT_EQ(r.valor.lp3.front().codFornec, QStringLiteral("0"));
}

// The chosen orders' items come order after order (codes compared as text) and in item
// order within each, whatever order they were written in.  Each takes the names of its
// codes as the database joins them: its colour's, or without one the composite colour's
// of its own grid, and its type's; codes equal with trailing blanks ignored, deleted rows
// left out, and one item for each live row of a repeated code.
TEST_F(LinhaProducaoBanco, ItensNaOrdemDosPedidosComOsNomesDeSeusCodigos)
{
    for (const char *p : {"7", "12", "5", "6"})
        pedido(QString::fromLatin1(p), true, QLatin1String(p) == QLatin1String("6") ? 3 : 1);
    const struct {
        const char *cod, *nome;
        int flag;
    } cores[] = {{"001", "AZUL", 1}, {"002 ", "VERDE", 1}, {"003", "APAGADA", 3}, {"004", "PRETO", 1}, {"004", "NEGRO", 1}};
    for (const auto &c : cores)
        insere(QStringLiteral("COR"), {"CODIGO", "TIPO", "FLAG"}, {c.cod, c.nome, c.flag});
    insere(QStringLiteral("TIPCALC"), {"CODIGO", "TIPO", "FLAG"}, {"1", "COURO", 1});
    const struct {
        int id;
        const char *cod, *nome, *grade;
    } compostas[] = {{1, "E01", "MISTA G1", "G1"}, {2, "E01", "MISTA G2", "G2"}, {3, "003", "GRADE 003", "G1"}};
    for (const auto &c : compostas)
        insere(QStringLiteral("CORGRADE"), {"ID", "CODIGO", "TIPO", "GRADE", "FLAG"}, {c.id, c.cod, c.nome, c.grade, 1});
    const struct {
        int codigo;
        const char *ped, *cor, *tipo, *grade;
        int flag;
    } itens[] = {{30, "12", "001", "1", "G1", 1}, {10, "7", "E01", "1", "G1", 1}, {20, "5", "002", "9", "G1", 1},
                 {5, "7", "003", "1", "G1", 1},   {40, "5", "004", "1", "G2", 1}, {2, "12", "E01", "1", "G2", 1},
                 {1, "12", "001", "1", "G1", 3},  {3, "6", "001", "1", "G1", 1}};
    for (const auto &i : itens)
        insere(QStringLiteral("PAPEDITEM"), {"CODIGO", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "UNID", "QT1", "FLAG"},
               {i.codigo, i.ped, "A", "PRODUTO A", i.cor, i.tipo, i.grade, 10, "PR", i.codigo, i.flag});
    QStringList lidos;
    for (const ItemLP &i : LeItensLP(OrigemLP::Pedidos, QString(), QString(), QString(), QDate(), QDate(), true))
        lidos << QStringLiteral("%1/%2 %3 %4").arg(i.codPed, i.qt[0].paraTexto(), i.cor, i.tipo);
    EXPECT_EQ(lidos, (QStringList{"12/2 MISTA G2 COURO", "12/30 AZUL COURO", "5/20 VERDE ", "5/40 PRETO COURO",
                                  "5/40 NEGRO COURO", "7/5 GRADE 003 COURO", "7/10 MISTA G1 COURO"}));
    EXPECT_EQ(ContaItensLP(OrigemLP::Pedidos, QString(), QString(), QString(), QDate(), QDate(), true), 6);
}

// Without grids an item in units per kilogram is converted by its own order's client's
// weight: the client comes with the item as the range is read (orders of two clients in
// turn, a deleted order left out).
TEST_F(LinhaProducaoBanco, ClienteDeCadaPedidoConverteSeusItens)
{
    const struct {
        const char *ped;
        int cliente, flag;
        const char *qt;
    } pedidos[] = {{"5", 7, 1, "3"}, {"6", 8, 1, "2"}, {"7", 7, 1, "1"}, {"8", 8, 3, "100"}};
    for (const auto &p : pedidos) {
        pedido(QLatin1String(p.ped), false, p.flag, QString(), p.cliente);
        insere(QStringLiteral("PAPEDITEM"), {"CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "UNID", "QT1", "FLAG"},
               {p.ped, "A", "PRODUTO A", "001", "1", "G1", "10", "UpK", p.qt, 1});
    }
    insere(QStringLiteral("PAESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "FLAG"}, {"A", "PRODUTO A", "001", "1", "KG", 1});
    for (const auto &[cliente, peso] : {std::pair{7, "2"}, std::pair{8, "0.5"}})
        insere(QStringLiteral("CLUNTOKG"), {"CODCLIENTE", "CODPROD", "CODTIPO", "PESO", "FLAG"}, {cliente, "A", "1", peso, 1});
    QStringList clientes;
    const ItensLP itens = [&](const std::function<void(const ItemLP &)> &comItem) {
        PercorreItensLP(OrigemLP::Pedidos, QString(), "5", "8", QDate(), QDate(), false, [&](const ItemLP &i) {
            clientes << i.codPed + QLatin1Char(':') + i.codCliente.value_or(QStringLiteral("?"));
            comItem(i);
        });
    };
    FonteLPBanco fonte;
    OpcoesLP op;
    op.comGrade = false;
    const ResultadoRegraCom<LinhasLP> r = GeraLinhaProducaoDe(itens, fonte, ConfigLP{}, op);
    ASSERT_TRUE(r.feito());
    EXPECT_EQ(clientes, (QStringList{"5:7", "6:8", "7:7"}));
    ASSERT_EQ(r.valor.lp1.size(), 1u);
    EXPECT_EQ(r.valor.lp1.front().unid, QStringLiteral("KG"));
    EXPECT_EQ(r.valor.lp1.front().pqt[0], Fixo(3 * 2 + 1 + 1 * 2));   // 3 x 2, 2 x 0,5, 1 x 2
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
}

// The orders counted by the items' statement are the chosen ones (an order without items
// included; a deleted order and one of the other grid kind not), handed once, before the
// first item.
TEST_F(LinhaProducaoBanco, PedidosContadosComOsItens)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    const struct {
        const char *ped;
        bool grade;
        int flag;
        bool comItem;
    } pedidos[] = {{"5", true, 1, true}, {"6", true, 1, false}, {"7", true, 3, true}, {"8", false, 1, true}, {"9", true, 1, true}};
    for (const auto &p : pedidos) {
        pedido(QString::fromLatin1(p.ped), p.grade, p.flag);
        if (p.comItem)
            item(QString::fromLatin1(p.ped), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"),
                 {"1"}, QStringLiteral("10"));
    }
    QStringList vistos;
    const int itens = PercorreItensLP(
        OrigemLP::Pedidos, QString(), "5", "9", QDate(), QDate(), true, [&](const ItemLP &i) { vistos << i.codPed; },
        [&](int n) { vistos << QStringLiteral("n=%1").arg(n); });
    EXPECT_EQ(vistos, (QStringList{"n=3", "5", "9"}));
    EXPECT_EQ(itens, 2);
}

// The confirmed quantities of an item, read once per order: the rows of its order whose
// product, colour, type and grid equal the item's as the database compares them (trailing
// blanks ignored, letter case and leading blanks not, a null never equal), under the extra
// condition; orders taken in turn are each read again.
TEST_F(LinhaProducaoBanco, ConfirmadoDoItemComoOBancoCompara)
{
    auto conf = [this](const char *ped, const char *prod, const char *grade, const char *codConf, const char *qt1) {
        insere(QStringLiteral("PAPEDITEMC"), {"CODPED", "CODCONF", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"},
               {QString::fromLatin1(ped), QString::fromLatin1(codConf), QString::fromLatin1(prod), "001", "1",
                grade ? QVariant(QString::fromLatin1(grade)) : QVariant(), QString::fromLatin1(qt1), 1});
    };
    conf("5", "A", "G1", "01", "2");
    conf("5", "A  ", "G1 ", "02", "3");     // trailing blanks: the same item
    conf("5", "a", "G1", "03", "100");      // another letter case: another product
    conf("5", " A", "G1", "04", "100");     // a leading blank: another product
    conf("5", "A", nullptr, "05", "100");   // no grid: never the item's
    conf("5", "B", "", "06", "7");
    conf("6", "A", "G1", "01", "11");
    insere(QStringLiteral("PAPEDITEMC"), {"CODPED", "CODCONF", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"},
           {"5", "07", "A", "001", "1", "G1", "1000", 3});   // deleted
    auto item = [](const char *ped, const char *prod, const char *grade) {
        ItemLP i;
        i.codPed = QString::fromLatin1(ped);
        i.codProd = QString::fromLatin1(prod);
        i.codCor = QStringLiteral("001");
        i.codTipo = QStringLiteral("1");
        i.grade = QString::fromLatin1(grade);
        return i;
    };
    FonteLPBanco fonte;
    fonte.iniciaExecucao();
    struct Caso {
        const char *ped, *prod, *grade, *condicao, *qt1;
    } casos[] = {
        {"5", "A", "G1", "", "5"},     {"5", " A ", " G1", "", "5"},   {"5", "B", "", "", "7"},
        {"6", "A", "G1", "", "11"},    {"5", "A", "G1", "", "5"},      {"5", "a", "G1", "", "100"},
        {"5", "A", "G1", "a.CodConf = '02'", "3"},                     {"5", "C", "G1", "", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ped) + "/" + c.prod + "/" + c.grade + "/" + c.condicao);
        EXPECT_EQ(fonte.confirmado(item(c.ped, c.prod, c.grade), QString::fromLatin1(c.condicao))[0],
                  Fixo::deTexto(QString::fromLatin1(c.qt1)));
    }
}

// The chosen items come with their confirmed quantities, read in the same statement as
// their orders: the same quantities the source gives each item when asked (trailing
// blanks ignored, letter case and leading blanks not, a null grid never equal, deleted
// rows left out, another order's rows not counted, two items of one key both taking the
// key's whole confirmation), and the computation over them the same as over items
// without them.
TEST_F(LinhaProducaoBanco, ItensVemComOConfirmadoQueAFonteDaria)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    for (const char *p : {"5", "6", "7"})
        pedido(QString::fromLatin1(p), true, 1, QString(), 7);
    auto conf = [this](const char *ped, const char *prod, const QVariant &grade, const char *qt1, int flag = 1) {
        insere(QStringLiteral("PAPEDITEMC"), {"CODPED", "CODCONF", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"},
               {QString::fromLatin1(ped), "01", QString::fromLatin1(prod), "001", "1", grade, QString::fromLatin1(qt1), flag});
    };
    conf("5", "A", QStringLiteral("G1"), "2");
    conf("5", "A  ", QStringLiteral("G1 "), "3");
    conf("5", "a", QStringLiteral("G1"), "40");
    conf("5", " A", QStringLiteral("G1"), "500");
    conf("5", "A", QVariant(), "6000");
    conf("5", "B", QStringLiteral(""), "7");
    conf("5", "A", QStringLiteral("G1"), "80000", 3);
    conf("6", "A", QStringLiteral("G1"), "11");
    const struct {
        const char *ped, *prod;
        QVariant grade;
        const char *qt1, *confirmado;
    } itens[] = {
        {"5", "A", QStringLiteral("G1"), "100", "5"},  {"5", "A", QStringLiteral("G1"), "100", "5"},
        {"5", "a", QStringLiteral("G1"), "100", "40"}, {"5", "B", QStringLiteral(""), "100", "7"},
        {"5", "C", QStringLiteral("G1"), "100", "0"},  {"6", "A", QStringLiteral("G1"), "100", "11"},
        {"7", "A", QStringLiteral("G1"), "100", "0"},
    };
    for (const auto &i : itens)
        insere(QStringLiteral("PAPEDITEM"), {"CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "UNID", "QT1", "FLAG"},
               {QString::fromLatin1(i.ped), QString::fromLatin1(i.prod), "PRODUTO", "001", "1", i.grade, 10, "PR",
                QString::fromLatin1(i.qt1), 1});
    FonteLPBanco fonte;
    fonte.iniciaExecucao();
    std::vector<ItemLP> lidos, semConfirmado;
    QStringList confirmados;
    PercorreItensLP(OrigemLP::Pedidos, QString(), QString(), QString(), QDate(), QDate(), true, [&](const ItemLP &i) {
        lidos.push_back(i);
        ItemLP sem = i;
        sem.confirmado.reset();
        semConfirmado.push_back(sem);
    });
    ASSERT_EQ(lidos.size(), std::size(itens));
    for (const ItemLP &i : lidos) {
        SCOPED_TRACE((i.codPed + QLatin1Char('/') + i.codProd + QLatin1Char('/') + i.grade).toStdString());
        ASSERT_TRUE(i.confirmado.has_value());
        EXPECT_EQ(*i.confirmado, fonte.confirmado(i, QString()));
        confirmados << i.codPed + QLatin1Char(':') + (*i.confirmado)[0].paraTexto();
    }
    EXPECT_EQ(confirmados, (QStringList{"5:5", "5:5", "5:40", "5:7", "5:0", "6:11", "7:0"}));
    // The whole computation gives the same rows either way (the pending quantities
    // subtract the confirmations).
    FonteLPBanco outra;
    const auto com = GeraLinhaProducao(lidos, fonte, ConfigLP{}, OpcoesLP{});
    const auto sem = GeraLinhaProducao(semConfirmado, outra, ConfigLP{}, OpcoesLP{});
    ASSERT_TRUE(com.feito());
    ASSERT_TRUE(sem.feito());
    ASSERT_EQ(com.valor.lp2.size(), sem.valor.lp2.size());
    for (size_t k = 0; k < com.valor.lp2.size(); ++k) {
        EXPECT_EQ(com.valor.lp2[k].codProd, sem.valor.lp2[k].codProd);
        EXPECT_EQ(com.valor.lp2[k].pqt, sem.valor.lp2[k].pqt);
        EXPECT_EQ(com.valor.lp2[k].cqt, sem.valor.lp2[k].cqt);
    }
}

} // namespace

namespace {

// The finished stock a long run asks for: after a few hundred rows read one by one the source
// reads the whole table once, and answers as the one-by-one reads did: codes compared as the
// database compares them (trailing blanks ignored, leading ones not), a deleted row absent.
TEST_F(LinhaProducaoBanco, EstoqueDoProdutoLidoInteiroComoUmAUm)
{
    const int produtos = 300;
    for (int n = 0; n < produtos; ++n)
        insere(QStringLiteral("PAESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "ESTMIN", "QT1", "FLAG"},
               {QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), "PRODUTO", "001", "1", "UN", n % 7, n, 1});
    insere(QStringLiteral("PAESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QT1", "FLAG"},
           {"Q  ", "PRODUTO Q", "001", "1", " KG ", 5, 1});
    insere(QStringLiteral("PAESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QT1", "FLAG"},
           {"R", "PRODUTO R", "001", "1", "UN", 6, 3});
    insere(QStringLiteral("PAESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QT1", "FLAG"},
           {" S", "PRODUTO S", "001", "1", "UN", 7, 1});
    struct Caso {
        const char *prod;
        bool achado;
        const char *unid;
        int qt1;
    };
    const Caso casos[] = {{"Q", true, "KG", 5},   {" Q ", true, "KG", 5}, {"R", false, "", 0},
                          {"S", false, "", 0},    {"Z", false, "", 0},    {"P010", true, "UN", 10}};
    for (const bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "one by one" : "after the whole table");
        FonteLPBanco f;
        f.iniciaExecucao();
        auto confere = [&f, &casos] {
            for (const Caso &c : casos) {
                const auto e = f.estoquePA(QString::fromLatin1(c.prod), QStringLiteral("001"), QStringLiteral("1"));
                ASSERT_EQ(e.has_value(), c.achado) << c.prod;
                if (e) {
                    EXPECT_EQ(e->unid, QString::fromLatin1(c.unid)) << c.prod;
                    EXPECT_EQ(e->qt[0], Fixo(c.qt1)) << c.prod;
                }
            }
        };
        if (antes)
            confere();
        for (int n = 0; n < produtos; ++n) {
            const auto e = f.estoquePA(QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("001"),
                                       QStringLiteral("1"));
            ASSERT_TRUE(e.has_value()) << n;
            EXPECT_EQ(e->qt[0], Fixo(n));
            EXPECT_EQ(e->estMin, Fixo(n % 7));
            EXPECT_FALSE(f.estoquePA(QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("002"),
                                     QStringLiteral("1")).has_value());
        }
        confere();
    }
}

// The compositions' heads a long run asks for (one per product row): after a few hundred read
// one by one the source reads every head once, and answers as the one-by-one selects did:
// codes compared as the database compares them, a deleted head absent, of two heads of one
// product the one of lowest code, and its items still read.
TEST_F(LinhaProducaoBanco, ComposicoesLidasInteirasComoUmaAUma)
{
    const int produtos = 300;
    for (int n = 0; n < produtos; ++n)
        insere(QStringLiteral("PACOMPOS"), {"CODIGO", "CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "FLAG"},
               {1000 + n, QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), "PRODUTO", "001", "1", n + 1, 1});
    const std::vector<std::pair<int, QVariantList>> cabecas = {
        {5, {"Q  ", "PRODUTO Q", "001", "1", 7, 1}}, {4, {"Q", "PRODUTO Q", "001", "1", 9, 1}},
        {6, {"R", "PRODUTO R", "001", "1", 2, 3}},   {8, {" S", "PRODUTO S", "001", "1", 3, 1}},
        {9, {"T", "PRODUTO T", "001 ", "1", 4, 1}},
    };
    for (const auto &[codigo, valores] : cabecas)
        insere(QStringLiteral("PACOMPOS"), {"CODIGO", "CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "FLAG"},
               QVariantList{codigo} + valores);
    const QVariant primeiraQ = valorNoBanco(QStringLiteral("select first 1 CODIGO from PACOMPOS where CODPROD = 'Q' "
                                                           "order by CODIGO"));
    insere(QStringLiteral("PACOMPOSITEM"), {"CODPACOMPOS", "CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "FLAG"},
           {primeiraQ, "SOLA", "SOLA", "1", "1", 3, 1});
    auto descreve = [](const std::optional<ComposicaoLP> &c) {
        if (!c)
            return QStringLiteral("<nenhuma>");
        QStringList itens;
        for (const ItemComposicaoLP &i : c->itens)
            itens << i.codProd + QLatin1Char('/') + i.quant.paraTexto(4);
        return c->codigo + QLatin1Char('|') + c->quant.paraTexto(4) + QLatin1Char('|') + itens.join(QLatin1Char(','));
    };
    const char *casos[] = {"Q", " Q ", "R", "S", " S", "T", "Z", "P010"};
    QStringList umAUm;
    {
        FonteLPBanco f;
        f.iniciaExecucao();
        for (const char *c : casos)
            umAUm << descreve(f.composicao(QString::fromLatin1(c), QStringLiteral("001"), QStringLiteral("1")));
    }
    EXPECT_EQ(umAUm.at(0), primeiraQ.toString() + QStringLiteral("|9,0000|SOLA/3,0000"));
    EXPECT_EQ(umAUm.at(1), umAUm.at(0));
    EXPECT_EQ(umAUm.at(2), QStringLiteral("<nenhuma>"));
    EXPECT_EQ(umAUm.at(3), QStringLiteral("<nenhuma>"));
    EXPECT_EQ(umAUm.at(5), QStringLiteral("9|4,0000|"));

    FonteLPBanco f;
    f.iniciaExecucao();
    for (int n = 0; n < produtos; ++n) {
        const auto c = f.composicao(QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("001"),
                                    QStringLiteral("1"));
        ASSERT_TRUE(c.has_value()) << n;
        EXPECT_EQ(c->codigo, QString::number(1000 + n));
        EXPECT_EQ(c->quant, Fixo(n + 1));
        EXPECT_TRUE(c->itens.empty());
        EXPECT_FALSE(f.composicao(QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("002"),
                                  QStringLiteral("1")).has_value());
    }
    QStringList inteiras;
    for (const char *c : casos)
        inteiras << descreve(f.composicao(QString::fromLatin1(c), QStringLiteral("001"), QStringLiteral("1")));
    EXPECT_EQ(inteiras, umAUm);
}

} // namespace
