// Receivables: the settlement worked out by hand, payments on account in cash and by cheque
// (one cheque row per date, the settle-now values), the guards of the entry (linked,
// settled, changed meanwhile, reconfirmed) and the document printed on the text printer.

#include "finance/rec_regras.h"

#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"
#include "sales/test_vendas_comum.h"
#include "core/db/gravacao_conjunta.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace vx::recebimento {
namespace {

// A document due thirty days after its issue. Unless a test says otherwise, payment dates are
// early or late relative to 10 May.
const QDate DtDoc(2024, 4, 10);
const QDate DtVenc(2024, 5, 10);

// Tests insert a receivable, take a RecCarregado as a screen would, call the rule with it and read
// the columns back. Passing carregado() directly in the call means a screen that is up to date;
// keeping an earlier result in a variable and changing the row afterwards plays the outdated
// screen.
class Recebimentos : public teste::Vendas {
protected:
    // A receivable of 1000,00: 3% a month (1,00 a day), fine 2% (20,00), discount 5% (50,00).
    void rec(const QString &codigo, const QString &vinc = QString(), const QString &baixa = QStringLiteral("Não"),
             const QString &vrConta = QStringLiteral("0"), const QDate &dtDoc = DtDoc)
    {
        // Amounts are stored as given, with nothing calculated: the net value 950 is 1000 less the
        // discount of 50. An empty vinc is stored as null, meaning the document is not linked.
        // Client 7 and "CLIENTE SETE" are looked for again in the cheque and printing tests.
        insere(QStringLiteral("REC"),
               {"CODIGO", "CODVINC", "TIPO", "DTDOC", "PJ", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "DTVENC", "VALOR",
                "JRMES", "VRJURO", "MULTA", "VRMULTA", "DESCONT", "VRDESC", "VRLIQ", "VRCONTA", "BAIXA", "UDHUM", "FLAG"},
               {codigo, vinc.isEmpty() ? QVariant() : QVariant(vinc), "Duplicata", dtDoc, "Sim", 7, "CLIENTE SETE", 3,
                "VENDEDORA", DtVenc, "1000", "3", "1", "2", "20", "5", "50", "950", vrConta, baixa, "S1", 1});
    }
    // Takes what the rules compare to notice a change since loading: the key, the user stamp UDHUM
    // and the row version VERSAOREG. Both are read at the moment of the call, so call it before
    // the competing change when a conflict is wanted.
    RecCarregado carregado(const QString &codigo, const QDate &dtDoc = DtDoc)
    {
        return {codigo, dtDoc,
                valorNoBanco("select UDHUM from Rec where Flag <> 3 and Codigo = ? and DtDoc = ?", {codigo, dtDoc}).toString(),
                valorNoBanco("select VERSAOREG from Rec where Flag <> 3 and Codigo = ? and DtDoc = ?", {codigo, dtDoc})};
    }
    // Reads one column of the live row. A deleted row has Flag 3 and is not found here, so tests
    // of deletion query Flag directly. The document date is not used: the code must be unique in
    // the test.
    QVariant col(const QString &coluna, const QString &codigo = QStringLiteral("D1"))
    {
        return valorNoBanco(QStringLiteral("select %1 from Rec where Flag <> 3 and Codigo = ?").arg(coluna), {codigo});
    }
    // Only number and value vary; bank and account are fixed, so two calls with the same number
    // describe the same cheque. Client and salesperson are left out, because the rule is expected
    // to take them from the receivable.
    static chequerec::DadosCheque cheque(const char *numero, const char *valor)
    {
        chequerec::DadosCheque c;
        c.codBanco = QStringLiteral("001");
        c.banco = QStringLiteral("BANCO UM");
        c.conta = QStringLiteral("9988");
        c.cheque = QString::fromLatin1(numero);
        c.data = QDate(2024, 5, 15);
        c.valor = F(valor);
        c.titular = QStringLiteral("TITULAR");
        return c;
    }
    static ValoresRec valores() { return {DtVenc, F("1000"), F("1"), F("20"), F("950")}; }
};

// Up to the due date the amount is the net value less what was paid on account: 950 - 200 = 750.
// After it the discount is lost, and the face value, the fine and the daily interest are added:
// ten days late with 100 on account is 1000 + 20 + 10 - 100 = 930.
TEST(BaixaRec, CalculoFeitoAMao)
{
    struct Caso {
        const char *nome;
        QDate pgto;
        const char *conta;
        // Days from the due date to the payment, negative when paid early: 7 May gives -3, and no
        // interest is credited for those days.
        int atraso;
        const char *juro, *vrPgto;
    } const casos[] = {
        {"on the due date: net value", DtVenc, "0", 0, "0", "950"},
        {"on the due date, less on account", DtVenc, "200", 0, "0", "750"},
        {"paid early keeps the discount", QDate(2024, 5, 7), "0", -3, "0", "950"},
        {"one day late: discount lost, fine and a day", QDate(2024, 5, 11), "0", 1, "1", "1021"},
        {"ten days late, less on account", QDate(2024, 5, 20), "100", 10, "10", "930"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const CalculoBaixa r = CalculaBaixa({DtVenc, Fixo(1000), Fixo(1), Fixo(20), Fixo(950)}, c.pgto, Fixo::deTexto(c.conta));
        EXPECT_EQ(r.atraso, c.atraso);
        EXPECT_EQ(r.juro, Fixo::deTexto(c.juro));
        EXPECT_EQ(r.vrPgto, Fixo::deTexto(c.vrPgto));
    }
    // A typed amount gives back the interest it implies.
    const ValoresRec v{DtVenc, Fixo(1000), Fixo(1), Fixo(20), Fixo(950)};
    // Late, the base is 1000 + 20 = 1020, so 1030 implies 10 of interest.
    EXPECT_EQ(JuroDoValorPago(v, 5, Fixo(1030), Fixo()), Fixo(10));
    // What was paid on account counts too: 930 + 100 - 1020 = 10.
    EXPECT_EQ(JuroDoValorPago(v, 5, Fixo(930), Fixo(100)), Fixo(10));
    // On time the base is the net value without the fine: 960 - 950 = 10.
    EXPECT_EQ(JuroDoValorPago(v, 0, Fixo(960), Fixo()), Fixo(10));
    // Paying less than the net value gives negative interest: 940 - 950 = -10.
    EXPECT_EQ(JuroDoValorPago(v, -2, Fixo(940), Fixo()), Fixo(-10));
}

TEST(BaixaRec, DialogoDeChequeSoFechaComValorAcertado)
{
    struct Caso {
        const char *conta, *dinheiro, *cheques;
        bool fecha;
    } const casos[] = {{"500", "0", "500", true},  {"500", "100", "400", true}, {"500", "0", "499,99", false},
                       {"500", "100", "500", false}, {"500", "500", "0", true}};
    // Cash plus cheques must equal the amount exactly. One cent short (499,99) keeps the dialog
    // open, and so does too much (100 + 500 against 500); cash alone is enough when there are no
    // cheques.
    for (const Caso &c : casos)
        EXPECT_EQ(AcertoFechado(Fixo::deTexto(c.conta), Fixo::deTexto(c.dinheiro), Fixo::deTexto(c.cheques)), c.fecha)
            << c.conta << " " << c.dinheiro << " " << c.cheques;
    // Unlike the dialog above, this limit is a minimum: the net value itself and anything over it
    // reach it, and a cent less does not.
    EXPECT_TRUE(AtingeLiquido(Fixo(950), Fixo(950)));
    EXPECT_TRUE(AtingeLiquido(Fixo(950), Fixo(1000)));
    EXPECT_FALSE(AtingeLiquido(Fixo(950), Fixo::deTexto("949,99")));
}

TEST_F(Recebimentos, BaixaGravaOsValoresERecusaReconfirmada)
{
    rec("D1");
    // After the loaded row come the payment date, the interest and the amount paid. 1021 is one
    // day late: 1000 + 20 + 1.
    ASSERT_EQ(teste::Mostrado(BaixaRec(carregado("D1"), QDate(2024, 5, 11), Fixo(1), Fixo(1021))), ResultadoRegra::Feito);
    EXPECT_EQ(col("BAIXA").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(col("DTPGTO").toDate(), QDate(2024, 5, 11));
    EXPECT_EQ(FixoDe(col("VRPGTO")), Fixo(1021));
    EXPECT_EQ(FixoDe(col("VRJRPGTO")), Fixo(1));

    // A second user reconfirmed it: no alteration, no reopening.
    executa("update Rec set DtReconf = ?, UserReconf = 'X' where Codigo = 'D1'", {QDate(2024, 5, 12)});
    // The first pass tries to settle again with other values and the second to reopen. Both load
    // the row anew, so the refusal comes from the reconfirmation mark and not from an outdated
    // screen.
    for (int i = 0; i < 2; ++i) {
        msgs.limpa();
        const ResultadoRegra r = i == 0 ? teste::Mostrado(BaixaRec(carregado("D1"), QDate(2024, 5, 12), Fixo(2), Fixo(1022)))
                                   : teste::Mostrado(ReabreBaixa(carregado("D1")));
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(MsgBaixaReconfirmada));
    }
    // The amount is still that of the first settlement, not the 1022 of the refused attempt.
    EXPECT_EQ(FixoDe(col("VRPGTO")), Fixo(1021));
    EXPECT_EQ(col("BAIXA").toString(), QStringLiteral("Sim"));
}

TEST_F(Recebimentos, BaixaDeLinhaAlteradaPorOutraEstacaoNaoGrava)
{
    rec("D1");
    // Loaded before the other station's change, so the stamp it holds is still "S1" when the row
    // already has "S2".
    const RecCarregado lido = carregado("D1");
    executa("update Rec set Valor = 1200, UDHUM = 'S2' where Codigo = 'D1'");
    // A conflict, not a refusal: the document could be settled, but the values on the screen are
    // no longer those of the row.
    EXPECT_EQ(teste::Mostrado(BaixaRec(lido, DtVenc, Fixo(), Fixo(950))), ResultadoRegra::Conflito);
    EXPECT_EQ(col("BAIXA").toString().trimmed(), QStringLiteral("Não"));
}

TEST_F(Recebimentos, PagamentosPorContaEDarBaixaAgora)
{
    rec("D1");
    // In order: date, amount, form of payment, the cash part of a payment by cheque (zero here)
    // and the cheques.
    PagamentoConta p{QDate(2024, 5, 2), Fixo(500), QStringLiteral("Dinheiro"), Fixo(), {}};
    // The third argument is the total on account the user saw, checked against the present one;
    // the last says whether to settle the document at the same time.
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), p, Fixo(), false)), ResultadoRegra::Feito);
    EXPECT_EQ(FixoDe(col("VRCONTA")), Fixo(500));
    // A second cash payment on the same date is a row of its own.
    p.valor = Fixo(100);
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), p, Fixo(500), false)), ResultadoRegra::Feito);
    // Cash payments are not merged by date, unlike those by cheque in the next test.
    EXPECT_EQ(PagamentosConta("D1").size(), 2u);
    // Paid on account before the total the user saw: another station paid meanwhile.
    EXPECT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), p, Fixo(500), false)), ResultadoRegra::Conflito);
    // 500 + 100: the payment that met the conflict added nothing.
    EXPECT_EQ(TotalConta("D1"), Fixo(600));

    // The payments reach the net value and the user settles now.
    p.data = QDate(2024, 5, 9);
    p.valor = Fixo(350);
    // 600 + 350 is exactly the net value of 950, the point from which settling now makes sense.
    ASSERT_TRUE(AtingeLiquido(F("950"), Fixo(600) + p.valor));
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), p, Fixo(600), true)), ResultadoRegra::Feito);
    EXPECT_EQ(col("BAIXA").toString(), QStringLiteral("Sim"));
    // Settling moves the money: the total on account goes to VrPgto and VrConta returns to zero,
    // so the same amount is not counted twice. The payment date is that of the last payment.
    EXPECT_EQ(FixoDe(col("VRCONTA")), Fixo());
    EXPECT_EQ(col("DTPGTO").toDate(), QDate(2024, 5, 9));
    EXPECT_EQ(FixoDe(col("VRPGTO")), Fixo(950));
    EXPECT_EQ(FixoDe(col("VRJRPGTO")), Fixo(-50));   // the discount shows as negative interest
    // The excess is 1000 - 950 = 50. The lines of the message are separated by \r, as in the other
    // messages compared here.
    EXPECT_EQ(MsgResumoConta(F("950"), F("1000")),
              QStringLiteral("Valor líquido do documento : 950,00\rTotal dado p/Conta : 1.000,00\r\r"
                             "Valor dado p/Conta ultrapassou valor líquido do documento : 50,00"));
}

