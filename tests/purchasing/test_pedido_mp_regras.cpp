// Purchase-order rules: the number without zeros, discounts and net price, items written
// with the header and totals in one transaction, the order named by number and supplier in
// every check, and the deletion of an order with its items as one transaction that ends.

#include "purchasing/test_pedido_mp_comum.h"

#include "core/db/conexao.h"

#include <stdexcept>

namespace vx::pedidomp {
namespace {

// Builds headers and items in memory and hands them straight to the rules, with no form between.
// The rules answer with a result and its message, and several tests check that they show nothing
// themselves.
class PedidoMPRegras : public teste::CompraMP {
protected:
    // Only supplier 1 is named CURTUME A; any other code gets the second name. The discounts are
    // left for the test to set.
    Cabecalho cab(const QString &codigo, int fornec, bool grade = false)
    {
        Cabecalho c;
        c.codigo = codigo;
        c.codFornec = fornec;
        c.fornec = fornec == 1 ? "CURTUME A" : "CURTUME B";
        c.data = QDate(2024, 5, 17);
        c.comGrade = grade;
        return c;
    }
    // The quantities fill the sizes from the first on, and an empty optional leaves its size
    // blank; the list may not be longer than the places in qt. Gross and net get the same price,
    // whatever the header's discounts.
    Item item(const QString &prod, std::initializer_list<std::optional<Fixo>> qts, const char *vr = "10")
    {
        Item it;
        it.codProd = prod;
        it.prod = QStringLiteral("DESC ") + prod;
        it.codCor = 5;
        it.codTipo = 1;
        it.vrBruto = F(vr);
        it.vrLiq = F(vr);
        int i = 0;
        for (const auto &q : qts)
            it.qt[size_t(i++)] = q;
        return it;
    }
};

TEST_F(PedidoMPRegras, NumeroSemZerosEDescontos)
{
    EXPECT_EQ(NumeroPedido("007"), QStringLiteral("7"));
    EXPECT_EQ(NumeroPedido(" 120 "), QStringLiteral("120"));
    // Anything other than digits gives an empty number, not the digits that could be read.
    EXPECT_EQ(NumeroPedido("7A"), QString());

    struct Caso {
        // With a first discount of 0 the second is ignored, so 0 and 5 leave 100. The last case
        // needs rounding: 33.33 x 0.93 = 30.9969, and x 0.97 = 30.066993, expected as 30.067.
        const char *unit, *d1, *d2, *liq;
    } const precos[] = {{"100", "10", "5", "85.5"}, {"100", "0", "5", "100"}, {"100", "10", "0", "90"},
                        {"33.33", "7", "3", "30.067"}};
    for (const Caso &c : precos)
        EXPECT_EQ(PrecoLiquido(F(c.unit), F(c.d1), F(c.d2)), F(c.liq)) << c.unit << " " << c.d1 << " " << c.d2;

    // 0 to 100 only: 1000 overflowed the six-character column, a negative one raised the price.
    struct Desc {
        const char *texto;
        bool aceito;
    } const descontos[] = {{"0", true}, {"10,5", true}, {"100", true}, {"100,01", false}, {"1000", false}, {"-5", false}};
    for (const Desc &d : descontos) {
        const ResultadoRegra r = ConfereDesconto(QString::fromLatin1(d.texto));
        EXPECT_EQ(r.feito(), d.aceito) << d.texto;
        // The message is empty exactly when the discount is accepted.
        EXPECT_EQ(r.mensagem, d.aceito ? QString() : QString::fromUtf8(MsgDescontoFaixa)) << d.texto;
    }
    const ResultadoRegra letras = ConfereDesconto(QStringLiteral("1x"));
    // Text that is no number is refused with its own message, apart from the range one.
    EXPECT_EQ(letras, ResultadoRegra::Recusado);
    EXPECT_EQ(letras.mensagem, QStringLiteral("O número informado não é um real válido."));
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(TextoDesconto(F("100")), QStringLiteral("100,00"));
    // The highest accepted discount, 100,00, takes exactly the six characters available.
    EXPECT_LE(TextoDesconto(F("100")).size(), 6);
}

TEST_F(PedidoMPRegras, ItemComCabecalhoETotaisEmUmaGravacao)
{
    Cabecalho c = cab("7", 1);
    c.desc1 = F("10");
    // No header exists yet: this one call creates it together with the item, with a gross total of
    // 3 x 100 = 300.
    EXPECT_EQ(GravaItem(c, item("COURO", {F("3")}, "100")), ResultadoRegra::Feito);
    EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and Codigo = '7' and CodFornec = 1"
                    " and Grade = 'Não' and Desc1 = '10,00' and VrBruto = 300"),
              1);
    // The same product, colour and type again changes the item; the totals follow.
    EXPECT_EQ(GravaItem(c, item("couro", {F("5")}, "100")), ResultadoRegra::Feito);
    // "couro" finds the item stored as "COURO", so there is still one row.
    EXPECT_EQ(conta("select count(*) from MPPedItem where Flag <> 3 and CodPed = '7' and CodFornec = 1"), 1);
    // The new quantity replaces the old one: 5 x 100 = 500, not 8 x 100.
    EXPECT_EQ(num("select VrBruto from MPPed where Flag <> 3 and Codigo = '7' and CodFornec = 1"), F("500"));
    // Order 7 of the other supplier is another order.
    EXPECT_EQ(GravaItem(cab("7", 2), item("COURO", {F("1")})), ResultadoRegra::Feito);
    EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and Codigo = '7'"), 2);
    // A supplier without orders gives "0", not an empty text.
    EXPECT_EQ(UltimoPedido(3), QStringLiteral("0"));
    pedidoMP("10", 1, false);
    EXPECT_EQ(UltimoPedido(1), QStringLiteral("10"));   // compared as numbers, not as text
}

