// Numeric and masked edits on their own: formatting, what can be typed, "only the mask".

#include "core/ui/campos.h"
#include "support/qt_impressao.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vx;

// These tests drive the field helpers directly on bare Qt widgets, with no form around them. Most
// go through a table of cases, and each row is traced with its own text so that a failure names
// the input. They follow a number from the keys struck, through the reading of the finished text,
// to what the field shows after it is left. The same separator rule runs through them: a lone ","
// or "." is the decimal mark, and several are accepted only when the earlier ones group thousands
// in threes.
TEST(UiCampos, DuasCasasDecimais)
{
    struct Caso {
        const char *texto;
        // A refused text comes back unchanged, so in the false rows this repeats the input.
        // Accepted ones round half away from zero in decimal: "2,345" gives "2,35", "-2,345" gives
        // "-2,35", and "1,005" gives "1,01", which a binary double would miss.
        const char *esperado;
        bool ok;
    } casos[] = {
        {"1234,5", "1234,50", true},   {"1500", "1500,00", true},   {"12.5", "12,50", true},
        {",5", "0,50", true},          {"-,5", "-0,50", true},      {"1,", "1,00", true},
        {"007", "7,00", true},         {" 3,1 ", "3,10", true},     {"-0", "0,00", true},
        {"2,345", "2,35", true},       {"-2,345", "-2,35", true},   {"1,005", "1,01", true},
        {"0,004", "0,00", true},       {"99999999,999", "100000000,00", true},
        {"", "", false},               {"-", "-", false},           {"abc", "abc", false},
        {"1.234,56", "1234,56", true}, {"9.999.999,99", "9999999,99", true}, {"1.2,5", "1.2,5", false},
        {"1,2,3", "1,2,3", false}, {"1e3", "1e3", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // Starts as the opposite of the expected result, so a call that never writes the flag
        // fails the row.
        bool ok = !c.ok;
        EXPECT_EQ(FormataDuasCasas(QString::fromUtf8(c.texto), &ok), QString::fromUtf8(c.esperado));
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(UiCampos, OQueSeDigitaNumCampoNumerico)
{
    // The decimal key is "," or "."; every other key stays where it was typed, for the
    // field's check to refuse (FormBase), never dropped while the rest makes another number.
    struct Caso {
        const char *digitado;
        // Handed to the validator. It changes only whether "-5" is acceptable; the text stays in
        // the field either way.
        bool negativo;
        // The text is rewritten as it grows: "9,999,999,99" ends as "9.999.999,99", because the
        // last separator is the decimal one and the others close groups of three. "1.2.3" cannot
        // group, so it stays as "1,2,3" and is refused.
        const char *fica;
        bool aceitavel;
    } casos[] = {
        {"12.5", false, "12,5", true},  {"12,5", false, "12,5", true},   {"1a2b", false, "1a2b", false},
        {"1,2,3", false, "1,2,3", false}, {"1.2.3", false, "1,2,3", false}, {"-5", false, "-5", false},
        {"-5", true, "-5", true},       {"1e15", false, "1e15", false},  {",5", false, ",5", true},
        // A second separator makes the ones before it group thousands, when they do.
        {"9.999.999,99", false, "9.999.999,99", true}, {"9,999,999,99", false, "9.999.999,99", true},
        {"-9.999.999,99", true, "-9.999.999,99", true}, {"9.999.999", false, "9.999.999", true},
        {"1.234", false, "1,234", true}, {"1.23.4", false, "1,23,4", false}, {"1,5,", false, "1,5,", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        QLineEdit ed;
        ed.setObjectName(QStringLiteral("REdValor"));
        // setValidator does not take ownership; the edit as parent is what deletes the validator.
        ed.setValidator(new ValidadorNumerico(&ed, c.negativo));
        // Keys go in one at a time, so the validator also sees every unfinished text on the way.
        QTest::keyClicks(&ed, QString::fromUtf8(c.digitado));
        EXPECT_EQ(ed.text(), QString::fromUtf8(c.fica));
        EXPECT_EQ(ed.hasAcceptableInput(), c.aceitavel);
    }
    // Pasting is held to the same rule.
    QLineEdit ed;
    ed.setValidator(new ValidadorNumerico(&ed));
    // insert() hands over the whole text in one step, and the validator still turns the point into
    // a comma.
    ed.insert(QStringLiteral("99.5"));
    EXPECT_EQ(ed.text(), QStringLiteral("99,5"));
}

// The one reading of a typed number: exact, or nothing.
TEST(UiCampos, ValorDigitadoExatoOuNenhum)
{
    struct Caso {
        const char *texto;
        // Whether the text reads as a number at all. Empty text reads as zero here, although
        // FormataDuasCasas reports it as not ok. A fifth decimal is refused rather than rounded:
        // "1,2345" reads and "1,23456" does not.
        bool le;
        const char *valor;
    } casos[] = {
        {"", true, "0"},           {" 12,5 ", true, "12,5"},      {"12.5", true, "12,5"},
        {"-0,25", true, "-0,25"},  {",5", true, "0,5"},           {"1.234,56", true, "1234,56"},
        {"1,2345", true, "1,2345"}, {"922337203685477,5807", true, "922337203685477,5807"},
        {"1,23456", false, ""},    {"1e15", false, ""},           {"1E3", false, ""},
        {"abc", false, ""},        {"1,2,3", false, ""},          {"12.34.5", false, ""},
        {"-", false, ""},          {"+5", false, ""},             {"922337203685478", false, ""},
        {"1.23,4", false, ""},     {"١٢", false, ""},             {"9.999.999", true, "9999999"},
        {"-9.999.999,99", true, "-9999999,99"}, {"1.234", true, "1,234"}, {"1.234.5", false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<Fixo> v = ValorDigitado(QString::fromUtf8(c.texto));
        // Stops the whole test on a mismatch; the rows that are rightly refused go on and skip the
        // value check.
        ASSERT_EQ(v.has_value(), c.le);
        if (v) {
            EXPECT_EQ(v->paraTexto(), QString::fromUtf8(c.valor));
        }
    }
}

// A column's values, from the catalogue.
TEST(UiCampos, FaixaDaColunaDoCatalogo)
{
    struct Caso {
        const char *coluna;
        // The largest value at the column's scale: NUMERIC(9,2) leaves seven digits before the
        // comma, hence 9999999,99. Where the column is wider than a Fixo, the Fixo's limit of
        // 922337203685477,5807 rules, cut to two places.
        const char *maximo;
        int casas;
    } casos[] = {
        {"PAESTOQUE.COMISS", "9999999,99", 2},          // NUMERIC(9,2)
        {"PAPEDITEM.VRLIQ", "99999999999999,9999", 4},  // NUMERIC(18,4)
        {"CLIENTE.LIMITE", "922337203685477,58", 2},          // NUMERIC(18,2), as far as a Fixo reads
        {"PAPEDC.QTVOL", "2147483647", 0},               // INTEGER
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        const FaixaColuna f = FaixaColuna::DaColuna(QString::fromUtf8(c.coluna));
        EXPECT_EQ(f.maximo().paraTexto(), QString::fromUtf8(c.maximo));
        EXPECT_EQ(f.casas(), c.casas);
    }
    // Without a column the range is as wide as that of NUMERIC(18,4).
    EXPECT_EQ(FaixaColuna().maximo().paraTexto(), QStringLiteral("99999999999999,9999"));
    // A name that yields no range throws instead of quietly falling back to the default one above.
    EXPECT_THROW(FaixaColuna::DaColuna(QStringLiteral("PAESTOQUE.PROD")), std::invalid_argument);
    EXPECT_THROW(FaixaColuna::DaColuna(QStringLiteral("PAESTOQUE.NADA")), std::invalid_argument);
}

TEST(UiCampos, AjusteAoSairPeloPrefixoDoNome)
{
    struct Caso {
        // The prefix picks the treatment: blank becomes "0" under IEd and "0,00" under REd, and
        // stays blank under Ed and MEd. Only REd pads to two decimals.
        const char *nome;
        const char *texto;
        // Text that does not read as a number, such as "-" or "1.2.3", is left as typed.
        const char *fica;
    } casos[] = {
        {"IEdQuant", "", "0"},          {"IEdQuant", "  ", "0"},       {"IEdQuant", "12,5", "12,5"},
        {"REdValor", "", "0,00"},       {"REdValor", "1234,5", "1234,50"}, {"REdValor", "-", "-"},
        {"EdLimite", "", ""},           {"EdLimite", "1234,5", "1234,5"},  {"MEdCEP", "", ""},
        // The grouping of thousands is dropped.
        {"IEdQuant", "9.999.999", "9999999"}, {"REdValor", "9.999.999,99", "9999999,99"},
        {"EdLimite", "1.234,5", "1234,5"}, {"IEdQuant", "1.2.3", "1.2.3"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " '" + c.texto + "'");
        QLineEdit ed;
        ed.setObjectName(QString::fromUtf8(c.nome));
        ed.setText(QString::fromUtf8(c.texto));
        AjustaCampoNumerico(&ed);
        EXPECT_EQ(ed.text(), QString::fromUtf8(c.fica));
    }
    QLineEdit semTexto;
    semTexto.setObjectName(QStringLiteral("IEdQuant"));
    // The name alone settles the kind here, as the edit holds no text.
    EXPECT_EQ(TipoDoCampo(&semTexto), vx::TipoCampo::Quantidade);
    QWidget naoEdit;
    naoEdit.setObjectName(QStringLiteral("REdValor"));
    // The prefix counts only on an edit; a plain widget with the same name is an ordinary field.
    EXPECT_EQ(TipoDoCampo(&naoEdit), vx::TipoCampo::Comum);
}

TEST(UiCampos, EditComMascaraVazioQuandoSoTemAMascara)
{
    QLineEdit cnpj;
    cnpj.setObjectName(QStringLiteral("MEdCNPJ"));
    cnpj.setInputMask(QStringLiteral("99.999.999/9999-99"));
    // The mask's own separators are part of text(), so an untouched masked edit does not return an
    // empty string.
    EXPECT_TRUE(SoMascara(&cnpj));
    // Typing in a masked edit fills from the cursor, so it is put on the first position.
    cnpj.setCursorPosition(0);
    QTest::keyClicks(&cnpj, QStringLiteral("1"));
    EXPECT_FALSE(SoMascara(&cnpj));
    cnpj.setText(QStringLiteral("11222333000181"));
    EXPECT_EQ(cnpj.text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_FALSE(SoMascara(&cnpj));
    cnpj.clear();
    EXPECT_TRUE(SoMascara(&cnpj));

    QLineEdit data;
    // The character after ";" is shown in the blank positions, and it must not count as content
    // either.
    data.setInputMask(QStringLiteral("99/99/99;_"));
    EXPECT_EQ(data.displayText(), QStringLiteral("__/__/__"));
    EXPECT_TRUE(SoMascara(&data));

    QLineEdit comum;
    comum.setText(QStringLiteral("   "));
    EXPECT_TRUE(SoMascara(&comum));
    comum.setText(QStringLiteral("-"));
    // Without a mask a "-" is something typed, while spaces alone still count as empty.
    EXPECT_FALSE(SoMascara(&comum));
}