TEST_F(Recebimentos, SegundoPagamentoEmChequeNaMesmaDataSomaNaLinhaDaData)
{
    rec("D1");
    const QDate dia(2024, 5, 3);
    PagamentoConta p{dia, Fixo(300), QStringLiteral("Cheque"), Fixo(), {cheque("000.001", "300")}};
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), p, Fixo(), false)), ResultadoRegra::Feito);
    // The payment of 250 is made of 50 in cash and a cheque of 200; the two parts must add up to
    // the amount.
    p = {dia, Fixo(250), QStringLiteral("Cheque"), Fixo(50), {cheque("000.002", "200")}};
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), p, Fixo(300), false)), ResultadoRegra::Feito);

    const auto pcs = PagamentosConta("D1");
    // There is one payment row per date for cheques, so the second payment is added to the first:
    // 300 + 250 = 550 in the amount and 0 + 50 in the cash part.
    ASSERT_EQ(pcs.size(), 1u);
    EXPECT_EQ(pcs[0].valor, Fixo(550));
    EXPECT_EQ(pcs[0].vrPC, Fixo(50));
    EXPECT_EQ(FixoDe(col("VRCONTA")), Fixo(550));
    // Cheques are tied to the payment by the receivable's code after "RPC" and by DtCad, which
    // holds the payment date. That pair is what separates the cheques of one date from those of
    // another.
    EXPECT_EQ(valorNoBanco("select count(*) from RCh where Flag <> 3 and CodVinc = 'RPCD1' and DtCad = ?", {dia}).toInt(), 2);
    // The cheques take the receivable's client and salesperson.
    EXPECT_EQ(valorNoBanco("select Cliente from RCh where Cheque = '000.002'").toString(), QStringLiteral("CLIENTE SETE"));

    // Cash on a date whose cheque payment holds cheques is refused.
    msgs.limpa();
    // The seen total of 550 is right, so the answer has to come from the cheques held on that
    // date. unica() expects a single message, hence the clearing before each attempt.
    EXPECT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), {dia, Fixo(10), QStringLiteral("Dinheiro"), Fixo(), {}}, Fixo(550), false)),
              ResultadoRegra::Recusado);
    EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("Existe(m) cheque(s) vinculado(s)")));
    // A cheque already linked is refused, nothing written.
    msgs.limpa();
    // Number, bank and account are those of the first cheque, already tied to the payment of 3
    // May; a new date does not make it free.
    EXPECT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), {QDate(2024, 5, 4), Fixo(300), QStringLiteral("Cheque"), Fixo(), {cheque("000.001", "300")}},
                           Fixo(550), false)),
              ResultadoRegra::Recusado);
    EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("Cheque informado já tem acerto vinculado !")));
    // Still 550: the refused payment left no row behind.
    EXPECT_EQ(TotalConta("D1"), Fixo(550));
    // Cheques that do not add up to the amount are refused.
    EXPECT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), {QDate(2024, 5, 4), Fixo(300), QStringLiteral("Cheque"), Fixo(), {cheque("000.003", "299")}},
                           Fixo(550), false)),
              ResultadoRegra::Recusado);
}

