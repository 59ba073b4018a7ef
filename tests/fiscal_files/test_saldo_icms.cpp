// The ICMS balance of a month and its carry: the decision worked out by hand for each case,
// then the whole step over a database (documents of the month, SOCD of the month and the one
// before, the month's row written or cleared, the user's amounts kept).

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "fiscal_files/saldo_icms.h"
#include "sales/test_vendas_comum.h"

using namespace vx;
using saldo::Apuracao;
using saldo::Entradas;

namespace {

// The outcome of a carry as the step names it: written, nothing to do, refused, conflict.
std::string desfecho(const ResultadoRegraCom<bool> &r)
{
    // Tested before feito(), so that a conflict keeps its own name instead of falling into the
    // general refusal below.
    if (r.tipo == ResultadoRegra::Conflito)
        return "Conflito";
    if (!r.feito())
        return "Recusado";
    // A step that succeeded tells by its value whether it wrote: true when the month's row was
    // changed, false when there was nothing to do.
    return r.valor ? "Gravado" : "NadaAFazer";
}

// A NUMERIC column as the database layer gives it (a Fixo) as a double.
double numSaldoT(const QVariant &v)
{
    return v.userType() == qMetaTypeId<Fixo>() ? v.value<Fixo>().paraDouble() : v.toDouble();
}

// Builds the amount from text with a decimal comma, so comparisons are exact and never pass
// through a double.
Fixo FS(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

// Each test starts with a unit worth 2. With it a debit is carried from 20 inclusive up to, but
// not including, 40, which is 20 units. The amounts in the tests are chosen around those two
// edges.
class SaldoIcmsTeste : public teste::Vendas {
protected:
    void SetUp() override
    {
        // The base comes first because ufir updates CONTROLE in the database it prepares.
        Vendas::SetUp();
        ufir("2");
    }
    void ufir(const char *v)
    {
        executa("update CONTROLE set UFIRUF = ?", {QString::fromLatin1(v)});
        FModule->IBDSControle->close();   // read again
    }
    void socd(const char *periodo, const QVariant &cond, const QVariant &valor, const char *cOutros = "0",
              const char *dOutros = "0")
    {
        insere("SOCD", {"PERIODO", "CONDICAO", "VALOR", "COUTROS", "DOUTROS", "UDHUM", "FLAG"},
               {QString::fromLatin1(periodo), cond, valor, QString::fromLatin1(cOutros), QString::fromLatin1(dOutros), "X", 1});
    }
    // Returns Condicao, Valor, COutros and DOutros in that order, which the tests read by
    // position. Rows with Flag 3 are deleted ones and are skipped. No row gives an empty list, so
    // callers check that before using at().
    QVariantList linhaSOCD(const char *periodo)
    {
        const auto l = outra().linhas(QStringLiteral("select Condicao, Valor, COutros, DOutros from SOCD"
                                                     " where Flag <> 3 and Periodo = ?"),
                                      {QString::fromLatin1(periodo)});
        return l.empty() ? QVariantList() : l.front();
    }
    // Counts every row, deleted ones included, so a test expecting 0 would also notice a row
    // written and then marked.
    int linhasSOCD() { return valorNoBanco(QStringLiteral("select count(*) from SOCD")).toInt(); }
    const QDate maio{2024, 5, 1};
};


TEST_F(SaldoIcmsTeste, DecisaoDoTransporteCalculadaAMao)
{
    struct Caso {
        const char *nome;
        const char *debitos, *creditos, *debAnt, *credAnt, *ufir;
        // The balance is given without a sign and the condition tells its side. Debits of 5
        // against a previous credit of 12 give 7 with "C". Equal debits and credits give 0 with
        // "D" and nothing to carry.
        const char *saldo, *condicao;
        bool transporta;
    } const casos[] = {
        {"crédito 5 transportado", "10", "15", "0", "0", "2", "5", "C", true},
        {"débito 15 abaixo de 20", "25", "10", "0", "0", "2", "15", "D", false},
        {"débito 30 = 15 UFIR", "40", "10", "0", "0", "2", "30", "D", true},
        {"débito 50 = 25 UFIR", "60", "10", "0", "0", "2", "50", "D", false},
        {"débito 40 = 20 UFIR exatas", "40", "0", "0", "0", "2", "40", "D", false},
        {"débito 20 exatos", "20", "0", "0", "0", "2", "20", "D", true},
        {"débitos iguais aos créditos", "10", "10", "0", "0", "2", "0", "D", false},
        {"débito anterior 12 somado", "10", "0", "12", "0", "2", "22", "D", true},
        {"crédito anterior 12 somado", "30", "0", "0", "12", "2", "18", "D", false},
        {"crédito anterior vira crédito", "5", "0", "0", "12", "2", "7", "C", true},
        {"centavos em ponto fixo", "20,0001", "0,0001", "0", "0", "2", "20", "D", true},
    };
    for (const Caso &c : casos) {
        // A new object for each case, so no amount passes from one to the next. The month's other
        // credits and debits are not set, and the expected balances count them as zero.
        Entradas e;
        e.debitosDocumentos = FS(c.debitos);
        e.creditosDocumentos = FS(c.creditos);
        e.debitoAnterior = FS(c.debAnt);
        e.creditoAnterior = FS(c.credAnt);
        e.ufir = FS(c.ufir);
        const Apuracao a = saldo::Apura(e);
        EXPECT_EQ(a.saldo, FS(c.saldo)) << c.nome;
        EXPECT_EQ(a.condicao, QString::fromLatin1(c.condicao)) << c.nome;
        EXPECT_EQ(a.transporta, c.transporta) << c.nome;
    }
}

TEST_F(SaldoIcmsTeste, UnidadesArredondadasAoParEmQuatroCasas)
{
    Entradas e;
    e.ufir = FS("2");
    e.debitosDocumentos = FS("0,0001");   // 0,00005 units: the exact half goes to the even 0,0000
    // Rounding the half away from zero would give 0,0001 here, so this case is the one that proves
    // the even rule. The next one would fail if the digits were merely cut, giving 0,0001.
    EXPECT_EQ(saldo::Apura(e).unidades, Fixo());
    e.debitosDocumentos = FS("0,0003");   // 0,00015 -> 0,0002
    EXPECT_EQ(saldo::Apura(e).unidades, FS("0,0002"));
}

// The month has 15 of credit and 10 of debit, so 5 is carried as "C" into a row that did not exist
// before.
TEST_F(SaldoIcmsTeste, CreditoDoMesCriaALinhaComC)
{
    insere("MPDF", {"CODIGO", "MODELO", "CNPJ_CPF", "OPERACAO", "DTENT", "NVRICMS", "FLAG"},
           {"0000000001", "01", "X", "01", QDate(2024, 5, 10), "15", 1});
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000001", "03", QDate(2024, 5, 11), "10", 1});
    // Outside the month or deleted: not counted.
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000002", "03", QDate(2024, 6, 1), "100", 1});
    // Dated on the last day of the month, so its Flag 3 alone keeps it out. Counted, it would
    // raise the debit to 110 and turn the balance over.
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000003", "03", QDate(2024, 5, 31), "100", 3});
    Apuracao a;
    EXPECT_EQ(desfecho(saldo::ApuraEGrava(saldo::Gerador::DIEF, saldo::Remessa::Mes, maio, &a)), "Gravado");
    EXPECT_EQ(msgs.textos(), QStringList());
    const QVariantList r = linhaSOCD("202405");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.at(0).toString(), QStringLiteral("C"));
    EXPECT_EQ(numSaldoT(r.at(1)), 5.0);
    EXPECT_TRUE(r.at(2).isNull());   // a row made by the balance has no amounts of the user
}

TEST_F(SaldoIcmsTeste, DebitoPequenoLimpaOTransporteEGuardaOsValoresDoUsuario)
{
    // Debit 15 from the user's own amounts of the month; the row held a carry.
    socd("202405", "C", "40", "0", "15");
    // The second half of the month writes the carry as a whole month does. The first half leaves
    // SOCD alone, as a later test shows.
    EXPECT_EQ(desfecho(saldo::ApuraEGrava(saldo::Gerador::SISIF, saldo::Remessa::SegundaQuinzena, maio)), "Gravado");
    const QVariantList r = linhaSOCD("202405");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(r.at(0).isNull());
    // The 40 held by the month's own row is the result of an earlier run and must not enter the
    // new one. Taken as a credit it would leave 25 to carry, not a debit of 15 that is too small.
    EXPECT_TRUE(r.at(1).isNull());
    EXPECT_EQ(numSaldoT(r.at(3)), 15.0);
}

TEST_F(SaldoIcmsTeste, DebitoAnteriorSomadoEDebitoTransportado)
{
    // The debit carried from April joins May's: 12 + 18 = 30, which at 2 a unit is 15 units,
    // inside the range that is carried.
    socd("202404", "D", "12");
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000001", "03", QDate(2024, 5, 11), "18", 1});
    Apuracao a;
    EXPECT_EQ(desfecho(saldo::ApuraEGrava(saldo::Gerador::DIEF, saldo::Remessa::Mes, maio, &a)), "Gravado");
    EXPECT_EQ(a.saldo, FS("30"));
    EXPECT_EQ(a.unidades, FS("15"));
    const QVariantList r = linhaSOCD("202405");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.at(0).toString(), QStringLiteral("D"));
    EXPECT_EQ(numSaldoT(r.at(1)), 30.0);
    // The previous month is never changed.
    EXPECT_EQ(numSaldoT(linhaSOCD("202404").at(1)), 12.0);
}

