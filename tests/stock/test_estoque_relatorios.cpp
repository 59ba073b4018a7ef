// Stock reports, minimum-stock lists, movement lists with their valuation, inventory
// snapshots and inventory books: what they select, compute and print, on small fixtures
// worked out by hand.

#include "test_estoque_comum.h"

#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "reporting/fontes.h"
#include "reporting/relatorio.h"
#include "catalogue/regras_estoque.h"
#include "stock/rel_estoque.h"
#include "stock/relatorios_estoque_regras.h"

#include <memory>
#include <stdexcept>

using namespace vx;
using namespace vx::estoque;

namespace {

// Fixture shared by the tests below. Its helpers put one row at a time into the stock and
// inventory tables, and textos reads back what a prepared report printed. The helpers only write
// rows; each test opens its own dataset afterwards, so rows have to be in place before the open.
class RelEstoque : public vx::teste::Estoque {
protected:
    // Writes one finished-product stock row. The sale price is set to twice the cost, so a test
    // that mixed up the two would show it. A flag of 3 marks the row as deleted for the selections
    // tested here, which filter on Flag <> 3.
    void pa(const QString &cod, const QString &prod, const QString &cor, const QString &tipo, QVariantList qts,
            double estMin, double vrCusto = 0, const QString &grade = QStringLiteral("Sim"), int flag = 1)
    {
        // Columns and values are matched by position, so a column added here needs its value at
        // the same place in vals.
        QStringList cols{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
                         QStringLiteral("ESTMIN"), QStringLiteral("VRCUSTO"), QStringLiteral("VRVENDA"),
                         QStringLiteral("UNID"), QStringLiteral("GRADE"), QStringLiteral("FLAG")};
        QVariantList vals{cod, prod, cor, tipo, estMin, vrCusto, vrCusto * 2, QStringLiteral("PR"), grade, flag};
        // Each quantity gets its own column, numbered from 1: {2, 3} becomes QT1 = 2 and QT2 = 3.
        // Columns beyond the list are not named in the insert at all.
        for (int i = 0; i < qts.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qts[i];
        }
        insere(QStringLiteral("PAESTOQUE"), cols, vals);
    }
    // Raw material takes colour and type as integers, where pa takes text such as "001". It has a
    // single quantity in QT1, goes in with GRADE "Não", and is valued by VRCOMPRA instead of
    // VRCUSTO.
    void mp(const QString &cod, const QString &prod, int cor, int tipo, double qt, double vrCompra, double estMin = 0)
    {
        insere(QStringLiteral("MPESTOQUE"),
               {QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
                QStringLiteral("QT1"), QStringLiteral("VRCOMPRA"), QStringLiteral("ESTMIN"), QStringLiteral("UNID"),
                QStringLiteral("GRADE"), QStringLiteral("FLAG")},
               {cod, prod, cor, tipo, qt, vrCompra, estMin, QStringLiteral("KG"), QStringLiteral("Não"), 1});
    }
    // Sundry material has no colour or type: a supplier number takes their place, and the name is
    // built from it, so 7 gives "FORNECEDOR 7". The quantity sits in QUANT, not QT1. Mind the
    // order of the last three numbers: quantity, price, minimum.
    void md(const QString &cod, const QString &prod, int fornec, double qt, double vrCompra, double estMin = 0)
    {
        insere(QStringLiteral("MDESTOQUE"),
               {QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("PJ"), QStringLiteral("CODFORNEC"),
                QStringLiteral("FORNEC"), QStringLiteral("QUANT"), QStringLiteral("VRCOMPRA"), QStringLiteral("ESTMIN"),
                QStringLiteral("UNID"), QStringLiteral("FLAG")},
               {cod, prod, QStringLiteral("Sim"), fornec, QStringLiteral("FORNECEDOR %1").arg(fornec), qt, vrCompra, estMin,
                QStringLiteral("UN"), 1});
    }
    // Writes an inventory row directly, without going through CriaInventario. The one colour value
    // fills both CODCOR and CODTIPO; it is a QVariant so that PAINVENT can get text and MPINVENT
    // an integer. VALOR is a unit value, which the books multiply by QUANT.
    void invent(const char *tabela, const QString &periodo, const QString &cod, const QString &prod, const QVariant &cor,
                double quant, double valor, int flag = 1)
    {
        insere(QLatin1String(tabela),
               {QStringLiteral("PERIODO"), QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"),
                QStringLiteral("CODTIPO"), QStringLiteral("UNID"), QStringLiteral("QUANT"), QStringLiteral("VALOR"),
                QStringLiteral("FLAG")},
               {periodo, cod, prod, cor, cor, QStringLiteral("PR"), quant, valor, flag});
    }

