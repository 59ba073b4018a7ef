// The order writes without widgets: adding with the stock debit (two stations, the last
// pair), replacing an equal item, the release records, removal, the financing rate, order
// deletion with its guards and order copy.

#include "core/modulos/tfmodulesif.h"
#include "sales/entrada_pedido_regras.h"
#include "test_pedido_entrada_comum.h"

#include <functional>
#include <random>

using namespace vx;
using namespace vx::vendas;

namespace {

// Runs the order rules directly against the database and checks what they return and what they
// leave in the tables. Small builders give a valid header, item and context; a test changes what
// it needs, calls the add, removal, financing, deletion or copy rule, then reads orders, items,
// stock and exit rows back by SQL. The order number returned by a first add goes into the header
// of later calls, so they act on the same order. Expected stocks start from the seeded rows: 5 of
// P1, 100 of PK, 6 of PG in four sizes. The closing property test needs no database and compares
// the financed price with integer arithmetic.
class EscritaPedido : public vx::teste::PedidoEntrada {
protected:
    // An empty code makes the add open a new order and return its number in valor; passing that
    // number back adds to the existing order. Client, salesperson and payment form are the seeded
    // rows, so tests vary just the code and the grid flag.
    CabecalhoPedido cab(const QString &codigo = QString(), bool grade = false) const
    {
        CabecalhoPedido c;
        c.codigo = codigo;
        c.dtPedido = QDate(2024, 5, 17);
        c.codVend = vend;
        c.vend = "VERA VENDEDORA";
        c.codCliente = cliente;
        c.cliente = "LOJA CENTRAL";
        c.codPgto = pgtoVista;
        c.pgto = "A VISTA";
        c.codTipo = tipoVenda;
        c.tipo = "VENDA";
        c.grade = grade;
        return c;
    }
    // Gross and net price start equal, and the quantity goes into quant while the size slots stay
    // untouched; the add stores it in QT1. The unit is PR for whatever product is given, so tests
    // on PK where the unit matters set it afterwards.
    ItemPedido semGrade(const QString &prod, const char *qt, const char *preco = "10") const
    {
        ItemPedido i;
        i.codProd = prod;
        i.prod = "PRODUTO " + prod;
        i.codCor = "007";
        i.codTipo = tipo;
        i.unid = "PR";
        i.vrBruto = F(preco);
        i.vrLiq = F(preco);
        i.quant = F(qt);
        return i;
    }
    // Builds a grid item from one text per size, first size first. An empty text counts as zero
    // and missing ones keep the slot's default: {"1", "", "2"} gives slots 1, 0, 2 and a quantity
    // of 3.
    ItemPedido comGrade(const QStringList &qts) const
    {
        ItemPedido i = semGrade("PG", "0", "20");
        i.grade = "G12";
        Fixo soma;
        for (int n = 0; n < qts.size(); ++n) {
            i.qt[size_t(n)] = Fixo::deTexto(qts[n].isEmpty() ? QStringLiteral("0") : qts[n]);
            soma += i.qt[size_t(n)];
        }
        // The total has to agree with the slots. An empty list therefore leaves a quantity of 0,
        // which the test of the grid item without quantity relies on.
        i.quant = soma;
        return i;
    }
    // The date equals the order date in cab, so debits land in the exit row of the 17th, and
    // removals dated the 17th take them out again. The stock unit and the size names end up in the
    // refusal texts, as in "0 PR" or "tamanho 33".
    ContextoAcrescimo ctx(bool grade = false) const
    {
        ContextoAcrescimo c;
        c.comGrade = grade;
        c.hoje = QDate(2024, 5, 17);
        c.agora = QTime(10, 30);
        c.unidEstoque = "PR";
        c.nomesTamanho = NomesTamanhoEstoque();
        return c;
    }
    // Finds the item code that ExcluiItem needs. Rows with FLAG 3 are skipped because deleted
    // items stay in the table with that mark. It assumes one live row per product in the order.
    int itemCodigo(const QString &ped, const QString &prod)
    {
        return valorNoBanco("select CODIGO from PAPEDITEM where FLAG <> 3 and CODPED = ? and CODPROD = ?", {ped, prod}).toInt();
    }
};


TEST_F(EscritaPedido, DuasEstacoesVendendoOUltimoParSoUmaConsegue)
{
    // Leaves exactly one pair, so the first add takes the stock from 1 to 0 and the second has
    // nothing left to take.
    executa("update PAESTOQUE set QT1 = 1 where CODPROD = 'P1'");
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "1"), ctx());
    ASSERT_EQ(a, ResultadoRegra::Feito);
    // The other station, with its own connection, adds the same last pair to another order.
    const ResultadoRegraCom<QString> b = AcrescentaItem(cab(), semGrade("P1", "1"), ctx(), &outra());
    // The second add must test the stock as the first one left it, hence the 0 in the message,
    // even though it comes through another connection.
    EXPECT_EQ(b, ResultadoRegra::Recusado);
    EXPECT_EQ(b.mensagem,
              "Estoque atual : 0 PR\rQuantidade informada : 1 PR\r\rQuantidade informada é maior que estoque atual.  "
              "Lançamento cancelada.");
    EXPECT_EQ(b.tipoMsg, TipoMsg::Erro);
    // The rule shows nothing: the order form shows the refusal.
    EXPECT_TRUE(msgs.vazio());
    // One debit in total: stock 1 - 1 = 0 and a single pair in the exit row. A debit made by the
    // refused add would show here as -1 and 2.
    EXPECT_EQ(qtEstoque("P1", 1), "0");
    EXPECT_EQ(qtSaida("P1", 1), "1");
    // The refused add wrote nothing: no second order, no second header.
    EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3"), 1);
    EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3"), 1);
}