TEST_F(SaldoIcmsTeste, SemLinhaENadaATransportarNadaEscreve)
{
    // A debit of 50 is 25 units, too much to carry. An existing row would have its carry cleared,
    // but with no row there is nothing to clear and none may be created.
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000001", "03", QDate(2024, 5, 11), "50", 1});
    EXPECT_EQ(desfecho(saldo::ApuraEGrava(saldo::Gerador::DIEF, saldo::Remessa::Mes, maio)), "NadaAFazer");
    EXPECT_EQ(linhasSOCD(), 0);
}

TEST_F(SaldoIcmsTeste, PrimeiraQuinzenaEUfirZeroNaoTocamOSOCD)
{
    // The carry to be protected. The credit of 100 inserted next would turn it into "C" if any of
    // the runs below wrote its result.
    socd("202405", "D", "25");
    insere("MPDF", {"CODIGO", "MODELO", "CNPJ_CPF", "OPERACAO", "DTENT", "NVRICMS", "FLAG"},
           {"0000000001", "01", "X", "01", QDate(2024, 5, 10), "100", 1});
    EXPECT_EQ(desfecho(saldo::ApuraEGrava(saldo::Gerador::SISIF, saldo::Remessa::PrimeiraQuinzena, maio)), "NadaAFazer");
    EXPECT_EQ(msgs.textos(), QStringList());
    // The empty text stands for a null column. It takes the branch with its own update, since ufir
    // would store a text and not a null.
    for (const char *u : {"0", ""}) {
        msgs.limpa();
        if (*u)
            ufir(u);
        else {
            executa("update CONTROLE set UFIRUF = null");
            FModule->IBDSControle->close();
        }
        // Refused with its message, which the generation's form shows: the rule shows nothing.
        const ResultadoRegraCom<bool> recusa = saldo::ApuraEGrava(saldo::Gerador::DIEF, saldo::Remessa::Mes, maio);
        EXPECT_EQ(desfecho(recusa), "Recusado");
        EXPECT_EQ(recusa.mensagem, QString::fromUtf8(saldo::MsgUfirZero));
        EXPECT_EQ(msgs.textos(), QStringList());
    }
    // Read once after all the runs: the first half of the month and both refusals must have left
    // the row as inserted.
    const QVariantList r = linhaSOCD("202405");
    EXPECT_EQ(r.at(0).toString(), QStringLiteral("D"));
    EXPECT_EQ(numSaldoT(r.at(1)), 25.0);
}

