// Confirmation rules of raw-material purchase orders: the total confirmation with and
// without stock posting, its refusals and two stations at once; partial confirmations with
// the open quantity, the posting of a change on the day it is made, the reversal of a
// removed item on today's entry row, the codes, and nothing half-written on a refusal.

#include "purchasing/test_pedido_mp_comum.h"

#include "core/db/conexao.h"
#include "core/db/transacao.h"

using namespace vx;
using namespace vx::confmp;

namespace {

// The entry sums and the partial items are fixed to supplier 1, so a test about another supplier
// has to write and read those rows itself. Rows with Flag 3 count as deleted and are left out of
// both sums and stock.
class ConfMPRegras : public teste::CompraMP {
protected:
    // The lock wait is set through a static call, so a value changed inside a test would outlive
    // it. It goes back to 5 here because TearDown also runs after a failed assertion.
    void TearDown() override
    {
        db::Transacao::setEsperaTrava(5);
        CompraMP::TearDown();
    }
    // The day is the same 17/05/2024 that the tests put in their entry rows and queries. The
    // callbacks of the data stay unset unless a test assigns them.
    DadosConfTotal total(const QString &ped, int fornec)
    {
        DadosConfTotal d;
        d.codPed = ped;
        d.codFornec = fornec;
        d.dia = QDate(2024, 5, 17);
        return d;
    }
    // One line of order 7 at a price of 10 per unit, so 20 units make a header value of 200. Only
    // the first size is filled. With nova the code is opened as a new confirmation; without it the
    // stored confirmation is altered. A test on another product must change both codProd and prod.
    ItemParcial parcial(const QString &conf, const char *qt, const QDate &dia, bool nova = false)
    {
        ItemParcial it;
        it.codConf = conf;
        it.codPed = "7";
        it.codFornec = 1;
        it.fornec = "CURTUME A";
        it.codProd = "COURO";
        it.prod = "DESC COURO";
        it.codCor = 5;
        it.codTipo = 1;
        it.vrBruto = F("10");
        it.vrLiq = F("10");
        it.qt[0] = F(qt);
        it.dia = dia;
        it.nova = nova;
        return it;
    }
    // A sum and not a single row, so postings and negative reversals of the same day net out. The
    // first arg fills the column number, and the second call then fills the two markers left,
    // product and day.
    Fixo entrada(const char *prod, const QDate &dia, int slot = 1)
    {
        return num(QStringLiteral("select sum(Qt%1) from MPEnt where Flag <> 3 and CodFornec = 1 and CodProd = '%2'"
                                  " and DtLanc = '%3'")
                       .arg(slot)
                       .arg(QString::fromLatin1(prod), dia.toString(Qt::ISODate)));
    }
    // Reads one row without colour or type in the filter, so it suits only products with a single
    // live stock row.
    Fixo estoque(const char *prod, int slot = 1)
    {
        return num(QStringLiteral("select Qt%1 from MPEstoque where Flag <> 3 and CodProd = '%2'")
                       .arg(slot)
                       .arg(QString::fromLatin1(prod)));
    }
};


TEST_F(ConfMPRegras, TotalComBaixaSomaNaEntradaDoDiaENoEstoque)
{
    // "Sim" switches the stock posting on. The tests that leave this call out expect entry and
    // stock to stay as they were.
    controle("Sim");
    pedidoMP("7", 1, true, "150", "150");
    itemMP("7", 1, "SOLA", {"10", "5"});
    // The day's row of this supplier already holds an entry of the stock forms: they add up.
    insere("MPENT", {"CODPROD", "PROD", "CODFORNEC", "CODCOR", "CODTIPO", "QT1", "DTLANC", "GRADE", "FLAG"},
           {"SOLA", "DESC SOLA", 1, 5, 1, "2", QDate(2024, 5, 17), "Sim", 1});
    // Both callbacks and the returned value must come to 1 for the single item of this order.
    int verif = 0, grav = 0;
    DadosConfTotal d = total("7", 1);
    d.verificado = [&](int) { ++verif; };
    d.gravado = [&](int) { ++grav; };
    const ResultadoRegraCom<int> r = ConfirmaTotal(d);
    EXPECT_EQ(r, ResultadoRegra::Feito);
    EXPECT_EQ(r.valor, 1);
    EXPECT_EQ(verif, 1);
    EXPECT_EQ(grav, 1);
    // The 2 already entered plus the 10 confirmed give 12. Size 2 had nothing on that row and
    // becomes 5.
    EXPECT_EQ(entrada("SOLA", QDate(2024, 5, 17), 1), F("12"));
    EXPECT_EQ(entrada("SOLA", QDate(2024, 5, 17), 2), F("5"));
    EXPECT_EQ(entrada("SOLA", QDate(2024, 5, 17), 3), F("0"));
    // Still one row: the posting adds to the day's row of the same key instead of inserting a
    // second one.
    EXPECT_EQ(conta("select count(*) from MPEnt where Flag <> 3"), 1);
    // Stock shows 10 and not 12, because the earlier entry of 2 was inserted straight into the
    // entry table and never went through stock.
    EXPECT_EQ(estoque("SOLA", 1), F("10"));
    EXPECT_EQ(estoque("SOLA", 2), F("5"));
    EXPECT_EQ(conta("select count(*) from MPPedC where Flag <> 3 and Codigo = 'CT' and CodPed = '7' and CodFornec = 1"
                    " and DtConf = '2024-05-17' and VrLiq = 150"),
              1);
    // A size that was not ordered stays null in the confirmed item; it is not turned into 0.
    EXPECT_EQ(conta("select count(*) from MPPedItemC where Flag <> 3 and CodConf = 'CT' and Qt1 = 10 and Qt2 = 5"
                    " and Qt3 is null"),
              1);
}

TEST_F(ConfMPRegras, TotalSemBaixaSoMexeNasConfirmacoes)
{
    pedidoMP("7", 1, true);
    itemMP("7", 1, "SOLA", {"10", "5"});
    itemMP("7", 1, "COURO", {"3"});
    EXPECT_EQ(ConfirmaTotal(total("7", 1)), ResultadoRegra::Feito);
    // Each of the two products gets its own confirmed item, although nothing is posted.
    EXPECT_EQ(conta("select count(*) from MPPedItemC where Flag <> 3 and CodConf = 'CT'"), 2);
    EXPECT_EQ(conta("select count(*) from MPEnt"), 0);
    EXPECT_EQ(estoque("SOLA"), F("0"));
    EXPECT_EQ(estoque("COURO"), F("0"));
}

TEST_F(ConfMPRegras, TotalRecusadoNadaGrava)
{
    controle("Sim");
    struct Caso {
        const char *nome;
        const char *ped;
        int fornec;
        const char *msg;
    } const casos[] = {
        {"sem itens", "1", 1, MsgSemItem},
        {"item já confirmado em parte", "2", 1, MsgJaTemItemConfirmado},
        {"pedido de outro fornecedor", "3", 1, MsgSemItem},
    };
    // Order 1 has a header and no items at all.
    pedidoMP("1", 1, false);
    pedidoMP("2", 1, false);
    itemMP("2", 1, "COURO", {"4"});
    // An item confirmed under "01", 1 of the 4 ordered, without any confirmation header. The item
    // row alone is enough to stop the total confirmation.
    itemMP("2", 1, "COURO", {"1"}, "10", "MPPEDITEMC", "01");
    // Order 3 exists, but for supplier 2. Asked for with supplier 1, it is refused with the same
    // message as an order without items.
    pedidoMP("3", 2, false);
    itemMP("3", 2, "COURO", {"4"});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRegraCom<int> r = ConfirmaTotal(total(c.ped, c.fornec));
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.msg));
        EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
    }
    // No Flag filter here: even a row written and then marked as deleted would fail the check.
    EXPECT_EQ(conta("select count(*) from MPPedC"), 0);
    EXPECT_EQ(conta("select count(*) from MPPedItemC where CodConf = 'CT'"), 0);
    EXPECT_EQ(conta("select count(*) from MPEnt"), 0);
    // Another supplier's confirmed order 7 does not stop this supplier's order 7.
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"4"});
    pedidoMP("7", 2, false);
    confMP("CT", "7", 2);
    EXPECT_EQ(ConfirmaTotal(total("7", 1)), ResultadoRegra::Feito);
}