// Another station holds the order row (a write of its own not committed yet) past the
// wait: the add is refused as a conflict, and nothing of it is written.
TEST_F(EscritaPedido, PedidoPresoPorOutraEstacaoNadaGrava)
{
    // The order has to exist before the other station can hold its row. This first item also sets
    // the values compared at the end: one item, total 10.
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "1"), ctx());
    ASSERT_EQ(a, ResultadoRegra::Feito);
    // The lock wait is a static setting shared by whatever transactions follow, so it is shortened
    // through an object whose destructor puts the old value back, also when an assertion leaves
    // the test early.
    struct Espera {
        int antes = db::Transacao::esperaTrava();
        Espera() { db::Transacao::setEsperaTrava(1); }
        ~Espera() { db::Transacao::setEsperaTrava(antes); }
    } espera;
    db::Transacao tr(&outra());
    // The update stays uncommitted while the add runs, which is what keeps the order row locked.
    // Committing or rolling back before the call would let the add through.
    tr.inicia();
    outra().executa(tr, QStringLiteral("update PAPED set OBS = 'NA OUTRA' where CODIGO = ?"), {a.valor});
    ResultadoRegraCom<QString> b;
    EXPECT_NO_THROW(b = AcrescentaItem(cab(a.valor), semGrade("PK", "2", "3"), ctx()));
    // Releases the row before the checks and discards the other station's OBS, so what is read
    // next can differ from the first add just by what the second one wrote.
    tr.rollback();
    EXPECT_EQ(b.tipo, ResultadoRegra::Conflito);
    EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {a.valor}), 1);
    // Still 1 x 10. Had the refused item of 2 x 3 been counted, the total would be 16.
    EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {a.valor})), "10");
    EXPECT_EQ(qtEstoque("PK", 1), "100");
}