TEST_F(PedidoMPRegras, GradeMantemTamanhoEmBrancoOuZero)
{
    const Cabecalho c = cab("8", 1, true);
    EXPECT_EQ(GravaItem(c, item("SOLA", {F("4"), F("6"), F("8")})), ResultadoRegra::Feito);
    // Only the first size brings a new value. The blank second and the zero third keep what was
    // stored, so 4, 6, 8 becomes 1, 6, 8.
    EXPECT_EQ(GravaItem(c, item("SOLA", {F("1"), std::nullopt, F("0")})), ResultadoRegra::Feito);
    const auto r = outra().linhas("select Qt1, Qt2, Qt3 from MPPedItem where Flag <> 3 and CodPed = '8'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(FixoDe(r[0][0]), F("1"));
    EXPECT_EQ(FixoDe(r[0][1]), F("6"));
    EXPECT_EQ(FixoDe(r[0][2]), F("8"));
}

TEST_F(PedidoMPRegras, ConfirmacaoTotalDoProprioFornecedorFechaOPedido)
{
    pedidoMP("7", 1, false);
    pedidoMP("7", 2, false);
    // The total confirmation is for supplier 2, whose order has the same number 7.
    confMP("CT", "7", 2);
    // Another supplier's order 7 confirmed totally does not close this one.
    EXPECT_FALSE(TemConfirmacaoTotal("7", 1));
    EXPECT_EQ(GravaItem(cab("7", 1), item("COURO", {F("1")})), ResultadoRegra::Feito);
    EXPECT_TRUE(msgs.vazio());
    // Its own total confirmation does, also when it came after the form loaded the order.
    confMP("CT", "7", 1);
    const ResultadoRegra r = GravaItem(cab("7", 1), item("COURO", {F("9")}));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(MsgAlteracaoNegada));
    // The kind of message travels with the result, so the caller can show it as a warning.
    EXPECT_EQ(r.tipoMsg, TipoMsg::Cuidado);
    EXPECT_TRUE(msgs.vazio());
    // The 1 written before the confirmation is still there, not the refused 9.
    EXPECT_EQ(num("select Qt1 from MPPedItem where Flag <> 3 and CodPed = '7' and CodFornec = 1"), F("1"));
}