TEST_F(ConfMPRegras, DuasEstacoesConfirmamAoMesmoTempoUmaConsegue)
{
    controle("Sim");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"4"});
    // The second confirmation runs inside the callback of the first, so the lock can't be released
    // while it waits. With 0 it gives up at once.
    db::Transacao::setEsperaTrava(0);
    ResultadoRegraCom<int> outraEstacao;
    DadosConfTotal d = total("7", 1);
    // While this station holds the order, the other one tries the same confirmation.
    d.aposBloqueio = [&] {
        teste::GravadorMensagens m2;
        outraEstacao = ConfirmaTotal(total("7", 1), &outra());
    };
    EXPECT_EQ(ConfirmaTotal(d), ResultadoRegra::Feito);
    // A lock held by another station is a conflict, which may be tried again; an order already
    // confirmed is a refusal, as the later attempt shows.
    EXPECT_EQ(outraEstacao, ResultadoRegra::Conflito);
    EXPECT_EQ(outraEstacao.mensagem, MsgRegistroAlteradoPorOutro());
    EXPECT_EQ(conta("select count(*) from MPPedC where Flag <> 3 and Codigo = 'CT'"), 1);
    // One confirmed item and a stock of 4, not 8, show that the losing station left nothing
    // behind.
    EXPECT_EQ(conta("select count(*) from MPPedItemC where Flag <> 3"), 1);
    EXPECT_EQ(estoque("COURO"), F("4"));
    // Afterwards the other station finds the order confirmed.
    const ResultadoRegraCom<int> depois = ConfirmaTotal(total("7", 1), &outra());
    EXPECT_EQ(depois, ResultadoRegra::Recusado);
    EXPECT_EQ(depois.mensagem, QString::fromUtf8(MsgJaTemItemConfirmado));
    EXPECT_EQ(estoque("COURO"), F("4"));
}

