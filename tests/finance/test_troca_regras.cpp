// Exchanges of receivables and cheques: take-in and restore as single transactions, the
// cheque state kept through an exchange, new items with their numbers and links, the
// refusals of eliminating moved-on items, totals and the report's balance status.

#include "finance/financeiro_regras.h"
#include "finance/troca_regras.h"

#include "sales/test_vendas_comum.h"

#include <functional>

namespace vx::troca {
namespace {

// Calls the exchange rules directly, without forms, and reads their effect back by SQL. Adding an
// item takes a header and the new item by reference and fills in the numbers that were empty;
// taking in moves an open row to RecTroca or RChTroca, restoring brings it back, and eliminating
// drops a new item with its TrocaDoc link. Removed rows stay in the tables with Flag 3, so live
// rows are counted with Flag <> 3 and a count without it proves that nothing was written at all.
// The rules return their message and teste::Mostrado shows it, which is why msgs is cleared before
// a refusal is checked.
class Trocas : public teste::Vendas {
protected:
    // The defaults give an open document of client 7 linked to PD1, with net equal to gross. The
    // payment date is filled just for a settled one and is null otherwise.
    void rec(const char *codigo, const char *valor, int cliente = 7, const char *baixa = "Não", const char *vrConta = "0",
             const char *vinc = "PD1")
    {
        insere(QStringLiteral("REC"),
               {"CODIGO", "CODVINC", "TIPO", "DTDOC", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "DTVENC", "VALOR",
                "VRLIQ", "VRCONTA", "BAIXA", "DTPGTO", "DTCAD", "UDHUM", "FLAG"},
               {QString::fromLatin1(codigo), QString::fromLatin1(vinc), "DUPLICATA", QDate(2024, 4, 1), cliente,
                QStringLiteral("CLIENTE %1").arg(cliente), 3, "VEND", QDate(2024, 6, 1), valor, valor,
                QString::fromLatin1(vrConta), QString::fromUtf8(baixa),
                QString::fromUtf8(baixa) == QStringLiteral("Sim") ? QVariant(QDate(2024, 5, 1)) : QVariant(),
                QDate(2024, 4, 1), "S1", 1});
    }
    // An empty vinc is stored as null, meaning a cheque with no link. The clearing date is set
    // just when baixa is "Sim", and the entry date is a fixed old day so that a restore can be
    // seen to keep it.
    void cheque(const char *numero, const char *baixa, const char *devol, const char *rep, const char *vinc = "")
    {
        insere(QStringLiteral("RCH"),
               {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CODCLIENTE", "CLIENTE",
                "BAIXA", "DTCOMP1", "DEVOL", "REP", "DTCAD", "UDHUM", "FLAG"},
               {*vinc ? QVariant(QString::fromLatin1(vinc)) : QVariant(), "001", "BANCO UM", "C1",
                QString::fromLatin1(numero), QDate(2024, 5, 1), "250", "TITULAR", 7, "CLIENTE 7", QString::fromUtf8(baixa),
                QString::fromUtf8(baixa) == QStringLiteral("Sim") ? QVariant(QDate(2024, 5, 3)) : QVariant(),
                QString::fromUtf8(devol), QString::fromUtf8(rep), QDate(2024, 1, 2), "S1", 1});
    }
    // The key is bank, number and account; bank and account match what cheque() inserts.
    static ChaveCheque k(const char *numero) { return {QStringLiteral("001"), QString::fromLatin1(numero), QStringLiteral("C1")}; }
    // codigo stays empty, which tells the rules that the exchange does not exist yet. The first
    // item added creates it and writes the number back here.
    CabecalhoTroca cab(const QString &tipo = TipoDocumento)
    {
        CabecalhoTroca c;
        c.tipo = tipo;
        c.codCliente = 7;
        c.cliente = QStringLiteral("CLIENTE 7");
        c.codVend = 3;
        c.vend = QStringLiteral("VEND");
        c.dtTroca = QDate(2024, 5, 17);
        return c;
    }
    // With an empty numero the rule draws a new one. With a number it alters that receivable if it
    // belongs to the exchange, refuses it if it is recorded elsewhere, and otherwise uses it. Net
    // equals gross unless the test changes it.
    static NovoRecebimento novo(const char *valor, const char *numero = "")
    {
        NovoRecebimento r;
        r.numero = QString::fromLatin1(numero);
        r.tipo = QStringLiteral("DUPLICATA");
        r.dtDoc = QDate(2024, 5, 17);
        r.dtVenc = QDate(2024, 6, 17);
        r.valor = r.vrLiq = F(valor);
        return r;
    }
    // An exchange of kind tipo with one new receivable, its number returned.
    int trocaCom(const QString &tipo = TipoDocumento)
    {
        CabecalhoTroca c = cab(tipo);
        NovoRecebimento r = novo("100");
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failure the empty code gives 0.
        EXPECT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Feito);
        return c.codigo.toInt();
    }
    // A null or missing value reads as 0.
    int conta(const QString &sql, const QVariantList &p = {}) { return valorNoBanco(sql, p).toInt(); }
    QString texto(const QString &sql, const QVariantList &p = {}) { return valorNoBanco(sql, p).toString(); }
};

TEST_F(Trocas, NovoRecebimentoNumeraTrocaEDocumentoNoPrimeiroAcrescimo)
{
    CabecalhoTroca c = cab();
    NovoRecebimento r = novo("500");
    // Both arguments are changed by the call: the exchange number comes back in c and the document
    // number in r.
    ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Feito);
    ASSERT_FALSE(c.codigo.isEmpty());
    ASSERT_FALSE(r.numero.isEmpty());
    // The number is handed back bare; the code stored in Rec carries the "TR/" prefix.
    const QString codigo = QStringLiteral("TR/") + r.numero;
    EXPECT_EQ(texto(QStringLiteral("select Tipo from Troca where Flag <> 3 and Codigo = ?"), {c.codigo.toInt()}),
              QStringLiteral("Documento"));
    // The link to the exchange is "T" followed by its number.
    EXPECT_EQ(texto(QStringLiteral("select CodVinc from Rec where Flag <> 3 and Codigo = ?"), {codigo}),
              QStringLiteral("T") + c.codigo);
    EXPECT_EQ(texto(QStringLiteral("select Baixa from Rec where Flag <> 3 and Codigo = ?"), {codigo}), QStringLiteral("Não"));