TEST_F(Recebimentos, EliminarPagamentoEmChequeApagaSoOsChequesDaData)
{
    rec("D1");
    const QDate d1(2024, 5, 3), d2(2024, 5, 4);
    // Two payments by cheque on different dates, so that removing the first can be seen to leave
    // the second alone. The second call states a seen total of 300, what the first one put in.
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), {d1, Fixo(300), QStringLiteral("Cheque"), Fixo(), {cheque("000.001", "300")}}, Fixo(), false)),
              ResultadoRegra::Feito);
    ASSERT_EQ(teste::Mostrado(AcrescentaPC(carregado("D1"), {d2, Fixo(200), QStringLiteral("Cheque"), Fixo(), {cheque("000.002", "200")}}, Fixo(300), false)),
              ResultadoRegra::Feito);
    // A cleared cheque of the date keeps its payment.
    executa("update RCh set Baixa = 'Sim' where Cheque = '000.001'");
    msgs.limpa();
    // The payment is identified by date, amount, cash part and form, followed by the seen total of
    // 500.
    EXPECT_EQ(teste::Mostrado(EliminaPC(carregado("D1"), {d1, Fixo(300), Fixo(), QStringLiteral("Cheque")}, Fixo(500), false)), ResultadoRegra::Recusado);
    EXPECT_EQ(TotalConta("D1"), Fixo(500));
    // Undoes the clearing, so the same call can now succeed.
    executa("update RCh set Baixa = 'Não' where Cheque = '000.001'");

    ASSERT_EQ(teste::Mostrado(EliminaPC(carregado("D1"), {d1, Fixo(300), Fixo(), QStringLiteral("Cheque")}, Fixo(500), false)), ResultadoRegra::Feito);
    // The cheque is deleted by its flag along with the payment; the one of the other date stays
    // live.
    EXPECT_EQ(valorNoBanco("select Flag from RCh where Cheque = '000.001'").toInt(), 3);
    EXPECT_EQ(valorNoBanco("select Flag from RCh where Cheque = '000.002'").toInt(), 1);
    // 500 - 300 = 200, both when the payments are summed and in the total kept on the receivable.
    // The two must not drift apart.
    EXPECT_EQ(TotalConta("D1"), Fixo(200));
    EXPECT_EQ(FixoDe(col("VRCONTA")), Fixo(200));
}

