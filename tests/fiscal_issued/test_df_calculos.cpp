// Taxes, totals and instalments of an issued document, worked out by hand.

#include "fiscal_issued/df_regras.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx;
using namespace vx::df;

namespace {

Fixo F(const char *t)
{
    return Fixo::deTexto(QString::fromUtf8(t));
}

QString T(Fixo v)
{
    return v.paraTexto(2);
}

} // namespace

TEST(DFCalculos, ImpostosDaLinha)
{
    struct Caso {
        const char *nome;
        Linha l;
        const char *nVr, *aVr, *iVr, *ipiN;
    };
    Linha normal;
    normal.nBase = F("1000");
    normal.nAliq = F("17");
    Linha agregado = normal;
    agregado.aAgreBase = F("1000");
    agregado.aAgre = F("30");
    agregado.aBase = BaseAgregada(agregado.aAgreBase, agregado.aAgre, 2);
    agregado.aAliq = F("17");
    Linha semFator = agregado;
    semFator.aAgre = Fixo();
    semFator.aBase = BaseAgregada(semFator.aAgreBase, semFator.aAgre, 2);
    Linha cem;
    cem.nBase = F("456,78");
    cem.nAliq = F("100");
    cem.iBase = F("200");
    cem.iAliq = F("100");
    cem.baseIpi = F("80");
    cem.nIpi = F("100");
    // Aggregated base 10,10 at 15 % (1,515) less the normal 2,00: -0,485, rounded once -0,49.
    Linha empate;
    empate.nBase = F("10");
    empate.nAliq = F("20");
    empate.aAgreBase = F("10");
    empate.aAgre = F("1");
    empate.aBase = F("10,10");
    empate.aAliq = F("15");
    const Caso casos[] = {
        {"17 % de 1000,00", normal, "170,00", "0,00", "0,00", "0,00"},
        {"agregado negativo num empate: arredondado uma vez", empate, "2,00", "-0,49", "0,00", "0,00"},
        {"agregado: fator 30 e 17 % sobre 1000,00", agregado, "170,00", "51,00", "0,00", "0,00"},
        {"fator 0: sem ICMS agregado", semFator, "170,00", "0,00", "0,00", "0,00"},
        {"alíquota 100 dá a base", cem, "456,78", "0,00", "200,00", "80,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ValoresLinha v = CalculaLinha(c.l, 2);
        EXPECT_EQ(T(v.nVrIcms), c.nVr);
        EXPECT_EQ(T(v.aVrIcms), c.aVr);
        EXPECT_EQ(T(v.iVrIcms), c.iVr);
        EXPECT_EQ(T(v.nVrIpi), c.ipiN);
    }
    EXPECT_EQ(T(agregado.aBase), "1300,00");
    EXPECT_EQ(T(semFator.aBase), "1000,00");
}

TEST(DFCalculos, ArredondaUmaVezPorValorEmPontoFixo)
{
    // 3 x 0,155 = 0,465: a double holds 0,155 as 0,15499... and a total rounded from it came
    // out 0,46; in fixed point it is 0,47.  Each value is rounded to the document's
    // decimals once.
    Linha l;
    l.quant = F("3");
    l.vrLiq = F("0,155");
    l.nBase = F("0,465");
    l.nAliq = F("12");
    EXPECT_EQ(T(CalculaLinha(l, 2).totalLiq), "0,47");
    EXPECT_EQ(CalculaLinha(l, 3).totalLiq.paraTexto(3), "0,465");
    EXPECT_EQ(T(CalculaLinha(l, 2).nVrIcms), "0,06");   // 0,0558
}

TEST(DFCalculos, DescontoNaBaseEPercentuais)
{
    Linha a, b;
    a.quant = F("1");
    a.vrLiq = F("600");
    a.nBase = F("600");
    a.nAliq = F("17");
    b.quant = F("2");
    b.vrLiq = F("200");
    b.nBase = F("400");
    b.nAliq = F("17");
    const Somas s = SomaItens({a, b}, 2);
    EXPECT_EQ(T(s.totalLiq), "1000,00");
    Cabecalho com, sem;
    AplicaSomas(com, s, F("10"), 2);
    AplicaSomas(sem, s, Fixo(), 2);
    EXPECT_EQ(T(com.nBase), "900,00");
    EXPECT_EQ(T(com.nVrIcms), "153,00");
    EXPECT_EQ(T(sem.nBase), "1000,00");
    // The discount typed as a value gives the percentage, and the other way round.
    EXPECT_EQ(T(PercentualDe(F("100"), F("2000")).arredonda(2)), "5,00");
    EXPECT_EQ(T(ValorPerc(F("10"), F("2000")).arredonda(2)), "200,00");
    EXPECT_EQ(T(ValorPerc(Fixo(), F("2000")).arredonda(2)), "0,00");
}

TEST(DFCalculos, SuframaEValorDeOutrosPorRegime)
{
    Cabecalho c;
    c.valor = F("1000");
    c.nBase = F("1000");
    c.nVrIcms = F("170");
    c.suframa = QStringLiteral("123456");
    const CalculadosCabecalho s = CalculaCabecalho(c, 2, QStringLiteral("01"));
    EXPECT_EQ(s.sDeducaoICMS, "170,00");
    EXPECT_EQ(s.sDeducaoPIS, "16,50");
    EXPECT_EQ(s.sDeducaoCOFINS, "76,00");
    EXPECT_EQ(T(s.vrDF), "737,50");
    EXPECT_EQ(T(s.totalSemSuframa), "1000,00");
    EXPECT_EQ(s.sSuframa, "Incrição do SUFRAMA No. : 123456");
    EXPECT_TRUE(s.sNBase.ehZero());
    EXPECT_TRUE(s.sNVrIcms.ehZero());
    // With SUFRAMA the base counts as 0 in "others".
    EXPECT_EQ(T(s.vrOutros), "1000,00");

    // Each deduction rounded once to cents from the exact percentage: 7,6 % of 250,46 is
    // 19,03496, deducted as 19,03 (19,04 through a four-decimal step); 1,65 % is 4,13259.
    Cabecalho d;
    d.valor = F("250,46");
    d.nBase = F("250,46");
    d.nVrIcms = F("42,58");
    d.suframa = QStringLiteral("1");
    const CalculadosCabecalho e = CalculaCabecalho(d, 2, QStringLiteral("01"));
    EXPECT_EQ(e.sDeducaoCOFINS, "19,03");
    EXPECT_EQ(e.sDeducaoPIS, "4,13");
    EXPECT_EQ(T(e.vrDF), "184,72");   // 250,46 - 42,58 - 4,13 - 19,03

    struct Caso {
        const char *regime;
        const char *aBase, *iBase;
        const char *outros;
    } const casos[] = {
        {"01", "0", "0", "200,00"},    // 1000 - 0 - 800 of normal base
        {"01", "50", "30", "80,00"},   // the aggregated and import bases
        {"7", "0", "0", "1030,00"},    // one digit counts as "07": the document total
        {"08", "50", "0", "1030,00"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.regime) + " " + k.aBase + " " + k.iBase);
        Cabecalho h;
        h.valor = F("1000");
        h.nBase = F("800");
        h.aBase = F(k.aBase);
        h.iBase = F(k.iBase);
        h.vrFrete = F("30");
        EXPECT_EQ(T(CalculaCabecalho(h, 2, QString::fromLatin1(k.regime)).vrOutros), k.outros);
    }
    // Simples credit texts only under the Simples regimes and with both values.
    Cabecalho sc;
    sc.simplesCred = F("2,5");
    sc.simplesVrCred = F("25");
    EXPECT_EQ(CalculaCabecalho(sc, 2, QStringLiteral("07")).sSimplesCred, "2,50");
    EXPECT_EQ(CalculaCabecalho(sc, 2, QStringLiteral("01")).sSimplesCred, "");
    sc.simplesVrCred = Fixo();
    EXPECT_EQ(CalculaCabecalho(sc, 2, QStringLiteral("07")).sSimplesCred, "");
}