    // Prepares the report and gives the texts an element printed, page after page.
    static QStringList textos(rel::Relatorio &r, const QString &elemento)
    {
        // Only reads the document already built, so prepara(r) has to run first. The list follows
        // page and item order; an element that printed nothing gives an empty list, which is how
        // tests check that something is absent.
        QStringList t;
        for (const rel::Pagina &p : r.documento().paginas)
            for (const rel::ItemPagina &i : p.itensDe(elemento))
                t << i.texto;
        return t;
    }
    // ASSERT_TRUE needs a function returning void, hence the wrapper. On failure it leaves this
    // helper only: the calling test goes on with its next line.
    static void prepara(rel::Relatorio &r) { ASSERT_TRUE(r.prepara()); }
};

// ---------------------------------------------------------------------------------------
// Ranges and periods

TEST_F(RelEstoque, FaixaDeTextoVaiComoParametro)
{
    // Four live codes with different first letters, one of them containing a quote. B9 further
    // down also begins with B but has flag 3, so the ranges ending in "B" show that deleted rows
    // stay out even when their code fits.
    pa(QStringLiteral("A1"), QStringLiteral("ALFA"), QStringLiteral("1"), QStringLiteral("1"), {1}, 0);
    pa(QStringLiteral("B2"), QStringLiteral("BETA"), QStringLiteral("1"), QStringLiteral("1"), {1}, 0);
    pa(QStringLiteral("C3"), QStringLiteral("GAMA"), QStringLiteral("1"), QStringLiteral("1"), {1}, 0);
    pa(QStringLiteral("D'4"), QStringLiteral("DELTA"), QStringLiteral("1"), QStringLiteral("1"), {1}, 0);
    pa(QStringLiteral("B9"), QStringLiteral("MORTO"), QStringLiteral("1"), QStringLiteral("1"), {1}, 0, 0, QStringLiteral("Sim"), 3);
    // One range to try: the two bounds as typed, and the codes expected back in ascending order.
    struct Caso {
        const char *ini, *fim;
        QStringList codigos;
    } casos[] = {
        {"", "", {"A1", "B2", "C3", "D'4"}},
        {"A", "B", {"A1", "B2"}},          // the final bound takes every code that begins with it
        {"", "B", {"A1", "B2"}},
        {"C", "", {"C3", "D'4"}},
        {"  ", " ", {"A1", "B2", "C3", "D'4"}},
        {"D'", "D'", {"D'4"}},              // a quote is a character like any other
        {"x' or '1'='1", "", {}},
    };
    // The module's own dataset is used again for each case, so AbreSelecao must replace the
    // previous selection completely. The last case is the telling one for quotes: read as SQL its
    // "or" would hold for any row, but as a plain bound it sorts after the four codes and nothing
    // is listed.
    db::DataSet *ds = FModulePA->IBDSPAEstoque;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ini);
        // A new selection for each case, so that bounds from the one before do not pile up.
        Selecao s;
        s.faixaTexto(QStringLiteral("a.CodProd"), QString::fromUtf8(c.ini), QString::fromUtf8(c.fim), QStringLiteral("PROD"));
        AbreSelecao(ds, SelectComNomes(QStringLiteral("PAEstoque"), Material::ProdutoAcabado), s,
                    QStringLiteral("order by a.CodProd"));
        // The order by clause above makes the sequence fixed, which lets the whole list be
        // compared at once. EXPECT_EQ lets the remaining cases run after a mismatch.
        QStringList r;
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QStringLiteral("CODPROD")).asString();
        EXPECT_EQ(r, c.codigos);
    }
    ds->close();
}

// An end left open is named "Inicial" or "Final" instead of leaving a gap in the sentence.
TEST_F(RelEstoque, TextoDoPeriodo)
{
    // An untouched date mask, blanks and slashes only, counts as no date, the same as the null
    // string in the next check.
    EXPECT_EQ(TextoPeriodo(QStringLiteral("  /  /  "), QStringLiteral("  /  /  ")), QStringLiteral("Período : Inicial à Final"));
    EXPECT_EQ(TextoPeriodo(QString(), QStringLiteral("31/05/24")), QStringLiteral("Período : Inicial à 31/05/24"));
    EXPECT_EQ(TextoPeriodo(QStringLiteral("01/05/24"), QStringLiteral("31/05/24")),
              QStringLiteral("Período : 01/05/24 à 31/05/24"));
}