    // A second one reuses the exchange; the first altered writes no second link row.
    NovoRecebimento r2 = novo("500");
    ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r2)), ResultadoRegra::Feito);
    EXPECT_NE(r2.numero, r.numero);
    // The temporary byte array lives until the end of the statement, by when novo has copied the
    // text.
    NovoRecebimento alt = novo("450", r.numero.toLatin1().constData());
    ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, alt)), ResultadoRegra::Feito);
    // Three calls, two links: two additions and one alteration.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from TrocaDoc where Flag <> 3 and CodTroca = ?"), {c.codigo.toInt()}), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Troca where Flag <> 3")), 1);
    // The alteration rewrote the existing row: 500 became 450 under the same code.
    EXPECT_EQ(FixoDe(valorNoBanco(QStringLiteral("select Valor from Rec where Flag <> 3 and Codigo = ?"), {codigo})),
              F("450"));
    EXPECT_TRUE(msgs.mensagens().isEmpty());
}

// The launched side adds what is paid on account to the gross values; the exchanged side counts
// what is still open of the documents taken in.
TEST_F(Trocas, TotaisDoFormularioComPagamentoPorConta)
{
    CabecalhoTroca c = cab();
    c.vrPC = F("100");
    for (int i = 0; i < 2; ++i) {
        NovoRecebimento r = novo("500");
        r.vrDesc = F("50");
        r.vrLiq = F("450");   // the gross value counts in the form's totals
        ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Feito);
    }
    // Of 1500, 400 was already received, so 1100 is left to exchange.
    rec("VELHO", "1500", 7, "Não", "400");
    // The code is given in lower case and still finds VELHO.
    ASSERT_EQ(teste::Mostrado(TomaRecebimento(c.codigo.toInt(), QStringLiteral("velho"))), ResultadoRegra::Feito);
    const TotaisTroca t = TotalizaTroca(c.codigo.toInt(), c.vrPC, c.vrDesc);
    // 100 + 500 + 500 = 1100. With the net values it would be 100 + 450 + 450 = 1000.
    EXPECT_EQ(t.lancado, F("1100"));
    EXPECT_EQ(t.lancado.formata(QStringLiteral("0.00")), QStringLiteral("1100,00"));
    // 1500 less the 400 on account.
    EXPECT_EQ(t.trocado, F("1100"));
    // Counts the document taken in, not the two new ones.
    EXPECT_EQ(t.nRec, 1);
}