// What the order form never lets through (its quantity and price fields take no minus
// sign, its code fields stop at their length, its date is checked) is refused by the rule
// too, with the fields' messages, before anything is written: a negative quantity would
// credit the stock, a long code ended in an exception, an invalid date was stored as null.
TEST_F(EscritaPedido, AcrescimoRecusaOQueOFormularioRecusa)
{
    const QString real = QStringLiteral("O número informado não é um real válido.");
    const QString longo = QStringLiteral("Texto informado maior que o campo permite.  Gravação negada.");
    // Each case spoils one value of an otherwise valid order, so the message can be tied to that
    // value. In the negative slot case quant keeps its 4 while the second slot becomes -2: the
    // slots must be checked on their own, not through the sum.
    struct Caso {
        const char *nome;
        bool grade;
        std::function<void(CabecalhoPedido &, ItemPedido &)> muda;
        QString msg;
    } const casos[] = {
        {"negative quantity", false, [](CabecalhoPedido &, ItemPedido &i) { i.quant = F("-3"); }, real},
        {"negative slot", true, [](CabecalhoPedido &, ItemPedido &i) { i.qt[1] = F("-2"); }, real},
        {"negative price", false, [](CabecalhoPedido &, ItemPedido &i) { i.vrLiq = F("-10"); }, real},
        {"negative commission", false, [](CabecalhoPedido &c, ItemPedido &) { c.comiss = F("-1"); }, real},
        {"10,000-character product", false,
         [](CabecalhoPedido &, ItemPedido &i) { i.codProd = QString(10000, QLatin1Char('P')); }, longo},
        {"10,000-character order number", false,
         [](CabecalhoPedido &c, ItemPedido &) { c.codigo = QString(10000, QLatin1Char('1')); }, longo},
        {"no order date", false, [](CabecalhoPedido &c, ItemPedido &) { c.dtPedido = QDate(); },
         QStringLiteral("Data inválida.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CabecalhoPedido k = cab(QString(), c.grade);
        ItemPedido i = c.grade ? comGrade({"2", "2"}) : semGrade("P1", "2");
        c.muda(k, i);
        // Clears the messages of the previous round, because unica() below expects exactly one.
        msgs.limpa();
        const ResultadoRegraCom<QString> a = AcrescentaItem(k, i, ctx(c.grade));
        EXPECT_TRUE(msgs.vazio()) << "the rule shows nothing itself";
        // Mostrado puts the refusal through the message display and hands the result back. That is
        // why the check that the rule itself showed nothing has to come before it.
        EXPECT_EQ(teste::Mostrado(a), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), c.msg);
        EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
        // Counts without the FLAG filter, so a row that was written and then marked as deleted
        // would be noticed too.
        EXPECT_EQ(conta("select count(*) from PAPED"), 0);
        EXPECT_EQ(conta("select count(*) from PASAIDA"), 0);
    }
    // Read once after the loop: as no case may touch the stock, a change made by one of them would
    // still be visible here.
    EXPECT_EQ(qtEstoque("P1", 1), "5");
    EXPECT_EQ(qtEstoque("PG", 2), "6");
}


// A price the column holds whose total with the quantity (or the order's total with it) is
// beyond what an amount holds: refused with a message, nothing written, no exception to the
// form.  (The largest amount is 922.337.203.685.477,5807; a price, 99.999.999.999.999,9999.)
TEST_F(EscritaPedido, TotalAlemDoLimiteERecusadoSemGravar)
{
    const QString msg = QStringLiteral("Valor do item multiplicado pela quantidade excede o limite permitido.  "
                                       "Lançamento cancelado.");
    // The item alone: 99,99 trillion x 10.
    msgs.limpa();
    ResultadoRegraCom<QString> a;
    // The price fits its column, but 99.999.999.999.999 x 10 = 999.999.999.999.990 passes the
    // amount limit of about 922 trillion. With 100 kg in stock, 10 are available, so the refusal
    // can't come from the quantity.
    ItemPedido caro = semGrade("PK", "10", "99999999999999");
    caro.unid = "KG";
    EXPECT_NO_THROW(a = AcrescentaItem(cab(), caro, ctx()));
    EXPECT_EQ(teste::Mostrado(a), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), msg);
    EXPECT_EQ(conta("select count(*) from PAPED"), 0);
    EXPECT_EQ(conta("select count(*) from PASAIDA"), 0);
    EXPECT_EQ(qtEstoque("PK", 1), "100");
    // Each item fits, the order's total does not: the second is refused, the first stays.
    const ResultadoRegraCom<QString> b = AcrescentaItem(cab(), semGrade("P1", "1", "90000000000000"), ctx());
    ASSERT_EQ(b, ResultadoRegra::Feito) << b.mensagem.toStdString();
    msgs.limpa();
    ResultadoRegraCom<QString> c;
    // 90 trillion x 10 = 900 trillion still fits an amount; added to the 90 trillion already in
    // the order it makes 990 trillion, which doesn't. The order's new total has to be checked as
    // well as the item's.
    ItemPedido outro = semGrade("PK", "10", "90000000000000");
    outro.unid = "KG";
    EXPECT_NO_THROW(c = AcrescentaItem(cab(b.valor), outro, ctx()));
    EXPECT_EQ(teste::Mostrado(c), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), msg);
    EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3"), 1);
    // 5 - 1: the debit of the accepted first item stays when the second is refused.
    EXPECT_EQ(qtEstoque("P1", 1), "4");
}

// What the form refuses the add refuses too, whoever calls it, with its own message and
// nothing written: an item without a price (a "0" typed, or a text no form could read), a
// price or commission its column cannot hold, a grid item without quantity.  Without grid a
// quantity of 0 is an item.
TEST_F(EscritaPedido, ItemSemPrecoOuForaDaColunaRecusadoPorQuemChamar)
{
    const QString semValor = QStringLiteral("Tem que ser informado valor");
    // The limits follow the declared digits. A price may reach 99.999.999.999.999,9999, so
    // 100000000000000 is just past it. NUMERIC(9,2) ends at 9.999.999,99; 21474836,47, which as
    // hundredths is the largest 32-bit integer, must be refused too.
    const QString foraDaColuna = QStringLiteral("Valor informado maior que o campo permite.  Gravação negada.");
    struct Caso {
        const char *descricao;
        bool grade;
        std::function<void(CabecalhoPedido &, ItemPedido &)> muda;
        QString mensagem;
        // Names the input at fault, so that a caller can tell which one to go back to; it is empty
        // for the refusals about column size.
        const char *campo;
    } const casos[] = {
        {"price 0", false, [](CabecalhoPedido &, ItemPedido &i) { i.vrBruto = i.vrLiq = Fixo(); }, semValor, "valor"},
        {"price beyond its column", false,
         [](CabecalhoPedido &, ItemPedido &i) { i.vrBruto = i.vrLiq = Fixo::deTexto(QStringLiteral("100000000000000")); },
         foraDaColuna, ""},
        {"item commission beyond NUMERIC(9,2)", false,
         [](CabecalhoPedido &, ItemPedido &i) { i.comiss = Fixo::deTexto(QStringLiteral("10000000")); }, foraDaColuna, ""},
        {"order commission beyond NUMERIC(9,2)", false,
         [](CabecalhoPedido &c, ItemPedido &) { c.comiss = Fixo::deTexto(QStringLiteral("21474836,47")); }, foraDaColuna, ""},
        {"grid item without quantity", true,
         [this](CabecalhoPedido &, ItemPedido &i) { i = comGrade({}); }, QStringLiteral("Tem que ser informado quantidade"),
         "quantidade"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        CabecalhoPedido cb = cab(QString(), c.grade);
        // Also built without grid for the grid case, whose muda replaces the whole item by
        // comGrade({}). That one has a price of 20, so the price check passes and the missing
        // quantity is what gets refused.
        ItemPedido it = semGrade("P1", "1");
        c.muda(cb, it);
        const ResultadoRegraCom<QString> a = AcrescentaItem(cb, it, ctx(c.grade));
        EXPECT_EQ(a, ResultadoRegra::Recusado);
        EXPECT_EQ(a.mensagem, c.mensagem);
        EXPECT_EQ(a.campo, QString::fromLatin1(c.campo));
        EXPECT_EQ(conta("select count(*) from PAPED"), 0);
    }
    // The counterpart of the last case: the same zero quantity without grid has to be accepted.
    const ResultadoRegraCom<QString> zero = AcrescentaItem(cab(), semGrade("P1", "0"), ctx());
    EXPECT_EQ(zero, ResultadoRegra::Feito) << zero.mensagem.toStdString();
}

TEST_F(EscritaPedido, NovoPedidoPulaNumeroDeUmPedidoVivoEGravaTudoJunto)
{
    // gen_id with a step of 0 reads the generator without moving it, so adding 1 gives the number
    // the next order would get. A live order is then put on that number to force the skip.
    const QString prox = QString::number(valorNoBanco("select gen_id(Gen_PAPed, 0) from rdb$database").toLongLong() + 1);
    pedido(prox, false);
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "2", "12.5"), ctx());
    ASSERT_EQ(a, ResultadoRegra::Feito);
    // With the generator at 5, for example, 6 is taken by the order just inserted and the new one
    // must become 7.
    EXPECT_EQ(a.valor, QString::number(prox.toLongLong() + 1));
    // 2 x 12,5 = 25: the header total is written along with the item.
    EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {a.valor})), "25");
    EXPECT_EQ(valorNoBanco("select GRADE from PAPED where CODIGO = ?", {a.valor}).toString().trimmed(), "Não");
    EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where CODPED = ?", {a.valor})), "2");
    EXPECT_EQ(qtEstoque("P1", 1), "3");
}