// Two halves of one path: the default offered to the user as MM/yyyy, then the check that turns
// what was typed into yyyyMM, the form kept in PERIODO. In that form the text order is also the
// order in time.
TEST_F(RelEstoque, PeriodoPadraoEConferencia)
{
    // The default is the month before the given date. January goes back to December of the
    // previous year, and 31 March gives February although February has no 31st day.
    EXPECT_EQ(PeriodoPadrao(QDate(2024, 5, 17)), QStringLiteral("04/2024"));
    EXPECT_EQ(PeriodoPadrao(QDate(2024, 1, 1)), QStringLiteral("12/2023"));
    EXPECT_EQ(PeriodoPadrao(QDate(2024, 3, 31)), QStringLiteral("02/2024"));
    // A null message marks a case that must be accepted; otherwise the period is expected empty.
    // The year is checked before the month: "4_/24__" has both incomplete and gets the year's
    // message. Months 00 and 13 are complete but lie just outside 1 to 12.
    struct Caso {
        const char *digitado, *periodo, *mensagem;
    } casos[] = {
        {"04/2024", "202404", nullptr},
        {"12/2023", "202312", nullptr},
        {"04/202_", "", "Tem que ser informado quatro dígitos para o ano da competência"},
        {"4_/24__", "", "Tem que ser informado quatro dígitos para o ano da competência"},
        {"4_/2024", "", "Tem que ser informado dois dígitos para o mês da competência"},
        {"__/2024", "", "Tem que ser informado dois dígitos para o mês da competência"},
        {"13/2024", "", "Mês da competência inválido."},
        {"00/2024", "", "Mês da competência inválido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        const ResultadoRegraCom<QString> r = ConfirmaPeriodo(QString::fromLatin1(c.digitado));
        EXPECT_EQ(r.valor, QString::fromLatin1(c.periodo));
        EXPECT_EQ(r.feito(), c.mensagem == nullptr);
        // fromUtf8 of a null pointer gives a null string, which compares equal to an empty one, so
        // this line also checks that an accepted period carries no message.
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // The message type is compared only for refusals; for an accepted period the test makes no
        // demand on it.
        if (c.mensagem) {
            EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
        }
        // The rule hands its error back in the result and leaves showing it to the caller, so
        // nothing may have reached msgs.
        EXPECT_TRUE(msgs.vazio());
    }
}

// ---------------------------------------------------------------------------------------
// Minimum stock

TEST_F(RelEstoque, EstoqueMinimoProdutoAcabado)
{
    // Each row stands for one outcome of the comparison between the sum of its quantities and its
    // minimum. The two TENIS rows show that the comparison is made per colour: added together they
    // would be 8 against 4, and colour 1 would wrongly drop out.
    pa(QStringLiteral("10"), QStringLiteral("BOTA"), QStringLiteral("1"), QStringLiteral("1"), {5}, 5);        // equal: listed
    pa(QStringLiteral("11"), QStringLiteral("CHINELO"), QStringLiteral("1"), QStringLiteral("1"), {10}, 5);    // above
    pa(QStringLiteral("12"), QStringLiteral("SANDALIA"), QStringLiteral("1"), QStringLiteral("1"), {-2}, 0);   // no minimum
    pa(QStringLiteral("13"), QStringLiteral("TENIS"), QStringLiteral("1"), QStringLiteral("1"), {1, 2}, 4);    // 3 <= 4
    pa(QStringLiteral("13"), QStringLiteral("TENIS"), QStringLiteral("2"), QStringLiteral("1"), {4, 1}, 4);    // other colour, 5 > 4
    db::DataSet *ds = FModulePA->IBDSPAEstoque;
    ds->close();
    // This SQL leaves out rows without a minimum, so SANDALIA goes here, but it does not compare
    // quantities. CHINELO and the second TENIS row still reach the report, which has to skip them
    // while printing. The left joins keep rows whose colour or type has no live match.
    ds->setSql({QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from PAEstoque a"),
                QStringLiteral("left outer join Cor b on(b.Codigo = a.CodCor and b.Flag <> 3)"),
                QStringLiteral("left outer join TipCalc c on(c.Codigo = a.CodTipo and c.Flag <> 3)"),
                QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.EstMin > 0"), QStringLiteral("order by a.Prod")});
    ds->open();
    // The layout is told its class name and no dataset: its rows come from the module dataset,
    // which is why that has to be open before prepara.
    LayoutEstoqueMinimo r(nullptr, QStringLiteral("TFRPAEstMin"));
    prepara(r);
    // TENIS appears once, for colour 1 only; colour 2 with 4 + 1 = 5 stays above its minimum of 4.
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtProd")), (QStringList{QStringLiteral("BOTA"), QStringLiteral("TENIS")}));
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtEstMin")), (QStringList{QStringLiteral("5,00"), QStringLiteral("4,00")}));
    // The closing line counts printed rows, not rows read: the query returns four and two are
    // printed.
    EXPECT_EQ(textos(r, QStringLiteral("QRLblTotal")),
              QStringList{QStringLiteral("Foram encontados 2 ( Dois ) produtos no estoque mínimo")});
    EXPECT_EQ(textos(r, QStringLiteral("QRLblTitulo")).value(0), QStringLiteral("Produto Acabado - Est. Mínimo"));
    // Printed again (from the preview), the count starts over.
    prepara(r);
    // A counter carried over from the first run would say 4 here.
    EXPECT_EQ(textos(r, QStringLiteral("QRLblTotal")),
              QStringList{QStringLiteral("Foram encontados 2 ( Dois ) produtos no estoque mínimo")});

    // Everything above its minimum: the report still prints, with the closing line alone.
    executa(QStringLiteral("update PAESTOQUE set QT1 = 100"));
    // Closing and opening again makes the dataset read the updated quantities; the SQL set earlier
    // is kept. The query still returns four rows, so the report is tested with data of which
    // nothing qualifies, not with an empty dataset.
    ds->close();
    ds->open();
    LayoutEstoqueMinimo r2(nullptr, QStringLiteral("TFRPAEstMin"));
    prepara(r2);
    EXPECT_TRUE(textos(r2, QStringLiteral("QRDBTxtProd")).isEmpty());
    EXPECT_EQ(textos(r2, QStringLiteral("QRLblTotal")), QStringList{QStringLiteral("Não foi encontrado produto no estoque mínimo")});
    ds->close();
}

// Here the quantity is one column, so the SQL itself can compare it with the minimum and the
// report prints what it is given.
TEST_F(RelEstoque, EstoqueMinimoMaterialDiversoSemResumo)
{
    // COLA sits exactly at its minimum, 2 against 2, and must be listed; AGULHA is below, 1
    // against 3. They go in against the alphabet so that the order by clause has something to do.
    md(QStringLiteral("D1"), QStringLiteral("COLA"), 1, 2, 1, 2);
    md(QStringLiteral("D2"), QStringLiteral("AGULHA"), 1, 1, 1, 3);
    db::DataSet *ds = FModuleMD->IBDSMDEstoque;
    ds->close();
    ds->setSql({QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                QStringLiteral("and Quant <= EstMin"), QStringLiteral("and EstMin > 0"), QStringLiteral("order by Prod")});
    ds->open();
    LayoutEstoqueMinimo r(nullptr, QStringLiteral("TFRMDEstMin"));
    prepara(r);
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtProd")), (QStringList{QStringLiteral("AGULHA"), QStringLiteral("COLA")}));
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtQuant")), (QStringList{QStringLiteral("1,00"), QStringLiteral("2,00")}));
    // This class prints no closing count, unlike the finished-product list, even though rows were
    // found.
    EXPECT_TRUE(textos(r, QStringLiteral("QRLblTotal")).isEmpty());
    ds->close();
}

// ---------------------------------------------------------------------------------------
// Movement lists valued at the current purchase price

TEST_F(RelEstoque, SaidasDeMateriaPrimaValorizadas)
{
    // Both stock rows share code and type and differ in colour only, so a price looked up without
    // the colour could pick up 99.
    mp(QStringLiteral("M1"), QStringLiteral("COURO"), 1, 1, 10, 12.345);
    mp(QStringLiteral("M1"), QStringLiteral("COURO"), 2, 1, 10, 99);   // another colour: not this line's price
    const QStringList cols{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
                           QStringLiteral("QT1"), QStringLiteral("DTLANC"), QStringLiteral("GRADE"), QStringLiteral("FLAG")};
    insere(QStringLiteral("MPSAIDA"), cols, {QStringLiteral("M1"), QStringLiteral("COURO"), 1, 1, 2.5, QDate(2024, 5, 10), QStringLiteral("Não"), 1});
    // M9 has no row in MPESTOQUE, which makes it the case of a movement whose price cannot be
    // found. It must still be listed.
    insere(QStringLiteral("MPSAIDA"), cols, {QStringLiteral("M9"), QStringLiteral("LINHA"), 1, 1, 3, QDate(2024, 5, 11), QStringLiteral("Não"), 1});
    db::DataSet *ds = FModuleMP->IBDSMPSaida;
    Selecao s;
    // A null start date leaves the range open at the beginning; only the end of May limits it, and
    // both movements fall before that.
    s.faixaData(QStringLiteral("a.DtLanc"), QDate(), QDate(2024, 5, 31), QStringLiteral("DT"));
    // Codigo is not among the inserted columns; the expected lists below count on it following the
    // order of insertion.
    AbreSelecao(ds, SelectComNomes(QStringLiteral("MPSaida"), Material::MateriaPrima), s, QStringLiteral("order by a.Codigo"));
    // The lists compared below need both rows, so the test stops here if the selection is wrong
    // rather than reporting a string of follow-on mismatches.
    ASSERT_EQ(ds->recordCount(), 2);

    LayoutMovimento r(nullptr, QStringLiteral("TFRMPSaida"));
    // Must be set before prepara, as the values are worked out while the pages are built. It is
    // off by default, which the second layout below relies on.
    r.MostraValores = true;
    // The caller supplies the period text; the dates in the selection do not reach the label by
    // themselves.
    r.QRLblPeriodo->defineCaption(TextoPeriodo(QString(), QStringLiteral("31/05/24")));
    prepara(r);
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtProd")), (QStringList{QStringLiteral("COURO"), QStringLiteral("LINHA")}));
    // 2,5 x 12,345 = 30,8625; the item without a stock row: no unit price, total 0,00.
    EXPECT_EQ(textos(r, QStringLiteral("QRExprVrUnit")), (QStringList{QStringLiteral("12,35"), QString()}));
    // The total comes from the full price, not from the printed one: 2,5 x 12,35 would be 30,875
    // and print as 30,88. Without a price the total is still printed as 0,00 while the unit price
    // stays blank.
    EXPECT_EQ(textos(r, QStringLiteral("QRExprVrTotal")), (QStringList{QStringLiteral("30,86"), QStringLiteral("0,00")}));
    EXPECT_EQ(textos(r, QStringLiteral("QRLblPeriodo")), QStringList{QStringLiteral("Período : Inicial à 31/05/24")});

    // Without values nothing of them prints.
    LayoutMovimento r2(nullptr, QStringLiteral("TFRMPSaida"));
    // Same dataset, still open and already walked once by the first report; both rows must come
    // out again, as the dates below confirm.
    prepara(r2);
    EXPECT_TRUE(textos(r2, QStringLiteral("QRExprVrTotal")).isEmpty());
    // The column heading must go together with its values, or it would stand over an empty column.
    EXPECT_TRUE(textos(r2, QStringLiteral("QRLblVrUnit")).isEmpty());
    EXPECT_EQ(textos(r2, QStringLiteral("QRDBTxtDtLanc")), (QStringList{QStringLiteral("10/05/24"), QStringLiteral("11/05/24")}));
    ds->close();
}

// The line's value is quantity x price rounded once to the two decimals printed: a product
// first kept to four decimals (ties to even) and then printed moved 5,04495 to 5,05.
TEST_F(RelEstoque, ValorDaSaidaArredondadoUmaVez)
{
    // Quantity and price of one movement with the total it must print. A2 shows the double
    // rounding at its smallest: 0,00495 kept to four decimals becomes 0,0050, which would then
    // print as 0,01.
    struct Caso {
        const char *cod;
        double quant, preco;
        const char *total;
    } casos[] = {
        {"A1", 1.5, 3.3633, "5,04"},    // 5,04495
        {"A2", 1.5, 0.0033, "0,00"},    // 0,00495
        {"A3", 2.5, 12.345, "30,86"},   // 30,8625
        {"A4", 3, 1.665, "5,00"},       // 4,995: an exact half goes away from zero
    };
    const QStringList cols{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
                           QStringLiteral("QT1"), QStringLiteral("DTLANC"), QStringLiteral("GRADE"), QStringLiteral("FLAG")};
    QStringList esperado;
    // Each case has a product code of its own, so each movement finds exactly one price. The codes
    // rise with the cases, which keeps esperado in step with the order by a.CodProd used below.
    for (const Caso &c : casos) {
        mp(QLatin1String(c.cod), QStringLiteral("COURO"), 1, 1, 10, c.preco);
        insere(QStringLiteral("MPSAIDA"), cols,
               {QLatin1String(c.cod), QStringLiteral("COURO"), 1, 1, c.quant, QDate(2024, 5, 10), QStringLiteral("Não"), 1});
        esperado << QLatin1String(c.total);
    }
    db::DataSet *ds = FModuleMP->IBDSMPSaida;
    Selecao s;
    s.faixaData(QStringLiteral("a.DtLanc"), QDate(), QDate(2024, 5, 31), QStringLiteral("DT"));
    AbreSelecao(ds, SelectComNomes(QStringLiteral("MPSaida"), Material::MateriaPrima), s, QStringLiteral("order by a.CodProd"));
    LayoutMovimento r(nullptr, QStringLiteral("TFRMPSaida"));
    r.MostraValores = true;
    prepara(r);
    EXPECT_EQ(textos(r, QStringLiteral("QRExprVrTotal")), esperado);
    ds->close();
}

// ---------------------------------------------------------------------------------------
// Inventory snapshots

TEST_F(RelEstoque, CriaInventarioProdutoAcabado)
{
    // The four rows differ in what decides whether they are copied: a positive sum over two sizes,
    // zero, a negative quantity, and a positive quantity on a deleted row.
    pa(QStringLiteral("P1"), QStringLiteral("BOTA"), QStringLiteral("1"), QStringLiteral("2"), {2, 3}, 0, 10);
    pa(QStringLiteral("P2"), QStringLiteral("CHINELO"), QStringLiteral("1"), QStringLiteral("1"), {0}, 0, 5, QStringLiteral("Não"));
    pa(QStringLiteral("P3"), QStringLiteral("TENIS"), QStringLiteral("1"), QStringLiteral("1"), {-1}, 0, 7.5, QStringLiteral("Não"));
    pa(QStringLiteral("P4"), QStringLiteral("MORTO"), QStringLiteral("1"), QStringLiteral("1"), {9}, 0, 7.5, QStringLiteral("Não"), 3);

    // With true only quantities above zero are copied. Three rows are read, because P4 is deleted
    // and not even counted, and one is created, because P2 and P3 are read and then passed over.
    Criacao r = CriaInventario(Tipo::PA, QStringLiteral("202404"), true).valor;
    EXPECT_EQ(r.lidos, 3);
    EXPECT_EQ(r.criados, 1);
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from PAINVENT where FLAG <> 3")).toInt(), 1);
    // The sizes are added into one quantity, 2 + 3 = 5, while VALOR keeps the unit cost of 10 and
    // not the 50 of the whole line. Joining the columns in SQL lets one string check them
    // together, four decimals included.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select QUANT || '|' || VALOR || '|' || CODCOR || '|' || CODTIPO || '|' || UNID "
                                          "from PAINVENT where FLAG <> 3")).toString(),
              QStringLiteral("5.0000|10.0000|1|2|PR"));

    // Taken again, all of it: the old row marked deleted, every live stock row copied.
    r = CriaInventario(Tipo::PA, QStringLiteral("202404"), false).valor;
    // With false the same three rows are read and none is passed over, so zero and negative
    // quantities enter the snapshot too.
    EXPECT_EQ(r.lidos, 3);
    EXPECT_EQ(r.criados, 3);
    // The earlier P1 row stays in the table with flag 3. Anything that reads inventories therefore
    // has to filter on the flag, or P1 would count twice.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from PAINVENT where FLAG = 3")).toInt(), 1);
    // The inner select sorts the rows before list() joins them, so that the text can be compared
    // as a whole.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select list(CODPROD || '=' || QUANT, ' ') from "
                                          "(select CODPROD, QUANT from PAINVENT where FLAG <> 3 order by CODPROD)")).toString(),
              QStringLiteral("P1=5.0000 P2=0.0000 P3=-1.0000"));
}

