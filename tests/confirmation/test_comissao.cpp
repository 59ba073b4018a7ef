// Commissions on receipts and on sales, per scheme, against amounts worked out by hand on a
// small fixture: one salesperson with rates 5 % and 3 %, one with rate 0, a client with a
// target discount in May 2024 and one without.

#include "confirmation/comissao.h"
#include "core/db/tabela_memoria.h"
#include "sales/test_vendas_comum.h"

using namespace vx;
using namespace vx::comissao;

namespace {

class Comissao : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("FUNCION", {"CODIGO", "NOME", "COMISS1", "COMISS2", "FLAG"}, {1, "ANA", "5", "3", 1});
        insere("FUNCION", {"CODIGO", "NOME", "COMISS1", "COMISS2", "FLAG"}, {2, "BETO", "0", "7", 1});
        // Client 10 has a target discount in May 2024; client 20 has none.
        insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {10, "202405", "1000", "10", 1});
    }
    void rec(const char *codigo, int vend, int cliente, QDate dtDoc, QDate dtPgto, const char *vrPgto, int flag = 1)
    {
        insere("REC", {"CODIGO", "CODVEND", "CODCLIENTE", "DTDOC", "DTPGTO", "VALOR", "VRPGTO", "BAIXA", "FLAG"},
               {codigo, vend, cliente, dtDoc, dtPgto, vrPgto, vrPgto, "Sim", flag});
    }
    void parcial(const char *codDoc, QDate data, const char *valor)
    {
        insere("RECPC", {"CODDOC", "DATA", "VALOR", "FLAG"}, {codDoc, data, valor, 1});
    }
    void cheque(const char *numero, const char *devol, QDate comp1, QDate comp2, const char *valor)
    {
        insere("RCH", {"CODBANCO", "CONTA", "CHEQUE", "CODVEND", "CODCLIENTE", "DTCAD", "DTCOMP1", "DTCOMP2", "VALOR",
                       "DEVOL", "BAIXA", "FLAG"},
               {"001", "1234", numero, 1, 20, QDate(2024, 4, 1), comp1, comp2.isValid() ? QVariant(comp2) : QVariant(),
                valor, devol, "Sim", 1});
    }
    void recebimentos()
    {
        rec("R1", 1, 20, QDate(2024, 5, 2), QDate(2024, 5, 10), "100");
        // Paid in two parts: counted by its parts only.  A deleted receivable of the same
        // code never doubles them.
        rec("R2", 1, 20, QDate(2024, 5, 2), QDate(2024, 5, 12), "300");
        rec("R2", 1, 20, QDate(2024, 4, 2), QDate(2024, 4, 12), "999", 3);
        parcial("R2", QDate(2024, 5, 5), "120");
        parcial("R2", QDate(2024, 5, 12), "180");
        rec("R3", 1, 20, QDate(2024, 3, 2), QDate(2024, 4, 10), "70");    // paid before the period
        rec("R4", 1, 10, QDate(2024, 5, 3), QDate(2024, 5, 11), "200");   // client with a target discount
        rec("R5", 2, 20, QDate(2024, 5, 3), QDate(2024, 5, 11), "500");   // salesperson with rate 0
        cheque("1", "Não", QDate(2024, 5, 15), QDate(), "250");
        cheque("2", "Sim", QDate(2024, 5, 15), QDate(), "40");             // returned
        cheque("3", "Não", QDate(2024, 4, 20), QDate(2024, 5, 20), "50"); // second clearing in May
        cheque("4", "Não", QDate(2024, 5, 20), QDate(2024, 6, 2), "60");  // second clearing after May
    }
    void vendas()
    {
        insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRLIQ", "COMISS", "FLAG"},
               {"1", QDate(2024, 5, 10), "Não", 20, "CLIENTE B", 1, "ANA", "1000", "2", 1});
        insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRLIQ", "COMISS", "FLAG"},
               {"2", QDate(2024, 5, 12), "Não", 10, "CLIENTE A", 1, "ANA", "500", "0", 1});
        insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRLIQ", "COMISS", "FLAG"},
               {"3", QDate(2024, 5, 12), "Não", 20, "CLIENTE B", 2, "BETO", "800", "5", 1});
        auto it = [&](const char *ped, const char *prod, const char *qt, const char *liq, const char *comiss) {
            insere("PAPEDITEM", {"CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "VRLIQ", "VRBRUTO", "COMISS",
                                 "FLAG"},
                   {ped, prod, prod, "001", "001", "G1", qt, liq, liq, comiss, 1});
        };
        it("1", "A", "10", "60", "0");
        it("1", "B", "5", "80", "3");
        it("2", "A", "5", "100", "1");
        insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "GRADE", "COMISS", "FLAG"},
               {"A", "A", "001", "001", "PR", "Não", "4", 1});
        insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "GRADE", "COMISS", "FLAG"},
               {"B", "B", "001", "001", "PR", "Não", "6", 1});
    }
    void faixas()
    {
        insere("METACOMISS", {"META", "COMISS", "FLAG"}, {"500", "2", 1});
        insere("METACOMISS", {"META", "COMISS", "FLAG"}, {"800", "4", 1});
        insere("METACOMISS", {"META", "COMISS", "FLAG"}, {"100", "9", 3});   // deleted tier
    }
    static Filtro maio(const char *esquema)
    {
        Filtro f;
        f.tipoComiss = QString::fromLatin1(esquema);
        f.inicio = QDate(2024, 5, 1);
        f.fim = QDate(2024, 5, 31);
        f.mesAno = QStringLiteral("05/2024");
        return f;
    }
};