TEST_F(ConfMPRegras, QuantidadeAbertaECodigos)
{
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    // Without confirmations the next code is "01" and the last one is an empty string.
    EXPECT_EQ(ProximaConfirmacao("7", 1), QStringLiteral("01"));
    EXPECT_EQ(UltimaConfirmacao("7", 1), QString());
    EXPECT_EQ(GravaItemParcial(parcial("01", "30", QDate(2024, 5, 17), true)), ResultadoRegra::Feito);
    // Seen from "02", the 30 of "01" are taken off: 100 - 30 = 70. Seen from "01" itself its own
    // 30 are left out, so the whole 100 is open and the line can be retyped.
    EXPECT_EQ(QuantidadeAberta("7", 1, "02", "COURO", 5, 1)[0], F("70"));
    EXPECT_EQ(QuantidadeAberta("7", 1, "01", "COURO", 5, 1)[0], F("100"));
    EXPECT_EQ(ProximaConfirmacao("7", 1), QStringLiteral("02"));
    // The next code follows the highest one, not the number of confirmations: with "01" and "09"
    // stored it is "10", not "03".
    confMP("09", "7", 1);
    EXPECT_EQ(ProximaConfirmacao("7", 1), QStringLiteral("10"));
    // Another supplier's confirmations of its order 7 count nowhere here.
    confMP("15", "7", 2);
    EXPECT_EQ(ProximaConfirmacao("7", 1), QStringLiteral("10"));
    EXPECT_EQ(UltimaConfirmacao("7", 1), QStringLiteral("09"));
}