// Replacing a period's inventory marks the old rows and writes the new ones as a single unit: a
// failure in between must undo both.
TEST_F(RelEstoque, RecriacaoQueFalhaDeixaOInventarioAntigo)
{
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("VELHO"), QStringLiteral("ANTIGO"), QStringLiteral("1"), 4, 2);
    pa(QStringLiteral("P1"), QStringLiteral("BOTA"), QStringLiteral("1"), QStringLiteral("1"), {2}, 0, 10);
    pa(QStringLiteral("P2"), QStringLiteral("CHINELO"), QStringLiteral("1"), QStringLiteral("1"), {3}, 0, 5);
    // The progress callback is the way to fail in the middle: it is called as rows are handled,
    // and its exception must pass out of CriaInventario to the caller.
    int chamadas = 0;
    EXPECT_THROW(CriaInventario(Tipo::PA, QStringLiteral("202404"), false,
                                [&](int, int) {
                                    if (++chamadas == 2)   // the old row gone, the first new one written
                                        throw std::runtime_error("falha");
                                }),
                 std::runtime_error);
    // No filter on the flag here, on purpose: VELHO marked as deleted would show as VELHO:3, and a
    // new P1 left behind would show as a second entry.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select list(CODPROD || ':' || FLAG) from PAINVENT")).toString(),
              QStringLiteral("VELHO:1"));
}