// The shape of the link decides the wording: a number ending in "-CT" is a sale, plain digits a
// fiscal document, and a "T" before the number an exchange, shown without the letter ("T17" gives
// 17). The last two cases have no link and are held by their state instead.
TEST_F(Recebimentos, EntradaRecusaDocumentoVinculadoBaixadoOuPorConta)
{
    struct Caso {
        const char *codigo, *vinc, *baixa, *conta, *inicio;
    } const casos[] = {
        {"V1", "1234-CT", "Não", "0", "Documento vinculado ao pagamento da venda 1234-CT."},
        {"V2", "000123", "Não", "0", "Documento vinculado ao documento fiscal 000123."},
        {"V3", "T17", "Não", "0", "Documento gerado pela troca 17."},
        {"V4", "", "Sim", "0", "Documento já foi dado baixa."},
        {"V5", "", "Não", "10", "Documento já recebeu valor por conta."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString cod = QString::fromLatin1(c.codigo);
        rec(cod, QString::fromLatin1(c.vinc), QString::fromUtf8(c.baixa), QString::fromLatin1(c.conta));
        // The amount of 2000 differs from the stored 1000, so a save that slipped through would
        // show in the last check.
        DadosRec d{cod, QStringLiteral("Boleto"), DtDoc, DtVenc, {}, {}, true, 7, QStringLiteral("CLIENTE SETE"),
                   Fixo(2000), {}, {}, {}, {}, {}, {}, {}};
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(GravaRec(d, carregado(cod))), ResultadoRegra::Recusado);
        // Both operations give the same reason and differ only in the ending, joined after two
        // blanks.
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.inicio) + QStringLiteral("  Alteração negada."));
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(ExcluiRec(carregado(cod))), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.inicio) + QStringLiteral("  Exclusão negada."));
        EXPECT_EQ(FixoDe(col("VALOR", cod)), Fixo(1000));
    }
}

