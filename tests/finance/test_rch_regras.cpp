// Received cheques: the hand entry (linked and moved-on cheques refused), clearing on two
// dates, return and reopening, the repass and its refusals, and the reconfirmation.

#include "finance/financeiro_regras.h"
#include "finance/rch_regras.h"

#include "sales/test_vendas_comum.h"

namespace vx::chequerec {
namespace {

// The cheques are inserted straight into RCH, not through GravaCheque, so a test can start from
// states that the hand entry itself would refuse to alter.
class ChequesRecebidos : public teste::Vendas {
protected:
    // The defaults describe an open cheque: not linked, cleared, returned or repassed. An empty
    // vinc is stored as NULL, not as an empty string. DTCAD is an old date on purpose useful to
    // the tests: a save that rewrote it would show.
    void cheque(const char *numero, const char *vinc = "", const char *baixa = "Não", const char *devol = "Não",
                const char *rep = "Não")
    {
        insere(QStringLiteral("RCH"),
               {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CLIENTE", "OBS", "BAIXA",
                "DEVOL", "REP", "DTCAD", "UDHUM", "FLAG"},
               {*vinc ? QVariant(QString::fromLatin1(vinc)) : QVariant(), "001", "BANCO UM", "C1", QString::fromLatin1(numero),
                QDate(2024, 5, 1), "250", "TITULAR", "CLIENTE", "PRIMEIRA", QString::fromUtf8(baixa), QString::fromUtf8(devol),
                QString::fromUtf8(rep), QDate(2024, 1, 2), "S1", 1});
    }
    static ChaveCheque k(const char *numero) { return {QStringLiteral("001"), QString::fromLatin1(numero), QStringLiteral("C1")}; }
    // The row is found by number alone, without bank or account, so a test should keep one live
    // cheque per number. coluna is pasted into the SQL and must be a literal name.
    QVariant col(const char *coluna, const char *numero)
    {
        return valorNoBanco(QStringLiteral("select %1 from RCh where Flag <> 3 and Cheque = ?").arg(QLatin1String(coluna)),
                            {QString::fromLatin1(numero)});
    }
    // Account and holder are in lower case, as a user might type them, while the stored key has
    // C1. A save therefore reaches an existing cheque only if the account is put in upper case
    // first.
    static DadosCheque dados(const char *numero)
    {
        DadosCheque d;
        d.codBanco = QStringLiteral("001");
        d.banco = QStringLiteral("BANCO UM");
        d.conta = QStringLiteral("c1");
        // Takes both a bare "1", which becomes 000.001, and a number already in that form, as the
        // refusal cases pass it.
        d.cheque = financeiro::FormataCheque(QString::fromLatin1(numero));
        d.data = QDate(2024, 5, 2);
        d.valor = F("300");
        d.titular = QStringLiteral("novo titular");
        return d;
    }
};

// The same GravaCheque call inserts or alters, depending on whether the key exists. A new cheque
// gets its own DTCAD and no link; an altered one takes the new value but must not lose its link or
// its original entry date.
TEST_F(ChequesRecebidos, EntradaNovoEAlteracaoDeChequeAberto)
{
    // "1" is stored as 000.001.
    ASSERT_EQ(teste::Mostrado(GravaCheque(dados("1"))), ResultadoRegra::Feito);
    EXPECT_EQ(col("CONTA", "000.001").toString(), QStringLiteral("C1"));
    EXPECT_EQ(col("DTCAD", "000.001").toDate(), QDate(2024, 5, 17));
    EXPECT_TRUE(col("CODVINC", "000.001").isNull());

    cheque("000.002", "T5");   // from an exchange: the entry may alter it
    DadosCheque d = dados("2");
    d.valor = F("321,50");
    ASSERT_EQ(teste::Mostrado(GravaCheque(d)), ResultadoRegra::Feito);
    EXPECT_EQ(FixoDe(col("VALOR", "000.002")), F("321,50"));
    EXPECT_EQ(col("CODVINC", "000.002").toString(), QStringLiteral("T5"));    // kept
    EXPECT_EQ(col("DTCAD", "000.002").toDate(), QDate(2024, 1, 2));        // kept
    EXPECT_EQ(col("BAIXA", "000.002").toString(), QStringLiteral("Não"));
}

// The link text decides both the refusal and its wording: an ending of -CT or -PD names a sale,
// while RPC is a prefix taken off before the document is shown, so RPCNF-9 reads NF-9. Not every
// link blocks: T5 in the previous test could be altered. The last three cases have no link and are
// stopped by their state alone.
TEST_F(ChequesRecebidos, EntradaRecusaAlterarOuExcluirChequeVinculadoOuMovimentado)
{
    struct Caso {
        const char *numero, *vinc, *baixa, *devol, *rep, *motivo;
    } const casos[] = {
        {"000.011", "1234-CT", "Não", "Não", "Não", "Cheque vinculado ao pagamento da venda 1234-CT."},
        {"000.012", "77-PD", "Não", "Não", "Não", "Cheque vinculado ao pagamento da venda 77-PD."},
        {"000.013", "RPCNF-9", "Não", "Não", "Não", "Cheque vinculado a recebimento por conta do documento NF-9."},
        {"000.014", "", "Não", "Sim", "Não", "Cheque devolvido e não acertado com o cliente."},
        {"000.015", "", "Sim", "Não", "Não", "Cheque foi dado baixa."},
        {"000.016", "", "Não", "Não", "Sim", "Cheque foi repassado."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        cheque(c.numero, c.vinc, c.baixa, c.devol, c.rep);
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(GravaCheque(dados(c.numero))), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.motivo) + QStringLiteral("  Alteração negada."));
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(ExcluiCheque(k(c.numero))), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.motivo) + QStringLiteral("  Exclusão negada."));
        // The refused save carried 300, so 250 shows that nothing was written, and finding the row
        // at all shows that it was not deleted.
        EXPECT_EQ(FixoDe(col("VALOR", c.numero)), Fixo(250));
    }
    cheque("000.017");
    ASSERT_EQ(teste::Mostrado(ExcluiCheque(k("000.017"))), ResultadoRegra::Feito);
    // Read without col, whose filter hides deleted rows: the cheque stays in the table with Flag
    // 3.
    EXPECT_EQ(valorNoBanco("select Flag from RCh where Cheque = '000.017'").toInt(), 3);
}

