// Finance records: link codes, whole-key lookups (a code names one live row), the
// instalment split worked out by hand, cheque numbers, the partial-payment queries and the
// description of how a sale was paid.

#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

namespace vx::financeiro {
namespace {

// Checks the finance rules in two ways: pure functions for codes, instalments and blocking reasons
// are compared with values worked out by hand, and the lookups run against rows that this fixture
// inserts. rec and cheque write directly to the tables, so a test can create states such as
// deleted rows (flag 3) or documents without a link. An empty link is stored as null, not as an
// empty text. The default due date is 30 days after the default document date, and the tests of
// payment terms count their days from that same 10/03/2008.
class Financeiro : public teste::Vendas {
protected:
    void rec(const QString &codigo, const QString &vinc, const QString &valor, const QDate &venc = QDate(2008, 4, 9),
             int flag = 1, const QString &baixa = QStringLiteral("Não"), const QString &tipo = QStringLiteral("BOLETO"),
             const QDate &dtDoc = QDate(2008, 3, 10))
    {
        insere(QStringLiteral("REC"),
               {"CODIGO", "CODVINC", "TIPO", "DTDOC", "CLIENTE", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
               {codigo, vinc.isEmpty() ? QVariant() : QVariant(vinc), tipo, dtDoc, "CLIENTE A", venc, valor, "0", baixa,
                flag});
    }
    void cheque(const QString &banco, const QString &numero, const QString &conta, const QString &vinc,
                const QDate &data = QDate(2008, 4, 1), int flag = 1)
    {
        insere(QStringLiteral("RCH"), {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CLIENTE", "FLAG"},
               {vinc, banco, "BANCO", conta, numero, data, "500", "TITULAR X", "CLIENTE B", flag});
    }
};

// Links join sale and suffix with a hyphen, while document codes join them with a slash. The
// instalment number and the "PC" suffix are then added to the document code with a hyphen, giving
// "1520/02-3" and "1520/02-PC".
TEST(CodigosFinanceiro, CodigosDeVinculoEDeDocumento)
{
    EXPECT_EQ(CodVinc("1234", "CT"), QStringLiteral("1234-CT"));
    EXPECT_EQ(CodVinc("1234", "02"), QStringLiteral("1234-02"));
    EXPECT_EQ(CodVinc("1234", "PD"), QStringLiteral("1234-PD"));
    EXPECT_EQ(CodigoDocPadrao("1520", "02"), QStringLiteral("1520/02"));
    EXPECT_EQ(CodigoParcela("1520/02", 3), QStringLiteral("1520/02-3"));
    EXPECT_EQ(CodigoPorConta("1520/02"), QStringLiteral("1520/02-PC"));
}

// A cheque number is padded to six digits with a point after the third, so "45" gives "000.045".
// Underscores left by the input mask are dropped, and an already formatted number stays the same.
// Seven digits give an empty text instead of a shortened number that could belong to another
// cheque.
TEST(CodigosFinanceiro, NumeroDoChequeEBanco)
{
    struct Caso {
        const char *digitado, *esperado;
    } const casos[] = {{"45", "000.045"}, {"123456", "123.456"}, {"000.045", "000.045"}, {"___.__5", "000.005"},
                       {"", ""},          {"1234567", ""}};
    for (const Caso &c : casos)
        EXPECT_EQ(FormataCheque(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.esperado)) << c.digitado;
    // Bank codes are padded to three digits, the form in which they are used as part of a key.
    EXPECT_EQ(FormataBanco("1"), QStringLiteral("001"));
    EXPECT_EQ(FormataBanco("237"), QStringLiteral("237"));
}

// Each instalment is the rest divided by the count and rounded to cents, and the first one takes
// the difference. 1000,00 in three gives 333,33 each, 999,99 together, so the first becomes
// 333,34. The first falls due parcP days after the base date and the following ones parcR days
// apart, in calendar days rather than months: 10/03 plus 30 is 09/04, then 09/05, then 08/06.
TEST(Parcelas, DivisaoFeitaAMao)
{
    struct Esperada {
        QDate venc;
        const char *valor;
    };
    struct Caso {
        const char *restante;
        int n, parcP, parcR;
        std::vector<Esperada> parcelas;
    } const casos[] = {
        {"1000,00", 3, 30, 30, {{QDate(2008, 4, 9), "333,34"}, {QDate(2008, 5, 9), "333,33"}, {QDate(2008, 6, 8), "333,33"}}},
        {"900,00", 2, 30, 30, {{QDate(2008, 4, 9), "450,00"}, {QDate(2008, 5, 9), "450,00"}}},
        {"100,00", 3, 0, 15, {{QDate(2008, 3, 10), "33,34"}, {QDate(2008, 3, 25), "33,33"}, {QDate(2008, 4, 9), "33,33"}}},
        {"100,01", 2, 28, 28, {{QDate(2008, 4, 7), "50,00"}, {QDate(2008, 5, 5), "50,01"}}},   // 50,005 rounds up: the first takes -0,01
        {"250,00", 0, 10, 10, {{QDate(2008, 3, 20), "250,00"}}},                              // 0 behaves as 1
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.restante);
        const auto ps = CalculaParcelas(Fixo::deTexto(c.restante), c.n, QDate(2008, 3, 10), c.parcP, c.parcR);
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(ps.size(), c.parcelas.size());
        Fixo soma;
        for (size_t i = 0; i < ps.size(); ++i) {
            EXPECT_EQ(ps[i].numero, int(i + 1));
            EXPECT_EQ(ps[i].vencimento, c.parcelas[i].venc) << i;
            EXPECT_EQ(TextoValor(ps[i].valor), QString::fromLatin1(c.parcelas[i].valor)) << i;
            soma += ps[i].valor;
        }
        // The sum is checked apart from the single values, since it is the rule that any change in
        // the rounding has to keep.
        EXPECT_EQ(soma, Fixo::deTexto(c.restante));   // the instalments add up to the rest
    }
}

// Interest is a daily amount, the monthly rate divided by 30. Each value is rounded to cents on
// its own.
TEST(Parcelas, ValoresDoDocumento)
{
    const ValoresDoc v = CalculaValoresDoc(Fixo::deTexto("333,34"), Fixo::deTexto("3"), Fixo::deTexto("2"), Fixo::deTexto("5"));
    EXPECT_EQ(TextoValor(v.vrJuro), QStringLiteral("0,33"));    // 333,34 x 3 / 100 / 30 = 0,33334
    EXPECT_EQ(TextoValor(v.vrMulta), QStringLiteral("6,67"));   // 6,6668
    EXPECT_EQ(TextoValor(v.vrDesc), QStringLiteral("16,67"));   // 16,667
    // The net amount takes off only the discount, 333,34 - 16,67 = 316,67; interest and fine are
    // not added to it.
    EXPECT_EQ(TextoValor(v.vrLiq), QStringLiteral("316,67"));
}

// An empty text means that nothing blocks the change. For a cheque the reasons are tried in a
// fixed order, returned, then settled, then passed on, so one that is both settled and passed on
// is reported as settled. Empty flags count as "Não".
TEST(EstadosFinanceiro, MotivosQueImpedemAlteracao)
{
    EXPECT_EQ(MotivoRecBloqueado("Sim", Fixo()), QStringLiteral("Documento já foi dado baixa."));
    // One cent received on account is enough to block the document.
    EXPECT_EQ(MotivoRecBloqueado("Não", Fixo::deTexto("0,01")), QStringLiteral("Documento já recebeu valor por conta."));
    EXPECT_EQ(MotivoRecBloqueado("Não", Fixo()), QString());
    struct Caso {
        const char *devol, *baixa, *rep, *motivo;
    } const casos[] = {
        {"Sim", "Sim", "Não", "Cheque devolvido e não acertado com o cliente."},   // returned wins over settled
        {"Não", "Sim", "Sim", "Cheque foi dado baixa."},
        {"Não", "Não", "Sim", "Cheque foi repassado."},
        {"Não", "Não", "Não", ""},
        {"", "", "", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MotivoChequeBloqueado(QString::fromUtf8(c.devol), QString::fromUtf8(c.baixa), QString::fromUtf8(c.rep)),
                  QString::fromUtf8(c.motivo));
}

// The lookup returns the document that stands in the way, and nothing when the code can be used by
// the given link. Both a document of another link and one with no link at all stand in the way.
TEST_F(Financeiro, DocumentoDeOutraVendaOuSemVinculoRecusado)
{
    rec("1520/02", "1520-01", "1234,5");
    rec("AVULSO", "", "10");
    rec("1520/02-1", "1520-02", "333,34");
    rec("VELHO", "9-01", "10", QDate(2008, 4, 9), 3);   // deleted: free again

    // Both links belong to sale 1520 but to different confirmations, 01 and 02, and that is
    // already enough to refuse. The whole link is compared, not just the sale number.
    const auto outra = DocumentoVinculado("1520/02", "1520-02");
    // The optional is dereferenced on the next line, so the test has to stop here if it is empty.
    ASSERT_TRUE(outra);
    EXPECT_EQ(MsgDocumentoVinculado(*outra), QStringLiteral("Nº do Documento : 1520/02\rCliente : CLIENTE A\rValor : "
                                                            "1.234,50\r\rDocumento informado já tem acerto vinculado !"));
    EXPECT_TRUE(DocumentoVinculado("avulso", "1520-02"));        // case-insensitive, no link
    EXPECT_FALSE(DocumentoVinculado("1520/02-1", "1520-02"));    // the sale's own document
    EXPECT_FALSE(DocumentoVinculado("VELHO", "1520-02"));
    // A code that no row uses is free, just like that of the deleted document above.
    EXPECT_FALSE(DocumentoVinculado("NOVO", "1520-02"));
}

// Receivables are unique by code alone among live rows, whatever the letter case. The date in the
// second argument names the row being altered, so that saving it again does not collide with
// itself.
TEST_F(Financeiro, CodigoDeRecebivelUnicoEntreOsVivos)
{
    rec("DUP1", "", "10", QDate(2008, 4, 9), 1, "Não", "BOLETO", QDate(2008, 3, 10));
    rec("DEL", "", "10", QDate(2008, 4, 9), 3);
    EXPECT_FALSE(CodigoRecLivre("DUP1"));                         // another document date is still the same code
    EXPECT_FALSE(CodigoRecLivre("dup1"));
    EXPECT_TRUE(CodigoRecLivre("DUP1", QDate(2008, 3, 10)));      // its own row, altered
    EXPECT_TRUE(CodigoRecLivre("DEL"));
    // A payable's code comes from the supplier, so two suppliers may both have an NF10 and the key
    // needs both parts.
    insere("PAG", {"CODIGO", "CODFORNEC", "VALOR", "FLAG"}, {"NF10", 1, "5", 1});
    EXPECT_FALSE(CodigoPagLivre("NF10", 1));
    EXPECT_TRUE(CodigoPagLivre("NF10", 2));                       // unique per supplier
}

// A cheque is identified by bank, number and account together; a difference in one of them makes
// it another cheque, which is not yet linked to any sale.
TEST_F(Financeiro, ChequeLigadoAOutraVendaRecusado)
{
    cheque("001", "000.045", "1234", "1520-01");
    const auto c = ChequeVinculado("001", "000.045", "1234", "1520-02");
    ASSERT_TRUE(c);
    EXPECT_EQ(MsgChequeVinculado(*c), QStringLiteral("Nº do Cheque : 000.045\rTítular : TITULAR X\rCliente : CLIENTE B\r\r"
                                                     "Cheque informado já tem acerto vinculado !"));
    EXPECT_FALSE(ChequeVinculado("001", "000.045", "1234", "1520-01"));   // its own sale
    EXPECT_FALSE(ChequeVinculado("001", "000.045", "9999", "1520-02"));   // another account: another cheque
    EXPECT_FALSE(ChequeVinculado("002", "000.045", "1234", "1520-02"));
}

// R1 has only a deleted partial payment and R3 has none, and both count as having no partials. For
// payables the supplier is optional: without it a partial under any supplier counts, with it only
// that supplier's do, so P1 is free for supplier 8.
TEST_F(Financeiro, ParciaisContamSoOsVivos)
{
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"R1", QDate(2008, 1, 1), "5", "0", "Dinheiro", 3});
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"R2", QDate(2008, 1, 1), "5", "0", "Dinheiro", 1});
    EXPECT_TRUE(SemParcialRec("R1"));
    EXPECT_FALSE(SemParcialRec("R2"));
    EXPECT_TRUE(SemParcialRec("R3"));
    insere("PAGPC", {"CODDOC", "CODFORNEC", "DATA", "VALOR", "FLAG"}, {"P1", 7, QDate(2008, 1, 1), "5", 1});
    EXPECT_FALSE(SemParcialPag("P1"));
    EXPECT_FALSE(SemParcialPag("P1", 7));
    EXPECT_TRUE(SemParcialPag("P1", 8));
}