TEST_F(Recebimentos, EntradaGravaAlteraEExclui)
{
    DadosRec d{QStringLiteral("nf-9"), QStringLiteral("Boleto"), DtDoc, DtVenc, 3, QStringLiteral("VENDEDORA"), false, 7,
               QStringLiteral("CLIENTE SETE"), F("100"), F("3"), F("0,1"), F("2"), F("2"), F("5"), F("5"), F("95")};
    // Without a loaded row the rule inserts; with one it alters that row. The code typed as "nf-9"
    // is stored in capitals, which is why it is looked up as NF-9 from here on.
    ASSERT_EQ(teste::Mostrado(GravaRec(d, std::nullopt)), ResultadoRegra::Feito);
    EXPECT_EQ(col("PJ", "NF-9").toString(), QStringLiteral("Não"));
    // The registration date is not among the data passed in: the rule fills it when inserting.
    EXPECT_EQ(col("DTCAD", "NF-9").toDate(), QDate(2024, 5, 17));
    EXPECT_EQ(col("BAIXA", "NF-9").toString(), QStringLiteral("Não"));
    // The same number again as a new document is refused.
    msgs.limpa();
    // In lower case again, so the duplicate check has to work on the capitalised code.
    EXPECT_EQ(teste::Mostrado(GravaRec(d, std::nullopt)), ResultadoRegra::Recusado);
    EXPECT_EQ(valorNoBanco("select count(*) from Rec where Codigo = 'NF-9'").toInt(), 1);

    // Moves the registration date into the past, so that an alteration which filled it again would
    // be noticed.
    executa("update Rec set DtCad = ? where Codigo = 'NF-9'", {QDate(2024, 1, 2)});
    d.valor = F("200");
    ASSERT_EQ(teste::Mostrado(GravaRec(d, carregado("NF-9"))), ResultadoRegra::Feito);
    EXPECT_EQ(FixoDe(col("VALOR", "NF-9")), Fixo(200));
    EXPECT_EQ(col("DTCAD", "NF-9").toDate(), QDate(2024, 1, 2));   // kept

    // A row changed at another station after it was loaded is not overwritten.
    const RecCarregado lido = carregado("NF-9");
    executa("update Rec set Valor = 300, UDHUM = 'OUTRA' where Codigo = 'NF-9'");
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(GravaRec(d, lido)), ResultadoRegra::Conflito);
    // The same outdated load is refused for deletion too; otherwise the 300 the other station
    // wrote would vanish unseen.
    EXPECT_EQ(teste::Mostrado(ExcluiRec(lido)), ResultadoRegra::Conflito);
    EXPECT_EQ(FixoDe(col("VALOR", "NF-9")), Fixo(300));

    ASSERT_EQ(teste::Mostrado(ExcluiRec(carregado("NF-9"))), ResultadoRegra::Feito);
    // Deletion only sets the flag. The row remains in the table and must be read without the
    // live-row filter.
    EXPECT_EQ(valorNoBanco("select Flag from Rec where Codigo = 'NF-9'").toInt(), 3);
}

