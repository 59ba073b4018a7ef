// The DIEF header, accountant, product, period and closing records against values worked
// out by hand from their layouts: the transmitter's identification, the FDI fields, the
// other credits and debits of the month (OCR, ODB, DED03) under each regime, and the exact
// length of every record.

#include "fiscal_files/cabecalho_em_lugares.h"
#include "fiscal_files/dief_regras.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vx;
using namespace vx::dief;

namespace {

Fixo FDi(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

} // namespace

TEST(DiefCabecalho, EmpresaComTransmissorCNPJ)
{
    const Reg empresa{{"CGF", "06.123.456-7"}, {"RAZAOSOC", QString::fromUtf8("CALÇADOS LTDA")}, {"EMAIL", "a@b.com"}};
    const Reg transm{{"TIPO", 1}, {"IDENTIFIC", "12.345.678/0001-90"}};
    Configuracao cfg;
    cfg.regime = "1";
    cfg.ipi = "S";
    cfg.subst = "N";
    cfg.fdi = "S";
    cfg.fdiPerc = FDi("75,5");
    const QString l = RegEMP(empresa, cfg, QDate(2024, 2, 1), QDate(2024, 2, 29), "01", "01", transm);
    ASSERT_EQ(l.size(), 184);
    const QString esperado = QStringLiteral("EMP") + "061234567" + QString("CALCADOS LTDA").leftJustified(60) + "01" +
                             "20240201" + "20240229" + "1" + "01" + "01" + "S" + "N" + "S" + "07550" + "00000000" +
                             "212345678000190     " + QString("a@b.com").leftJustified(50) + "400";
    EXPECT_EQ(l, esperado);
    cfg.fdiVenc = QDate(2024, 3, 10);
    EXPECT_EQ(RegEMP(empresa, cfg, QDate(), QDate(), "01", "01", transm).mid(103, 8), "20240310");
    // A company name longer than its field is cut: the record keeps its length.
    const Reg longa{{"RAZAOSOC", QString(70, QLatin1Char('A'))}};
    EXPECT_EQ(RegEMP(longa, cfg, QDate(), QDate(), "01", "01", {}).size(), 184);
}

TEST(DiefCabecalho, ContabilistaProdutoEFim)
{
    const Reg c{{"IDENTIFIC", "123.456.789-09"}, {"TIPO", 1}, {"CRC", "CE-012.345/O-6 ABCDEFGHIJ"}, {"UF", "CE"},
                {"FONE", "(88) 3611-0000"}};
    const QString l = RegCTD(c, "XXXXX");
    ASSERT_EQ(l.size(), 242);
    EXPECT_EQ(l.mid(3, 15), "12345678909   3");
    EXPECT_EQ(l.mid(58, 15), "CE012345O6ABCDE");
    EXPECT_EQ(l.mid(161, 7), "XXXXXCE");
    EXPECT_EQ(l.right(24), "  8836110000            ");
    EXPECT_EQ(RegPRD("P1", "SOLADO", "UN").size(), 116);
    EXPECT_EQ(RegFIM({{"CGF", "06.123.456-7"}}, 5), "FIM0612345670000000005");
}

TEST(DiefPeriodo, OutrosCreditosEDebitosDoMes)
{
    const Reg socd{{"CPRESUMIDO", "1"},  {"COUTROS", "2,5"},  {"ECMERCDET", "1"}, {"ECOUTROS", "2"},
                   {"DOUTROS", "-1,5"}, {"CINCETFISCAL", "4"}, {"CRESSSUBSTRIB", "9"}, {"EDMERCREC", "9"}};
    const QString z13 = QString(13, QLatin1Char('0'));
    const QString b100 = QString(100, QLatin1Char(' '));
    struct Caso {
        const char *nome;
        Reg socd;
        const char *credAnt, *regime;
        QStringList esperado;
    } const casos[] = {
        {"regime normal", socd, "5", "1",
         {"OCR010000000000100" + b100, "OCR120000000000500" + b100, "OCR910000000000250" + b100, "ODB98000000000-150",
          "ODB990000000000300", "DED030000000000400"}},
        {"regime 7 só a dedução", socd, "5", "7", {"DED030000000000400"}},
        {"regime 08 só a dedução", socd, "5", "08", {"DED030000000000400"}},
        {"sem linha do mês nada", Reg(), "5", "1", {}},
        {"valores zerados nada", Reg{{"COUTROS", "0"}}, "0", "1", {}},
    };
    for (const Caso &c : casos) {
        const QStringList l = RegsOutros(c.socd, FDi(c.credAnt), c.regime);
        EXPECT_EQ(l, c.esperado) << c.nome;
        for (const QString &r : l)
            EXPECT_EQ(r.size(), r.startsWith("OCR") ? 118 : 18) << c.nome;
    }
}

TEST(DiefDocumentos, ModeloItemEReferencia)
{
    struct CasoModelo {
        const char *modelo, *esperado;
    } const modelos[] = {{"01", "1 "}, {"55", "55"}, {"", "  "}, {"1A", "1A"}, {"08", "8 "}};
    for (const CasoModelo &c : modelos)
        EXPECT_EQ(Modelo(c.modelo), c.esperado) << c.modelo;

    // 10 units at 2,50 in a standard unit; the net unit value 0,10 above the gross one.
    const Reg it{{"CODPROD", "P1"}, {"QUANT", "10"}, {"VRLIQ", "2,5"}, {"VRBRUTO", "2,4"}, {"ATIPOICMS", "03"},
                 {"ABASEICMS", "7"}, {"AVRICMS", "1"}, {"CODICMS", "02"}, {"CST", "010"}};
    const QString l = RegITE(Tipo::Emitido, it, 3, "03", ConversaoUnid::padrao());
    ASSERT_EQ(l.size(), 210);
    EXPECT_EQ(l.mid(3, 4), "0003");
    EXPECT_EQ(l.mid(37, 17), "00000001000000000");
    EXPECT_EQ(l.mid(54, 15), "000000002500000");
    EXPECT_EQ(l.mid(69, 3), "010");
    EXPECT_EQ(l.mid(98, 26), "00000000007000000000000100");
    EXPECT_EQ(l.mid(124, 2), "00");   // the code only for operations 01 and 02
    EXPECT_EQ(l.mid(180, 30), "000000000000000000000000100000");
    // Factor 12: the quantity multiplied, the unit value and the unit discount divided.
    const Reg dz{{"QUANT", "10"}, {"VRLIQ", "24"}, {"VRBRUTO", "36"}, {"CODICMS", "01"}};
    const QString l12 = RegITE(Tipo::Recebido, dz, 1, "01", ConversaoUnid{true, Fixo(12), false});
    EXPECT_EQ(l12.mid(37, 17), "00000012000000000");
    EXPECT_EQ(l12.mid(54, 15), "000000002000000");
    EXPECT_EQ(l12.mid(69, 3), "   ");
    EXPECT_EQ(l12.mid(124, 2), "01");
    EXPECT_EQ(l12.mid(180, 30), "000000001000000000000000000000");

    const Reg ref{{"CODIGO", "77"}, {"MODELO", "01"}, {"REFMOTIVO", "1"}, {"REFDOCFIM", "123"}, {"REFOBS", "NF 1-A"}};
    const QString r = RegREF(ref);
    ASSERT_EQ(r.size(), 170);
    EXPECT_EQ(r.left(37), "REF1 " + QString(10, ' ') + "0000000123" + "0000000123" + "01");
    EXPECT_EQ(r.mid(48, 6), "NF1A  ");
}

// The exempt net value is the exact sum of quantity x net unit value, rounded once to the
// cents written: 1,5 x 3,3633 = 5,04495 is 5,04 (kept to four decimals first it was 5,05).
TEST(DiefDocumentos, IsentoArredondadoUmaVez)
{
    struct Caso {
        std::vector<std::pair<const char *, const char *>> itens;   // quantity, net unit value
        const char *campo;
    } const casos[] = {
        {{{"1,5", "3,3633"}}, "0000000000504"},
        {{{"1,5", "0,0033"}, {"1,5", "0,0033"}}, "0000000000001"},
        {{{"3", "1,665"}}, "0000000000500"},
    };
    for (const Caso &c : casos) {
        Totais t;
        for (const auto &[quant, vrLiq] : c.itens)
            SomaItem(t, {{"CODICMS", "02"}, {"QUANT", quant}, {"VRLIQ", vrLiq}});
        EXPECT_EQ(RegTOT(Tipo::Recebido, {}, t, Fixo()).mid(107, 13), c.campo) << c.itens[0].second;
    }
}

TEST(DiefDocumentos, TotaisCabecalhosEContas)
{
    Totais t;
    SomaItem(t, {{"ATIPOICMS", "03"}, {"ABASEICMS", "50"}, {"AVRICMS", "9"}, {"CODICMS", "02"}, {"QUANT", "2"}, {"VRLIQ", "3"}});
    SomaItem(t, {{"ATIPOICMS", "07"}, {"AVRICMS", "4"}});
    EXPECT_EQ(t.isento, Fixo(6));
    struct Caso {
        const char *nome;
        Tipo tipo;
        const char *operacao;
        int frete;
        const char *total;
    } const casos[] = {
        // 100 + 10 (FOB) + 4 (retained) + 9 (substitution)
        {"entrada recebida com ST", Tipo::Recebido, "01", 1, "123"},
        {"CIF sem o frete", Tipo::Recebido, "01", 0, "113"},
        {"emitida de entrada sem a ST", Tipo::Emitido, "01", 0, "104"},
        {"emitida de saída com a ST", Tipo::Emitido, "03", 0, "113"},
    };
    for (const Caso &c : casos) {
        const Reg doc{{"VALOR", "100"}, {"VRFRETE", "10"}, {"FRETE", c.frete}, {"OPERACAO", c.operacao}};
        EXPECT_EQ(TotalDocumento(c.tipo, doc, t), Fixo::deTexto(c.total)) << c.nome;
        const QString l = RegTOT(c.tipo, doc, t, Fixo());
        ASSERT_EQ(l.size(), 224) << c.nome;
        EXPECT_EQ(l.mid(16, 13), "0000000001000") << c.nome;       // freight always shown
        EXPECT_EQ(l.mid(146, 13), "0000000000900") << c.nome;      // substitution always shown
    }
    // An issued document without its AIDF row: blank series, zero numbers.
    const QString doc = RegDOC(Tipo::Emitido, {{"OPERACAO", "03"}, {"MODELO", "01"}}, {});
    ASSERT_EQ(doc.size(), 92);
    EXPECT_EQ(doc.mid(7, 30), QString(10, ' ') + QString(20, '0'));
    const Reg aidf{{"AIDFSERIE", "ABCDEF"}, {"AIDFSUBSE", "1"}, {"FORMULARIO", "321"}, {"AIDFANO", 2005}, {"AIDFNUM", 123}};
    const QString comAidf = RegDOC(Tipo::Emitido, {{"OPERACAO", "03"}, {"MODELO", "01"}}, aidf);
    EXPECT_EQ(comAidf.mid(7, 10), "ABC  1    ");
    EXPECT_EQ(comAidf.mid(59, 13), "0020050012302");
    const QString dce = RegDCE02({{"SITUACAO", "02"}, {"MODELO", "01"}}, aidf);
    ASSERT_EQ(dce.size(), 69);
    EXPECT_EQ(dce.left(16), "DCE0220000000321");
    EXPECT_EQ(dce.mid(46, 23), "1 ABCDE1    00200500123");
    EXPECT_EQ(RegDOC(Tipo::Recebido, {{"CODIGO", "5"}}, {}).size(), 92);
    EXPECT_EQ(RegDOC02({{"CODIGO", "5"}, {"FRETE", 1}}).mid(58, 1), "2");
    EXPECT_EQ(RegCFC(true, {}).left(7), "CFC026 ");
    EXPECT_EQ(RegCFC(false, {}).size(), 95);
    EXPECT_EQ(RegPAR01({{"FORNEC", QString::fromUtf8("ENERGÉTICA")}}).mid(39, 10), "ENERGETICA");
    EXPECT_EQ(RegPAR(Tipo::Emitido, {{"CONDCLIENTE", "1"}}).size(), 115);
    const QString tc = RegTOTConta(Fixo(180), Fixo(20), Fixo(180), Fixo(150), Fixo(27));
    ASSERT_EQ(tc.size(), 224);
    EXPECT_EQ(tc.mid(3, 13), "0000000018000");
    EXPECT_EQ(tc.mid(42, 26), "00000000020000000000018000");
}

// Each header value of the totals record at its place, read from rows of two selects with the
// columns in other places (and one more column), taken in turn, and from a row without names:
// a value under another's place shows.
TEST(DiefDocumentos, TotaisCadaColunaEmSeuLugar)
{
    struct Campo {
        const char *coluna;
        int inicio;   // its 13 characters from here (counted from 1); 0: not written by itself
    } const campos[] = {
        {"VALOR", 4},     {"VRFRETE", 17}, {"VROUTRAS", 30}, {"VRDESCONT", 43}, {"NBASEICMS", 82},
        {"NVRICMS", 95},  {"BASEIPI", 160}, {"IVRIPI", 173},  {"OVRIPI", 186},   {"NVRIPI", 199},
        {"VRSEGURO", 212}, {"FRETE", 0},    {"OPERACAO", 0},
    };
    teste::CabecalhoEmLugares cab;
    for (const Campo &c : campos)
        cab.nomes << QLatin1String(c.coluna);
    // FOB on an exit, so the freight and the substitution count in the total.
    auto fixoDe = [&](const char *nome) { return cab.fixo(nome); };
    Totais t;
    t.retido = FDi("4");
    t.stValor = FDi("9");
    const Fixo total = fixoDe("VALOR") + fixoDe("VRFRETE") + fixoDe("VROUTRAS") - fixoDe("VRDESCONT") + FDi("4") + FDi("9") +
                       fixoDe("NVRIPI") + fixoDe("VRSEGURO");
    for (const Reg &doc : cab.linhas()) {
        EXPECT_EQ(TotalDocumento(Tipo::Emitido, doc, t), total);
        const QString l = RegTOT(Tipo::Emitido, doc, t, FDi("3"));
        ASSERT_EQ(l.size(), 224);
        EXPECT_EQ(l.mid(55, 13), fixo::Dinheiro(total));
        EXPECT_EQ(l.mid(120, 13), fixo::Dinheiro(FDi("3")));
        for (const Campo &c : campos) {
            if (c.inicio > 0) {
                EXPECT_EQ(l.mid(c.inicio - 1, 13), fixo::Dinheiro(fixoDe(c.coluna))) << c.coluna;
            }
        }
    }
}
