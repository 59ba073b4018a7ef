// Confirmation records: codes and identifiers (a code taken in one step with the order
// locked), the open quantity, the stock debit with its unit factor and its reversal, the
// payment guard, the payment form's opening, and the commission and client-target rules.

#include "confirmation/confirmacao_regras.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/registro_servicos.h"
#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"
#include "confirmation/servicos_confirmacao.h"

using namespace vx;
using namespace vx::confirmacao;

namespace {

// Fixture over the sales tests' database. Its helpers write rows straight into the tables, so a
// test can set up states such as a cancelled confirmation or a missing order before calling the
// rule. Flag 3 marks a row as deleted, and the helpers default to 1.
class Confirmacao : public teste::Vendas {
protected:
    // Services go first, while the base fixture still stands: a test here registers a callback
    // that captures one of its local variables by reference, and it must not stay registered for
    // the next test.
    void TearDown() override
    {
        servicos::LimpaServicos();
        Vendas::TearDown();
    }
    // Takes the order before the confirmation code, the reverse of the column order below. An
    // empty coddf is stored as NULL, meaning no fiscal document was issued.
    void conf(const QString &ped, const QString &codigo, int id, int flag = 1, const QString &coddf = QString())
    {
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "CODDF", "DTCONF", "FLAG"},
               {id, codigo, ped, coddf.isEmpty() ? QVariant() : QVariant(coddf), QDate(2024, 5, 17), flag});
    }
    // A column name cannot be bound as a parameter, so it is spliced into the statement; pass
    // literals only. The value is bound. The update has no where clause, so it sets the column in
    // whatever rows CONTROLE holds.
    void controle(const QString &coluna, const QString &valor)
    {
        executa(QStringLiteral("update CONTROLE set %1 = ?").arg(coluna), {valor});
    }
    // Colour and type are fixed at 001, the same variant itemA() confirms, and the whole stock
    // sits in QT1. The unit matters when a test confirms in PR but keeps the stock in another
    // unit.
    void estoque(const QString &prod, const QString &qt1, const QString &unid = QStringLiteral("PR"))
    {
        insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QT1", "GRADE", "FLAG"},
               {prod, "PRODUTO " + prod, "001", "001", unid, qt1, "Não", 1});
    }
    // Reads one value and turns it into a Fixo, so that quantities compare as exact decimals with
    // F("...") rather than as text or floating point.
    Fixo noBanco(const QString &sql, const QVariantList &p = {})
    {
        const QVariant v = valorNoBanco(sql, p);
        return FixoDe(v);
    }
    // One line of order 1, product A, with a quantity in the first size slot only. codConf and id
    // should name the same PAPEDC row, which the tests insert with conf() first. The factor
    // converts the confirmed quantity to the stock unit; 1 leaves it as it is.
    ItemConfirmado itemA(const QString &codConf, int id, const char *qt, Exato fator = Exato(1))
    {
        ItemConfirmado ic;
        ic.codConf = codConf;
        ic.idConf = id;
        ic.item = {"1", "A", "001", "001", "G1"};
        ic.prod = "PRODUTO A";
        ic.unid = "PR";
        ic.vrBruto = F("10");
        ic.vrLiq = F("10");
        ic.qt[0] = F(qt);
        ic.fator = fator;
        return ic;
    }
};


