// The client target report: a target reached exactly, one line per target month, February to
// its last day, deleted targets and clients left out, and the report's counts.

#include "confirmation/metas_rel.h"
#include "core/db/tabela_memoria.h"
#include "sales/test_vendas_comum.h"
#include "support/confere_pagina.h"

#include <memory>

using namespace vx;

namespace {

// Rows for the report, chosen so that each sits at the edge of a rule: a target met to the cent,
// one missed by a cent, months without orders, and deleted rows that would change the result if
// they were counted.
class MetaClienteRel : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("CLIENTE", {"CODIGO", "NOME", "CIDADE", "UF", "FLAG"}, {1, "ANA CALÇADOS", "CRATO", "CE", 1});
        insere("CLIENTE", {"CODIGO", "NOME", "CIDADE", "UF", "FLAG"}, {2, "BETA MODAS", "BARBALHA", "CE", 1});
        insere("CLIENTE", {"CODIGO", "NOME", "CIDADE", "UF", "FLAG"}, {3, "EXCLUÍDO", "CRATO", "CE", 3});
        // Against these targets client 1 sells 400 + 600 = 1000 in February, exactly the target,
        // 499.99 of 500 in March, and nothing in April.
        meta(1, "202402", "1000");
        meta(1, "202403", "500");
        meta(1, "202404", "100");
        meta(2, "202402", "10");
        meta(3, "202402", "10");                        // deleted client
        meta(2, "202403", "10", 3);                     // deleted target
        ped("1", 1, QDate(2024, 2, 1), "400");
        ped("2", 1, QDate(2024, 2, 29), "600");          // the last day of February counts
        ped("3", 1, QDate(2024, 3, 1), "499.99");
        // If this order were counted, March would reach 500.99 and turn from "Não" to "Sim".
        ped("4", 1, QDate(2024, 3, 2), "1", 3);          // deleted order
    }
    // The discount is fixed at 5 because no test here looks at it.
    void meta(int cli, const char *compet, const char *valor, int flag = 1)
    {
        insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {cli, compet, valor, "5", flag});
    }
    void ped(const char *cod, int cli, QDate dt, const char *vrLiq, int flag = 1)
    {
        insere("PAPED", {"CODIGO", "DTPEDIDO", "CODCLIENTE", "CLIENTE", "VRLIQ", "FLAG"}, {cod, dt, cli, "X", vrLiq, flag});
    }
};


TEST_F(MetaClienteRel, MetaPorMes)
{
    // The report below gets only a bare pointer to this table, so the table is declared first and
    // outlives it.
    std::unique_ptr<db::TabelaMemoria> t(CriaTabelaMetaCliente(nullptr));
    ASSERT_TRUE(PreencheMetaCliente(*t, "02/2024", "04/2024"));
    QStringList r;
    for (t->first(); !t->eof(); t->next())
        r << QStringList{t->textoCampo("Cliente"), t->textoCampo("SCompet"), t->textoCampo("QtPed"), t->textoCampo("VrPed"),
                         t->textoCampo("Cumprida")}
                 .join(' ');
    // Lines run by client and then by month. A month without orders still gets its line, with 0
    // orders and 0,00.
    EXPECT_EQ(r, (QStringList{"ANA CALÇADOS 02/2024 2 1.000,00 Sim", "ANA CALÇADOS 03/2024 1 499,99 Não",
                              "ANA CALÇADOS 04/2024 0 0,00 Não", "BETA MODAS 02/2024 0 0,00 Não"}));

    TFRMetaCliente rel(nullptr, t.get());
    ASSERT_TRUE(rel.prepara());
    const QStringList textos = rel.documento().paginas[0].textos();
    // The totals count target lines, not distinct clients: ANA misses two months and BETA one,
    // which makes 3, and ANA is also the 1 that reached it.
    EXPECT_TRUE(textos.contains(QStringLiteral("Total de clientes que NÃO atingiram a meta : 3"))) << textos.join("|").toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Total de clientes que atingiram a meta : 1")));
    teste::ConferePagina confere(rel);
    const QStringList p = confere.problemas(rel.documento());
    EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(MetaClienteRel, Mensagens)
{
    std::unique_ptr<db::TabelaMemoria> t(CriaTabelaMetaCliente(nullptr));
    // Each call fails for one reason and adds one message, in this order: a blank mask as the
    // start, an empty end, and a valid period in 2023, before the first stored target of 02/2024.
    EXPECT_FALSE(PreencheMetaCliente(*t, "  /    ", "04/2024"));
    EXPECT_FALSE(PreencheMetaCliente(*t, "02/2024", ""));
    EXPECT_FALSE(PreencheMetaCliente(*t, "01/2023", "12/2023"));
    EXPECT_EQ(msgs.textos(), (QStringList{"Tem que ser informado o Período(Mês/Ano) inicial",
                                          "Tem que ser informado o Período(Mês/Ano) final",
                                          "Não foi encontrado registro com os dados solicitado.  Tente novamente."}));
}

} // namespace