// With false as first argument the link is built from sale and confirmation, "1520-02", so the
// CARTEIRA document of confirmation 01 must not appear in the text of 02. The days in brackets run
// from the date passed in: 10/03 to 09/04 is 30 and to 09/05 is 60.
TEST_F(Financeiro, TextoDocVincDaConfirmacaoSoOsDela)
{
    rec("1520/01", "1520-01", "100", QDate(2008, 3, 20), 1, "Não", "CARTEIRA");
    rec("1520/02-1", "1520-02", "50", QDate(2008, 4, 9));
    rec("1520/02-2", "1520-02", "50", QDate(2008, 5, 9));
    const DocVinc d = TextoDocVinc(false, "1520", "02", "Documento", QDate(2008, 3, 10));
    EXPECT_EQ(d.tipo, QStringLiteral("BOLETO"));
    EXPECT_EQ(d.prazo, QStringLiteral("09/04/2008 (30) - 09/05/2008 (60)"));
    const DocVinc um = TextoDocVinc(false, "1520", "01", "Documento", QDate(2008, 3, 10));
    EXPECT_EQ(um.tipo, QStringLiteral("CARTEIRA"));
    EXPECT_EQ(um.prazo, QStringLiteral("20/03/2008 (10)"));
}

// With true the confirmation is left empty and the link is the sale with "PD". When there is no
// live receivable the text falls back to an exchanged one, then to an excluded one, each marked by
// a prefix, and last to "Doc. não localizado" with no terms.
TEST_F(Financeiro, TextoDocVincTrocadosExcluidosEAusentes)
{
    insere("RECTROCA", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "FLAG"}, {"X1", "77-PD", "DUPLIC", QDate(2008, 3, 15), 1});
    rec("88/PD", "88-PD", "10", QDate(2008, 3, 12), 3, "Não", "NOTA");
    cheque("001", "000.001", "1", "99-PD", QDate(2008, 3, 11));
    // Sale 99 has these two cheques, yet its "À Vista" case lists neither: that form of payment is
    // returned as both type and terms.
    cheque("001", "000.002", "1", "99-PD", QDate(2008, 3, 21));
    struct Caso {
        const char *ped, *forma, *tipo, *prazo;
    } const casos[] = {
        {"77", "Documento", "Trocado-DUPLIC", "15/03/2008 (5)"},
        {"88", "Documento", "Excluído-NOTA", "12/03/2008 (2)"},
        {"66", "Documento", "Doc. não localizado", ""},
        {"99", "Cheque", "Cheque", "11/03/2008 (1) - 21/03/2008 (11)"},
        {"99", "À Vista", "À Vista", "À Vista"},
    };
    for (const Caso &c : casos) {
        const DocVinc d = TextoDocVinc(true, QString::fromUtf8(c.ped), QString(), QString::fromUtf8(c.forma), QDate(2008, 3, 10));
        EXPECT_EQ(d.tipo, QString::fromUtf8(c.tipo)) << c.ped << c.forma;
        EXPECT_EQ(d.prazo, QString::fromUtf8(c.prazo)) << c.ped << c.forma;
    }
}