// The next code follows the highest live one and does not fill gaps: with 01 and 03 taken it is
// 04, not 02. An order without confirmations starts at 01. Orders 2, 3 and 9 get no PAPED row
// here, because these two lookups are expected to work from the confirmations alone.
TEST_F(Confirmacao, ProximoCodigoEMaiorCodigo)
{
    pedido("1", false);
    conf("1", "01", 10);
    conf("1", "03", 11);
    EXPECT_EQ(ProximoCodigoParcial("1"), std::optional<QString>("04"));
    EXPECT_EQ(MaiorCodigo("1"), QStringLiteral("03"));

    conf("2", "01", 20);
    conf("2", "02", 21, 3);   // cancelled: its code is free again
    EXPECT_EQ(ProximoCodigoParcial("2"), std::optional<QString>("02"));
    EXPECT_EQ(ProximoCodigoParcial("9"), std::optional<QString>("01"));

    // A code that is not a number still counts as the highest and comes back unchanged.
    conf("3", "CT", 30);
    EXPECT_EQ(MaiorCodigo("3"), QStringLiteral("CT"));
    EXPECT_EQ(MaiorCodigo("9"), QString());
}

// Once a cancelled code is reused, two PAPEDC rows share order 2 and code 02, so order and code no
// longer identify a confirmation; the ID does.
TEST_F(Confirmacao, CodigoCanceladoReusadoSeparadoPeloID)
{
    pedido("2", false);
    conf("2", "01", 20);
    conf("2", "02", 21, 3);
    const auto nova = CriaConfirmacaoParcial("2", QString(), QDate(2024, 5, 17));
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova.valor.codigo, QStringLiteral("02"));
    EXPECT_NE(nova.valor.id, 21);
    // With true, the live ID comes first and the cancelled one after it, joined by a hyphen. With
    // false, only the live ID is returned, which is the one to use for finding items.
    EXPECT_EQ(AbrePAPedC("02", "2", true), QString::number(nova.valor.id) + QStringLiteral("-21"));
    EXPECT_EQ(AbrePAPedC("02", "2", false), QString::number(nova.valor.id));
    EXPECT_TRUE(msgs.vazio());
}

// Both calls ask for the next free code of order 5, the first through the second connection. The
// second call must already see 01 as taken and move on to 02.
TEST_F(Confirmacao, CodigoTomadoPorOutraEstacaoNaoSeRepete)
{
    pedido("5", false);
    const auto a = CriaConfirmacaoParcial("5", QString(), QDate(2024, 5, 17), &outra());   // the other station
    const auto b = CriaConfirmacaoParcial("5", QString(), QDate(2024, 5, 17));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a.valor.codigo, QStringLiteral("01"));
    EXPECT_EQ(b.valor.codigo, QStringLiteral("02"));
    EXPECT_NE(a.valor.id, b.valor.id);
    // A typed code another station already took is refused, nothing written.
    const ResultadoRegraCom<ConfirmacaoCriada> tomado = CriaConfirmacaoParcial("5", "1", QDate(2024, 5, 17));
    // The typed "1" is brought to two digits before the comparison, so it collides with the stored
    // 01, and the message shows the padded form.
    EXPECT_EQ(tomado, ResultadoRegra::Recusado);
    EXPECT_EQ(tomado.mensagem, QStringLiteral("Número do Pedido : 5\rNúmero da Confirmação : 01\r\r"
                                           "Confirmação já existe.  Inclusão negada."));
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedC where CodPed = '5'").toInt(), 2);
}

// Partial codes have two digits, so 99 is the last. After it there is no next code, and creating
// with a blank code returns the limit message instead of wrapping round or growing to three
// digits.
TEST_F(Confirmacao, CentesimaParcialRecusada)
{
    pedido("7", false);
    conf("7", "99", 70);
    EXPECT_EQ(ProximoCodigoParcial("7"), std::nullopt);
    EXPECT_EQ(CriaConfirmacaoParcial("7", QString(), QDate(2024, 5, 17)).mensagem,
              QString::fromUtf8(MsgLimiteParciais));
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedC where CodPed = '7'").toInt(), 1);
    // Typed codes outside 01 to 99: zero, letters and three digits. Each must be refused with a
    // message of its own, since the caller has nothing else to show.
    for (const char *ruim : {"00", "AB", "100"}) {
        const ResultadoRegraCom<ConfirmacaoCriada> n = CriaConfirmacaoParcial("7", ruim, QDate(2024, 5, 17));
        EXPECT_FALSE(n) << ruim;
        EXPECT_FALSE(n.mensagem.isEmpty()) << ruim;
    }
    EXPECT_TRUE(msgs.vazio());   // the rule shows nothing: its caller does
}