// What the entry form never lets through (its amount fields take no minus sign, its number
// field stops at 20 characters, its dates are checked) is refused by the rule as well, with
// the fields' messages, and nothing is written: neither a credit nor an exception nor a
// null due date.
TEST_F(Recebimentos, EntradaRecusaOQueOFormularioRecusa)
{
    // Valid in every field, so each case fails for the single field it spoils.
    const DadosRec base{QStringLiteral("NF-1"), QStringLiteral("Boleto"), DtDoc, DtVenc, 3, QStringLiteral("VENDEDORA"),
                        true, 7, QStringLiteral("CLIENTE SETE"), F("100"), F("3"), F("0,1"), F("2"), F("2"), F("5"),
                        F("5"), F("95")};
    const QString real = QStringLiteral("O número informado não é um real válido.");
    struct Caso {
        const char *nome;
        // Applied to a fresh copy of base, so the changes of one case do not carry over to the
        // next.
        std::function<void(DadosRec &)> muda;
        QString msg;
    } const casos[] = {
        {"negative amount", [](DadosRec &d) { d.valor = F("-100"); }, real},
        {"negative discount", [](DadosRec &d) { d.descont = F("-5"); }, real},
        {"negative interest", [](DadosRec &d) { d.jrMes = F("-3"); }, real},
        {"10,000-character number", [](DadosRec &d) { d.codigo = QString(10000, QLatin1Char('9')); },
         QStringLiteral("Texto informado maior que o campo permite.  Gravação negada.")},
        {"21-character number", [](DadosRec &d) { d.codigo = QString(21, QLatin1Char('9')); },
         QStringLiteral("Texto informado maior que o campo permite.  Gravação negada.")},
        {"no due date", [](DadosRec &d) { d.dtVenc = QDate(); }, QStringLiteral("Data inválida.")},
        {"31/02", [](DadosRec &d) { d.dtDoc = QDate(2024, 2, 31); }, QStringLiteral("Data inválida.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DadosRec d = base;
        c.muda(d);
        msgs.limpa();
        // The result is kept before it is shown, so the test can see that the rule itself puts up
        // no message and that Mostrado is what displays it. This lets a rule run without depending
        // on the screen.
        const ResultadoRegra r = GravaRec(d, std::nullopt);
        EXPECT_TRUE(msgs.vazio()) << "the rule shows nothing itself";
        EXPECT_EQ(teste::Mostrado(r), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), c.msg);
        EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
        // Counts without looking at Flag, so not even a deleted row may be left behind.
        EXPECT_EQ(valorNoBanco("select count(*) from Rec").toInt(), 0);
    }
    // 20 characters are what the field holds.
    DadosRec d = base;
    d.codigo = QString(20, QLatin1Char('9'));
    EXPECT_EQ(teste::Mostrado(GravaRec(d, std::nullopt)), ResultadoRegra::Feito);
}

// A receivable held at another station (its write not yet committed) is reported as in
// use, as the register forms say it; one changed there, as changed or deleted.
TEST_F(Recebimentos, LinhaEmUsoNoutraEstacaoEAlteradaSaoDitasAssim)
{
    rec(QStringLiteral("D1"));
    const DadosRec d{QStringLiteral("D1"), QStringLiteral("Boleto"), DtDoc, DtVenc, 3, QStringLiteral("VENDEDORA"),
                     true, 7, QStringLiteral("CLIENTE SETE"), F("1000"), F("3"), F("1"), F("2"), F("20"), F("5"),
                     F("50"), F("950")};
    // A process-wide style of setting, put back to 5 further down; without the short wait this
    // test would stand still for longer on the held row.
    db::Transacao::setEsperaTrava(1);   // the row is given up after a second
    {
        // Holds the row through the second connection for as long as this block lasts. The block
        // has to end before the direct update further down, which would otherwise meet the lock.
        db::GravacaoConjunta outraEstacao(&outra());
        // One row locked: the test is worth nothing if the lock was not really taken.
        ASSERT_EQ(outraEstacao.bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"),
                                         QStringLiteral("and Codigo = 'D1'"), QStringLiteral("with lock")},
                                        {}),
                  1);
        msgs.limpa();
        // Reading the row still works while it is held, so the load is current and the conflict
        // can come only from the lock.
        EXPECT_EQ(teste::Mostrado(GravaRec(d, carregado(QStringLiteral("D1")))), ResultadoRegra::Conflito);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Registro em uso por outro usuário.\r\rA alteração não foi gravada."));
    }
    db::Transacao::setEsperaTrava(5);
    const RecCarregado lido = carregado(QStringLiteral("D1"));
    executa("update Rec set Valor = 300, UDHUM = 'OUTRA' where Codigo = 'D1'");
    msgs.limpa();
    // Same result code as for the held row, but another message: here waiting would not help, and
    // the user has to load the document again.
    EXPECT_EQ(teste::Mostrado(GravaRec(d, lido)), ResultadoRegra::Conflito);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Registro alterado ou excluído por outro usuário.\r\rA alteração não foi gravada."));
    EXPECT_EQ(FixoDe(col("VALOR", "D1")), Fixo(300));
}