TEST_F(SaldoIcmsTeste, DocumentosContadosPorCadaRetorno)
{
    // Raw material with operation "08": DIEF counts it, SISIF does not.  Bills without an
    // operation count for both.  An issued "05" is a debit for SISIF only.
    insere("MPDF", {"CODIGO", "MODELO", "CNPJ_CPF", "OPERACAO", "DTENT", "NVRICMS", "FLAG"},
           {"0000000001", "01", "X", "08", QDate(2024, 5, 10), "7", 1});
    insere("ELET", {"CODIGO", "CNPJ_CPF", "DTCONT", "VRICMS", "FLAG"}, {"0000000001", "X", QDate(2024, 5, 3), "1", 1});
    insere("TELEC", {"CODIGO", "CNPJ_CPF", "DTCONT", "VRICMS", "FLAG"}, {"0000000001", "X", QDate(2024, 5, 3), "2", 1});
    insere("TRANSP", {"CODIGO", "CNPJ_CPF", "DTENT", "VRICMS", "FLAG"}, {"0000000001", "X", QDate(2024, 5, 3), "4", 1});
    // This 1000 tells the two returns apart: it is in DIEF's total of 1022 and absent from SISIF's
    // 15.
    insere("TRANSP", {"CODIGO", "CNPJ_CPF", "OPERACAO", "DTENT", "VRICMS", "FLAG"},
           {"0000000002", "X", "09", QDate(2024, 5, 3), "1000", 1});
    // An issued document with operation "01" is an entry, so its 8 goes to the credits of both
    // returns and to the debits of neither.
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000001", "01", QDate(2024, 5, 11), "8", 1});
    insere("PADF", {"CODIGO", "OPERACAO", "DTEMISSAO", "NVRICMS", "FLAG"}, {"0000000002", "05", QDate(2024, 5, 11), "30", 1});
    const Entradas d = saldo::LeEntradas(saldo::Gerador::DIEF, maio);
    EXPECT_EQ(d.creditosDocumentos, FS("1022"));   // 7 + 8 + 4 + 1000 + 2 + 1
    EXPECT_EQ(d.debitosDocumentos, Fixo());
    const Entradas s = saldo::LeEntradas(saldo::Gerador::SISIF, maio);
    EXPECT_EQ(s.creditosDocumentos, FS("15"));     // 8 + 4 + 2 + 1
    EXPECT_EQ(s.debitosDocumentos, FS("30"));
}

TEST_F(SaldoIcmsTeste, OutrosValoresDoMesEntramNoSaldo)
{
    // EDOUTROS adds to the credits and ECMERCDET to the debits: 3 + 2 = 5 and 40 + 1 = 41. The
    // amount columns left out of the insert must count as zero.
    insere("SOCD", {"PERIODO", "CPRESUMIDO", "EDOUTROS", "ECMERCDET", "DDIFALIQ", "FLAG"}, {"202405", "3", "2", "40", "1", 1});
    // Asked for with a day in the middle of the month: the month is what selects the row, not the
    // first day.
    const Entradas e = saldo::LeEntradas(saldo::Gerador::DIEF, QDate(2024, 5, 20));
    EXPECT_EQ(e.outrosCreditos, FS("5"));
    EXPECT_EQ(e.outrosDebitos, FS("41"));
    EXPECT_EQ(e.ufir, FS("2"));
}

} // namespace
