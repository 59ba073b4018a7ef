// Production (PCP) orders: numbers, grid quantities, adding and removing items.

#include "sales/pcp_regras.h"
#include "test_vendas_comum.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::vendas;

namespace {

class Pcp : public teste::Vendas {
protected:
    void SetUp() override
    {
        teste::Vendas::SetUp();
        grade("G12", "Sim", {"4", "4", "4"});                 // closed, 12 per grid
        grade("GA", "Sim", {"1", "1", "1"});                  // open
        executa("update Grade set Aberta = 'Sim' where Codigo = 'GA'");
    }
    static CabecalhoPCP cab(const QString &codigo, bool comGrade, const QString &obs = "OBS")
    {
        return CabecalhoPCP{codigo, QDate(2024, 5, 17), "ORD1", obs, comGrade};
    }
    static ItemPCP item(const QString &grade, const QString &quant, const QStringList &qts = {})
    {
        ItemPCP i{"P1", "PRODUTO 1", "001", "001", grade, "PR", quant, qts};
        while (i.qts.size() < 15)
            i.qts << QString();
        return i;
    }
    std::vector<QVariantList> itens(const QString &cod)
    {
        return outra().linhas("select QtGrade, Qt1, Qt2, Qt3, Qt4, Flag from PAPedItemPCP where CodPed = ? order by Codigo",
                              {cod});
    }
    static QString t(const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.value<Fixo>().paraTexto(); }
    static QString linha(const QVariantList &r)
    {
        return QStringList{t(r[0]), t(r[1]), t(r[2]), t(r[3]), t(r[4])}.join(' ');
    }
};

TEST_F(Pcp, NumeroSemZerosAEsquerda)
{
    EXPECT_EQ(NumeroPCP("007"), "7");
    EXPECT_EQ(NumeroPCP(" 10 "), "10");
    EXPECT_EQ(NumeroPCP(""), "");
}

TEST_F(Pcp, NovoNumeroPulaPedidoVivo)
{
    insere("PAPEDPCP", {"CODIGO", "GRADE", "FLAG"}, {"1", "Sim", 1});
    EXPECT_EQ(NovoNumeroPCP(), "2");
}

TEST_F(Pcp, ReAcrescentarMantemSlotsVaziosEOsNaoDados)
{
    const auto num = AcrescentaItemPCP(cab("", true), item("GA", "3", {"2", "3", "", ""}));
    ASSERT_TRUE(num.has_value());
    EXPECT_EQ(*num, "1");
    ASSERT_EQ(itens("1").size(), 1u);
    EXPECT_EQ(linha(itens("1")[0]), "5 2 3 - -");   // slot 3 never given stays empty
    // Again with 5 in slot 3 and slot 1 empty: slot 3 becomes 5, slots 1 and 2 keep theirs.
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true), item("GA", "5", {"", "", "5"})).has_value());
    ASSERT_EQ(itens("1").size(), 1u);
    EXPECT_EQ(linha(itens("1")[0]), "5 2 3 5 -");
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Pcp, SomaDosSlotsTemQueSerInteira)
{
    EXPECT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "0", {"1,5", "2,5"})).has_value());
    EXPECT_EQ(linha(itens("1")[0]), "4 1,5 2,5 - -");
    EXPECT_FALSE(AcrescentaItemPCP(cab("1", true), item("GA", "0", {"1,5"})).has_value());
    EXPECT_EQ(msgs.unica(), "Alguma quantidade informada não é um inteiro válido.");
    EXPECT_EQ(linha(itens("1")[0]), "4 1,5 2,5 - -");
}

TEST_F(Pcp, GradeFechadaEmGradesInteiras)
{
    // 24 on a closed grid of 12 is two grids: each slot twice its standard.
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("G12", "24", {"4", "4", "4"})).has_value());
    EXPECT_EQ(linha(itens("1")[0]), "24 8 8 8 -");
    // 18 is one grid and 6 units: refused, nothing changes.
    EXPECT_FALSE(AcrescentaItemPCP(cab("1", true), item("G12", "18", {"4", "4", "4"})).has_value());
    EXPECT_EQ(msgs.unica(), "Grade Padrão : 12\rQuant. Informada : 18\r\rA quantidade informada equivale a 1 grade(s) e 6 "
                            "unidade(s).\r\rFavor informe um múltiplo da grade padrão!");
    EXPECT_EQ(linha(itens("1")[0]), "24 8 8 8 -");
}

TEST_F(Pcp, SemGradeQuantidadeZeroGravada)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", false), item("", "0")).has_value());
    EXPECT_EQ(linha(itens("1")[0]), "0 0 - - -");
    EXPECT_EQ(valorNoBanco("select Grade from PAPedPCP where Codigo = '1'").toString(), "Não");
    EXPECT_EQ(valorNoBanco("select Grade from PAPedItemPCP where CodPed = '1'").toString(), "");
}

TEST_F(Pcp, CamposObrigatoriosNaOrdem)
{
    struct Caso {
        ItemPCP it;
        bool comGrade;
        const char *msg;
    };
    ItemPCP semProd = item("GA", "1"), semCor = item("GA", "1"), semTipo = item("GA", "1"), semGrade = item("", "1"),
            semUnid = item("", "1");
    semProd.codProd.clear();
    semCor.codCor.clear();
    semTipo.codTipo.clear();
    semUnid.unid.clear();
    for (const Caso &c : {Caso{semProd, true, "produto"}, Caso{semCor, true, "cor"}, Caso{semTipo, true, "tipo"},
                          Caso{semGrade, true, "grade"}, Caso{semUnid, false, "unidade"}}) {
        msgs.limpa();
        EXPECT_FALSE(AcrescentaItemPCP(cab("", c.comGrade), c.it).has_value());
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado ") + c.msg);
    }
    msgs.limpa();
    CabecalhoPCP semData = cab("", true);
    semData.dtPedido = QDate();
    EXPECT_FALSE(AcrescentaItemPCP(semData, item("GA", "1")).has_value());
    EXPECT_EQ(msgs.unica(), "Tem que ser informado data do pedido");
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedPCP").toInt(), 0);
}

TEST_F(Pcp, CabecalhoReescritoSoQuandoMuda)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "1", {"1"})).has_value());
    EXPECT_EQ(valorNoBanco("select Flag from PAPedPCP where Codigo = '1'").toInt(), 1);
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true), item("GA", "1", {"1"})).has_value());
    EXPECT_EQ(valorNoBanco("select Flag from PAPedPCP where Codigo = '1'").toInt(), 1);
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true, QString(120, 'X')), item("GA", "1", {"1"})).has_value());
    EXPECT_EQ(valorNoBanco("select Flag from PAPedPCP where Codigo = '1'").toInt(), 2);
    EXPECT_EQ(valorNoBanco("select Obs from PAPedPCP where Codigo = '1'").toString(), QString(100, 'X'));
}

TEST_F(Pcp, CabecalhoFicaSemItens)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "1", {"1"})).has_value());
    EXPECT_TRUE(EliminaItemPCP("1", "P1", "001", "001", "GA", true));
    EXPECT_EQ(itens("1")[0][5].toInt(), 3);
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedPCP where Flag <> 3 and Codigo = '1'").toInt(), 1);
    // A second removal finds nothing: told, nothing done.
    EXPECT_FALSE(EliminaItemPCP("1", "P1", "001", "001", "GA", true));
    EXPECT_EQ(msgs.mensagens().size(), 1);
}

} // namespace