// One cheque goes through the whole cycle, each step starting from the state the last one left:
// returned, cleared, open, cleared again and reconfirmed. The order of the calls therefore
// matters.
TEST_F(ChequesRecebidos, CompensacaoDevolucaoERetirada)
{
    cheque("000.001");
    // Returned while giving the clearing dates: dates kept, BAIXA "Não", DEVOL "Sim".
    ASSERT_EQ(teste::Mostrado(BaixaCheque(k("000.001"), QDate(2024, 5, 3), QDate(2024, 5, 8), QStringLiteral("sem fundos"), true)),
              ResultadoRegra::Feito);
    EXPECT_EQ(col("BAIXA", "000.001").toString(), QStringLiteral("Não"));
    EXPECT_EQ(col("DEVOL", "000.001").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(col("DTCOMP1", "000.001").toDate(), QDate(2024, 5, 3));
    EXPECT_EQ(col("DTCOMP2", "000.001").toDate(), QDate(2024, 5, 8));
    EXPECT_EQ(col("OBS", "000.001").toString(), QStringLiteral("SEM FUNDOS"));
    // Returned -> cleared.
    ASSERT_EQ(teste::Mostrado(BaixaCheque(k("000.001"), QDate(2024, 5, 3), std::nullopt, QString(), false)), ResultadoRegra::Feito);
    EXPECT_EQ(col("BAIXA", "000.001").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(col("DEVOL", "000.001").toString(), QStringLiteral("Não"));
    // Clearing without a second date must erase the 8 May stored by the earlier return, not leave
    // it standing.
    EXPECT_TRUE(col("DTCOMP2", "000.001").isNull());
    // Cleared -> open again.
    ASSERT_EQ(teste::Mostrado(RetiraBaixa(k("000.001"))), ResultadoRegra::Feito);
    EXPECT_EQ(col("BAIXA", "000.001").toString(), QStringLiteral("Não"));
    EXPECT_TRUE(col("DTCOMP1", "000.001").isNull());

    // A reconfirmed clearing is neither changed nor undone.
    ASSERT_EQ(teste::Mostrado(BaixaCheque(k("000.001"), QDate(2024, 5, 9), std::nullopt, QString(), false)), ResultadoRegra::Feito);
    executa("update RCh set DtReconf = ?, UserReconf = 'X' where Cheque = '000.001'", {QDate(2024, 5, 10)});
    // The first pass tries to change the clearing and the second to undo it. Both must give the
    // same refusal, and the date checked after the loop must still be 9 May, not the 11 May
    // attempted.
    for (int i = 0; i < 2; ++i) {
        msgs.limpa();
        EXPECT_EQ(i == 0 ? teste::Mostrado(BaixaCheque(k("000.001"), QDate(2024, 5, 11), std::nullopt, QString(), true)) : teste::Mostrado(RetiraBaixa(k("000.001"))),
                  ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Cheque já foi dado baixa e teve sua baixa reconfirmada.  Alteração negada."));
    }
    EXPECT_EQ(col("DTCOMP1", "000.001").toDate(), QDate(2024, 5, 9));
}

TEST_F(ChequesRecebidos, RepasseERecusas)
{
    cheque("000.001");
    // The first flag says whether the party is a supplier; only then is the code 12 stored. The
    // name is given in lower case and must be saved in upper case.
    DadosRepasse r{true, 12, QStringLiteral("fornecedor doze"), true, QDate(2024, 5, 6), QStringLiteral("pago ao fornecedor")};
    ASSERT_EQ(teste::Mostrado(Repassa(k("000.001"), r)), ResultadoRegra::Feito);
    EXPECT_EQ(col("REP", "000.001").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(col("CODFORNEC", "000.001").toInt(), 12);
    EXPECT_EQ(col("FORNEC", "000.001").toString(), QStringLiteral("FORNECEDOR DOZE"));
    EXPECT_EQ(col("DTREP", "000.001").toDate(), QDate(2024, 5, 6));

    // A repassed cheque refuses clearing.
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(BaixaCheque(k("000.001"), QDate(2024, 5, 7), std::nullopt, QString(), false)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Cheque foi repassado.  Baixa negada."));
    EXPECT_EQ(col("BAIXA", "000.001").toString(), QStringLiteral("Não"));

    // Repassed again to another party: no supplier code.
    r = {false, 12, QStringLiteral("joão"), false, QDate(2024, 5, 7), QStringLiteral("outra obs")};
    ASSERT_EQ(teste::Mostrado(Repassa(k("000.001"), r)), ResultadoRegra::Feito);
    // r still carries 12, but with the supplier flag off the code must be dropped, which also
    // clears the one left by the first repass.
    EXPECT_TRUE(col("CODFORNEC", "000.001").isNull());
    EXPECT_EQ(col("REPFORNEC", "000.001").toString(), QStringLiteral("Não"));

    // Cancelling the repass empties the party and keeps the remark.
    ASSERT_EQ(teste::Mostrado(CancelaRepasse(k("000.001"))), ResultadoRegra::Feito);
    EXPECT_EQ(col("REP", "000.001").toString(), QStringLiteral("Não"));
    // The party's columns go back to NULL, as in a cheque never repassed, while REP itself returns
    // to "Não".
    for (const char *c : {"REPFORNEC", "CODFORNEC", "FORNEC", "FPJ", "DTREP"})
        EXPECT_TRUE(col(c, "000.001").isNull()) << c;
    EXPECT_EQ(col("OBS", "000.001").toString(), QStringLiteral("OUTRA OBS"));

    // A cleared cheque refuses a repass; a returned one takes it and stays returned.
    cheque("000.002", "", "Sim");
    msgs.limpa();
    // r still holds the data of the second repass above, which was accepted then, so the refusal
    // here comes from the cheque's state and not from the input.
    EXPECT_EQ(teste::Mostrado(Repassa(k("000.002"), r)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Cheque foi dado baixa.  Repasse negada."));
    EXPECT_EQ(col("REP", "000.002").toString(), QStringLiteral("Não"));
    cheque("000.003", "", "Não", "Sim");
    ASSERT_EQ(teste::Mostrado(Repassa(k("000.003"), r)), ResultadoRegra::Feito);
    EXPECT_EQ(col("DEVOL", "000.003").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(col("REP", "000.003").toString(), QStringLiteral("Sim"));
}

} // namespace
} // namespace vx::chequerec