TEST(DFCalculos, Parcelas)
{
    const auto p = CalculaParcelas(QStringLiteral("000007"), F("100"), 3, QDate(2024, 3, 1), 30, 30, F("3"));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->size(), 3u);
    const char *const codigos[] = {"000007/1", "000007/2", "000007/3"};
    const char *const valores[] = {"33,34", "33,33", "33,33"};
    const QDate vencs[] = {QDate(2024, 3, 31), QDate(2024, 4, 30), QDate(2024, 5, 30)};
    Fixo soma, somaLiq;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*p)[i].codigo, codigos[i]);
        EXPECT_EQ(T((*p)[i].valor), valores[i]);
        EXPECT_EQ(T((*p)[i].vrLiq), "33,33") << "the rest goes to VALOR only";
        EXPECT_EQ((*p)[i].vencimento, vencs[i]);
        soma += (*p)[i].valor;
        somaLiq += (*p)[i].vrLiq;
    }
    EXPECT_EQ(T(soma), "100,00");
    EXPECT_EQ(T(somaLiq), "99,99");
    // Daily interest: 3 % a month of 300,00 is 9,00, a thirtieth a day.
    EXPECT_EQ(T(CalculaParcelas("1", F("300"), 1, QDate(2024, 3, 1), 0, 0, F("3"))->front().vrJuro), "0,30");
    EXPECT_FALSE(CalculaParcelas("1", F("100"), 0, QDate(2024, 3, 1), 30, 30, Fixo()));
    EXPECT_FALSE(CalculaParcelas("1", F("100"), -2, QDate(2024, 3, 1), 30, 30, Fixo()));
}