// The number 55 already exists as TR/55, linked to something other than this exchange, whoever the
// client is. The addition must stop before it creates an exchange or touches that row.
TEST_F(Trocas, NumeroJaUsadoForaDaTrocaRecusadoSemGravar)
{
    struct Caso {
        const char *nome;
        int cliente;
        const char *vinc;
    } casos[] = {{"de outro cliente", 8, "T999"}, {"sem troca", 7, "PD1"}, {"de outra troca", 7, "T998"}};
    for (const Caso &cs : casos) {
        SCOPED_TRACE(cs.nome);
        // Deletes the rows for real, so that each case starts with a single TR/55.
        executa(QStringLiteral("delete from Rec"));
        rec("TR/55", "300", cs.cliente, "Não", "0", cs.vinc);
        // Counts removed rows too, so even an exchange created and then flagged as removed would
        // show.
        const int antes = conta(QStringLiteral("select count(*) from Troca"));
        CabecalhoTroca c = cab();
        NovoRecebimento r = novo("100", "55");
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Recusado);
        // Just the ending is compared; the message begins with more text.
        EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("Documento informado já foi lançado mas não está vinculado a essa troca")));
        // A refusal leaves the header without a number, so the next attempt still starts a new
        // exchange.
        EXPECT_TRUE(c.codigo.isEmpty());
        EXPECT_EQ(conta(QStringLiteral("select count(*) from Troca")), antes);
        // The old 300 must stand; 100 would mean that the refused item had overwritten it.
        EXPECT_EQ(FixoDe(valorNoBanco(QStringLiteral("select Valor from Rec where Codigo = 'TR/55'"))), F("300"));
    }
}

// Follows one document out of Rec and back, with a settled one refused first.
TEST_F(Trocas, TomadaDeRecebimento)
{
    const int t = trocaCom();
    rec("PAGO", "100", 7, "Sim");
    rec("OUTRO", "200", 9, "Não", "50");
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(TomaRecebimento(t, QStringLiteral("PAGO"))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Documento já foi dado baixa.  Troca cancelada."));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec where Flag <> 3 and Codigo = 'PAGO'")), 1);
    // No Flag in the condition: the refusal must not have left even a removed copy.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RecTroca")), 0);

    // Another client's document is taken in with its own client; copy and delete together.
    ASSERT_EQ(teste::Mostrado(TomaRecebimento(t, QStringLiteral("OUTRO"))), ResultadoRegra::Feito);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec where Flag <> 3 and Codigo = 'OUTRO'")), 0);
    EXPECT_EQ(conta(QStringLiteral("select CodCliente from RecTroca where Flag <> 3 and Codigo = 'OUTRO'")), 9);
    msgs.limpa();
    // A second take-in finds no live row, so the document counts as not found.
    EXPECT_EQ(teste::Mostrado(TomaRecebimento(t, QStringLiteral("OUTRO"))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Documento não Localizado.\r\rTente novamente."));

    // Restore: the same row comes back open, keeping what was paid on account.
    ASSERT_EQ(teste::Mostrado(RestauraRecebimento(t, QStringLiteral("OUTRO"), QDate(2024, 4, 1))), ResultadoRegra::Feito);
    const auto l = outra().linhas(QStringLiteral("select CodVinc, Valor, VrConta, Baixa, CodCliente, DtVenc from Rec "
                                                 "where Flag <> 3 and Codigo = 'OUTRO'"));
    ASSERT_EQ(l.size(), 1u);
    // The original link comes back, not the link of the exchange.
    EXPECT_EQ(l[0][0].toString(), QStringLiteral("PD1"));
    EXPECT_EQ(FixoDe(l[0][1]), F("200"));
    // The 50 on account went through the copy and returned; losing it would reopen the whole 200.
    EXPECT_EQ(FixoDe(l[0][2]), F("50"));
    EXPECT_EQ(l[0][3].toString(), QStringLiteral("Não"));
    EXPECT_EQ(l[0][4].toInt(), 9);
    EXPECT_EQ(l[0][5].toDate(), QDate(2024, 6, 1));
    // The copy is no longer live, which lets the same document be taken in again below.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RecTroca where Flag <> 3")), 0);
    // One removed row beside one live row: the take-in flagged the original and the restore wrote
    // a new one.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec where Flag = 3 and Codigo = 'OUTRO'")), 1);
    // Taken in again into the same exchange.
    EXPECT_EQ(teste::Mostrado(TomaRecebimento(t, QStringLiteral("OUTRO"))), ResultadoRegra::Feito);
}

// Being repassed refuses a cheque in whatever state it is otherwise, and being cleared refuses it
// unless it was also returned.
TEST_F(Trocas, TomadaDeChequePorEstado)
{
    struct Caso {
        const char *numero, *baixa, *devol, *rep;
        const char *recusa;   // nullptr: accepted
    } casos[] = {
        {"000.001", "Não", "Não", "Não", nullptr},
        {"000.002", "Sim", "Sim", "Não", nullptr},   // returned and cleared: accepted
        {"000.003", "Sim", "Não", "Não", "Cheque foi dado baixa.  Troca negada."},
        {"000.004", "Não", "Não", "Sim", "Cheque foi repassado.  Troca negada."},
        {"000.005", "Não", "Sim", "Sim", "Cheque foi repassado.  Troca negada."},
    };
    // One exchange serves the five cases, since the counts are made by cheque number.
    const int t = trocaCom();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        cheque(c.numero, c.baixa, c.devol, c.rep);
        msgs.limpa();
        const ResultadoRegra res = teste::Mostrado(TomaCheque(t, k(c.numero)));
        // A cheque must be live in exactly one place: still in RCh after a refusal, in RChTroca
        // after being accepted.
        const int vivos = conta(QStringLiteral("select count(*) from RCh where Flag <> 3 and Cheque = ?"), {c.numero});
        const int copias = conta(QStringLiteral("select count(*) from RChTroca where Flag <> 3 and Cheque = ?"), {c.numero});
        if (c.recusa) {
            EXPECT_EQ(res, ResultadoRegra::Recusado);
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.recusa));
            EXPECT_EQ(vivos, 1);
            EXPECT_EQ(copias, 0);
        } else {
            EXPECT_EQ(res, ResultadoRegra::Feito);
            EXPECT_EQ(vivos, 0);
            EXPECT_EQ(copias, 1);
        }
    }
}