// Ordered 10 and 5. Leaving out confirmation 02, only 01 counts: 10 - 2 = 8 and 5 - 1 = 4. With no
// confirmation left out, 02 counts too: 10 - 2 - 3 = 5. Ignoring the grid adds the G2 row: 10 - 2
// - 3 - 1 = 4. The deleted row of 4 never enters the sum.
TEST_F(Confirmacao, QuantidadeEmAbertoDescontaAsOutrasConfirmacoes)
{
    pedido("1", true);
    insere("PAPEDITEMC", {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "QT2", "FLAG"},
           {1, "01", "1", "A", "001", "001", "G1", "2", "1", 1});
    insere("PAPEDITEMC", {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"},
           {2, "02", "1", "A", "001", "001", "G1", "3", 1});
    insere("PAPEDITEMC", {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"},
           {3, "03", "1", "A", "001", "001", "G1", "4", 3});   // deleted
    insere("PAPEDITEMC", {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"},
           {4, "04", "1", "A", "001", "001", "G2", "1", 1});   // another grid
    Quantidades ped{};
    ped[0] = F("10");
    ped[1] = F("5");
    const ItemConf it{"1", "A", "001", "001", "G1"};
    Quantidades q = QtAberta(it, ped, true, "02");
    EXPECT_EQ(q[0], F("8"));
    EXPECT_EQ(q[1], F("4"));
    q = QtAberta(it, ped, true, "");
    EXPECT_EQ(q[0], F("5"));
    q = QtAberta(it, ped, false, "");   // without the grid every grid counts
    EXPECT_EQ(q[0], F("4"));
}

// The item is confirmed in PR and the stock is kept in KG, with a factor of 1/2. Confirming 10
// debits 10 x 1/2 = 5, so the stock goes from 20 to 15 and the day's outgoing row shows 5, while
// the confirmed item keeps 10 in its own unit.
TEST_F(Confirmacao, BaixaComFatorEEstorno)
{
    controle("PACONFBAIXA", "Sim");
    controle("PAPEDBAIXAEST", "Não");
    pedido("1", false);
    item("1", "A", "001", "001", "G1", {"10"}, "10");
    estoque("A", "20", "KG");
    conf("1", "01", 40);

    ASSERT_EQ(GravaItemConfirmado(itemA("01", 40, "10", Exato::fracao(1, 2)), false, QDate(2024, 5, 17)), ResultadoRegra::Feito);
    EXPECT_EQ(noBanco("select QT1 from PAEstoque where CodProd = 'A' and Flag <> 3"), F("15"));
    EXPECT_EQ(noBanco("select QT1 from PASaida where CodProd = 'A' and Flag <> 3 and DtLanc = ? and Grade = 'Não'",
                      {QDate(2024, 5, 17)}),
              F("5"));
    EXPECT_EQ(noBanco("select QT1 from PAPedItemC where CodPed = '1' and Flag <> 3"), F("10"));
    EXPECT_EQ(valorNoBanco("select ID_CONF from PAPedItemC where CodPed = '1'").toInt(), 40);

    // The item's Codigo is read back from the table, because the reversal finds the row by that
    // key.
    const int cod = valorNoBanco("select Codigo from PAPedItemC where CodPed = '1' and Flag <> 3").toInt();
    // The reversal needs the same factor and date as the debit: 10 x 1/2 = 5 returns to the stock,
    // and the outgoing row of that day drops to 0. Another factor would give back a different
    // amount than was taken.
    ASSERT_EQ(ExcluiItemConfirmado(cod, false, Exato::fracao(1, 2), QDate(2024, 5, 17)), ResultadoRegra::Feito);
    EXPECT_EQ(noBanco("select QT1 from PAEstoque where CodProd = 'A' and Flag <> 3"), F("20"));
    EXPECT_EQ(noBanco("select QT1 from PASaida where CodProd = 'A' and Flag <> 3"), F("0"));
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedItemC where Flag <> 3").toInt(), 0);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join("|").toStdString();
}

// Of the pairs tried, the confirmation debits the stock when PACONFBAIXA is Sim and PAPEDBAIXAEST
// is Não, as in the test above. With both Sim, both Não or both blank it leaves the stock alone.
TEST_F(Confirmacao, SemBaixaConformeConfiguracao)
{
    struct Caso {
        const char *confBaixa, *pedBaixa;
    } const casos[] = {{"Sim", "Sim"}, {"Não", "Não"}, {"", ""}};
    pedido("1", false);
    // Ordered 100, so that three rounds of 30 stay within the order and the stock is the only
    // limit that could refuse them.
    item("1", "A", "001", "001", "G1", {"100"}, "10");
    estoque("A", "20");
    conf("1", "01", 40);
    for (const Caso &c : casos) {
        controle("PACONFBAIXA", QString::fromUtf8(c.confBaixa));
        controle("PAPEDBAIXAEST", QString::fromUtf8(c.pedBaixa));
        // Closed so that the next call reads the settings just written, not the row fetched in the
        // round before.
        FModule->IBDSControle->close();
        // More than the stock: neither tested nor debited.
        EXPECT_EQ(GravaItemConfirmado(itemA("01", 40, "30"), false, QDate(2024, 5, 17)), ResultadoRegra::Feito);
    }
    EXPECT_EQ(noBanco("select QT1 from PAEstoque where CodProd = 'A'"), F("20"));
    EXPECT_EQ(valorNoBanco("select count(*) from PASaida").toInt(), 0);
}

// Stock of 100 is ample, so the open quantity alone decides. After the first 4 of 6, only 2 are
// open and the second 4 is refused rather than cut down to 2. The final stock, 100 - 4 = 96, shows
// that the refused call debited nothing.
TEST_F(Confirmacao, DuasEstacoesNaoConfirmamOMesmoSaldo)
{
    controle("PACONFBAIXA", "Sim");
    pedido("1", true);
    item("1", "A", "001", "001", "G1", {"6"}, "10");
    estoque("A", "100");
    conf("1", "01", 40);
    conf("1", "02", 41);
    // What was open when both stations looked: 6.  The other station confirms 4 first.
    ASSERT_EQ(GravaItemConfirmado(itemA("01", 40, "4"), true, QDate(2024, 5, 17), false, &outra()), ResultadoRegra::Feito);
    // This station's 4 is tested again against what is open now (2) and refused whole.
    const ResultadoRegra r = GravaItemConfirmado(itemA("02", 41, "4"), true, QDate(2024, 5, 17));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_TRUE(r.mensagem.endsWith("Quantidade maior que a quantidade em aberto.  Inclusão negada."));
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedItemC where Flag <> 3").toInt(), 1);
    EXPECT_EQ(noBanco("select QT1 from PAEstoque where CodProd = 'A'"), F("96"));
}

// The order would allow 4 of its 10, but the stock holds 3.
TEST_F(Confirmacao, EstoqueInsuficienteNadaGravado)
{
    controle("PACONFBAIXA", "Sim");
    pedido("1", false);
    item("1", "A", "001", "001", "G1", {"10"}, "10");
    estoque("A", "3");
    conf("1", "01", 40);
    const ResultadoRegra r = GravaItemConfirmado(itemA("01", 40, "4"), false, QDate(2024, 5, 17));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_TRUE(r.mensagem.endsWith("Estoque insuficiente.  Inclusão negada."));
    // Counted without a Flag filter: no item row may remain, not even one marked deleted.
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedItemC").toInt(), 0);
    EXPECT_EQ(noBanco("select QT1 from PAEstoque where CodProd = 'A'"), F("3"));
}

// --- Payment guard -------------------------------------------------------------------------

TEST_F(Confirmacao, GuardaDoPagamento)
{
    // Each case fills the emptied tables through prepara and gives the exact message expected; an
    // empty one means the payment may still be changed.
    struct Caso {
        const char *nome;
        std::function<void(Confirmacao &)> prepara;
        const char *msg;   // "" passes
    };
    // CODVINC links a document to its confirmation as order-code, here 1234-02. The paid document
    // under 1234-01 must therefore not block. A cheque both returned and settled gets the returned
    // message, so that test comes before the settled one.
    const std::vector<Caso> casos{
        {"aberto",
         [this](Confirmacao &) {
             insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
                      {"D1", "1234-02", "BOLETO", QDate(2008, 1, 1), "10", "0", "Não", 1});
         },
         ""},
        {"baixado",
         [this](Confirmacao &) {
             insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
                      {"D1", "1234-02", "BOLETO", QDate(2008, 1, 1), "10", "0", "Sim", 1});
         },
         "Nº do Documento : D1\rTipo : BOLETO\r\rDocumento já foi dado baixa.\rAlteração no pagamento negada!"},
        {"por conta",
         [this](Confirmacao &) {
             insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
                      {"D2", "1234-02", "BOLETO", QDate(2008, 1, 1), "10", "2", "Não", 1});
         },
         "Nº do Documento : D2\rTipo : BOLETO\r\rDocumento já recebeu valor por conta.\rAlteração no pagamento negada!"},
        {"outra confirmação",
         [this](Confirmacao &) {
             insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
                      {"D3", "1234-01", "BOLETO", QDate(2008, 1, 1), "10", "0", "Sim", 1});
         },
         ""},
        {"devolvido e baixado",
         [this](Confirmacao &) {
             insere("RCH", {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "DEVOL", "BAIXA", "REP", "FLAG"},
                      {"1234-02", "001", "BANCO UM", "77", "000.045", QDate(2008, 1, 1), "5", "Sim", "Sim", "Não", 1});
         },
         "Banco : 001 - BANCO UM\rNº Cheque : 000.045\rNº Conta : 77\r\rCheque devolvido e não acertado com o cliente.\r"
         "Alteração no pagamento negada!"},
        {"compensado",
         [this](Confirmacao &) {
             insere("RCH", {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "DEVOL", "BAIXA", "REP", "FLAG"},
                      {"1234-02", "001", "BANCO UM", "77", "000.046", QDate(2008, 1, 1), "5", "Não", "Sim", "Não", 1});
         },
         "Banco : 001 - BANCO UM\rNº Cheque : 000.046\rNº Conta : 77\r\rCheque foi dado baixa.\rAlteração no pagamento negada!"},
        {"repassado",
         [this](Confirmacao &) {
             insere("RCH", {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "DEVOL", "BAIXA", "REP", "FLAG"},
                      {"1234-02", "001", "BANCO UM", "77", "000.047", QDate(2008, 1, 1), "5", "Não", "Não", "Sim", 1});
         },
         "Banco : 001 - BANCO UM\rNº Cheque : 000.047\rNº Conta : 77\r\rCheque foi repassado.\rAlteração no pagamento negada!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both tables are emptied in each round; a blocking row left by an earlier case would
        // answer for the next one.
        executa("delete from REC");
        executa("delete from RCH");
        msgs.limpa();
        c.prepara(*this);
        const bool esperado = QString::fromUtf8(c.msg).isEmpty();
        const ResultadoRegra r = VerificaPgtoVinc("02", "1234", false);
        EXPECT_EQ(r.feito(), esperado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.msg));
        if (!esperado) {
            EXPECT_EQ(r.tipoMsg, TipoMsg::Cuidado);
        }
    }
}