TEST_F(RelEstoque, CriaInventarioMateriaPrimaEMaterialDiverso)
{
    // For each kind one row has stock and one does not: zero for M2, minus one for D2. With true
    // only the first of each pair may be copied.
    mp(QStringLiteral("M1"), QStringLiteral("COURO"), 3, 4, 2.5, 8);
    mp(QStringLiteral("M2"), QStringLiteral("SOLA"), 1, 1, 0, 8);
    md(QStringLiteral("D1"), QStringLiteral("COLA"), 7, 6, 1.25);
    md(QStringLiteral("D2"), QStringLiteral("FITA"), 7, -1, 1);
    // Stock empty of one kind: the period's old rows go all the same (the user confirmed it).
    invent("MPINVENT", QStringLiteral("202312"), QStringLiteral("X"), QStringLiteral("X"), 1, 1, 1);

    // Raw material takes its unit value from VRCOMPRA, here 8, and keeps colour 3 and type 4
    // apart.
    Criacao r = CriaInventario(Tipo::MP, QStringLiteral("202404"), true).valor;
    EXPECT_EQ(r.lidos, 2);
    EXPECT_EQ(r.criados, 1);
    // The filter on the period is needed because the 202312 row written above is in the same
    // table, and this query has to give a single row.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select CODPROD || '|' || CODCOR || '|' || CODTIPO || '|' || QUANT || '|' || VALOR "
                                          "from MPINVENT where PERIODO = '202404'")).toString(),
              QStringLiteral("M1|3|4|2.5000|8.0000"));

    // Sundry material carries PJ and the supplier's number and name into the snapshot in place of
    // colour and type. Quantity 6 and price 1,25 differ so that a swap would show.
    r = CriaInventario(Tipo::MD, QStringLiteral("202404"), true).valor;
    EXPECT_EQ(r.lidos, 2);
    EXPECT_EQ(r.criados, 1);
    EXPECT_EQ(valorNoBanco(QStringLiteral("select CODPROD || '|' || PJ || '|' || CODFORNEC || '|' || FORNEC || '|' || QUANT "
                                          "|| '|' || VALOR from MDINVENT")).toString(),
              QStringLiteral("D1|Sim|7|FORNECEDOR 7|6.0000|1.2500"));

    // Flagging each stock row leaves nothing live to read, so the next call has old rows to clear
    // and no new ones to write.
    executa(QStringLiteral("update MPESTOQUE set FLAG = 3"));
    r = CriaInventario(Tipo::MP, QStringLiteral("202312"), false).valor;
    EXPECT_EQ(r.lidos, 0);
    // LinhasInventario must no longer count the X row. An early return on empty stock would leave
    // it at 1.
    EXPECT_EQ(LinhasInventario(Tipo::MP, QStringLiteral("202312")), 0);
}