// Two stations logged in as the same user ("CAIXA" for the office), within one minute: the
// stamp of every change is the same text.  A save from a screen loaded before the other
// station's change is refused with the conflict message, whatever that change was.
TEST_F(Recebimentos, MesmoUsuarioNoMesmoMinutoTelaVelhaERecusada)
{
    // The amount is used as net value too, so a save that went through would change both columns.
    auto dados = [](const char *valor) {
        return DadosRec{QStringLiteral("D1"), QStringLiteral("Boleto"), DtDoc, DtVenc, 3, QStringLiteral("VENDEDORA"),
                        true, 7, QStringLiteral("CLIENTE SETE"), F(valor), F("3"), F("1"), F("2"), F("20"), F("5"),
                        F("50"), F(valor)};
    };
    // Both changes bring the row back to the values it had, so comparing its contents would not
    // reveal them either.
    const struct Caso {
        const char *nome;
        std::function<void()> estacaoA;   // what the first station does after the second loaded
    } casos[] = {
        {"dá baixa e reabre",
         [&] {
             ASSERT_EQ(teste::Mostrado(BaixaRec(carregado("D1"), DtVenc, Fixo(), Fixo(950))), ResultadoRegra::Feito);
             ASSERT_EQ(teste::Mostrado(ReabreBaixa(carregado("D1"))), ResultadoRegra::Feito);
         }},
        {"grava a entrada com os mesmos valores",
         [&] { ASSERT_EQ(teste::Mostrado(GravaRec(dados("1000"), carregado("D1"))), ResultadoRegra::Feito); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A real delete, not the flag, so that D1 can be inserted again with the same key for the
        // next case.
        executa("delete from Rec");
        rec("D1");
        // The first station's change: from now on the row carries this user's stamp.
        ASSERT_EQ(teste::Mostrado(GravaRec(dados("1000"), carregado("D1"))), ResultadoRegra::Feito);
        // The second station's screen, loaded before the first station acts.
        const RecCarregado telaDaSegunda = carregado("D1");
        c.estacaoA();
        // With equal stamps, VERSAOREG is the part of the load left to show that the row was
        // written in between. If this check fails, the clock passed into another minute and the
        // case proves nothing.
        ASSERT_EQ(carregado("D1").udhum, telaDaSegunda.udhum);   // the stamp cannot tell them apart
        msgs.limpa();
        // The last argument makes the rule write through the second connection, as another station
        // would.
        EXPECT_EQ(teste::Mostrado(GravaRec(dados("55,55"), telaDaSegunda, &outra())), ResultadoRegra::Conflito);
        EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
        EXPECT_EQ(FixoDe(col("VALOR", "D1")), Fixo(1000));
        msgs.limpa();
        // The settlement must keep to the same guard as the entry, not just to the stamp.
        EXPECT_EQ(teste::Mostrado(BaixaRec(telaDaSegunda, DtVenc, Fixo(), Fixo(55), &outra())), ResultadoRegra::Conflito);
        EXPECT_EQ(col("BAIXA").toString().trimmed(), QStringLiteral("Não"));
    }
}

TEST(ImpressaoRec, TextosDoDocumento)
{
    // Due on the document's own date means payable on presentation, so both date texts give way to
    // that wording. A different date is printed in figures and in words, even when it is earlier
    // than the document, as with 2010 below.
    TextosImpressao t = TextosRec(DtDoc, DtDoc, Fixo(100)).valor;
    EXPECT_EQ(t.sDtVenc, QStringLiteral("C/Apres"));
    EXPECT_EQ(t.dtExt, QStringLiteral("C/ Apresentacao"));
    EXPECT_EQ(t.vrExt1, QStringLiteral("Cem Reais"));
    EXPECT_TRUE(t.vrExt2.isEmpty());
    t = TextosRec(DtDoc, QDate(2010, 3, 5), Fixo(100)).valor;
    EXPECT_EQ(t.sDtVenc, QStringLiteral("05/03/2010"));
    EXPECT_EQ(t.dtExt, QStringLiteral("Cinco de Março de Dois Mil e Dez"));

    // 64 characters stay on one line; from 65 the text is cut after a blank.
    const QString t64 = QString(30, QLatin1Char('a')) + QLatin1Char(' ') + QString(33, QLatin1Char('b'));
    ASSERT_EQ(t64.size(), 64);
    EXPECT_EQ(DivideExtenso(t64), std::make_pair(t64, QString()));
    const QString t65 = t64 + QLatin1Char('c');
    // The only blank is the 31st character, so the first line is 30 letters and that blank, and
    // the remaining 34 characters go to the second.
    EXPECT_EQ(DivideExtenso(t65), std::make_pair(QString(30, QLatin1Char('a')) + QLatin1Char(' '), QString(33, QLatin1Char('b')) + QLatin1Char('c')));
    // A blank exactly at position 65 ends the first line.
    const QString b65 = QString(64, QLatin1Char('x')) + QStringLiteral(" yy");
    // The limit counts the blank: 64 letters and the blank make 65, and the word after it starts
    // the second line.
    EXPECT_EQ(DivideExtenso(b65), std::make_pair(QString(64, QLatin1Char('x')) + QLatin1Char(' '), QStringLiteral("yy")));
    const TextosImpressao longo = TextosRec(DtDoc, DtVenc, Fixo::deTexto("987654,32")).valor;
    EXPECT_GT((longo.vrExt1 + longo.vrExt2).size(), 64);
    EXPECT_LE(longo.vrExt1.size(), 65);
    EXPECT_TRUE(longo.vrExt1.endsWith(QLatin1Char(' ')));
    // Joined again, the two lines give the full text: the cut loses no character, because the
    // blank stays at the end of the first line.
    EXPECT_EQ(longo.vrExt1 + longo.vrExt2, ValorExtenso(QStringLiteral("987654,32"), 1));

    // The layout is looked up by the document type in capitals and without accents.
    EXPECT_EQ(NomeLayoutRec(QStringLiteral("Nota Promissória")), QStringLiteral("NOTA PROMISSORIA"));
}

// Prints into a file of a temporary folder instead of a port, with layouts stored in the database,
// so the tests can read the bytes that would reach the printer.
class ImpressaoRecBanco : public Recebimentos {
protected:
    void SetUp() override
    {
        Recebimentos::SetUp();
        ASSERT_TRUE(pasta.isValid());
        prn.PrintBegin = QStringLiteral("#60#73#62");   // "<I>"
        prn.PrintEnd = QStringLiteral("#60#70#62");     // "<F>"
        prn.EjectPage = QStringLiteral("#12");
        prn.definePastaPrevia(pasta.filePath(QStringLiteral("previa")));
        // The environment is given as a function that builds it from this fixture's members, so it
        // must not outlive the fixture; TearDown takes it out again.
        InstalaAmbienteLPT([this] {
            AmbienteLPT a;
            a.layouts = FModule->IBDSPRNLPT;
            a.empresa = QStringLiteral("Matriz");
            a.portaPadrao = pasta.filePath(QStringLiteral("saida.prn"));
            a.impressora = &prn;
            a.arquivoIni = pasta.filePath(QStringLiteral("DatabaseName.INI"));
            return a;
        });
    }
    void TearDown() override
    {
        // Comes before the base TearDown, so that nothing can ask for the fixture's printer and
        // folder while the rest is being taken down.
        InstalaAmbienteLPT({});
        Recebimentos::TearDown();
    }
    // One field of a layout: its line and column on the paper, counted from zero, and for type "F"
    // the number of decimals. "ALL" as company makes the layout serve any company.
    void layout(const char *empresa, const QString &nome, int lin, int col, const char *campo, const char *tipo = "T",
                int prec = 0)
    {
        insere(QStringLiteral("PRNLPT"), {"EMPRESA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "PREC", "LIN", "COL"},
               {empresa, nome, "REC", campo, tipo, prec, lin, col});
    }
    // Returns empty when there is no file yet, so a failed print shows up as missing text in the
    // checks.
    QByteArray impresso()
    {
        QFile f(pasta.filePath(QStringLiteral("saida.prn")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir pasta;
    TPLPT prn;
};

TEST_F(ImpressaoRecBanco, ImprimeComOLayoutDoTipoSemAcento)
{
    insere(QStringLiteral("CLIENTE"), {"CODIGO", "NOME", "PJ", "CNPJ", "CGF", "CPF", "FLAG"},
           {7, "CLIENTE SETE", "Sim", "11.222.333/0001-81", "CGF1", "123", 1});
    // The link to fiscal document 000050 is what lets the print look up the total used by VrDF.
    rec("D1", QStringLiteral("000050"));
    // Due date equal to document date, which brings out the presentation wording in DtExt.
    executa("update Rec set DtVenc = DtDoc where Codigo = 'D1'");
    // The fiscal document: products 1000, discount 100, IPI 30, freight 20.
    insere(QStringLiteral("PADF"), {"CODIGO", "VALOR", "VRDESCONT", "NVRIPI", "VRFRETE", "FLAG"}, {"000050", 1000, 100, 30, 20, 1});
    // The environment prints for "Matriz" and has no layout of its own, so this also shows that
    // the "ALL" rows are found.
    layout("ALL", QStringLiteral("NOTA PROMISSORIA"), 0, 0, "CodRec");
    layout("ALL", QStringLiteral("NOTA PROMISSORIA"), 0, 10, "DtExt");
    layout("ALL", QStringLiteral("NOTA PROMISSORIA"), 1, 0, "VrDF", "F", 2);
    layout("ALL", QStringLiteral("NOTA PROMISSORIA"), 1, 12, "CNPJ_CPF");
    layout("ALL", QStringLiteral("NOTA PROMISSORIA"), 2, 0, "VrExt1");

    EXPECT_TRUE(ExisteLayoutRec(QStringLiteral("Nota Promissória")));
    // No field was stored for Boleto, and a layout exists only through its fields.
    EXPECT_FALSE(ExisteLayoutRec(QStringLiteral("Boleto")));
    ASSERT_TRUE(ImprimeRec(QStringLiteral("D1"), DtDoc, QStringLiteral("Nota Promissória")));
    const QByteArray saida = impresso();
    EXPECT_TRUE(saida.contains("D1        C/ Apresentacao")) << saida.constData();
    // 1000 - 100 + 30 + 20 = 950. The six characters of the amount and six blanks bring the CNPJ
    // to column 12. It is printed, not the CPF "123", because the client has PJ "Sim".
    EXPECT_TRUE(saida.contains("950,00      11.222.333/0001-81")) << saida.constData();   // total less the discount
    // The words are those of the receivable's face value, 1000, not of the fiscal document's
    // total.
    EXPECT_TRUE(saida.contains("Mil Reais")) << saida.constData();

    // Without a live fiscal document: the link code and no total.
    executa("update PADF set Flag = 3");
    layout("ALL", QStringLiteral("NOTA PROMISSORIA"), 3, 0, "CodDF");
    ASSERT_TRUE(ImprimeRec(QStringLiteral("D1"), DtDoc, QStringLiteral("Nota Promissória")));
    EXPECT_TRUE(impresso().contains("000050")) << impresso().constData();
    // The net value of the receivable is also 950, so its absence confirms that the amount came
    // from the fiscal document. It also shows that the second print replaced the file and was not
    // added to it.
    EXPECT_FALSE(impresso().contains("950,00")) << impresso().constData();
}

} // namespace
} // namespace vx::recebimento