// The restore must give back the states that the cheque had, not those of a fresh open one.
TEST_F(Trocas, ChequeRestauradoVoltaComSeuEstado)
{
    const int t = trocaCom();
    // Returned and cleared is the state to lose here: a restore that reopened the cheque would
    // turn Baixa into "Não" and drop the clearing date.
    cheque("000.002", "Sim", "Sim", "Não");
    ASSERT_EQ(teste::Mostrado(TomaCheque(t, k("000.002"))), ResultadoRegra::Feito);
    ASSERT_EQ(teste::Mostrado(RestauraCheque(t, k("000.002"))), ResultadoRegra::Feito);
    const auto l = outra().linhas(QStringLiteral("select Baixa, Devol, Rep, DtComp1, Valor, Titular, DtCad from RCh "
                                                 "where Flag <> 3 and Cheque = '000.002'"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0][0].toString(), QStringLiteral("Sim"));
    EXPECT_EQ(l[0][1].toString(), QStringLiteral("Sim"));
    EXPECT_EQ(l[0][2].toString(), QStringLiteral("Não"));
    EXPECT_EQ(l[0][3].toDate(), QDate(2024, 5, 3));
    EXPECT_EQ(FixoDe(l[0][4]), F("250"));
    EXPECT_EQ(l[0][5].toString(), QStringLiteral("TITULAR"));
    // The first entry date is kept, not replaced by the day of the restore.
    EXPECT_EQ(l[0][6].toDate(), QDate(2024, 1, 2));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RChTroca where Flag <> 3")), 0);
}