TEST_F(EscritaPedido, ItemIgualTestaAQuantidadeInteiraEMoveSoADiferenca)
{
    // Takes 4 of the 6 in the first size, leaving the 2 that the next calls are tested against.
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), comGrade({"4"}), ctx(true));
    ASSERT_EQ(a, ResultadoRegra::Feito);
    EXPECT_EQ(qtEstoque("PG", 1), "2");
    // 3 in slot 1: the whole 3 is tested against the 2 left, although the item had 4.
    const ResultadoRegraCom<QString> maior = AcrescentaItem(cab(a.valor, true), comGrade({"3"}), ctx(true));
    // Moving just the difference would have given one pair back, yet the add is refused: the
    // availability test doesn't credit the 4 the item already holds.
    EXPECT_EQ(maior, ResultadoRegra::Recusado);
    EXPECT_EQ(maior.mensagem, "Estoque atual no tamanho 33 : 2\rQuantidade informada : 3\r\r"
                                        "Quantidade informada é maior que estoque atual.  Confirmação cancelada.");
    EXPECT_EQ(qtEstoque("PG", 1), "2");
    // 1 in slot 1 and 2 in slot 3: the item becomes 1/empty/2, stock moves by +3 and -2.
    ASSERT_EQ(AcrescentaItem(cab(a.valor, true), comGrade({"1", "", "2"}), ctx(true)), ResultadoRegra::Feito);
    // Same product, colour, type and grid, so the row is replaced and no second one appears.
    EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {a.valor}), 1);
    EXPECT_EQ(qtEstoque("PG", 1), "5");
    EXPECT_EQ(qtEstoque("PG", 3), "4");
    // The exit row follows the same differences as the stock: 4 - 3 = 1 in the first size, 0 + 2 =
    // 2 in the third.
    EXPECT_EQ(qtSaida("PG", 1), "1");
    EXPECT_EQ(qtSaida("PG", 3), "2");
}

TEST_F(EscritaPedido, CadaLiberacaoEhRegistradaComEtiquetaQueCabeNaColuna)
{
    // The tag is 500 plus the number of items, held at 999 so that it keeps three digits: 499
    // items reach 999 exactly, and 500 or 2000 stay there.
    struct {
        int itens;
        const char *tag;
    } const casos[] = {{0, "500"}, {1, "501"}, {499, "999"}, {500, "999"}, {2000, "999"}};
    for (const auto &c : casos)
        EXPECT_EQ(TagLiberacao(c.itens), c.tag) << c.itens;

    ContextoAcrescimo c = ctx();
    // Naming the user who released the price is what makes the add write a VLIBERAR row; the name
    // comes back in USUARIO2.
    c.usuarioLiberou = "CHEFE";
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "1", "9"), c);
    ASSERT_EQ(a, ResultadoRegra::Feito);
    // The same item again with another released price: recorded too.
    ASSERT_EQ(AcrescentaItem(cab(a.valor), semGrade("P1", "2", "8"), c), ResultadoRegra::Feito);
    // Read through the other connection, so that just committed records count, and in CODIGO order
    // so that the rows match the two adds.
    const auto rows = outra().linhas("select TIPO, USUARIO1, USUARIO2 from VLIBERAR where FLAG <> 3 and CODVENDA = ? order by CODIGO",
                                     {a.valor});
    ASSERT_EQ(rows.size(), 2u);
    // Both are 501: the first add counts the item it has just written, and the second replaces
    // that item, so the count stays at 1.
    EXPECT_EQ(rows[0][0].toString(), "501");
    EXPECT_EQ(rows[1][0].toString(), "501");
    EXPECT_EQ(rows[0][1].toString(), "TESTE");
    EXPECT_EQ(rows[0][2].toString(), "CHEFE");
}

