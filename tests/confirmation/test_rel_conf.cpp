// The confirmation reports and the returned orders report: orders listed once, ranges of
// order numbers compared as numbers, the confirmation period, the grid kind, the product
// grouping's unify question, and the message when nothing qualifies.

#include "confirmation/rel_conf.h"
#include "confirmation/rel_devolvidos.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "sales/test_vendas_comum.h"
#include "support/confere_pagina.h"

#include <memory>

using namespace vx;

namespace {

// One set of orders serves the reports by order, by product and of returns. With the numbers 10,
// 20 and 100 a comparison as text would show, since 100 then falls between 10 and 20.
class RelConfTeste : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        for (const char *p : {"10", "20", "100", "40", "50"})
            pedido(p, true, 1, QString(), 5);
        pedido("30", false, 1, QString(), 5);
        // Order 10 has 10 x 10,00 of A and, in the second size, 4 x 5,00 of B, 120,00 together.
        // Confirmation 01 takes 3 of A (30,00); 02 takes 2 of A and the 4 of B (40,00).
        item("10", "A", "001", "001", "G1", {"10"}, "10");
        item("10", "B", "001", "002", "G1", {"", "4"}, "5");
        conf("10", "01", 1, QDate(2024, 5, 10));
        conf("10", "02", 2, QDate(2024, 5, 15));
        itemConf(1, "01", "10", "A", "001", "001", {"3"}, "10");
        itemConf(2, "02", "10", "A", "001", "001", {"2"}, "10");
        itemConf(2, "02", "10", "B", "001", "002", {"", "4"}, "5");
        for (const char *p : {"20", "100", "30"}) {
            item(p, "A", "001", "001", "G1", {"1"}, "10");
            conf(p, "01", QString::fromLatin1(p).toInt() + 100, QDate(2024, 5, 16));
            itemConf(QString::fromLatin1(p).toInt() + 100, "01", p, "A", "001", "001", {"1"}, "10");
        }
        item("40", "A", "001", "001", "G1", {"1"}, "10");   // never confirmed
        // Product C in two types, 1 + 2 pieces, for the unify question.
        item("50", "C", "001", "001", "G1", {"1"}, "10");
        item("50", "C", "001", "002", "G1", {"2"}, "10");
        conf("50", "01", 150, QDate(2024, 5, 16));
    }
    void conf(const QString &ped, const QString &codigo, int id, const QDate &dt, int flag = 1)
    {
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "QTEXP", "VREXP", "FLAG"}, {id, codigo, ped, dt, 1, 5.0, flag});
    }
    // The position in qts is the size: index i goes to column QT(i + 1) and an empty string leaves
    // the column out, so {"", "4"} writes just QT2. The id must be that of the conf() row, since
    // it goes to ID_CONF.
    void itemConf(int id, const char *codConf, const char *ped, const char *prod, const char *cor, const char *tipo,
                  const QStringList &qts, const char *liq)
    {
        QStringList cols{"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "VRBRUTO", "FLAG"};
        QVariantList vals{id, codConf, ped, prod, QStringLiteral("PRODUTO ") + prod, cor, tipo, "G1", liq, liq, 1};
        for (int i = 0; i < qts.size(); ++i)
            if (!qts[i].isEmpty()) {
                cols << QStringLiteral("QT%1").arg(i + 1);
                vals << qts[i];
            }
        insere("PAPEDITEMC", cols, vals);
    }
    // Joins the chosen fields of a row into one string, in the order of the active index, and
    // leaves the cursor at the end of the table.
    static QStringList linhas(db::TabelaMemoria &t, const QStringList &campos)
    {
        QStringList r;
        for (t.first(); !t.eof(); t.next()) {
            QStringList l;
            for (const QString &c : campos)
                l << t.textoCampo(c);
            r << l.join(QLatin1Char(' '));
        }
        return r;
    }
    std::unique_ptr<db::TabelaMemoria> ped{CriaTabelaPedConf(nullptr)};
    std::unique_ptr<db::TabelaMemoria> prod{CriaTabelaProdConf(nullptr)};
};