// Taking a cheque in removes its live row, so the same key can be entered again before the
// restore.
TEST_F(Trocas, RestauracaoRecusadaQuandoJaExisteEmAberto)
{
    const int t = trocaCom();
    cheque("000.007", "Não", "Não", "Não");
    ASSERT_EQ(teste::Mostrado(TomaCheque(t, k("000.007"))), ResultadoRegra::Feito);
    cheque("000.007", "Não", "Não", "Não");   // entered again meanwhile
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(RestauraCheque(t, k("000.007"))), ResultadoRegra::Recusado);
    // The copy stays in the exchange after the refusal, so the taken-in cheque is not lost.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RChTroca where Flag <> 3")), 1);
    // Just the cheque entered meanwhile is live; a restore would have made two with the same key.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RCh where Flag <> 3 and Cheque = '000.007'")), 1);
}

// Carries one new cheque from its addition to its elimination, with an already entered cheque
// refused in between.
TEST_F(Trocas, NovoChequeEEliminacao)
{
    CabecalhoTroca c = cab(TipoCheque);
    chequerec::DadosCheque d;
    d.codBanco = QStringLiteral("001");
    d.banco = QStringLiteral("BANCO UM");
    // Given in lower case on purpose: the rule stores it as A1, and the key used further down has
    // to say so.
    d.conta = QStringLiteral("a1");
    // Turns 123 into 000.123, the form in which the number is stored and searched.
    d.cheque = financeiro::FormataCheque(QStringLiteral("123"));
    d.data = QDate(2024, 6, 1);
    d.valor = F("300");
    ASSERT_EQ(teste::Mostrado(AcrescentaCheque(c, d)), ResultadoRegra::Feito);
    const int t = c.codigo.toInt();
    EXPECT_EQ(texto(QStringLiteral("select Tipo from Troca where Codigo = ?"), {t}), QStringLiteral("Cheque"));
    EXPECT_EQ(texto(QStringLiteral("select CodVinc from RCh where Flag <> 3 and Cheque = '000.123'")), QStringLiteral("T%1").arg(t));
    // The cheque data carries no client, so the 7 comes from the header.
    EXPECT_EQ(conta(QStringLiteral("select CodCliente from RCh where Flag <> 3 and Cheque = '000.123'")), 7);
    // Nothing is on account and nothing is discounted, so the total is the cheque alone.
    EXPECT_EQ(TotalizaTroca(t, Fixo(), Fixo()).lancado, F("300"));

    // A cheque already entered outside the exchange is refused with its description.
    cheque("000.009", "Não", "Não", "Não");
    // Copies the bank from d; the account and number are changed to match the row just inserted.
    chequerec::DadosCheque fora = d;
    fora.conta = QStringLiteral("C1");
    fora.cheque = QStringLiteral("000.009");
    msgs.limpa();
    // The header now has its number, but the existing cheque has no link, so it does not belong to
    // the exchange.
    EXPECT_EQ(teste::Mostrado(AcrescentaCheque(c, fora)), ResultadoRegra::Recusado);
    EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("Banco : 001 - BANCO UM\rNº Cheque : 000.009")));
    EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("Cheque informado já foi lançado mas não está vinculado a essa troca")));

    // Once cleared it is not eliminated; open again, it goes with its link row.
    const ChaveCheque kn{QStringLiteral("001"), QStringLiteral("000.123"), QStringLiteral("A1")};
    executa(QStringLiteral("update RCh set Baixa = 'Sim' where Cheque = '000.123'"));
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(EliminaCheque(t, kn)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Cheque foi dado baixa.  Exclusão negada."));
    executa(QStringLiteral("update RCh set Baixa = 'Não' where Cheque = '000.123'"));
    // Reopened, the cheque can go, which shows that its state was the one reason for the refusal.
    EXPECT_EQ(teste::Mostrado(EliminaCheque(t, kn)), ResultadoRegra::Feito);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RCh where Flag <> 3 and Cheque = '000.123'")), 0);
    // No link is left at all, so the refused cheque had not written one either.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from TrocaDoc where Flag <> 3 and CodTroca = ?"), {t}), 0);
}