TEST_F(EscritaPedido, UnidadeConvertidaTestaEBaixaNaUnidadeDoEstoque)
{
    ContextoAcrescimo c = ctx();
    // One UpK is worth 2 kg, so 3 of them take 6 from the stock: 100 - 6 = 94. The item row itself
    // keeps the 3 as typed.
    c.fator = Exato(2);
    c.unidEstoque = "KG";
    ItemPedido i = semGrade("PK", "3", "3");
    i.unid = "UpK";
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), i, c);
    ASSERT_EQ(a, ResultadoRegra::Feito);
    EXPECT_EQ(qtEstoque("PK", 1), "94");
    EXPECT_EQ(qtSaida("PK", 1), "6");
    EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where CODPED = ?", {a.valor})), "3");
    // Removal gives back 6 as well.
    ASSERT_EQ(ExcluiItem(a.valor, itemCodigo(a.valor, "PK"), false, Exato(2), QDate(2024, 5, 17)), ResultadoRegra::Feito);
    // The item holds 3, not 6, so the removal depends on the caller passing the factor used in the
    // add. With a factor of 1 just 3 kg would come back.
    EXPECT_EQ(qtEstoque("PK", 1), "100");
    EXPECT_EQ(qtSaida("PK", 1), "0");
    EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {a.valor})), "0");
}

// A third of a kilogram stays a third: 30 of them take exactly 10 kg off the stock and give
// exactly 10 back (through a factor kept to four decimals it was 9,999 each way).
TEST_F(EscritaPedido, UnidadeDeUmTercoBaixaExata)
{
    // Declares TR as a submultiple of the kilogram, three to one, so that the factor comes from
    // the unit table and not from the test.
    insere("UNID", {"UNID", "PADRAO", "SUBMULT", "VALOR", "FLAG"}, {"TR", "KG", "Sim", 3, 1});
    ContextoAcrescimo c = ctx();
    // The factor is kept as an exact fraction, so 30 x 1/3 is 10 with no remainder. The same
    // c.fator goes to the removal below, which makes both movements equal.
    c.fator = FModuleSif->FatorKg(QString::number(cliente), "PK", tipo, "TR", "KG");
    c.unidEstoque = "KG";
    ItemPedido i = semGrade("PK", "30", "3");
    i.unid = "TR";
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), i, c);
    ASSERT_EQ(a, ResultadoRegra::Feito);
    EXPECT_EQ(qtEstoque("PK", 1), "90");
    EXPECT_EQ(qtSaida("PK", 1), "10");
    ASSERT_EQ(ExcluiItem(a.valor, itemCodigo(a.valor, "PK"), false, c.fator, QDate(2024, 5, 17)), ResultadoRegra::Feito);
    EXPECT_EQ(qtEstoque("PK", 1), "100");
    EXPECT_EQ(qtSaida("PK", 1), "0");
}

TEST_F(EscritaPedido, RemocaoDeOutroDiaDevolveSoAoEstoque)
{
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "2"), ctx());
    ASSERT_EQ(a, ResultadoRegra::Feito);
    // The removal is dated one day after the debit. The 2 pairs return to the stock (3 + 2 = 5),
    // but the exit row of the earlier day isn't reduced.
    ASSERT_EQ(ExcluiItem(a.valor, itemCodigo(a.valor, "P1"), false, Exato(1), QDate(2024, 5, 18)), ResultadoRegra::Feito);
    EXPECT_EQ(qtEstoque("P1", 1), "5");
    EXPECT_EQ(qtSaida("P1", 1), "2");   // the exit row of the 17th stays
}