TEST_F(RelConfTeste, PedidosPorConfirmacao)
{
    struct Caso {
        const char *nome;
        FiltroConf f;
        QStringList esperado;   // CodPed CodConf QtPed VrPed QtConf VrConf VrFinal
    };
    FiltroConf todos;
    todos.grade = true;
    FiltroConf numeros = todos;
    // Type 0 makes inicial and final a range of order numbers.
    numeros.tipo = 0;
    numeros.inicial = QStringLiteral("10");
    numeros.final = QStringLiteral("20");
    FiltroConf periodo = todos;
    // The last day belongs to the period: 12 to 15 May takes confirmation 02 of order 10, made on
    // the 15th, and leaves out those of the 10th and 16th.
    periodo.confInicio = QDate(2024, 5, 12);
    periodo.confFim = QDate(2024, 5, 15);
    const Caso casos[] = {
        {"todos", todos,
         {"10 01 10 100,00 3 30,00 35,00", "10 02 14 120,00 6 40,00 45,00", "100 01 1 10,00 1 10,00 15,00",
          "20 01 1 10,00 1 10,00 15,00", "50 01 0 0,00 0 0,00 5,00"}},
        // 10 to 20 as numbers: never order 100.
        {"números", numeros, {"10 01 10 100,00 3 30,00 35,00", "10 02 14 120,00 6 40,00 45,00", "20 01 1 10,00 1 10,00 15,00"}},
        {"período", periodo, {"10 02 14 120,00 6 40,00 45,00"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(PreenchePedConf(*ped, c.f));
        ped->setIndiceAtivo("idxCliente");
        QStringList r = linhas(*ped, {"CodPed", "CodConf", "QtPed", "VrPed", "QtConf", "VrConf", "VrFinal"});
        // Sorted as text so that the check does not depend on the index; this is why 100 stands
        // before 20 in the lists.
        r.sort();
        // The ordered side counts just the products found in that confirmation: 01 of order 10
        // holds only A, hence 10 and 100,00, while 02 holds A and B, hence 14 and 120,00. Order 50
        // has no confirmed items and shows zeros. VrFinal is 5,00 above VrConf in each row.
        EXPECT_EQ(r, c.esperado);
        EXPECT_TRUE(msgs.vazio());
    }
    // Without grid only order 30; a range that holds no order gives the message.
    FiltroConf semGrade;
    EXPECT_TRUE(PreenchePedConf(*ped, semGrade));
    EXPECT_EQ(linhas(*ped, {"CodPed"}), QStringList{"30"});
    FiltroConf nenhum = numeros;
    nenhum.inicial = QStringLiteral("900");
    nenhum.final = QStringLiteral("999");
    EXPECT_FALSE(PreenchePedConf(*ped, nenhum));
    EXPECT_FALSE(PreencheProdConf(*prod, nenhum, AgrupaConf::Nenhum));
    EXPECT_EQ(msgs.textos(), QStringList(2, QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente.")));
}

TEST_F(RelConfTeste, ProdutosUnificaPerguntando)
{
    FiltroConf f;
    f.grade = true;
    f.tipo = 0;
    f.inicial = f.final = QStringLiteral("50");
    // The answer is set before the call because the question comes up inside it. With No, the two
    // types of C stay on two rows.
    msgs.responde(BotaoMsg::Nao);
    ASSERT_TRUE(PreencheProdConf(*prod, f, AgrupaConf::Cor));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Deseja unificar produtos de cores/tipos diferentes ?"));
    EXPECT_EQ(prod->recordCount(), 2);
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    ASSERT_TRUE(PreencheProdConf(*prod, f, AgrupaConf::Cor));
    // Unified: 1 + 2 = 3 pieces at 10,00. Unlike the report by order, this one shows the ordered
    // quantity of order 50 although no item was confirmed.
    EXPECT_EQ(linhas(*prod, {"CodProd", "QtPed", "QtConf", "VrPed"}), QStringList{"C 3 0 30,00"});
    msgs.limpa();
    // No question without a colour or type grouping.
    f.inicial = f.final = QStringLiteral("10");
    ASSERT_TRUE(PreencheProdConf(*prod, f, AgrupaConf::Nenhum));
    EXPECT_TRUE(msgs.vazio());
    // A was confirmed in two parts, 3 + 2 = 5, but its 10 ordered pieces count once. The last two
    // columns are the first size, where B has nothing because its 4 pieces are in the second.
    EXPECT_EQ(linhas(*prod, {"CodProd", "QtPed", "QtConf", "QtPed1", "QtConf1"}),
              (QStringList{"A 10 5 10 5", "B 4 4 0 0"}));
}

TEST_F(RelConfTeste, LayoutsCabemNaPagina)
{
    FiltroConf f;
    f.grade = true;
    ASSERT_TRUE(PreenchePedConf(*ped, f));
    ASSERT_TRUE(PreencheProdConf(*prod, f, AgrupaConf::Nenhum));
    std::vector<std::unique_ptr<RelPedConf>> rels;
    rels.emplace_back(new TFRPAPedConfA(nullptr, ped.get()));
    rels.emplace_back(new TFRPAPedConf(nullptr, prod.get()));
    rels.emplace_back(new TFRPAPedConfAgr(nullptr, prod.get()));
    rels.emplace_back(new TFRPAPedConfAgr1(nullptr, prod.get()));
    for (auto &r : rels) {
        SCOPED_TRACE(r->objectName().toStdString());
        r->defineTitulos(LinhaPeriodo(f), LinhaProduto(f));
        ASSERT_TRUE(r->prepara());
        teste::ConferePagina confere(*r);
        const QStringList p = confere.problemas(r->documento());
        EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
    }
    EXPECT_EQ(LinhaPeriodo(f), QStringLiteral("Período do Pedido : Inicial à Final") + QString(20, ' ')
                                   + QStringLiteral("Período da Confirmação : Inicial à Final"));
}

TEST_F(RelConfTeste, DevolvidosUmaVezPorPedido)
{
    // Order 10 has returns in both confirmations; order 100 in a cancelled one only.
    auto dev = [&](const char *ped, const char *codConf) {
        insere("PAPEDITEMD", {"CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "VRLIQ", "FLAG"},
               {codConf, ped, "A", "PRODUTO A", "001", "001", "G1", "1", "10", 1});
    };
    dev("10", "01");
    dev("10", "02");
    dev("20", "01");
    dev("100", "03");
    // Flag 3 marks this confirmation as cancelled. Order 100 still has its valid confirmation 01,
    // so what decides is the confirmation the return belongs to.
    conf("100", "03", 300, QDate(2024, 5, 16), 3);
    FiltroDevolvidos f;
    f.grade = true;
    ASSERT_TRUE(SelecionaDevolvidos(f));
    db::DataSet *p = FModulePA->IBDSPAPed;
    QStringList pedidos;
    for (p->first(); !p->eof(); p->next())
        pedidos << p->campo("CODIGO").asString();
    EXPECT_EQ(pedidos, (QStringList{"10", "20"}));
    // The loop left the dataset at its end. The items follow the current order through their
    // master, so the cursor must be back on order 10 before they are counted.
    p->first();
    EXPECT_EQ(FModulePA2->IBDSPAPedItemD->recordCount(), 2);   // both confirmations' returns

    TFRPAPedD2 lista;
    ASSERT_TRUE(lista.prepara());
    EXPECT_TRUE(lista.documento().paginas[0].textos().contains(QStringLiteral("Qt. Pedidos : 2")));
    TFRPAPedD itens;
    ASSERT_TRUE(itens.prepara());
    for (rel::Relatorio *r : {static_cast<rel::Relatorio *>(&lista), static_cast<rel::Relatorio *>(&itens)}) {
        teste::ConferePagina confere(*r);
        const QStringList pr = confere.problemas(r->documento());
        EXPECT_TRUE(pr.isEmpty()) << pr.join('\n').toStdString();
    }

    // Order numbers compared as numbers; the message when none qualifies.
    f.inicial = QStringLiteral("10");
    f.final = QStringLiteral("19");
    ASSERT_TRUE(SelecionaDevolvidos(f));
    EXPECT_EQ(p->recordCount(), 1);
    // Within 10 to 19 the one order with returns has a grid, so asking for orders without one
    // finds nothing.
    f.grade = false;
    EXPECT_FALSE(SelecionaDevolvidos(f));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
    // Undoes the master link, which is set on a dataset of the shared module and not on the
    // reports.
    FechaDevolvidos();
    EXPECT_EQ(FModulePA2->IBDSPAPedItemD->master(), nullptr);
}

} // namespace