struct CasoRec {
    const char *nome;
    const char *esquema;
    QDate fim;
    // Per row: type, counts, values and commissions of receivables, partial receipts, cheques.
    struct Linha {
        int tipo, qtRec;
        const char *vrRec, *coRec;
        int qtPC;
        const char *vrPC, *coPC;
        int qtCh;
        const char *vrCh, *coCh;
    };
    std::vector<Linha> linhas;
};


TEST_F(Comissao, RecebimentosPorEsquema)
{
    recebimentos();
    faixas();
    const CasoRec casos[] = {
        // 5 %: receivables R1 + R4, R2 by its two parts, cheques 1 and 3.
        {"000", "000", QDate(2024, 5, 31), {{2, 2, "300", "15", 2, "300", "15", 2, "300", "15"}}},
        // Client 10 (target discount) at COMISS1 5 %, the rest at COMISS2 3 %.
        {"002", "002", QDate(2024, 5, 31),
         {{1, 1, "200", "10", 0, "0", "0", 0, "0", "0"}, {2, 1, "100", "3", 2, "300", "9", 2, "300", "9"}}},
        // The period's total 900 reaches the 800 tier: 4 % on everything.
        {"201 maio", "201", QDate(2024, 5, 31), {{2, 2, "300", "12", 2, "300", "12", 2, "300", "12"}}},
        // Up to the 10th only R1 and the first part (220): below every tier.
        {"201 dia 10", "201", QDate(2024, 5, 10), {{2, 1, "100", "0", 1, "120", "0", 0, "0", "0"}}},
    };
    for (const CasoRec &c : casos) {
        SCOPED_TRACE(c.nome);
        Filtro f = maio(c.esquema);
        f.fim = c.fim;
        const std::vector<LinhaRecebimento> r = ComissaoRecebimento(f);
        ASSERT_EQ(r.size(), c.linhas.size());
        for (size_t i = 0; i < r.size(); ++i) {
            const CasoRec::Linha &e = c.linhas[i];
            EXPECT_EQ(r[i].codFuncion, 1);
            EXPECT_EQ(r[i].tipoCalc, e.tipo);
            EXPECT_EQ(r[i].qtRec, e.qtRec);
            EXPECT_EQ(r[i].vrRec, F(e.vrRec));
            EXPECT_EQ(r[i].coRec, F(e.coRec));
            EXPECT_EQ(r[i].qtRecPC, e.qtPC);
            EXPECT_EQ(r[i].vrRecPC, F(e.vrPC));
            EXPECT_EQ(r[i].coRecPC, F(e.coPC));
            EXPECT_EQ(r[i].qtRCh, e.qtCh);
            EXPECT_EQ(r[i].vrRCh, F(e.vrCh));
            EXPECT_EQ(r[i].coRCh, F(e.coCh));
        }
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
    }
}