TEST_F(EscritaPedido, TaxaDeFinanciamentoEmTodosOsItensEOsTotais)
{
    // The financed price is price x (100 + rate) / 100, so 10 at 10 % gives 11, and a zero rate
    // returns the price as it is.
    EXPECT_EQ(PrecoFinanciado(F("10"), F("10")), F("11"));
    EXPECT_EQ(PrecoFinanciado(F("3.3333"), F("2.5")), F("3.4166"));   // 3,41663... to four decimals
    EXPECT_EQ(PrecoFinanciado(F("10"), Fixo()), F("10"));
    EXPECT_EQ(TaxaFinanc(pgtoPrazo), F("10"));

    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "2", "10"), ctx());
    ASSERT_EQ(AcrescentaItem(cab(a.valor), semGrade("PK", "3", "3"), ctx()), ResultadoRegra::Feito);
    // Applies the rate to the items already in the order, each on its own gross price, and then
    // redoes the totals: 10 becomes 11 and 3 becomes 3,3.
    ASSERT_EQ(AplicaTxFinanc(a.valor, pgtoPrazo, "PRAZO 10", F("10")), ResultadoRegra::Feito);
    EXPECT_EQ(texto(valorNoBanco("select VRLIQ from PAPEDITEM where CODPED = ? and CODPROD = 'P1'", {a.valor})), "11");
    EXPECT_EQ(texto(valorNoBanco("select VRLIQ from PAPEDITEM where CODPED = ? and CODPROD = 'PK'", {a.valor})), "3,3");
    // The gross total ignores the rate: 2 x 10 + 3 x 3 = 29. The net one is built from the
    // financed prices: 2 x 11 + 3 x 3,3 = 31,9.
    EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {a.valor})), "29");
    EXPECT_EQ(texto(valorNoBanco("select VRLIQ from PAPED where CODIGO = ?", {a.valor})), "31,9");
    EXPECT_EQ(valorNoBanco("select PGTO from PAPED where CODIGO = ?", {a.valor}).toString(), "PRAZO 10");
}

// ---------------------------------------------------------------------------------------
// Deletion

TEST_F(EscritaPedido, ExclusaoDevolvePorTamanhoESoComAConfiguracao)
{
    // The order takes 2 from the first size and 5 from the third. With the setting on, both return
    // and the sizes are back at 6; with it off they stay at 4 and 1, and the exit row keeps its 2.
    struct {
        const char *baixaEst;
        const char *estoque1, *estoque2, *estoque3, *saida1;
    } const casos[] = {{"Sim", "6", "6", "6", "0"}, {"Não", "4", "6", "1", "2"}};
    for (const auto &c : casos) {
        // Both rounds must start from the same stock and an empty exit table, since they share one
        // database.
        executa("update PAESTOQUE set QT1 = 6, QT2 = 6, QT3 = 6 where CODPROD = 'PG'");
        executa("delete from PASAIDA");
        // The add needs the setting on to debit at all. It is switched to the value of the case
        // after the add, so that just the deletion sees it.
        Controle::GravaNoControle("PAPedBaixaEst", "Sim");
        const ResultadoRegraCom<QString> a = AcrescentaItem(cab(QString(), true), comGrade({"2", "", "5"}), ctx(true));
        ASSERT_EQ(a, ResultadoRegra::Feito);
        Controle::GravaNoControle("PAPedBaixaEst", QString::fromUtf8(c.baixaEst));
        ASSERT_EQ(ExcluiPedido(a.valor, true, {}, QDate(2024, 5, 17)), ResultadoRegra::Feito);
        EXPECT_EQ(qtEstoque("PG", 1), c.estoque1) << c.baixaEst;
        EXPECT_EQ(qtEstoque("PG", 2), c.estoque2) << c.baixaEst;
        EXPECT_EQ(qtEstoque("PG", 3), c.estoque3) << c.baixaEst;
        EXPECT_EQ(qtSaida("PG", 1), c.saida1) << c.baixaEst;
        EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3 and CODIGO = ?", {a.valor}), 0);
        EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {a.valor}), 0);
    }
}

TEST_F(EscritaPedido, ExclusaoRecusaDocumentoQuitadoOuComValorPorContaSemApagarNada)
{
    struct {
        const char *baixa, *conta;
        const char *motivo;
    } const casos[] = {{"Sim", "0", "Documento já foi dado baixa."}, {"Não", "10", "Documento já recebeu valor por conta."}};
    // Numbers the documents and cheques so that the two rounds don't repeat a code: A1 and B1,
    // then A2 and B2.
    int n = 0;
    for (const auto &c : casos) {
        const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "1"), ctx());
        ASSERT_EQ(a, ResultadoRegra::Feito);
        // An open document goes in before the one that blocks the deletion. If the rule deleted
        // while still checking, this one would be gone and the count of 2 below would fail.
        receber(a.valor, QStringLiteral("A%1").arg(++n));
        receber(a.valor, QStringLiteral("B%1").arg(n), c.baixa, c.conta);
        cheque(a.valor, QStringLiteral("%1").arg(n));
        // Read again in each round because the refused orders stay and keep their pair: 4 in the
        // first round, 3 in the second.
        const QString estoque = qtEstoque("P1", 1);
        const ResultadoRegra r = ExcluiPedido(a.valor, false, {}, QDate(2024, 5, 17));
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.tipoMsg, TipoMsg::Cuidado);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.motivo))) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.endsWith("Exclusão cancelada.")) << r.mensagem.toStdString();
        // Documents are tied to an order by its number followed by "-PD", the link receber and
        // cheque write. The deletion must find them by that same text.
        EXPECT_EQ(conta("select count(*) from REC where FLAG <> 3 and CODVINC = ?", {a.valor + "-PD"}), 2);
        EXPECT_EQ(conta("select count(*) from RCH where FLAG <> 3 and CODVINC = ?", {a.valor + "-PD"}), 1);
        EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {a.valor}), 1);
        EXPECT_EQ(qtEstoque("P1", 1), estoque);
    }
    // Open documents go with the order.
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "1"), ctx());
    receber(a.valor, "C1");
    cheque(a.valor, "9");
    const ResultadoRegra r = ExcluiPedido(a.valor, false, {}, QDate(2024, 5, 17));
    ASSERT_EQ(r, ResultadoRegra::Feito) << r.mensagem.toStdString();
    EXPECT_EQ(conta("select count(*) from REC where FLAG <> 3 and CODVINC = ?", {a.valor + "-PD"}), 0);
    EXPECT_EQ(conta("select count(*) from RCH where FLAG <> 3 and CODVINC = ?", {a.valor + "-PD"}), 0);
}