TEST_F(PedidoMPRegras, ExclusaoMarcaPedidoEItens)
{
    pedidoMP("7", 1, false);
    for (const char *p : {"A", "B", "C"})
        itemMP("7", 1, QString::fromLatin1(p), {"1"});
    pedidoMP("7", 2, false);
    itemMP("7", 2, "A", {"1"});
    EXPECT_EQ(ExcluiPedido("7", 1), ResultadoRegra::Feito);
    EXPECT_TRUE(msgs.vazio());
    // Three items and one header are marked, 4 rows in all.
    EXPECT_EQ(conta("select count(*) from MPPedItem where Flag = 3 and CodFornec = 1")
                  + conta("select count(*) from MPPed where Flag = 3 and CodFornec = 1"),
              4);
    EXPECT_EQ(conta("select count(*) from MPPedItem where CodFornec = 1"), 3);   // none disappears
    // Order 7 of supplier 2 shares the number and stays live.
    EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and CodFornec = 2"), 1);
}

TEST_F(PedidoMPRegras, ExclusaoRecusadaPorConfirmacaoDoPedido)
{
    struct Caso {
        // A null msg marks the case where the deletion must succeed: confirmations that belong to
        // another supplier's order of the same number do not hold this one.
        const char *nome;
        bool cabecalho, item;
        int fornecConf;
        const char *msg;
    } const casos[] = {
        {"cabeçalho", true, false, 1, MsgJaTemConfirmacao},
        {"item", false, true, 1, MsgJaTemItemConfirmado},
        {"de outro fornecedor", true, true, 2, nullptr},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case takes a new number, so what an earlier case left in the tables cannot affect
        // it.
        const QString ped = QString::number(++n);
        pedidoMP(ped, 1, false);
        itemMP(ped, 1, "A", {"1"});
        if (c.cabecalho)
            confMP("01", ped, c.fornecConf);
        if (c.item)
            itemMP(ped, c.fornecConf, "A", {"1"}, "10", "MPPEDITEMC", "01");
        const ResultadoRegra r = ExcluiPedido(ped, 1);
        EXPECT_EQ(r, c.msg ? ResultadoRegra::Recusado : ResultadoRegra::Feito);
        EXPECT_EQ(r.mensagem, c.msg ? QString::fromUtf8(c.msg) : QString());
        EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and CodFornec = 1 and Codigo = '" + ped + "'"),
                  c.msg ? 1 : 0);
    }
}

TEST_F(PedidoMPRegras, ExclusaoTerminaEDesfazNumaFalha)
{
    pedidoMP("7", 1, false);
    for (const char *p : {"A", "B", "C"})
        itemMP("7", 1, QString::fromLatin1(p), {"1"});
    // The walk visits each item once and stops at a failure: nothing is left half-deleted.
    int visitas = 0;
    GanchosExclusao g;
    // Called after each item with the number done so far. Throwing at the second stops the
    // deletion with two of the three items already marked.
    g.aposItem = [&](int feitos) {
        ++visitas;
        if (feitos == 2)
            throw db::RegistroAlterado();
    };
    const ResultadoRegra r = ExcluiPedido("7", 1, nullptr, g);
    // The exception does not reach the caller; it comes back as a conflict with the message for a
    // record changed by someone else.
    EXPECT_EQ(r, ResultadoRegra::Conflito);
    EXPECT_EQ(visitas, 2);
    EXPECT_EQ(r.mensagem, MsgRegistroAlteradoPorOutro());
    // All three items are live again, so the two marks made before the failure were rolled back,
    // and the header was not touched either.
    EXPECT_EQ(conta("select count(*) from MPPedItem where Flag <> 3 and CodPed = '7'"), 3);
    EXPECT_EQ(conta("select count(*) from MPPed where Flag <> 3 and Codigo = '7'"), 1);
    // An order deleted at another station meanwhile is a conflict, not a success.
    executa("update MPPed set Flag = 3 where Codigo = '7'");
    EXPECT_EQ(ExcluiPedido("7", 1), ResultadoRegra::Conflito);
}

} // namespace
} // namespace vx::pedidomp