// A new receivable can be eliminated while nothing has happened to it. Being settled or having
// received an amount blocks that, each with its own message.
TEST_F(Trocas, EliminacaoDeRecebimentoMovimentadoRecusada)
{
    struct Caso {
        // Written without a condition; the loop appends the where clause for the document under
        // test.
        const char *sql;
        const char *msg;
    } casos[] = {{"update Rec set Baixa = 'Sim'", "Documento já foi dado baixa.  Exclusão negada."},
                 {"update Rec set VrConta = 10", "Documento já recebeu valor por conta.  Exclusão negada."}};
    for (const Caso &cs : casos) {
        SCOPED_TRACE(cs.msg);
        // A new exchange and document for each case, so the state set by the previous one does not
        // interfere.
        CabecalhoTroca c = cab();
        NovoRecebimento r = novo("100");
        ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Feito);
        const QString codigo = QStringLiteral("TR/") + r.numero;
        executa(QString::fromLatin1(cs.sql) + QStringLiteral(" where Codigo = ?"), {codigo});
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(EliminaRecebimento(c.codigo.toInt(), codigo)), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(cs.msg));
        EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec where Flag <> 3 and Codigo = ?"), {codigo}), 1);
        // The refusal must keep the link as well as the document, or the document would drop out
        // of the exchange.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from TrocaDoc where Flag <> 3 and CodRec = ?"), {codigo}), 1);
    }
    // The counterpart: an untouched document goes, and its link with it.
    CabecalhoTroca c = cab();
    NovoRecebimento r = novo("100");
    ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Feito);
    EXPECT_EQ(teste::Mostrado(EliminaRecebimento(c.codigo.toInt(), QStringLiteral("TR/") + r.numero)), ResultadoRegra::Feito);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from TrocaDoc where Flag <> 3 and CodRec = ?"), {QStringLiteral("TR/") + r.numero}), 0);
}

// The kind recorded for the exchange decides, not the kind written in the header handed to the
// rule.
TEST_F(Trocas, TrocaDeOutroTipoRecusada)
{
    const int t = trocaCom(TipoDocumento);
    CabecalhoTroca c = cab(TipoCheque);
    // Points a cheque header at an exchange recorded as "Documento".
    c.codigo = QString::number(t);
    chequerec::DadosCheque d;
    d.codBanco = QStringLiteral("001");
    d.conta = QStringLiteral("X");
    d.cheque = QStringLiteral("000.001");
    d.valor = F("10");
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(AcrescentaCheque(c, d)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Essa troca não foi realizada com cheque"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RCh")), 0);
    // The first argument is the recorded kind and the second the wanted one, which is the one that
    // the message names.
    EXPECT_EQ(MotivoTipoTroca(TipoCheque, TipoDocCheque), QStringLiteral("Essa troca não foi realizada com documento e cheque"));
    EXPECT_EQ(MotivoTipoTroca(TipoDocCheque, TipoDocumento), QStringLiteral("Essa troca não foi realizada com documento"));
    // Equal kinds give an empty text, which means that there is nothing to refuse.
    EXPECT_EQ(MotivoTipoTroca(TipoDocCheque, TipoDocCheque), QString());
}

// Without its generator the receivable gets no number, so neither it nor the exchange may be
// written.
TEST_F(Trocas, FalhaDoGeradorParaOAcrescimo)
{
    outra().executa(QStringLiteral("drop sequence Gen_RecTroca"));
    CabecalhoTroca c = cab();
    NovoRecebimento r = novo("100");
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Recusado);
    EXPECT_FALSE(msgs.mensagens().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec")), 0);
    // The generator of exchange numbers still exists here, yet no exchange may be left without its
    // item.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Troca")), 0);
}

// A generator that fails (the receivable's number, the exchange's number) refuses the
// addition with the generator's message, which the rule hands back and does not show;
// nothing is written.
TEST_F(Trocas, FalhaDoGeradorVoltaNoResultadoSemMensagem)
{
    outra().executa(QStringLiteral("drop sequence Gen_RecTroca"));
    outra().executa(QStringLiteral("drop sequence Gen_Troca"));
    chequerec::DadosCheque d;
    d.codBanco = QStringLiteral("001");
    d.conta = QStringLiteral("X");
    d.cheque = QStringLiteral("000.001");
    d.valor = F("10");
    // The cases differ in which generator they reach first. With no number given, the receivable's
    // own is needed; with 77 given, just the exchange's is; a cheque needs the exchange's alone.
    // The headers are built inside the lambdas, so each call starts without an exchange number.
    const struct {
        const char *caso;
        std::function<ResultadoRegra()> acrescenta;
    } casos[] = {
        {"numero do recebimento", [&] { CabecalhoTroca c = cab(); NovoRecebimento r = novo("100"); return AcrescentaRecebimento(c, r); }},
        {"numero da troca (recebimento)", [&] { CabecalhoTroca c = cab(); NovoRecebimento r = novo("100", "77"); return AcrescentaRecebimento(c, r); }},
        {"numero da troca (cheque)", [&] { CabecalhoTroca c = cab(TipoCheque); return AcrescentaCheque(c, d); }},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        msgs.limpa();
        const ResultadoRegra r = k.acrescenta();
        // Must come before teste::Mostrado below, which would put the message in msgs itself.
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        // The result compares as its outcome and also carries the text and the kind of message.
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, QStringLiteral("Falha na atualização do gerador de ID."));
        EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
        // Showing the result is the caller's step, and it gives the message exactly once.
        teste::Mostrado(r);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na atualização do gerador de ID."));
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Rec")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from RCh")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from Troca")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from TrocaDoc")), 0);
}