// A sale's documents come in order of due date whatever order they were entered in, with
// their days from the sale (negative when due before it, none for a document without a
// due date); a live receivable is told before an exchanged or an excluded one of the code.
TEST_F(Financeiro, TextoDocVincEmOrdemDeVencimento)
{
    // Entered with the latest due date first. The type shown is that of the earliest document, so
    // CARTEIRA is expected although a BOLETO was inserted before it.
    rec("50/01-3", "50-PD", "10", QDate(2008, 4, 9), 1, "Não", "BOLETO");
    rec("50/01-1", "50-PD", "10", QDate(2008, 3, 1), 1, "Não", "CARTEIRA");
    rec("50/01-2", "50-PD", "10", QDate(2008, 3, 10), 1, "Não", "BOLETO");
    // This exchanged document and the excluded one after it fall due before all the live ones.
    // They would head the list if the sources were merged, so their absence shows that a live
    // receivable rules them out.
    insere("RECTROCA", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "FLAG"}, {"X5", "50-PD", "DUPLIC", QDate(2008, 2, 1), 1});
    rec("50/X", "50-PD", "10", QDate(2008, 1, 1), 3, "Não", "NOTA");
    insere("RECTROCA", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "FLAG"}, {"X6", "51-PD", "DUPLIC", QDate(2009, 3, 10), 1});
    // Has no due date: it sorts before the dated one and is written as a blank date with (0).
    insere("RECTROCA", {"CODIGO", "CODVINC", "TIPO", "FLAG"}, {"X7", "51-PD", "DUPLIC", 1});
    cheque("001", "000.009", "1", "52-PD", QDate(2008, 3, 30));
    // 31/12/2007 is 70 days before the sale: 31 in January, 29 in the leap February and 10 in
    // March.
    cheque("001", "000.008", "1", "52-PD", QDate(2007, 12, 31));
    struct Caso {
        const char *ped, *forma, *tipo, *prazo;
    } const casos[] = {
        {"50", "Documento", "CARTEIRA", "01/03/2008 (-9) - 10/03/2008 (0) - 09/04/2008 (30)"},
        {"51", "Documento", "Trocado-DUPLIC", " (0) - 10/03/2009 (365)"},
        {"52", " Cheque ", "Cheque", "31/12/2007 (-70) - 30/03/2008 (20)"},
    };
    for (const Caso &c : casos) {
        // The form of payment is also accepted with blanks around it, as the " Cheque " case
        // shows.
        const DocVinc d = TextoDocVinc(true, QString::fromUtf8(c.ped), QString(), QString::fromUtf8(c.forma), QDate(2008, 3, 10));
        EXPECT_EQ(d.tipo, QString::fromUtf8(c.tipo)) << c.ped;
        EXPECT_EQ(d.prazo, QString::fromUtf8(c.prazo)) << c.ped;
    }
}

} // namespace
} // namespace vx::financeiro
