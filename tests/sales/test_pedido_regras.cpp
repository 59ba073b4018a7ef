// Order arithmetic and the size-grid routines: item values against values worked out by
// hand (an exact half to the even neighbour), order numbers, grid series and quantities,
// the whole-number-of-grids check, the in-memory item table and its filling.

#include "core/db/tabela_memoria.h"
#include "core/modulos/calculos.h"
#include "sales/pedido_regras.h"
#include "test_vendas_comum.h"

using namespace vx;
using namespace vx::vendas;
using vx::teste::Vendas;

namespace {

// The fixture adds nothing to Vendas. Tests that touch the database, the FModulePA data sets or
// msgs run on it; arithmetic, layout choice and the in-memory table need none of that and are
// plain TESTs.
class RegrasPedido : public Vendas {};


TEST(ValoresPedido, ProdutoArredondaMetadeParaOPar)
{
    // Values stay as text with a decimal comma until Fixo::deTexto reads them, so an exact half is
    // really a half and not a binary approximation. The rule is the same below zero: -2,5 x 0,0001
    // is -0,00025 and goes to -0,0002, whose last digit is even.
    struct Caso {
        const char *a, *b, *esperado;
    } const casos[] = {
        {"3", "2,5", "7,5"},
        {"0,5", "2,0001", "1,0000"},     // 1,00005: the even neighbour (away from zero: 1,0001)
        {"2,5", "0,0001", "0,0002"},     // 0,00025: the even neighbour (away from zero: 0,0003)
        {"1,5", "0,0001", "0,0002"},     // 0,00015: 0,0002 either way
        {"0,5", "0,0001", "0,0000"},     // 0,00005
        {"-2,5", "0,0001", "-0,0002"},
        {"7", "1,3333", "9,3331"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(calculos::MultiplicaPar(Fixo::deTexto(QString::fromUtf8(c.a)), Fixo::deTexto(QString::fromUtf8(c.b))),
                  Fixo::deTexto(QString::fromUtf8(c.esperado)))
            << c.a << " x " << c.b;
}

TEST_F(RegrasPedido, ValorTotalDoItemNoConjuntoDeItens)
{
    pedido("1", true);
    // The position in qts is the size slot and an empty string leaves that slot without a
    // quantity. Case D fills slots 1 and 15, the two ends of the series: 0,5 + 1 = 1,5, times
    // 2,0003 is 3,00045, which rounds to the even 3,0004. The price handed to the item is written
    // with a point, the expected values with a comma.
    struct Caso {
        const char *prod;
        QStringList qts;
        const char *vrLiq, *qtTotal, *vrTotal;
    } const casos[] = {
        {"A", {"1", "2"}, "2.5", "3", "7,5"},
        {"B", {"0.25", "0.25"}, "2.0001", "0,5", "1,0000"},     // 1,00005 to the even 1,0000
        {"C", {"", "", "1.5", "1"}, "0.0001", "2,5", "0,0002"},  // 0,00025 to the even 0,0002
        {"D", {"0.5", "", "", "", "", "", "", "", "", "", "", "", "", "", "1"}, "2.0003", "1,5", "3,0004"},  // 3,00045
        {"E", {}, "9.99", "0", "0"},                              // no slot quantity
    };
    for (const Caso &c : casos)
        item("1", c.prod, "001", "001", "G1", c.qts, c.vrLiq);
    abrePedido("1");
    db::DataSet *it = FModulePA->IBDSPAPedItem;
    // Each case has its own product code, so locating by CODPROD finds its item whatever order the
    // data set returns them in.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.prod);
        ASSERT_TRUE(it->locate("CODPROD", {c.prod}));
        EXPECT_EQ(it->campo("QtTotal").asFixo(), F(c.qtTotal));
        EXPECT_EQ(it->campo("VrTotal").asFixo(), F(c.vrTotal));
    }
}

TEST_F(RegrasPedido, NumeroNovoPulaNumeroDePedidoVivo)
{
    // With the generator at 10 the next number is 11, which a live order holds, so the first call
    // must move on to 12. The second call gives 13 although no order was stored under 12 in
    // between: a number handed out is not handed out again.
    executa("set generator Gen_PAPed to 10");
    pedido("11", false);          // live: skipped
    pedido("12", false, 3);       // deleted: does not block
    EXPECT_EQ(NovoNumeroPedido().valor, QStringLiteral("12"));
    EXPECT_EQ(NovoNumeroPedido().valor, QStringLiteral("13"));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(RegrasPedido, SerieDaGrade)
{
    // Only the exact text "Sim" on a live grid counts as true. "sim" in lower case, a grid flagged
    // 3 (deleted), an empty code and an unknown code all give false.
    grade("G1", "Sim", {"1"});
    grade("G2", "Não", {"1"});
    grade("G3", "sim", {"1"});
    grade("G4", "Sim", {"1"}, 3);
    struct Caso {
        const char *codigo;
        bool inf;
    } const casos[] = {{"G1", true}, {"G2", false}, {"G3", false}, {"G4", false}, {"", false}, {"XX", false}};
    for (const Caso &c : casos)
        EXPECT_EQ(GradeInf(QString::fromLatin1(c.codigo)), c.inf) << c.codigo;
}

TEST_F(RegrasPedido, QuantidadeDaGradeLidaUmaVezPorGrade)
{
    grade("G1", "Sim", {"2", "4", "6"});
    grade("G2", "Não", {"1", "1"});
    // Counts how often the grid data set is opened, which is how the test sees whether QtGrade
    // queried again or used the grid already loaded.
    int aberturas = 0;
    FModulePA->IBDSGrade->afterOpen = [&](db::DataSet &) { ++aberturas; };
    // With true the result is the sum of the sizes, 2 + 4 + 6 = 12, and the column name is not
    // needed; with false it is the named column alone, Qt2 = 4. Both calls name G1, so one opening
    // serves them.
    EXPECT_EQ(QtGrade("G1", QString(), true), Fixo(12));
    EXPECT_EQ(QtGrade("G1", "Qt2", false), Fixo(4));
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(QtGrade("G2", QString(), true), Fixo(2));
    EXPECT_EQ(aberturas, 2);
    EXPECT_EQ(FModulePA->IBDSGrade->campo("Codigo").asString(), QStringLiteral("G2"));
    // An unknown grid yields zero, the same value as a grid without quantities, so a caller cannot
    // tell the two apart by the result.
    EXPECT_EQ(QtGrade("NAOHA", QString(), true), Fixo());
    // The hook holds a reference to the local counter, while the data set belongs to FModulePA. It
    // has to be removed before the test returns, or a later opening would write to a variable that
    // is gone.
    FModulePA->IBDSGrade->afterOpen = nullptr;
}

TEST_F(RegrasPedido, NomeDoTamanhoDoFornecedorMesmoVazio)
{
    executa("update TAMANHO set ITAM1 = '33', ATAM3 = 'P'");
    FModulePA->IBDSTamanho->setSql(QStringLiteral("select * from Tamanho"));
    FModulePA->IBDSTamanho->open();
    EXPECT_EQ(NomeTamanho("ATam3"), QStringLiteral("P"));   // no supplier names open
    // Supplier 7 has a name for ITAM1 and a blank one for ATAM3. Once its row is open the
    // supplier's value wins even when blank, so ATam3 gives an empty name and not the 'P' of
    // TAMANHO.
    insere("FORNECTAM", {"CODFORNEC", "ITAM1", "ATAM3", "FLAG"}, {7, "M33", "", 1});
    db::DataSet *ft = FModulePA->IBDSFornecTam;
    ft->setSql(QStringList{"select * from FornecTam", "where Flag <> 3", "and CodFornec = 7"});
    ft->open();
    EXPECT_EQ(NomeTamanho("ATam3"), QString());
    EXPECT_EQ(NomeTamanho("ITam1"), QStringLiteral("M33"));
    ft->close();
    // Supplier 8 has no row: the data set is open but empty, and the name falls back to the '33'
    // of TAMANHO.
    ft->setSql(QStringList{"select * from FornecTam", "where Flag <> 3", "and CodFornec = 8"});
    ft->open();
    EXPECT_EQ(NomeTamanho("ITam1"), QStringLiteral("33"));
}

TEST_F(RegrasPedido, MultiploDaGrade)
{
    const QString naoInteiro = QStringLiteral("Alguma quantidade informada não é um inteiro válido.");
    // The whole-number check covers both values and comes before the multiple: 25 is exactly twice
    // 12,5 and is still refused. A quantity of zero is accepted as a multiple. For 30 over 12 the
    // message reports 2 grids and 6 units, as 2 x 12 + 6 = 30.
    struct Caso {
        const char *grade, *quant;
        bool ok;
        QString msg;
    } const casos[] = {
        {"12", "24", true, {}},
        {"12", "30", false,
         QStringLiteral("Grade Padrão : 12\rQuant. Informada : 30\r\rA quantidade informada equivale a 2 grade(s) e "
                        "6 unidade(s).\r\rFavor informe um múltiplo da grade padrão!")},
        {"12", "24,5", false, naoInteiro},
        {"12,5", "25", false, naoInteiro},
        {"12", "0", true, {}},
        {"12", "5", false,
         QStringLiteral("Grade Padrão : 12\rQuant. Informada : 5\r\rA quantidade informada equivale a 0 grade(s) e "
                        "5 unidade(s).\r\rFavor informe um múltiplo da grade padrão!")},
        // A grid without standard quantities: no multiple to keep, and no division by zero.
        {"0", "7", true, {}},
    };
    for (const Caso &c : casos) {
        const ResultadoRegra r = ValidaMultiploGrade(F(c.grade), F(c.quant));
        EXPECT_EQ(r.feito(), c.ok) << c.grade << " / " << c.quant;
        EXPECT_EQ(r.mensagem, c.msg) << c.grade << " / " << c.quant;
        if (!c.ok) {
            EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
        }
    }
    // The rule only returns its message and type; showing it is left to the caller, so nothing may
    // have reached msgs.
    EXPECT_TRUE(msgs.vazio());
}

TEST(TabelaItensPedido, CamposCalculados)
{
    std::unique_ptr<db::TabelaMemoria> t(CriaTabelaItensPedido());
    t->append();
    // Qt15 is the last slot of the first series and Qt16 the first of the second, so this pins the
    // border between them. Each series is valued at its own price, 2 x 10 = 20 and 3 x 20 = 60,
    // while QtTotal adds both.
    t->campo("Qt15").setAsFixo(Fixo(2));
    t->campo("Qt16").setAsFixo(Fixo(3));
    t->campo("VrLiq1").setAsFixo(Fixo(10));
    t->campo("VrLiq2").setAsFixo(Fixo(20));
    t->post();
    EXPECT_EQ(t->campo("QtTotal").asFixo(), Fixo(5));
    EXPECT_EQ(t->campo("VrTotal1").asFixo(), Fixo(20));
    EXPECT_EQ(t->campo("VrTotal2").asFixo(), Fixo(60));
    EXPECT_EQ(t->indiceAtivo(), QStringLiteral("idxCodProd"));
}

TEST_F(RegrasPedido, PreenchimentoPorSerieEPorChave)
{
    grade("G1", "Sim", {"1"});
    grade("G2", "Não", {"1"});
    pedido("5", true);
    // Two products of one colour and type at different prices, a third of another colour,
    // and a second-series item of the first product.
    item("5", "P1", "001", "002", "G1", {"2", "1"}, "10.00", "11.00", "SALTO BAIXO");
    item("5", "P2", "001", "002", "G1", {"", "3"}, "12.50", "13.00", "SALTO BAIXO");
    item("5", "P1", "001", "002", "G2", {"", "", "4"}, "8.00", "8.00");
    item("5", "P3", "009", "002", "G1", {"1"}, "7.00", "7.00", "FIVELA");
    abrePedido("5");
    std::unique_ptr<db::TabelaMemoria> t(CriaTabelaItensPedido());

    // Grouped by colour and type, P1 and P2 fall into one line and their slots add up: Qt1 is 2,
    // Qt2 is 1 + 3 = 4. The second series is shifted by 15, so its slot 3 lands in Qt18. P3, of
    // colour 009, makes the other line.
    PreencheItensPedido(*t, *FModulePA->IBDSPAPedItem, Agrupamento::PorCorTipo);
    ASSERT_EQ(t->recordCount(), 2);
    ASSERT_TRUE(t->locate("CodCor;CodTipo", {"001", "002"}));
    EXPECT_EQ(t->campo("Qt1").asFixo(), Fixo(2));
    EXPECT_EQ(t->campo("Qt2").asFixo(), Fixo(4));
    EXPECT_EQ(t->campo("Qt18").asFixo(), Fixo(4));   // slot 3 of the second series
    // A slot that no item filled stays null and is not written as zero.
    EXPECT_TRUE(t->campo("Qt3").isNull());
    EXPECT_EQ(t->campo("QtTotal").asFixo(), Fixo(10));
    EXPECT_EQ(t->campo("QtGrade").asFixo(), Fixo(3));
    // The line's value is the sum of the items' values: 3 x 10,00 + 3 x 12,50; its price
    // that value over the 6 pairs.
    EXPECT_EQ(t->campo("VrTotal1").asFixo(), F("67,5"));
    EXPECT_EQ(t->campo("VrLiq1").asFixo(), F("11,25"));
    EXPECT_EQ(t->campo("VrBruto1").asFixo(), Fixo(12));   // (33 + 39) / 6
    // One item in the second series: its own price.
    EXPECT_EQ(t->campo("VrLiq2").asFixo(), Fixo(8));
    EXPECT_EQ(t->campo("VrTotal2").asFixo(), Fixo(32));
    // Both first-series items carry the same observation, and the merged line shows it once.
    EXPECT_EQ(t->campo("Obs").asString(), QStringLiteral("SALTO BAIXO"));

    PreencheItensPedido(*t, *FModulePA->IBDSPAPedItem, Agrupamento::PorProduto);
    ASSERT_EQ(t->recordCount(), 3);   // emptied first: P1/001/002 (both series), P2, P3
    // The key is given as "p1" in lower case; LocSemCaixa is what lets it match P1.
    ASSERT_TRUE(t->locate("CodProd;CodCor;CodTipo", {"p1", "001", "002"}, db::LocSemCaixa));
    EXPECT_EQ(t->campo("Qt1").asFixo(), Fixo(2));
    EXPECT_EQ(t->campo("Qt18").asFixo(), Fixo(4));
    // By product, P1 no longer mixes with P2, so it keeps its own price: 3 pairs at 10 make 30,
    // and the second series is 4 x 8 = 32.
    EXPECT_EQ(t->campo("VrLiq1").asFixo(), Fixo(10));
    EXPECT_EQ(t->campo("VrTotal1").asFixo(), Fixo(30));
    EXPECT_EQ(t->campo("VrTotal2").asFixo(), Fixo(32));
}

TEST_F(RegrasPedido, MesmoPrecoMesclado)
{
    grade("G1", "Sim", {"1"});
    pedido("6", true);
    // Items of equal price must merge without the price drifting: 3 pairs at 3,3333 total 9,9999,
    // and 9,9999 / 3 is 3,3333 again.
    item("6", "P1", "001", "002", "G1", {"1"}, "3.3333");
    item("6", "P2", "001", "002", "G1", {"2"}, "3.3333");
    abrePedido("6");
    std::unique_ptr<db::TabelaMemoria> t(CriaTabelaItensPedido());
    PreencheItensPedido(*t, *FModulePA->IBDSPAPedItem, Agrupamento::PorCorTipo);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->campo("VrLiq1").asFixo(), F("3,3333"));
    EXPECT_EQ(t->campo("VrTotal1").asFixo(), F("9,9999"));
}

TEST(LayoutPedido, EscolhaPelosAjustes)
{
    // An exact "Sim" in group overrides the code, and then tipoGroup "002" picks GroupTipo2 while
    // "001" or nothing picks GroupTipo. Without it tipoGroup is ignored and the code decides. The
    // code is compared untrimmed, so " 005" gives Padrao, as does the unknown "006".
    struct Caso {
        const char *codigo, *group, *tipoGroup;
        LayoutPedido layout;
    } const casos[] = {
        {"", "", "", LayoutPedido::Padrao},
        {"001", "Não", "", LayoutPedido::Padrao},
        {"006", "", "", LayoutPedido::Padrao},
        {"002", "", "", LayoutPedido::Ped2},
        {"003", "", "", LayoutPedido::Ped3},
        {"004", "", "", LayoutPedido::Ped4},
        {"005", "", "002", LayoutPedido::Ped5},
        {" 005", "", "", LayoutPedido::Padrao},
        {"005", "sim", "", LayoutPedido::Ped5},
        {"005", "Sim", "", LayoutPedido::GroupTipo},
        {"002", "Sim", "001", LayoutPedido::GroupTipo},
        {"", "Sim", "002", LayoutPedido::GroupTipo2},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EscolheLayoutPedido(QString::fromLatin1(c.codigo), QString::fromLatin1(c.group),
                                      QString::fromLatin1(c.tipoGroup)),
                  c.layout)
            << c.codigo << " " << c.group << " " << c.tipoGroup;
    EXPECT_EQ(ClasseLayoutPedido(LayoutPedido::GroupTipo2), QStringLiteral("TFRPAPedGroupTipo2"));
}

TEST(LayoutPedido, AlturaDaObservacaoNosLimites)
{
    using B = BandaObservacao;
    // The cases sit on both sides of each step. Text grows by 15 a line: in LinhaGrade and Propria
    // a second line starts at 111 and a third at 221, in LinhaCor the second starts at 161. A
    // filled band is the text plus 30, or plus 10 in Propria, so L = 111 gives 60 and 40. With L =
    // 0 Propria vanishes, while the other two keep a band of 25.
    struct Caso {
        B onde;
        int L, banda, texto;
    } const casos[] = {
        {B::LinhaGrade, 0, 25, 0},   {B::LinhaGrade, 1, 45, 15},   {B::LinhaGrade, 110, 45, 15},
        {B::LinhaGrade, 111, 60, 30}, {B::LinhaGrade, 220, 60, 30}, {B::LinhaGrade, 221, 75, 45},
        {B::Propria, 0, 0, 0},       {B::Propria, 110, 25, 15},    {B::Propria, 111, 40, 30},
        {B::Propria, 221, 55, 45},   {B::LinhaCor, 0, 25, 0},      {B::LinhaCor, 160, 45, 15},
        {B::LinhaCor, 161, 60, 30},  {B::LinhaCor, 250, 60, 30},
    };
    for (const Caso &c : casos) {
        const AlturaObservacao a = AlturaObs(c.onde, c.L);
        EXPECT_EQ(a.banda, c.banda) << int(c.onde) << " " << c.L;
        EXPECT_EQ(a.texto, c.texto) << int(c.onde) << " " << c.L;
    }
}

} // namespace