// ---------------------------------------------------------------------------------------
// Inventory books

TEST_F(RelEstoque, LivroCombinadoListaCadaLinhaESomaOsValoresArredondados)
{
    // Two colours of one product with equal count and value are two lines.
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P1"), QStringLiteral("BOTA"), QStringLiteral("1"), 3, 1.005);
    // Differs from the row before in colour and type only, and those are not what the book is
    // compared on. A union that dropped duplicates could merge the two and lose 3,02 from the
    // total.
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P1"), QStringLiteral("BOTA"), QStringLiteral("2"), 3, 1.005);
    // This row and the next three are each left out for one reason: quantity zero, value zero,
    // deleted, and another period.
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P2"), QStringLiteral("ZERO"), QStringLiteral("1"), 0, 4);
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P3"), QStringLiteral("SEMVALOR"), QStringLiteral("1"), 2, 0);
    invent("PAINVENT", QStringLiteral("202404"), QStringLiteral("P4"), QStringLiteral("APAGADO"), QStringLiteral("1"), 2, 2, 3);
    invent("PAINVENT", QStringLiteral("202403"), QStringLiteral("P5"), QStringLiteral("OUTRO MES"), QStringLiteral("1"), 2, 2);
    invent("MPINVENT", QStringLiteral("202404"), QStringLiteral("M1"), QStringLiteral("COURO"), 1, 1.5, 2.333);
    // The three switches choose which inventories go into the combined book; prods and total are
    // what it must then list and add up.
    struct Caso {
        bool pa, mp, md;
        QStringList prods;
        const char *total;
    } casos[] = {
        // 3 x 1,005 = 3,015 -> 3,02 each (not 6,03 once); 1,5 x 2,333 = 3,4995 -> 3,50.
        {true, true, true, {"BOTA", "BOTA", "COURO"}, "9,54"},
        {true, false, false, {"BOTA", "BOTA"}, "6,04"},
        {false, true, false, {"COURO"}, "3,50"},
        {false, false, true, {}, "0,00"},
    };
    // Each line is rounded before adding: 3,02 + 3,02 + 3,50 = 9,54. Rounding only the sum, 6,03 +
    // 3,4995 = 9,5295, would give 9,53.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total);
        // The transaction is declared before the dataset that uses it. Locals are destroyed in
        // reverse order, so the dataset goes first and never outlives its transaction.
        db::Transacao tr(FModule->IBDbMaster);
        db::DataSet ds(FModule->IBDbMaster, &tr, QStringLiteral("IBDSInvent"));
        ds.setSql(SqlInventarioGeral(c.pa, c.mp, c.md));
        // One PERIODO value serves the statement whichever kinds are joined in it. It is set after
        // the SQL and before the open.
        ds.setParametro(QStringLiteral("PERIODO"), QStringLiteral("202404"));
        ds.open();
        QStringList prods;
        for (ds.first(); !ds.eof(); ds.next())
            prods << ds.campo(QStringLiteral("PROD")).asString();
        EXPECT_EQ(prods, c.prods);
        // The loop above has left the dataset at its end, so TotalLivro must go back to the first
        // row by itself. A book without rows adds up to 0,00.
        EXPECT_EQ(TextoDinheiro(TotalLivro(&ds)), QString::fromLatin1(c.total));
    }
    // With no kind chosen there is no statement at all, so a caller has to check for that before
    // opening.
    EXPECT_TRUE(SqlInventarioGeral(false, false, false).isEmpty());
}

TEST_F(RelEstoque, TextosDoLivro)
{
    // The title contains a percent sign, which must come out as typed wherever the title is put
    // into a sentence. The name has blanks on both sides, to be trimmed before it is printed or
    // measured.
    const TextosLivro t = MontaTextosLivro(QStringLiteral("Inventário 100% - PA"), QStringLiteral("30/04/24"), Fixo(1234.56),
                                      QStringLiteral("11.222.333/0001-81"), QStringLiteral("06.123.456-7"),
                                      QStringLiteral("Fortaleza"), QStringLiteral("CE"), QStringLiteral("  Ana Souza  "))
                                .valor;
    EXPECT_EQ(t.cabecalho, QStringLiteral("Inventário 100% - PA, em 30 de Abril de 2024."));
    EXPECT_EQ(t.cnpjCgf, QStringLiteral("CNPJ : 11.222.333/0001-81                    C.G.F. : 06.123.456-7"));
    EXPECT_EQ(t.totalGeral, QStringLiteral("Total Geral : 1.234,56"));
    // The amount in words is expected as whatever ValorExtenso gives, so this line checks the
    // sentence around it. The check for "Reais" that follows makes sure the words are not empty.
    EXPECT_EQ(t.descrTotal, QStringLiteral("                    Importa o presente Inventário 100% - PA em R$ 1.234,56 ( ") +
                                ValorExtenso(QStringLiteral("1.234,56"), 1) + QStringLiteral(" )."));
    EXPECT_TRUE(t.descrTotal.contains(QStringLiteral("Reais")));
    EXPECT_EQ(t.cidade, QStringLiteral("Fortaleza - CE, 30 de Abril de 2024."));
    EXPECT_EQ(t.responsavel, QStringLiteral("Ana Souza"));
    // The signature line is 20 characters longer than the trimmed name: "Ana Souza" has 9, giving
    // 29. Counting the four outer blanks would give 33.
    EXPECT_EQ(t.linhaAssinatura, QString(29, QLatin1Char('_')));
    // Without a name the line keeps its base length of 20, so there is still room to sign.
    EXPECT_EQ(MontaTextosLivro(QString(), QStringLiteral("31/12/99"), Fixo(), {}, {}, {}, {}, QString()).valor.linhaAssinatura,
              QString(20, QLatin1Char('_')));
}