TEST_F(Comissao, VendasPorEsquema)
{
    vendas();
    faixas();
    struct Caso {
        const char *esquema;
        bool analitico;
        std::vector<std::tuple<int, int, const char *, const char *>> linhas;   // type, orders, value, commission
    } const casos[] = {
        {"000", false, {{2, 2, "1500", "75"}}},
        {"002", false, {{1, 1, "500", "25"}, {2, 1, "1000", "30"}}},
        {"104", false, {{2, 2, "1500", "20"}}},              // order 1: 1000 x 2 %; order 2 has no rate
        {"105", false, {{2, 2, "1500", "29"}}},              // 600 x 2 % (order's) + 400 x 3 % + 500 x 1 %
        {"102", false, {{2, 2, "1500", "68"}}},              // (600 + 500) x 4 % + 400 x 6 %
        {"201", false, {{2, 2, "1500", "60"}}},              // the period's 1500 at the 800 tier
        {"201", true, {{2, 1, "1000", "40"}, {2, 1, "500", "10"}}},   // each order at its own tier
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.esquema) + (c.analitico ? " analítico" : ""));
        const std::vector<LinhaVenda> r = ComissaoVenda(maio(c.esquema), c.analitico);
        ASSERT_EQ(r.size(), c.linhas.size());
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].codFuncion, 1);   // BETO (rate 0) never appears
            EXPECT_EQ(r[i].tipoCalc, std::get<0>(c.linhas[i]));
            EXPECT_EQ(r[i].qtPed, std::get<1>(c.linhas[i]));
            EXPECT_EQ(r[i].vrPed, F(std::get<2>(c.linhas[i])));
            EXPECT_EQ(r[i].coPed, F(std::get<3>(c.linhas[i])));
        }
        if (c.analitico) {
            EXPECT_EQ(r[0].codPed, QStringLiteral("1"));
            EXPECT_EQ(r[0].cliente, QStringLiteral("CLIENTE B"));
            EXPECT_EQ(r[1].dtPed, QDate(2024, 5, 12));
        }
        EXPECT_TRUE(msgs.vazio());
    }
}

TEST_F(Comissao, SemResultadoAvisa)
{
    recebimentos();
    vendas();
    Filtro f = maio("000");
    f.inicio = QDate(2023, 1, 1);
    f.fim = QDate(2023, 1, 31);
    EXPECT_TRUE(ComissaoRecebimento(f).empty());
    EXPECT_TRUE(ComissaoVenda(f, true).empty());
    EXPECT_EQ(msgs.textos(), QStringList(2, QStringLiteral("Não localizado comissão com os dados solicitado.  Tente novamente.")));
    msgs.limpa();

    // Only BETO, whose rate is zero, in the range of codes.
    f = maio("000");
    f.porCodigo = true;
    f.inicial = QStringLiteral("2");
    f.final = QStringLiteral("2");
    EXPECT_TRUE(ComissaoVenda(f, false).empty());
    EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro de funcionário com comissão superior a \"0,00%\".  "
                                           "Tente novamente."));
}

TEST_F(Comissao, FaixaDeNomesPorPrefixoEMesDo402)
{
    vendas();
    insere("FUNCION", {"CODIGO", "NOME", "COMISS1", "FLAG"}, {3, "ANAMARIA", "1", 1});
    insere("FUNCION", {"CODIGO", "NOME", "COMISS1", "FLAG"}, {4, "ANB", "1", 1});
    Filtro f = maio("000");
    f.inicial = QStringLiteral("A");
    f.final = QStringLiteral("ANA");   // every name that begins with ANA, never ANB
    db::DataSet *fun = FModulePA->IBDSFuncion;
    ComissaoVenda(f, false);
    QStringList nomes;
    for (fun->first(); !fun->eof(); fun->next())
        nomes << fun->campo("NOME").asString();
    EXPECT_EQ(nomes, (QStringList{"ANA", "ANAMARIA"}));

    // "402": the whole calendar month typed, February to its last day.
    f.tipoComiss = QStringLiteral("402");
    f.mesAno = QStringLiteral("02/2024");
    PeriodoDoMes(f);
    EXPECT_EQ(f.inicio, QDate(2024, 2, 1));
    EXPECT_EQ(f.fim, QDate(2024, 2, 29));
}

TEST_F(Comissao, TabelaDoRelatorio)
{
    vendas();
    std::unique_ptr<db::TabelaMemoria> t(CriaTabelaVenda(nullptr));
    PreencheTabela(*t, ComissaoVenda(maio("002"), false));
    ASSERT_EQ(t->recordCount(), 2);
    t->first();
    EXPECT_EQ(t->campo("TipoCalc").asInteger(), 1);
    EXPECT_EQ(t->textoCampo("CoPed"), QStringLiteral("25,00"));
}

TEST_F(Comissao, ChequeSemMarcaDeDevolucaoConta)
{
    // A cleared cheque whose returned mark was never filled is not a returned cheque.
    cheque("9", "Não", QDate(2024, 5, 15), QDate(), "100");
    insere("RCH", {"CODBANCO", "CONTA", "CHEQUE", "CODVEND", "CODCLIENTE", "DTCAD", "DTCOMP1", "VALOR", "BAIXA", "FLAG"},
           {"001", "1234", "10", 1, 20, QDate(2024, 4, 1), QDate(2024, 5, 16), "50", "Sim", 1});
    const std::vector<LinhaRecebimento> r = ComissaoRecebimento(maio("000"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].qtRCh, 2);
    EXPECT_EQ(r[0].vrRCh, F("150"));
    EXPECT_EQ(r[0].coRCh, F("7.5"));
}

} // namespace