TEST_F(ConfMPRegras, ParcialReduzidaEmOutroDiaLancaDiferencaNesseDia)
{
    controle("Sim");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    const QDate d17(2024, 5, 17), d18(2024, 5, 18);
    EXPECT_EQ(GravaItemParcial(parcial("01", "30", d17, true)), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("COURO", d17), F("30"));
    EXPECT_EQ(estoque("COURO"), F("30"));
    // The stored 30 becomes 20, so the difference of -10 is posted on the 18th. The row of the
    // 17th keeps its 30, and the two days together give the stock of 20.
    EXPECT_EQ(GravaItemParcial(parcial("01", "20", d18)), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("COURO", d17), F("30"));
    EXPECT_EQ(entrada("COURO", d18), F("-10"));
    EXPECT_EQ(estoque("COURO"), F("20"));
    // The header follows the last save: its date moves to the 18th and its value is 20 x 10 = 200.
    EXPECT_EQ(conta("select count(*) from MPPedC where Flag <> 3 and Codigo = '01' and DtConf = '2024-05-18' and VrBruto = 200"),
              1);
    EXPECT_EQ(num("select Qt1 from MPPedItemC where Flag <> 3 and CodConf = '01'"), F("20"));
}

TEST_F(ConfMPRegras, ItemRemovidoEstornaNaEntradaDeHoje)
{
    controle("Sim");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    // An older entry row of the same supplier, product, colour and type.
    insere("MPENT", {"CODPROD", "PROD", "CODFORNEC", "CODCOR", "CODTIPO", "QT1", "DTLANC", "GRADE", "FLAG"},
           {"COURO", "DESC COURO", 1, 5, 1, "50", QDate(2024, 5, 2), "Não", 1});
    const QDate d16(2024, 5, 16), d17(2024, 5, 17), d02(2024, 5, 2);
    EXPECT_EQ(GravaItemParcial(parcial("01", "20", d16, true)), ResultadoRegra::Feito);
    // The quantity passed is 0; what is reversed is the stored 20, on the day passed with the
    // item.
    EXPECT_EQ(EliminaItemParcial(parcial("01", "0", d17)), ResultadoRegra::Feito);
    // Neither the older row nor the row of the original confirmation may change. Stock ends at 20
    // - 20 = 0, as the 50 were never posted to it.
    EXPECT_EQ(entrada("COURO", d02), F("50"));
    EXPECT_EQ(entrada("COURO", d16), F("20"));
    EXPECT_EQ(entrada("COURO", d17), F("-20"));
    EXPECT_EQ(estoque("COURO"), F("0"));
    EXPECT_EQ(conta("select count(*) from MPPedItemC where Flag <> 3"), 0);
    // The header stays, with totals 0.
    EXPECT_EQ(conta("select count(*) from MPPedC where Flag <> 3 and Codigo = '01' and VrBruto = 0"), 1);
}

TEST_F(ConfMPRegras, ParcialRecusadaNaoGravaNada)
{
    controle("Sim");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    itemMP("7", 1, "FIO", {"10"});
    // FIO is on the order but has no stock row, which a partial confirmation refuses while posting
    // is on.
    ItemParcial semEstoque = parcial("01", "5", QDate(2024, 5, 17), true);
    semEstoque.codProd = "FIO";
    semEstoque.prod = "DESC FIO";
    // Each refusal with its message and kind; the rule itself shows nothing.
    auto recusada = [](const ResultadoRegra &r, const QString &msg, TipoMsg tipo) {
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, msg);
        EXPECT_EQ(r.tipoMsg, tipo);
    };
    recusada(GravaItemParcial(semEstoque), QStringLiteral("Produto não localizado no estoque.  Confirmação cancelada."),
             TipoMsg::Erro);

    // The other station took "01" first: this one's new "01" is refused.
    EXPECT_EQ(GravaItemParcial(parcial("01", "5", QDate(2024, 5, 17), true), &outra()), ResultadoRegra::Feito);
    recusada(GravaItemParcial(parcial("01", "8", QDate(2024, 5, 17), true)), QString::fromUtf8(MsgConfirmacaoTomada),
             TipoMsg::Cuidado);

    // A confirmation linked to a fiscal document, or an order confirmed totally, is closed.
    executa("update MPPedC set CodDF = '123' where Codigo = '01'");
    // Not marked as new, so the code already in use can't be the reason: the fiscal document is.
    recusada(GravaItemParcial(parcial("01", "8", QDate(2024, 5, 17))), MsgConfirmacaoComDF("7", "01", "123"),
             TipoMsg::Cuidado);
    confMP("CT", "7", 1);
    // Code "02" is free, which leaves the total confirmation as the only reason to refuse.
    recusada(GravaItemParcial(parcial("02", "8", QDate(2024, 5, 17), true)),
             QStringLiteral("Pedido teve confirmação total.\r\rConfirmação parcial cancelada!"), TipoMsg::Cuidado);
    EXPECT_TRUE(msgs.vazio());

    // What is left is the other station's save alone: one item of 5, stock 5 and one entry row.
    EXPECT_EQ(conta("select count(*) from MPPedItemC where Flag <> 3"), 1);
    EXPECT_EQ(num("select Qt1 from MPPedItemC where Flag <> 3"), F("5"));
    EXPECT_EQ(estoque("COURO"), F("5"));
    EXPECT_EQ(conta("select count(*) from MPEnt where Flag <> 3"), 1);
}