TEST_F(RelEstoque, LivroPorTipoImprimeLinhasEResumo)
{
    // M1 is worth 1,5 x 2,333 = 3,4995, printed as 3,50, and M2 is worth 2 x 1 = 2,00. The total
    // of 5,50 is the sum of the printed figures.
    invent("MPINVENT", QStringLiteral("202404"), QStringLiteral("M1"), QStringLiteral("COURO"), 1, 1.5, 2.333);
    invent("MPINVENT", QStringLiteral("202404"), QStringLiteral("M2"), QStringLiteral("AMARRA"), 1, 2, 1);
    db::DataSet *ds = FModuleMP->IBDSMPInvent;
    ds->close();
    ds->setSql({QStringLiteral("select * from MPInvent"), QStringLiteral("where Flag <> 3"),
                QStringLiteral("and Periodo = '202404'"), QStringLiteral("and Quant > 0"), QStringLiteral("and Valor > 0"),
                QStringLiteral("order by Prod")});
    ds->open();
    LayoutInventario r(nullptr, QStringLiteral("TFRMPInvent"));
    // TotalLivro walks the same dataset that the report prints from afterwards; the two lines
    // expected below show that the report starts again at the first row.
    const TextosLivro t = MontaTextosLivro(r.titulo(), QStringLiteral("30/04/24"), TotalLivro(ds), QStringLiteral("1"),
                                      QStringLiteral("2"), QStringLiteral("CIDADE"), QStringLiteral("CE"), QStringLiteral("Ana"))
                                .valor;
    // Totals, place and signature are not worked out by the layout: the caller fills the labels,
    // and has to do so before prepara builds the pages.
    r.QRLblTtlGeral->defineCaption(t.totalGeral);
    r.QRLblCidade->defineCaption(t.cidade);
    r.QRLbl_Resp->defineCaption(t.linhaAssinatura);
    r.QRLblResp->defineCaption(t.responsavel);
    prepara(r);
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtProd")), (QStringList{QStringLiteral("AMARRA"), QStringLiteral("COURO")}));
    EXPECT_EQ(textos(r, QStringLiteral("QRDBTxtVrTotal")), (QStringList{QStringLiteral("2,00"), QStringLiteral("3,50")}));
    EXPECT_EQ(textos(r, QStringLiteral("QRLblTtlGeral")), QStringList{QStringLiteral("Total Geral : 5,50")});
    // "Ana" has 3 characters, so the line is 20 + 3 = 23 long.
    EXPECT_EQ(textos(r, QStringLiteral("QRLbl_Resp")), QStringList{QString(23, QLatin1Char('_'))});
    ds->close();
}

} // namespace