TEST(DFCalculos, DigitoDoCFOPPorOperacaoEEstado)
{
    struct Caso {
        const char *op, *uf, *esperado;
    } const casos[] = {
        {"03", "CE", "5"}, {"03", "SP", "6"}, {"03", "EX", "7"}, {"01", "CE", "1"}, {"01", "SP", "2"},
        {"01", "EX", "3"}, {"08", "SP", ""},  {"03 - Saída de mercadoria", "ce", "5"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DigitoCFOPEsperado(QString::fromUtf8(c.op), QString::fromLatin1(c.uf), QStringLiteral("CE")), c.esperado)
            << c.op << " " << c.uf;
}

// A save whose numbering stayed busy runs again while its holder has stopped renewing its
// hold, and once more when the hold is found run out (that try ends the holder); a holder
// that renews, or one still there past its lease after that try, refuses the save.  Each
// entry of `tentativas` is one try: the milliseconds its holder had gone without renewing,
// or -1 for a try that took the numbering.
TEST(DFNumeracaoOcupada, GravacaoTentaDeNovoEnquantoODonoParouEUmaVezAposVencer)
{
    struct Caso {
        const char *nome;
        std::vector<qint64> tentativas;
        int feitas;   // tries made
        bool feito;
    };
    const Caso casos[] = {
        {"dono renovando: recusada de uma vez", {50, -1}, 1, false},
        {"dono parado, vence na espera da tentativa seguinte", {1000, -1}, 2, true},
        {"prazo vence entre a última olhada da tentativa e a recusa", {3600, -1}, 2, true},
        {"parado e depois vencido", {1000, 3600, -1}, 3, true},
        {"vencido e não encerrado na tentativa seguinte", {3600, 3700, -1}, 2, false},
    };
    DefinePrazosVez(3500, 100);
    // Put the default leases back however the test ends (a case that tries more often than
    // its table lists throws out of here), so later tests of the batch keep them.
    struct PrazosDeVolta {
        ~PrazosDeVolta() { DefinePrazosVez(0, 0); }
    } prazosDeVolta;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        int feitas = 0;
        const ResultadoRegra r = GravaComNumeracao<ResultadoRegra>(nullptr, [&](std::optional<DonoVez> &ocupadaPor) {
            const qint64 semRenovar = c.tentativas.at(size_t(feitas++));
            if (semRenovar < 0)
                return ResultadoRegra();
            DonoVez d;
            d.conectado = true;
            d.semRenovarMs = semRenovar;
            ocupadaPor = d;
            return ResultadoRegra::recusa(QStringLiteral("ocupada"));
        });
        EXPECT_EQ(feitas, c.feitas);
        EXPECT_EQ(r.feito(), c.feito);
    }
}