// Checks the report's summary, which works on net values, unlike the form's totals.
TEST_F(Trocas, ResumoDoRelatorioComPagamentoPorConta)
{
    // Two new receivables of net 500,00, 100,00 on account, one taken in of net 1100,00.
    CabecalhoTroca c = cab();
    c.vrPC = F("100");
    for (int i = 0; i < 2; ++i) {
        // Gross 600 less a discount of 100 gives the net 500 set below.
        NovoRecebimento r = novo("600");
        r.vrDesc = F("100");
        r.vrLiq = F("500");
        ASSERT_EQ(teste::Mostrado(AcrescentaRecebimento(c, r)), ResultadoRegra::Feito);
    }
    rec("VELHO", "1100");
    ASSERT_EQ(teste::Mostrado(TomaRecebimento(c.codigo.toInt(), QStringLiteral("VELHO"))), ResultadoRegra::Feito);
    ResumoTroca r = ResumeTroca(c.codigo.toInt());
    // The launched line shows 2 x 500 = 1000 without the amount on account, but the status
    // includes it: 1000 + 100 equals the 1100 exchanged, so it is Ok.
    EXPECT_EQ(r.linhasStatus(), (QStringList{QStringLiteral("Valor Geral Lançado : 1.000,00"),
                                             QStringLiteral("Valor Geral Trocados : 1.100,00"), QStringLiteral("Status : Ok")}));
    EXPECT_EQ(r.nNovosRec, 2);
    // The gross total is kept apart from the net one: 2 x 600 = 1200.
    EXPECT_EQ(r.novosRecBruto, F("1200"));
    EXPECT_EQ(r.nRec, 1);

    // A new receivable whose row is gone still counts but adds nothing.
    executa(QStringLiteral("update Rec set Flag = 3 where CodVinc = ?"), {QStringLiteral("T") + c.codigo});
    r = ResumeTroca(c.codigo.toInt());
    // The links in TrocaDoc are still live, so both receivables are counted although their rows in
    // Rec are not.
    EXPECT_EQ(r.nNovosRec, 2);
    EXPECT_TRUE(r.lancado.ehZero());
    // Just the 100 on account is left against 1100 exchanged.
    EXPECT_EQ(r.status, QStringLiteral("Vr. trocado está maior"));
}

// Pure functions, so plain TEST is enough and no database fixture is set up.
TEST(TrocaTextos, StatusETitulos)
{
    // Reads numbers with a decimal comma, as in 1100,01.
    auto f = [](const char *t) { return Fixo::deTexto(QString::fromUtf8(t)); };
    EXPECT_EQ(StatusTroca(f("1100"), f("1100")), QStringLiteral("Ok"));
    // The comparison is exact: a single cent more tips the status.
    EXPECT_EQ(StatusTroca(f("1100,01"), f("1100")), QStringLiteral("Vr. lançado está maior"));
    EXPECT_EQ(StatusTroca(f("1000"), f("1100")), QStringLiteral("Vr. trocado está maior"));
    // A count of 1 keeps the noun and the participle in the singular; 3 gives both an "s".
    EXPECT_EQ(TituloTotalSecao(1, QStringLiteral("Documento"), QStringLiteral("Lançado")),
              QStringLiteral("Total Geral em 1 Documento Lançado"));
    EXPECT_EQ(TituloTotalSecao(3, QStringLiteral("Cheque"), QStringLiteral("Trocado")),
              QStringLiteral("Total Geral em 3 Cheques Trocados"));
}

} // namespace
} // namespace vx::troca