namespace {

// Every layout printed with a row of long values: no text wider than its box, and no two
// texts of a page on top of each other.
TEST_F(RelEstoque, TextosCabemESeparados)
{
    // A long name in capitals, used in each table below, so that the text column is put to the
    // test in each layout that prints it.
    const QString prod = QStringLiteral("SANDALIA FEMININA COURO LEGITIMO TAM 40");
    pa(QStringLiteral("1234567890123"), prod, QStringLiteral("001"), QStringLiteral("002"), {1234567.5, 2}, 1234567.5,
       1234567.89);
    // Fills columns that pa does not write, again with wide values. It needs no where clause, as
    // the table holds a single row.
    executa(QStringLiteral("update PAESTOQUE set CFOP = '5.102', CODCONT = '123456789012345', CF = 'CLASSIF FISCAL 1234', "
                           "NCM = '6403.99.90', PESOBRUTO = 123456.789, PESOLIQ = 123456.789, DTENT = '2024-05-17', "
                           "QTENT = 1234567, DTSAIDA = '2024-05-17', QTSAIDA = 1234567, CST = '0000', SCT_ECF = 'T17', "
                           "ATIPOICMS = '02', CODICMS = '01', CODIPI = '01', ESTMAX = 1234567"));
    // The minimum of 99999999 is wide and also lies above the quantity, so the row qualifies for
    // the minimum-stock list and its detail line gets printed.
    mp(QStringLiteral("1234567890123"), prod, 1, 1, 1234567.5, 1234567.89, 99999999);
    md(QStringLiteral("1234567890123"), prod, 1, 1234567.5, 1234567.89, 99999999);
    const QStringList mov{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO"),
                          QStringLiteral("QT1"), QStringLiteral("DTLANC"), QStringLiteral("FLAG")};
    // Entries and withdrawals have the same columns, so one list serves both tables. Colour and
    // type are text for finished products and integers for raw material, hence the separate loops.
    for (const char *t : {"PAENT", "PASAIDA"})
        insere(QLatin1String(t), mov, {QStringLiteral("1234567890123"), prod, QStringLiteral("001"), QStringLiteral("002"), 1234567.5, QDate(2024, 5, 1), 1});
    for (const char *t : {"MPENT", "MPSAIDA"})
        insere(QLatin1String(t), mov, {QStringLiteral("1234567890123"), prod, 1, 1, 1234567.5, QDate(2024, 5, 1), 1});
    // Sundry movements have a supplier and QUANT where the others have colour, type and QT1, so
    // they need their own column list.
    const QStringList movMD{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODFORNEC"), QStringLiteral("QUANT"),
                            QStringLiteral("DTLANC"), QStringLiteral("FLAG")};
    for (const char *t : {"MDENT", "MDSAIDA"})
        insere(QLatin1String(t), movMD, {QStringLiteral("1234567890123"), prod, 1, 1234567.5, QDate(2024, 5, 1), 1});
    for (const char *t : {"PAINVENT", "MPINVENT"})
        invent(t, QStringLiteral("202404"), QStringLiteral("1234567890123"), prod, 1, 1234567.5, 1234567.89);
    // Written out in full because invent fills CODCOR and CODTIPO, while this table is given a
    // supplier instead.
    insere(QStringLiteral("MDINVENT"),
           {QStringLiteral("PERIODO"), QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODFORNEC"),
            QStringLiteral("UNID"), QStringLiteral("QUANT"), QStringLiteral("VALOR"), QStringLiteral("FLAG")},
           {QStringLiteral("202404"), QStringLiteral("1234567890123"), prod, 1, QStringLiteral("UN"), 1234567.5, 1234567.89, 1});

    // Parameters are cleared before the new SQL is set, so values left by an earlier selection do
    // not meet a statement that has no place for them.
    auto abre = [](db::DataSet *ds, const QStringList &sql) {
        ds->close();
        ds->limpaParametros();
        ds->setSql(sql);
        ds->open();
    };
    // Stock, entries, withdrawals and inventories of the three kinds are opened up front, since
    // the loop below creates layouts by class name and each needs its rows ready. Sundry material
    // uses a plain select, having no colour or type names to join.
    abre(FModulePA->IBDSPAEstoque, SelectComNomes(QStringLiteral("PAEstoque"), Material::ProdutoAcabado));
    abre(FModuleMP->IBDSMPEstoque, SelectComNomes(QStringLiteral("MPEstoque"), Material::MateriaPrima));
    abre(FModuleMD->IBDSMDEstoque, {QStringLiteral("select * from MDEstoque")});
    abre(FModulePA->IBDSPAEnt, SelectComNomes(QStringLiteral("PAEnt"), Material::ProdutoAcabado));
    abre(FModulePA->IBDSPASaida, SelectComNomes(QStringLiteral("PASaida"), Material::ProdutoAcabado));
    abre(FModuleMP->IBDSMPEnt, SelectComNomes(QStringLiteral("MPEnt"), Material::MateriaPrima));
    abre(FModuleMP->IBDSMPSaida, SelectComNomes(QStringLiteral("MPSaida"), Material::MateriaPrima));
    abre(FModuleMD->IBDSMDEnt, {QStringLiteral("select * from MDEnt")});
    abre(FModuleMD->IBDSMDSaida, {QStringLiteral("select * from MDSaida")});
    abre(FModulePA->IBDSPAInvent, {QStringLiteral("select * from PAInvent")});
    abre(FModuleMP->IBDSMPInvent, {QStringLiteral("select * from MPInvent")});
    abre(FModuleMD->IBDSMDInvent, {QStringLiteral("select * from MDInvent")});

    // The classes come from ClassesLayout, so a layout added to that list is checked here without
    // touching the test.
    for (const QString &classe : ClassesLayout()) {
        // Movement lists print different columns with and without values, so they are laid out
        // both ways.
        for (bool valores : {false, true}) {
            SCOPED_TRACE(classe.toStdString() + (valores ? " com valores" : ""));
            // The layout has no parent, so the unique_ptr is its only owner and frees it at the
            // end of each pass, including the one left by continue.
            std::unique_ptr<rel::TFRPadraoRel> r(CriaLayout(classe, nullptr, FModulePA->IBDSPAInvent));
            if (auto *m = qobject_cast<LayoutMovimento *>(r.get())) {
                m->MostraValores = valores;
                m->QRLblPeriodo->defineCaption(TextoPeriodo(QStringLiteral("01/05/24"), QStringLiteral("31/05/24")));
            } else if (valores) {
                // Other layouts have no such switch; a second pass would only repeat the first.
                continue;
            }
            // The book's texts are filled in with a long amount, town and name, because labels
            // left at their designed captions would not show whether real ones fit.
            if (auto *l = qobject_cast<LayoutInventario *>(r.get())) {
                const TextosLivro t = MontaTextosLivro(r->titulo(), QStringLiteral("30/04/24"), Fixo(1524157407.17),
                                                  QStringLiteral("11.222.333/0001-81"), QStringLiteral("06.123.456-7"),
                                                  QStringLiteral("SAO JOAO DO JAGUARIBE"), QStringLiteral("CE"),
                                                  QStringLiteral("ANTONIO CARLOS DE ALBUQUERQUE"))
                                            .valor;
                l->QRLblCabec->defineCaption(t.cabecalho);
                l->QRLblRazaoSoc->defineCaption(QStringLiteral("CALCADOS E COMPONENTES DO NORDESTE LTDA"));
                l->QRLblCNPJ_CGF->defineCaption(t.cnpjCgf);
                l->QRLblTtlGeral->defineCaption(t.totalGeral);
                l->QRLblDescrTtlGeral->defineCaption(t.descrTotal);
                l->QRLblCidade->defineCaption(t.cidade);
                l->QRLbl_Resp->defineCaption(t.linhaAssinatura);
                l->QRLblResp->defineCaption(t.responsavel);
            }
            prepara(*r);
            // Without pages the loops below would check nothing and the test would pass, so this
            // has to stop it.
            ASSERT_FALSE(r->documento().paginas.isEmpty());
            for (const rel::Pagina &p : r->documento().paginas) {
                // Holds pointers into the page's own items, valid because the document does not
                // change while it is being checked. Within this block the name hides the helper
                // textos.
                QList<const rel::ItemPagina *> textos;
                // Items that are not text, and texts of blanks only, are left out: they show no
                // words that could be cut off or collide.
                for (const rel::ItemPagina &i : p.itens)
                    if (i.tipo == rel::TipoItem::Texto && !i.texto.trimmed().isEmpty())
                        textos << &i;
                for (const rel::ItemPagina *i : textos) {
                    // Measured with the item's own font, and line by line, since the box has to
                    // hold the widest line and not the lines end to end. Half a unit is allowed
                    // for rounding.
                    const rel::MedidaFonte m(i->fonte);
                    for (const QString &linha : i->texto.split(QLatin1Char('\n')))
                        EXPECT_LE(m.largura(linha), i->ret.width() + 0.5) << i->origem.toStdString() << ": " << linha.toStdString();
                }
                // Starting b at a + 1 compares each pair once and never an item with itself.
                for (int a = 0; a < textos.size(); ++a)
                    for (int b = a + 1; b < textos.size(); ++b) {
                        // Boxes are compared, not the ink inside them, so two short texts in
                        // overlapping boxes fail as well. Boxes that merely touch share an area of
                        // zero width or height; both sides must pass 0.5 to count as a collision.
                        const QRectF x = textos[a]->ret.intersected(textos[b]->ret);
                        EXPECT_FALSE(x.width() > 0.5 && x.height() > 0.5)
                            << textos[a]->origem.toStdString() << " / " << textos[b]->origem.toStdString();
                    }
            }
        }
    }
}

} // namespace