TEST_F(EscritaPedido, ExclusaoRecusaPedidoConfirmado)
{
    pedido("900", false);
    // A confirmation header alone is enough to block the deletion. Order 901 below has just a
    // confirmed item and gets the other message, so both tables are consulted.
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "FLAG"}, {1, "01", "900", 1});
    EXPECT_EQ(RecusaExclusao("900"), "Pedido já tem confirmação.  Exclusão cancelada.");
    pedido("901", false);
    insere("PAPEDITEMC", {"CODPED", "CODPROD", "CODCOR", "CODTIPO", "FLAG"}, {"901", "P1", "007", tipo, 1});
    EXPECT_EQ(RecusaExclusao("901"), "Pedido já tem item confirmado.  Exclusão cancelada.");
    // An empty text means there is no objection; 902 has no confirmation rows, nor even an order
    // inserted here.
    EXPECT_EQ(RecusaExclusao("902"), QString());
}

// ---------------------------------------------------------------------------------------
// Copy

TEST_F(EscritaPedido, CopiaInteiraComObservacaoTodaEBaixaDeEstoque)
{
    // A long note, to show that the copy carries it whole and doesn't cut it.
    const QString obs = QString(180, QLatin1Char('X'));
    pedido("700", false, 1, obs, cliente);
    item("700", "P1", "007", tipo, "", {"2,5"}, "10");
    // A generator value a live order already has is skipped.
    const QString prox = QString::number(valorNoBanco("select gen_id(Gen_PAPed, 0) from rdb$database").toLongLong() + 1);
    pedido(prox, false);
    // The copy gets its number as a new order does, skipping live ones, and debits the stock for
    // the copied items: 5 - 2,5 leaves 2,5, with 2,5 in the exit row.
    const ResultadoRegraCom<QString> c = CopiaPedido("700", false, QDate(2024, 5, 17), {}, NomesTamanhoEstoque());
    ASSERT_EQ(c, ResultadoRegra::Feito);
    EXPECT_EQ(c.valor, QString::number(prox.toLongLong() + 1));
    EXPECT_EQ(valorNoBanco("select OBS from PAPED where CODIGO = ?", {c.valor}).toString(), obs);
    EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where FLAG <> 3 and CODPED = ?", {c.valor})), "2,5");
    EXPECT_EQ(qtEstoque("P1", 1), "2,5");
    EXPECT_EQ(qtSaida("P1", 1), "2,5");
}

TEST_F(EscritaPedido, CopiaComTamanhoSemEstoqueEhRecusadaInteira)
{
    pedido("710", true, 1, QString(), cliente);
    item("710", "PG", "007", tipo, "G12", {"3", "", "3"}, "20");
    item("710", "P1", "007", tipo, "G12", {"1"}, "10");
    // The P1 row is seeded without grid, but here the product is an item of a grid order, so its
    // stock row is changed to match.
    executa("update PAESTOQUE set GRADE = 'Sim' where CODPROD = 'P1'");
    // The first size has enough (6 for 3) and just the third falls short (2 for 3), so the
    // shortage appears after a size that passes.
    executa("update PAESTOQUE set QT3 = 2 where CODPROD = 'PG'");
    const int pedidos = conta("select count(*) from PAPED where FLAG <> 3");
    const ResultadoRegraCom<QString> c = CopiaPedido("710", true, QDate(2024, 5, 17), {}, NomesTamanhoEstoque());
    EXPECT_EQ(c, ResultadoRegra::Recusado);
    EXPECT_EQ(c.mensagem, "Estoque atual no tamanho 35 : 2\rQuantidade informada : 3\r\r"
                                    "Quantidade informada é maior que estoque atual.  Confirmação cancelada.");
    // The whole copy is given up: no new order, and neither the first size of PG nor P1, which had
    // stock, is debited.
    EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3"), pedidos);
    EXPECT_EQ(qtEstoque("PG", 1), "6");
    EXPECT_EQ(qtEstoque("P1", 1), "5");
    EXPECT_EQ(conta("select count(*) from PASAIDA"), 0);
}

