// The SISIF lines built from rows: the field forms, the address split, the model and
// situation rules, the unit conversion, the document totals and the reference rule, each
// against values worked out by hand from the layouts (positions counted from 1).

#include "fiscal_files/cabecalho_em_lugares.h"
#include "fiscal_files/sisif_regras.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vx::sisif {
namespace {

// Takes the value as text with a decimal comma instead of a double, so that ties such as 0,005
// reach the rounding under test exactly as written and not as the nearest binary fraction.
Fixo FSi(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

// Positions a..b (from 1) of a line.
QString posSi(const QString &l, int a, int b)
{
    // QString::mid counts from 0 and takes a length, hence the shift: positions 72 to 111 become
    // mid(71, 40). A line that ends early gives a shorter text, so a missing tail shows as a
    // failed comparison.
    return l.mid(a - 1, b - a + 1);
}

// Pins down how one value becomes one fixed-width field. Numbers lose their separator and are
// filled with zeros on the left; in a negative the sign stands right before the digits, after the
// filling zeros, and at least one digit is kept for the integer part. So -0,01 in 13 places is
// nine zeros and then -001, and -0,0001 with six decimals in 15 places is seven zeros and then
// -0000100.
TEST(SisifCampos, FormasDosCampos)
{
    // The functions under test run while the table is being built, so the loop below only compares
    // texts. The name goes into the failure message, since many rows give similar strings of
    // zeros.
    struct Caso {
        const char *nome;
        QString obtido, esperado;
    } const casos[] = {
        {"dinheiro 1.234,56", Dinheiro(FSi("1234,56")), "0000000123456"},
        {"dinheiro zero", Dinheiro(Fixo()), "0000000000000"},
        {"dinheiro negativo", Dinheiro(FSi("-1,50")), "000000000-150"},
        {"meio centavo afasta do zero", Dinheiro(FSi("0,005")), "0000000000001"},
        {"meio centavo negativo", Dinheiro(FSi("-0,015")), "000000000-002"},
        {"negativo abaixo de 1,00", Dinheiro(FSi("-0,01")), "000000000-001"},
        // The sign is the rounded value's: less than half a cent below zero is zero.
        {"negativo que arredonda a zero", Dinheiro(FSi("-0,004")), "0000000000000"},
        {"meio centavo negativo afasta do zero", Dinheiro(FSi("-0,005")), "000000000-001"},
        {"negativo que arredonda a zero em duas casas", Decimal(FSi("-0,0049"), 2, 13), "0000000000000"},
        {"negativo de 0,99", Dinheiro(FSi("-0,99")), "000000000-099"},
        {"negativo em cinco casas", Dinheiro(FSi("-0,5"), 5), "0-050"},
        {"negativo com seis casas", Decimal(FSi("-0,0001"), 6, 15), "0000000-0000100"},
        {"abaixo do meio centavo", Dinheiro(FSi("2,0049")), "0000000000200"},
        {"quatro casas", Decimal(FSi("10"), 4, 13), "0000000100000"},
        {"oito casas", Decimal(FSi("120"), 8, 17), "00000012000000000"},
        {"seis casas", Decimal(FSi("1,2345"), 6, 15), "000000001234500"},
        // A number longer than its field keeps its first characters (sign included).
        {"mais longo que o campo", Dinheiro(FSi("123456789012,34")), "1234567890123"},
        {"negativo mais longo que o campo", Dinheiro(FSi("-1234567890123,45")), "-123456789012"},
        {"do tamanho do campo", Dinheiro(FSi("-1234567890,12")), "-123456789012"},
        {"oito casas cortado", Decimal(FSi("123456,7"), 8, 12), "123456700000"},
        {"campo de uma posição", Dinheiro(FSi("-5"), 1), "-"},
        {"texto curto", Texto("AB", 4), "AB  "},
        {"texto longo cortado", Texto("ABCDEF", 4), "ABCD"},
        {"texto antes", TextoAntes("85999", 8), "   85999"},
        {"dígitos", Digitos(" 123 ", 6), "000123"},
        {"dígitos vazios", Digitos("", 3), "000"},
        {"dígitos cortados à esquerda", Digitos("12345", 3), "123"},
        {"dígitos entre tabulação e quebra de linha", Digitos("\t 42\r\n", 4), "0042"},
        {"dígitos só brancos", Digitos(" \t ", 2), "00"},
        {"texto antes cortado", TextoAntes("ABCDEF", 3), "ABC"},
        {"texto de largura zero", Texto("ABC", 0), ""},
        {"texto acentuado", Texto(QString::fromUtf8("AÇÃO"), 6), QString::fromUtf8("AÇÃO  ")},
        {"data", Data(QDate(2024, 2, 29)), "20240229"},
        {"data vazia", Data(QDate()), "00000000"},
        {"número AIDF", NumeroAIDF({{"AIDFANO", 2005}, {"AIDFNUM", 123}}), "00200500123"},
        {"sem AIDF", NumeroAIDF({}), "00000000000"},
    };
    // EXPECT and not ASSERT, so that one wrong form does not hide the rows after it.
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

// The number must be looked for at the end of the text as typed, before punctuation goes: in "RUA
// 7," the comma comes last, so the 7 stays in the street. Digits further inside stay too (CE-060),
// and an address made only of digits is kept whole as the street. The street then loses its
// blanks, punctuation and accents.
TEST(SisifCampos, EnderecoPerdeSoONumeroFinal)
{
    struct Caso {
        const char *ender, *rua, *numero;
    } const casos[] = {
        {"AV. SANTOS DUMONT, 1500", "AVSANTOSDUMONT", "1500"},
        {"RUA SEM NUMERO", "RUASEMNUMERO", ""},
        {"1500", "1500", ""},
        {"", "", ""},
        {"RUA JOSÉ DE ALENCAR 12", "RUAJOSEDEALENCAR", "12"},
        {"TRAVESSA 7-A", "TRAVESSA7A", ""},
        {"RODOVIA CE-060 KM12", "RODOVIACE060KM", "12"},
        {"RUA 7,", "RUA7", ""},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop, so that a result left from the row before cannot pass for this
        // row's.
        QString rua, numero;
        DivideEndereco(QString::fromUtf8(c.ender), &rua, &numero);
        EXPECT_EQ(rua, QString::fromUtf8(c.rua)) << c.ender;
        EXPECT_EQ(numero, QString::fromUtf8(c.numero)) << c.ender;
    }
    // In record 20 the street stands at 72-111 and the number at 112-116.
    const QString l = Reg20({{"ENDER", "AV. SANTOS DUMONT, 1500"}}, "1234", QDate(2024, 5, 1), QDate(2024, 5, 31), "01", 3);
    // 14 letters are left once the blanks and punctuation go, then 26 blanks fill the 40 places.
    EXPECT_EQ(posSi(l, 72, 111), QString("AVSANTOSDUMONT").leftJustified(40));
    // The house number is text, filled with a blank on the right; the city code below is filled
    // with a zero on the left.
    EXPECT_EQ(posSi(l, 112, 116), "1500 ");
    EXPECT_EQ(posSi(l, 167, 171), "01234");
    // Three fields side by side: the first day, the last day and the two characters passed after
    // them.
    EXPECT_EQ(posSi(l, 194, 211), "202405012024053101");
}

// The model depends on a date: 1A is written 01 up to 31/12/2004 and 99 from 01/01/2005 on.
// Situation 01 is written 00, while 02 passes unchanged.
TEST(SisifCampos, ModeloESituacao)
{
    EXPECT_EQ(Modelo("1A", QDate(2004, 12, 31)), "01");
    EXPECT_EQ(Modelo("1A", QDate(2005, 1, 1)), "99");
    EXPECT_EQ(Modelo("01", QDate(2004, 12, 31)), "01");
    EXPECT_EQ(Situacao("01"), "00");
    EXPECT_EQ(Situacao("02"), "02");
    // The received document is dated by its entry, the issued one by its issue.
    const Reg rec{{"MODELO", "1A"}, {"DTEMISSAO", QDate(2004, 12, 20)}, {"DTENT", QDate(2005, 1, 1)}};
    // The two dates of this row lie on either side of the 2005 limit, and so do those of the
    // issued row below. Reading the wrong date column would therefore swap 99 and 01.
    EXPECT_EQ(posSi(Reg40(Tipo::Recebido, rec, {}, 5), 5, 6), "99");
    const Reg emi{{"MODELO", "1A"}, {"DTEMISSAO", QDate(2004, 12, 31)}, {"DTSAIDA", QDate(2005, 1, 2)}};
    EXPECT_EQ(posSi(Reg40(Tipo::Emitido, emi, {}, 5), 5, 6), "01");
}

// Every record is 300 characters with its number at 293-300, also when the values are far
// longer than their fields.
TEST(SisifCampos, TodaLinhaTemTrezentosCaracteres)
{
    // 120 characters, so a builder that forgot to cut a text would push the record number away
    // from 293-300.
    const QString longo = QString(120, QLatin1Char('9'));
    Reg r;
    // One row serves as transmitter, accountant, document, item and bill at once, with the long
    // text under each of these names. A text column that a builder starts to read has to be added
    // here, or its overflow is not exercised.
    for (const char *c : {"IDENTIFIC", "RAZAOSOC", "CONTATO", "CARGO", "FONE", "FAX", "ENDER", "NUMERO", "COMP", "BAIRRO",
                          "CEP", "UF", "EMAIL", "CRC", "CGF", "CODIGO", "OPERACAO", "MODELO", "CFOP", "CFOP1", "SITUACAO",
                          "CNPJ_CPF", "FORNEC", "CLIENTE", "CONDFORNEC", "REFMOTIVO", "REFOBS", "REFDOCINI", "CODPROD",
                          "UNID", "CST", "ATIPOICMS", "CODICMS", "SERIE", "SUBSERIE", "FORMULARIO", "TELNUM", "CONTA",
                          "CONSUMO", "AIDFANO", "AIDFNUM"})
        r.insert(QString::fromLatin1(c), longo);
    // Eleven integer digits and two decimals fill the 13 places of a money field exactly. The
    // value goes in as a Fixo inside the QVariant, not as text.
    r.insert("VALOR", QVariant::fromValue(FSi("99999999999,99")));
    r.insert("FRETE", 1);
    Somas s;
    // Six digits against the four places (3-6) that record 69 has for the item count.
    s.itens = 123456;
    // The last argument of each builder is its line number and has to match its place in this
    // list, because the loop expects i + 1. Inserting a record in the middle means renumbering the
    // ones after it.
    const QStringList linhas{
        Reg10(r, 1), Reg11(r, longo, 2), Reg20(r, longo, QDate(), QDate(), longo, 3), Reg21(r, longo, 4),
        Reg30(longo, longo, longo, 5), Reg86(6), Reg87(r, 7), Reg88(r, 8), Reg90("D", FSi("1"), FSi("2"), FSi("3"), 9),
        Reg95(r, 10), Reg99(11), Reg40(Tipo::Emitido, r, r, 12), Reg60(Tipo::Emitido, r, 13, "03", ConversaoUnid::padrao(), 13),
        Reg62(Tipo::Recebido, r, 14), Reg6602(r, 15), Reg67(Tipo::Emitido, r, r, r, 16), Reg69(r, s, Fixo(), 17),
        Reg4104(r, 18), Reg6201(r, 19), Reg69Transporte(r, Fixo(), Fixo(), Fixo(), 20), Reg7004(r, Fixo(), 21),
        Reg7600(r, 22)};
    for (int i = 0; i < linhas.size(); ++i) {
        // The first four characters, which begin with the record code, tell in the message which
        // builder failed.
        EXPECT_EQ(linhas[i].size(), 300) << linhas[i].left(4).toStdString();
        EXPECT_EQ(posSi(linhas[i], 293, 300), QString::number(i + 1).rightJustified(8, '0'))
            << linhas[i].left(4).toStdString();
    }
}

// Checks single positions of the opening and closing records, mostly where a value is derived:
// kinds taken from TIPO, masks removed, and counts worked out from the line number.
TEST(SisifRegistros, CabecalhoContagensEPosicoes)
{
    const Reg transm{{"IDENTIFIC", "12.345.678/0001-90"}, {"TIPO", 0}, {"FONE", "(85) 3333-4444"}};
    const QString l10 = Reg10(transm, 1);
    // The mask goes first, leaving 14 digits, and six blanks fill the field of 20.
    EXPECT_EQ(posSi(l10, 3, 22), QString("12345678000190").leftJustified(20));
    EXPECT_EQ(posSi(l10, 23, 23), "1");
    // The phone keeps its digits only and is set to the right: 10 digits after two blanks.
    EXPECT_EQ(posSi(l10, 99, 110), "  8533334444");
    EXPECT_EQ(posSi(Reg10({}, 1), 23, 23), "1");   // no transmitter: kind 1
    EXPECT_EQ(posSi(Reg11(transm, "XXXXX", 2), 91, 95), "XXXXX");

    // The accountant: CPF gives 3, the CRC cut to 15 after its mask goes, the city at 167-171.
    const Reg contab{{"TIPO", 1}, {"CRC", "CE-012.345/O-6 ABCDEFGHIJ"}, {"UF", "CE"}};
    const QString l21 = Reg21(contab, "XXXXX", 4);
    // TIPO 1 gives 3 and an empty row gives 2, whereas record 10 writes 1 for TIPO 0 and for an
    // empty row. The two records number their kinds differently.
    EXPECT_EQ(posSi(l21, 23, 23), "3");
    // The order matters: cutting to 15 before removing the mask would leave only CE012345O6.
    EXPECT_EQ(posSi(l21, 64, 78), "CE012345O6ABCDE");
    EXPECT_EQ(posSi(l21, 167, 171), "XXXXX");
    EXPECT_EQ(posSi(l21, 172, 173), "CE");
    EXPECT_EQ(posSi(Reg21({}, "XXXXX", 4), 23, 23), "2");   // no accountant: kind 2

    EXPECT_EQ(posSi(Reg95({{"CGF", "06.123.456-7"}}, 9), 1, 21), "950612345670000000007");
    // Record 99 writes its own line number as the count, so it includes itself.
    EXPECT_EQ(posSi(Reg99(10), 1, 12), "990000000010");
    const QString l90 = Reg90("D", FSi("30"), FSi("50"), FSi("30"), 8);
    EXPECT_EQ(posSi(l90, 1, 16), "90D0000000003000");
    // Two amounts of 13 places side by side, 50,00 at 43-55 and 30,00 at 56-68.
    EXPECT_EQ(posSi(l90, 43, 68), "00000000050000000000003000");
    // ECOUTROS before ECBENSATIVO.
    const QString l87 = Reg87({{"ECOUTROS", "1.5"}, {"ECBENSATIVO", "2"}}, 6);
    // 1,50 stands at 29-41 and 2,00 at 42-54. The row gives 1.5 with a point, while other rows
    // here use a comma; both have to be read alike.
    EXPECT_EQ(posSi(l87, 29, 54), "00000000001500000000000200");
}

// One item goes through three calls that differ only in document type, operation and numbering, to
// show which fields depend on them.
TEST(SisifRegistros, ItemConverteAUnidadeEOsCodigosDependemDaOperacao)
{
    Reg it{{"CODPROD", "SOLADO"}, {"QUANT", "10"}, {"VRLIQ", "24"}, {"UNID", "DZ"}, {"CFOP", "1.101"},
           {"CST", "0102"},      {"CODICMS", "1"}, {"CODIPI", "2"}, {"ATIPOICMS", "3"}, {"VRBRUTO", "25,5"}};
    // With factor 12 and the last flag false, the quantity is multiplied and the unit value
    // divided, so the line keeps its worth: 10 x 24 = 120 x 2 = 240.
    const QString l = Reg60(Tipo::Emitido, it, 2, "01", ConversaoUnid{true, Fixo(12), false}, 7);
    EXPECT_EQ(posSi(l, 3, 6), "0002");
    // The quantity and net value as typed come before the converted ones, each with four decimals:
    // 10 is 100000 and 24 is 240000. The converted pair has eight and six decimals.
    EXPECT_EQ(posSi(l, 37, 49), "0000000100000");
    EXPECT_EQ(posSi(l, 50, 64), "000000000240000");
    EXPECT_EQ(posSi(l, 68, 84), "00000012000000000");   // 10 x 12
    EXPECT_EQ(posSi(l, 85, 99), "000000002000000");     // 24 / 12
    EXPECT_EQ(posSi(l, 100, 104), "01101");
    EXPECT_EQ(posSi(l, 105, 107), "   ");                // CST only for exits ("03")
    EXPECT_EQ(posSi(l, 163, 164), "03");
    EXPECT_EQ(posSi(l, 193, 194), "01");
    EXPECT_EQ(posSi(l, 247, 248), "02");
    EXPECT_EQ(posSi(l, 264, 278), "000000000255000");
    // The same item as an exit: the CST appears, and the ICMS and IPI codes, 01 and 02 on the
    // entry, turn into 00.
    const QString saida = Reg60(Tipo::Emitido, it, 2, "03", ConversaoUnid{true, Fixo(12), false}, 7);
    EXPECT_EQ(posSi(saida, 105, 107), "010");              // cut to its field
    EXPECT_EQ(posSi(saida, 193, 194), "00");
    EXPECT_EQ(posSi(saida, 247, 248), "00");
    // Operation 03 alone does not bring the CST out; the document must also be an issued one.
    EXPECT_EQ(posSi(Reg60(Tipo::Recebido, it, 1, "03", ConversaoUnid{true, Fixo(12), false}, 7), 105, 107), "   ");
}

// First the sums over four items, then the total that uses them. Only the ICMS of types 03 and 07
// enters the total: adding the 17 of type 02 and the 4 of type 04 would turn 1044 into 1065.
TEST(SisifRegistros, SomasETotalDoDocumento)
{
    Somas s;
    SomaItem(s, {{"ATIPOICMS", "02"}, {"ABASEICMS", "100"}, {"AVRICMS", "17"}, {"CODICMS", "02"}, {"QUANT", "3"}, {"VRLIQ", "2,5"}});
    SomaItem(s, {{"ATIPOICMS", "03"}, {"ABASEICMS", "50"}, {"AVRICMS", "9"}, {"CODICMS", "01"}, {"QUANT", "1"}, {"VRLIQ", "99"}});
    SomaItem(s, {{"ATIPOICMS", "04"}, {"AVRICMS", "4"}, {"CODICMS", "02"}, {"QUANT", "2"}, {"VRLIQ", "1,25"}});
    SomaItem(s, {{"ATIPOICMS", "07"}, {"AVRICMS", "7"}});
    // The last item has neither tax code nor quantity and still counts.
    EXPECT_EQ(s.itens, 4);
    EXPECT_EQ(s.base02, FSi("100"));
    EXPECT_EQ(s.icms02, FSi("17"));
    EXPECT_EQ(s.base03, FSi("50"));
    EXPECT_EQ(s.icms03, FSi("9"));
    EXPECT_EQ(s.icms04, FSi("4"));
    EXPECT_EQ(s.icms07, FSi("7"));
    // Only items with CODICMS 02 are added. The second item has code 01, and its 99 would make the
    // sum 109.
    EXPECT_EQ(s.isento, FSi("10"));   // 3 x 2,50 + 2 x 1,25: line values, not unit prices

    struct Caso {
        const char *nome;
        int frete;
        const char *operacao, *total;
    } const casos[] = {
        // 1000 + 30 (FOB) + 5 - 20 + 7 (type 07) + 9 (type 03, exits only) + 11 + 2
        {"FOB na saída", 1, "03", "1044"},
        {"CIF deixa o frete de fora", 0, "03", "1014"},
        {"FOB na entrada sem o tipo 03", 1, "01", "1035"},
    };
    for (const Caso &c : casos) {
        const Reg doc{{"VALOR", "1000"}, {"FRETE", c.frete},      {"VRFRETE", "30"}, {"VROUTRAS", "5"},
                      {"VRDESCONT", "20"}, {"OPERACAO", c.operacao}, {"NVRIPI", "11"}, {"VRSEGURO", "2"}};
        // The same total is checked twice, from the function and at 59-71 of the record, so the
        // two cannot drift apart.
        EXPECT_EQ(TotalDocumento(doc, s), FSi(c.total)) << c.nome;
        const QString l = Reg69(doc, s, Fixo(), 9);
        EXPECT_EQ(posSi(l, 20, 32), "0000000003000") << c.nome;   // freight always shown
        EXPECT_EQ(posSi(l, 59, 71), Dinheiro(FSi(c.total))) << c.nome;
        EXPECT_EQ(posSi(l, 3, 6), "0004");
    }
    // FOB writes "2" at 48 of record 40, CIF "1".
    EXPECT_EQ(posSi(Reg40(Tipo::Recebido, {{"FRETE", 1}}, {}, 1), 48, 48), "2");
    EXPECT_EQ(posSi(Reg40(Tipo::Recebido, {{"FRETE", 0}}, {}, 1), 48, 48), "1");
}

// Each header value of record 69 at its place, read from rows of two selects with the columns
// in other places (and one more column), taken in turn, and from a row without names: a
// value under another's place shows.
TEST(SisifRegistros, Registro69CadaColunaEmSeuLugar)
{
    // Values are compared by column name, so a column read by its place in the select would bring
    // another column's value into the field.
    struct Campo {
        const char *coluna;
        int inicio;   // its 13 characters from here; 0: not written by itself
    } const campos[] = {
        {"VALOR", 7},      {"VRFRETE", 20},  {"VROUTRAS", 33}, {"VRDESCONT", 46}, {"NBASEICMS", 85},
        {"NVRICMS", 98},   {"IBASEICMS", 202}, {"IVRICMS", 215}, {"BASEIPI", 228},  {"IVRIPI", 241},
        {"OVRIPI", 254},   {"NVRIPI", 267},  {"VRSEGURO", 280}, {"FRETE", 0},      {"OPERACAO", 0},
    };
    teste::CabecalhoEmLugares cab;
    // The order of the table is also the order of the names given to the helper, which makes up a
    // value for each.
    for (const Campo &c : campos)
        cab.nomes << QLatin1String(c.coluna);
    // FOB on an exit, so the freight and the type 03 ICMS count in the total.
    auto valor = [&](const QString &nome) { return cab.valor(nome); };
    Somas s;
    SomaItem(s, {{"ATIPOICMS", "03"}, {"ABASEICMS", "50"}, {"AVRICMS", "9"}, {"CODICMS", "01"}});
    // VALOR + VRFRETE + VROUTRAS - VRDESCONT + 9 (type 03) + NVRIPI + VRSEGURO
    const Fixo total = valor("VALOR").value<Fixo>() + valor("VRFRETE").value<Fixo>() + valor("VROUTRAS").value<Fixo>() -
                       valor("VRDESCONT").value<Fixo>() + FSi("9") + valor("NVRIPI").value<Fixo>() +
                       valor("VRSEGURO").value<Fixo>();
    for (const Reg &doc : cab.linhas()) {
        EXPECT_EQ(TotalDocumento(doc, s), total);
        const QString l = Reg69(doc, s, FSi("3"), 9);
        EXPECT_EQ(posSi(l, 59, 71), Dinheiro(total));
        EXPECT_EQ(posSi(l, 124, 136), Dinheiro(FSi("3")));
        for (const Campo &c : campos) {
            // FRETE and OPERACAO have no field of their own in this record; they act only through
            // the total at 59-71.
            if (c.inicio > 0) {
                EXPECT_EQ(posSi(l, c.inicio, c.inicio + 12), Dinheiro(valor(QLatin1String(c.coluna)).value<Fixo>())) << c.coluna;
            }
        }
    }
}

// The exempt net value is the exact sum of quantity x net unit value, rounded once to the
// cents written: 1,5 x 3,3633 = 5,04495 is 5,04 (kept to four decimals first it was 5,05).
TEST(SisifRegistros, IsentoArredondadoUmaVez)
{
    // Each case tells late rounding from early rounding. Two items of 0,00495 would vanish if each
    // were rounded to cents, but together they make 0,0099 and so one cent; the three thirds add
    // up to exactly 3,00.
    struct Caso {
        std::vector<std::pair<const char *, const char *>> itens;   // quantity, net unit value
        const char *campo;
    } const casos[] = {
        {{{"1,5", "3,3633"}}, "0000000000504"},
        {{{"1,5", "0,0033"}, {"1,5", "0,0033"}}, "0000000000001"},   // 0,00495 twice: 0,0099
        {{{"3", "1,665"}}, "0000000000500"},                          // 4,995: half away from zero
        {{{"0,3333", "3"}, {"0,3333", "3"}, {"0,3334", "3"}}, "0000000000300"},
    };
    for (const Caso &c : casos) {
        // A new accumulator for each case, since SomaItem adds to what is already there.
        Somas s;
        for (const auto &[quant, vrLiq] : c.itens)
            SomaItem(s, {{"CODICMS", "02"}, {"QUANT", quant}, {"VRLIQ", vrLiq}});
        // An empty document row is enough here, because the field at 111-123 comes from the sums.
        EXPECT_EQ(posSi(Reg69({}, s, Fixo(), 9), 111, 123), c.campo) << c.itens[0].second;
    }
}

// Two numbers of ten digits stand at 11-20 and 21-30. If one is missing, the other fills both; if
// both are missing, a received document uses its own CODIGO (456) and an issued one the FORMULARIO
// of its AIDF row (888).
TEST(SisifRegistros, DocumentosReferenciados)
{
    struct Caso {
        const char *nome;
        Tipo tipo;
        const char *ini, *fim, *esperado;
    } const casos[] = {
        {"recebido sem referências", Tipo::Recebido, "", "", "00000004560000000456"},
        {"só o último", Tipo::Recebido, "", "123", "00000001230000000123"},
        {"só o primeiro", Tipo::Recebido, "77", "", "00000000770000000077"},
        {"os dois", Tipo::Recebido, "5", "9", "00000000050000000009"},
        {"emitido sem referências usa o formulário", Tipo::Emitido, "", "", "00000008880000000888"},
    };
    const Reg aidf{{"FORMULARIO", "888"}, {"AIDFANO", 2005}, {"AIDFNUM", 123}};
    const Reg empresa{{"CGF", "06.123.456-7"}};
    for (const Caso &c : casos) {
        const Reg doc{{"CODIGO", "456"},     {"REFMOTIVO", "99"},   {"REFDOCINI", c.ini}, {"REFDOCFIM", c.fim},
                      {"CNPJ_CPF", "1.2/3-4"}, {"SITUACAO", "01"}, {"MODELO", "01"}};
        const QString l = Reg67(c.tipo, doc, aidf, empresa, 4);
        EXPECT_EQ(posSi(l, 11, 30), c.esperado) << c.nome;
        // The motive 99 followed by the situation, 01 written as 00.
        EXPECT_EQ(posSi(l, 52, 55), "9900") << c.nome;
        if (c.tipo == Tipo::Recebido) {
            // The party is the supplier with kind 2 on a received document, and the company
            // itself, by its CGF, with kind 1 on an issued one.
            EXPECT_EQ(posSi(l, 31, 51), QString("1234").leftJustified(20) + "2") << c.nome;
            // The AIDF row is passed here too, with 2005 and 123, and still must not show on a
            // received document.
            EXPECT_EQ(posSi(l, 121, 131), "00000000000") << c.nome;
        } else {
            EXPECT_EQ(posSi(l, 31, 51), QString("061234567").leftJustified(20) + "1") << c.nome;
            EXPECT_EQ(posSi(l, 121, 131), "00200500123") << c.nome;
        }
    }
}

TEST(SisifRegistros, TransporteComDesconto)
{
    const Reg tr{{"VALOR", "200"}, {"BASEICMS", "180"}, {"VRICMS", "21,6"}};
    const QString l = Reg69Transporte(tr, FSi("180"), FSi("20"), FSi("0"), 5);
    // The item count is 0000 and the amount is the 180 passed in. The row's VALOR of 200 shows
    // neither here nor at 59-71; the 20 between them stands at 46-58.
    EXPECT_EQ(posSi(l, 1, 19), "690000" + Dinheiro(FSi("180")));
    EXPECT_EQ(posSi(l, 46, 58), "0000000002000");
    EXPECT_EQ(posSi(l, 59, 71), "0000000018000");
    EXPECT_EQ(posSi(l, 98, 110), "0000000002160");
}

} // namespace
} // namespace vx::sisif