TEST_F(ConfMPRegras, EstoqueNoMaximoAvisa)
{
    controle("Sim");
    executa("update MPEstoque set EstMax = 0 where CodProd = 'COURO'");
    pedidoMP("7", 1, false);
    itemMP("7", 1, "COURO", {"100"});
    // A stock of 3 against a maximum of 0 only warns. The save is done and the message comes with
    // a successful result, so a caller must look at it then too.
    const ResultadoRegra r = GravaItemParcial(parcial("01", "3", QDate(2024, 5, 17), true));
    EXPECT_EQ(r, ResultadoRegra::Feito);
    EXPECT_EQ(r.mensagem, QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : 3\rEstoque máximo : 0"));
    EXPECT_EQ(r.tipoMsg, TipoMsg::Cuidado);
}

TEST_F(ConfMPRegras, TotalDeItemSemEstoqueLancaSoAEntrada)
{
    controle("Sim");
    pedidoMP("7", 1, false);
    // Unlike a partial one, the total confirmation accepts a product without a stock row and posts
    // just the entry. The order has no sizes, so the 0 of the second one is stored as null.
    itemMP("7", 1, "FIO", {"6", "0"});
    EXPECT_EQ(ConfirmaTotal(total("7", 1)), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("FIO", QDate(2024, 5, 17)), F("6"));
    EXPECT_EQ(conta("select count(*) from MPEnt where CodProd = 'FIO' and Grade = 'Não' and Qt2 is null"), 1);
    EXPECT_EQ(conta("select count(*) from MPEstoque where CodProd = 'FIO'"), 0);   // not created
}

TEST_F(ConfMPRegras, GradeComTamanhoEmBrancoMantemItemEEstoque)
{
    controle("Sim");
    pedidoMP("7", 1, true);
    itemMP("7", 1, "SOLA", {"10", "5"});
    ItemParcial it = parcial("01", "0", QDate(2024, 5, 17), true);
    it.codProd = "SOLA";
    it.prod = "DESC SOLA";
    it.comGrade = true;
    it.qt[0] = F("10");
    it.qt[1] = F("5");
    EXPECT_EQ(GravaItemParcial(it), ResultadoRegra::Feito);
    it.nova = false;
    it.qt[0] = std::nullopt;   // cleared: keeps its 10
    // Size 2 goes from 5 to 3 on the same day: the difference of -2 lands on the same entry row,
    // leaving 3 there and in stock.
    it.qt[1] = F("3");
    EXPECT_EQ(GravaItemParcial(it), ResultadoRegra::Feito);
    const auto r = outra().linhas("select Qt1, Qt2 from MPPedItemC where Flag <> 3 and CodConf = '01'");
    // Stops here when the row is missing, since the next lines index it.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(FixoDe(r[0][0]), F("10"));
    EXPECT_EQ(FixoDe(r[0][1]), F("3"));
    EXPECT_EQ(estoque("SOLA", 1), F("10"));
    EXPECT_EQ(estoque("SOLA", 2), F("3"));
    EXPECT_EQ(entrada("SOLA", QDate(2024, 5, 17), 2), F("3"));
}

} // namespace