TEST_F(EscritaPedido, PedidoComLoteRecusaItemNovoEMantemAsQuantidades)
{
    const ResultadoRegraCom<QString> a = AcrescentaItem(cab(), semGrade("P1", "2", "10"), ctx());
    ASSERT_EQ(a, ResultadoRegra::Feito);
    ContextoAcrescimo c = ctx();
    // With the lot locked, the add refuses products that aren't in the order yet and lets an
    // existing item change its price but not its quantity.
    c.loteTravado = true;
    c.lote = "44";
    const ResultadoRegraCom<QString> novo = AcrescentaItem(cab(a.valor), semGrade("PK", "1", "3"), c);
    EXPECT_EQ(novo, ResultadoRegra::Recusado);
    EXPECT_EQ(novo.mensagem, "Lote : 44\rPedido já tem lote registrado.\r\rInclusão de novo item negada!");
    EXPECT_EQ(novo.tipoMsg, TipoMsg::Cuidado);
    EXPECT_EQ(qtEstoque("PK", 1), "100");
    // The existing item: its price follows, its quantity and the stock stay.
    ASSERT_EQ(AcrescentaItem(cab(a.valor), semGrade("P1", "4", "12"), c), ResultadoRegra::Feito);
    // The 4 passed in is ignored: the item stays at 2 and the stock at 5 - 2 = 3, while the price
    // goes from 10 to 12.
    EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where FLAG <> 3 and CODPED = ?", {a.valor})), "2");
    EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPEDITEM where FLAG <> 3 and CODPED = ?", {a.valor})), "12");
    EXPECT_EQ(qtEstoque("P1", 1), "3");
}

TEST_F(EscritaPedido, CorCompostaSemLinhaDeEstoqueERecusadaComBaixa)
{
    ItemPedido i = comGrade({"3"});
    // No stock row has this colour. As the fixture turns the stock debit on, the add can't find
    // what to debit and must refuse before it opens the order.
    i.codCor = "E05";
    const ResultadoRegraCom<QString> r = AcrescentaItem(cab(QString(), true), i, ctx(true));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, "Produto não localizado no estoque.  Confirmação cancelada.");
    EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3"), 0);
}

// The financed price over seeded prices (two to four decimals, large, zero) and rates:
// price x (100 + rate) / 100, rounded once to four decimals with an exact half to the even
// neighbour; the price itself when either is zero.  The reference works on integer counts.
TEST(PrecoFinanciadoPropriedade, UmaSoArredondamentoParaPar)
{
    // A fixed seed makes each run test the same pairs. The draw uses a plain remainder because the
    // results of the standard distributions may differ between libraries.
    std::mt19937_64 g(606);
    auto ate = [&](qint64 n) { return qint64(g() % quint64(n)); };
    for (int i = 0; i < 20000; ++i) {
        const int tipo = int(ate(6));
        // Prices are counts of ten-thousandths: a factor of 100 gives two decimals, 10 gives
        // three, and no factor four. The large kind reaches almost 10^16 counts, about a trillion
        // in money.
        const qint64 brutoPreco = tipo == 0 ? 0 : tipo == 1 ? ate(100000000) * 100 : tipo == 2 ? ate(100000000) * 10
                                  : tipo == 3 ? ate(1000000000) : tipo == 4 ? ate(100000000000000LL) * 100
                                                                            : (2 * ate(1000000) + 1) * 2;   // x,xxx2 x 2,5 %: a half at the fifth decimal
        // Rates are ten-thousandths as well: 25000 is 2,5 %, and the others run from 0 to 20,00 %
        // in steps of 0,01, with at least one draw in eight forced to zero.
        const qint64 brutoTaxa = tipo == 5 ? 25000 : (ate(8) == 0 ? 0 : ate(2001) * 100);
        const Fixo preco = Fixo::deBruto(brutoPreco), taxa = Fixo::deBruto(brutoTaxa);
        Fixo esperado = preco;
        if (!preco.ehZero() && !taxa.ehZero()) {
            // Exact: preco x (100 + taxa) / 100 in ten-thousandths = bruto x (1000000 + brutoTaxa) / 1000000.
            const __int128 num = __int128(brutoPreco) * (1000000 + brutoTaxa);
            // The product can pass 10^22, far beyond 64 bits, hence __int128. No count is
            // negative, so the division rounds down and the remainder lies between 0 and 999999.
            __int128 q = num / 1000000;
            const __int128 r = num % 1000000;
            // Rounds up above the half, and at the exact half just when q is odd. For 10,0020 at
            // 2,5 %: 100020 x 1025000 gives q = 102520 and r = 500000, an exact half with q even,
            // so the result stays at 10,2520.
            if (2 * r > 1000000 || (2 * r == 1000000 && q % 2 != 0))
                ++q;
            esperado = Fixo::deBruto(qint64(q));
        }
        ASSERT_EQ(PrecoFinanciado(preco, taxa), esperado) << preco.paraTexto().toStdString() << " " << taxa.paraTexto().toStdString();
    }
    // The case: the order entry and the partial confirmation now both give this.
    EXPECT_EQ(PrecoFinanciado(Fixo::deTexto("10,0020"), Fixo::deTexto("2,5")), Fixo::deTexto("10,252"));
}

} // namespace
