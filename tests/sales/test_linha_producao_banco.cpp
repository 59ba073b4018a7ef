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
    ResultadoLP r;
    const auto itens = LeItensLP(OrigemLP::Pedidos, QString(), "5", "5", QDate(), QDate(), true);
    ASSERT_EQ(itens.size(), 1u);
    ASSERT_TRUE(GeraLinhaProducao(itens, fonte, ConfigLP{}, OpcoesLP{}, r));
    ASSERT_EQ(r.lp3.size(), 1u);
    const LinhaLP3 &l = r.lp3.front();
    EXPECT_EQ(l.pqt[4], Fixo(2));
    EXPECT_EQ(l.pqt[5], Fixo::deTexto(QStringLiteral("1,75")));
    EXPECT_EQ(l.codFornec, QStringLiteral("10"));
    EXPECT_EQ(l.fornec, QStringLiteral("ATELIE PARCEIRO"));
    EXPECT_EQ(l.status, LPMPInsuficiente);   // 1 in stock in slot 6 against 1,75

    // A later entry from a supplier that is no partner sends it to the warehouse.
    entrada(QStringLiteral("SOLA"), 11, QStringLiteral("DISTRIBUIDORA"), QDate(2024, 5, 1));
    ASSERT_TRUE(GeraLinhaProducao(itens, fonte, ConfigLP{}, OpcoesLP{}, r));
    ASSERT_EQ(r.lp3.size(), 1u);
    EXPECT_EQ(r.lp3.front().fornec, QStringLiteral("000-ALMOXARIFADO-000"));
    EXPECT_EQ(r.lp3.front().codFornec, QStringLiteral("0"));
}

} // namespace