// Order side and confirmation side each have a paid document, so the guard would refuse both if it
// looked. PAPEDGERARDOC decides which side it looks at: the other passes without regard to its
// documents.
TEST_F(Confirmacao, GuardaDesligadaNoLadoSemPagamento)
{
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
           {"D1", "1234-02", "BOLETO", QDate(2008, 1, 1), "10", "0", "Sim", 1});
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
           {"D2", "1234-PD", "BOLETO", QDate(2008, 1, 1), "10", "0", "Sim", 1});
    // Payments belong to confirmations: the order side carries none.
    EXPECT_TRUE(VerificaPgtoVinc("PD", "1234", true).feito());
    EXPECT_FALSE(VerificaPgtoVinc("02", "1234", false).feito());
    controle("PAPEDGERARDOC", "Sim");
    FModule->IBDSControle->close();
    // Payments belong to orders: the confirmation side carries none.
    EXPECT_TRUE(VerificaPgtoVinc("02", "1234", false).feito());
    EXPECT_FALSE(VerificaPgtoVinc("PD", "1234", true).mensagem.isEmpty());
}

// The payment form is reached through the service registry, so a recording callback stands in for
// it. Confirmation 02 already has a fiscal document and must be refused before the form is called;
// 03 has none and opens it with the code first, then the order.
TEST_F(Confirmacao, FormaDePagamentoAbertaPeloRegistro)
{
    QStringList chamada;
    servicos::RegistraAbrePAPgto([&](const QString &cod, const QString &codPed) { chamada = QStringList{cod, codPed}; });
    conf("1234", "02", 50, 1, "000123");
    conf("1234", "03", 51);
    const ResultadoRegra r = GeraRecVinc("02", "1234", false);
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, QStringLiteral("Número do Pedido : 1234\rNúmero da Confirmação : 02\rNúmero do Documento Fiscal : "
                                           "000123\r\rPedido já teve confirmação e documento fiscal emitido.\r"
                                           "Geração de recebimento vinculado negado!"));
    EXPECT_TRUE(chamada.isEmpty());
    EXPECT_TRUE(GeraRecVinc("03", "1234", false).feito());
    EXPECT_EQ(chamada, (QStringList{"03", "1234"}));
}

// --- Commission and targets -------------------------------------------------------------------

TEST_F(Confirmacao, ComissaoEMetasTabela)
{
    // COMISS1 and COMISS2 differ so that the result shows which one was used. The deleted tier,
    // the tier of salesperson 6 and the April tier carry rates of their own (9, 7 and 8), so a
    // missing filter shows up as a wrong rate instead of passing unnoticed.
    insere("FUNCION", {"CODIGO", "NOME", "COMISS1", "COMISS2", "FLAG"}, {5, "VENDEDOR", "3", "4.5", 1});
    insere("METACOMISS", {"META", "COMISS", "FLAG"}, {"1000", "1", 1});
    insere("METACOMISS", {"META", "COMISS", "FLAG"}, {"5000", "2", 1});
    insere("METACOMISS", {"META", "COMISS", "FLAG"}, {"3000", "9", 3});   // deleted
    insere("METAVEND", {"CODVEND", "META", "COMISS", "FLAG"}, {5, "2000", "1.5", 1});
    insere("METAVEND", {"CODVEND", "META", "COMISS", "FLAG"}, {6, "100", "7", 1});
    insere("METAVEND2", {"CODVEND", "COMPET", "META", "COMISS", "FLAG"}, {5, "200703", "500", "2.25", 1});
    insere("METAVEND2", {"CODVEND", "COMPET", "META", "COMISS", "FLAG"}, {5, "200704", "100", "8", 1});
    insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "COMISS", "FLAG"}, {"P1", "P", "001", "001", "6.5", 1});
    // TaxaComiss is not told the salesperson: it works from the row this dataset stands on, so the
    // dataset must be open on employee 5 before the calls.
    FModulePA->IBDSFuncion->setSql(QStringLiteral("select * from Funcion where Codigo = 5"));
    FModulePA->IBDSFuncion->open();

    // The type picks the source: 000 and the unknown 999 give COMISS1 whatever calc is, 002 lets
    // calc choose between the two, 102 takes the exact product variant's rate, 201 the general
    // tiers, 401 the salesperson's, 402 the salesperson's for the month. In a tier table the
    // highest target reached wins, and none reached gives 0. The month is typed as 03/2007 and
    // stored as 200703; the form 2007-03 finds nothing.
    struct Caso {
        const char *compet, *tipo;
        int calc;
        const char *valor, *prod, *cor, *tipoProd, *taxa;
    } const casos[] = {
        {"", "000", 1, "0", "", "", "", "3"},
        {"", "000", 2, "0", "", "", "", "3"},
        {"", "002", 1, "0", "", "", "", "3"},
        {"", "002", 2, "0", "", "", "", "4,5"},
        {"", "102", 1, "0", "P1", "001", "001", "6,5"},
        {"", "102", 1, "0", "P1", "", "001", "0"},      // blank colour
        {"", "102", 1, "0", "P1", "002", "001", "0"},   // no such variant
        {"", "201", 1, "5000", "", "", "", "2"},        // equal to a tier
        {"", "201", 1, "4999,99", "", "", "", "1"},     // one cent less: the next tier (the deleted one never)
        {"", "201", 1, "999,99", "", "", "", "0"},
        {"", "401", 1, "2000", "", "", "", "1,5"},
        {"", "401", 1, "1999,99", "", "", "", "0"},     // another salesperson's tier never applies
        {"03/2007", "402", 1, "500", "", "", "", "2,25"},
        {"03/2007", "402", 1, "499,99", "", "", "", "0"},
        {"05/2007", "402", 1, "9000", "", "", "", "0"},
        {"2007-03", "402", 1, "9000", "", "", "", "0"},
        {"", "999", 2, "0", "", "", "", "3"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TaxaComiss(c.compet, c.tipo, c.calc, F(c.valor), c.prod, c.cor, c.tipoProd), F(c.taxa))
            << c.tipo << " " << c.valor << " " << c.compet;

    insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {10, "200703", "0", "100", 1});
    insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {11, "200703", "0", "0", 1});
    insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {12, "200703", "0", "12.5", 1});
    // Client 12 has 12.5 %: 19.99 x 0.875 = 17.49125, kept as 17.49. The discount needs type 002
    // and a row for the client in the month of the date, whose year may have two or four digits.
    struct Desc {
        const char *tipo, *cliente, *data, *valor, *resultado;
        bool tem;
    } const descs[] = {
        {"002", "10", "15/03/07", "80", "0", true},        // 100 %
        {"002", "11", "15/03/07", "80", "80", false},      // 0 %
        {"002", "12", "15/03/2007", "19,99", "17,49", true},   // 17,49125
        {"002", "12", "15/04/07", "19,99", "19,99", false},    // another month
        {"002", "12", "15/03/07", "0", "0", true},
        {"000", "12", "15/03/07", "19,99", "19,99", false},
        {"002", "13", "15/03/07", "19,99", "19,99", false},
    };
    // The value alone cannot tell whether a discount applies, since 0 stays 0 with or without one;
    // TemDescMetaCliente is therefore checked beside it. A row with 0 % counts as no discount.
    for (const Desc &d : descs) {
        EXPECT_EQ(DescMetaCliente(d.tipo, d.cliente, d.data, F(d.valor)), F(d.resultado)) << d.tipo << d.cliente << d.data;
        EXPECT_EQ(TemDescMetaCliente(d.tipo, d.cliente, d.data), d.tem) << d.tipo << d.cliente << d.data;
    }
}

} // namespace
