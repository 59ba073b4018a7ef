// Numeric and masked edits on their own: formatting, what can be typed, "only the mask".

#include "core/ui/campos.h"
#include "support/qt_impressao.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;

TEST(UiCampos, DuasCasasDecimais)
{
    struct Caso {
        const char *texto;
        const char *esperado;
        bool ok;
    } casos[] = {
        {"1234,5", "1234,50", true},   {"1500", "1500,00", true},   {"12.5", "12,50", true},
        {",5", "0,50", true},          {"-,5", "-0,50", true},      {"1,", "1,00", true},
        {"007", "7,00", true},         {" 3,1 ", "3,10", true},     {"-0", "0,00", true},
        {"2,345", "2,35", true},       {"-2,345", "-2,35", true},   {"1,005", "1,01", true},
        {"0,004", "0,00", true},       {"99999999,999", "100000000,00", true},
        {"", "", false},               {"-", "-", false},           {"abc", "abc", false},
        {"1.234,56", "1.234,56", false}, {"1,2,3", "1,2,3", false}, {"1e3", "1e3", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        bool ok = !c.ok;
        EXPECT_EQ(FormataDuasCasas(QString::fromUtf8(c.texto), &ok), QString::fromUtf8(c.esperado));
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(UiCampos, OQueSeDigitaNumCampoNumerico)
{
    struct Caso {
        const char *digitado;
        bool negativo;
        const char *fica;
    } casos[] = {
        {"12.5", false, "12,5"},  {"12,5", false, "12,5"},  {"1a2b", false, "12"},
        {"1,2,3", false, "1,23"}, {"1.2.3", false, "1,23"}, {"-5", false, "5"},
        {"-5", true, "-5"},       {"5-", true, "5"},        {"--5", true, "-5"},
        {" 7 ", false, "7"},      {",5", false, ",5"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        QLineEdit ed;
        ed.setObjectName(QStringLiteral("REdValor"));
        ed.setValidator(new ValidadorNumerico(&ed, c.negativo));
        QTest::keyClicks(&ed, QString::fromUtf8(c.digitado));
        EXPECT_EQ(ed.text(), QString::fromUtf8(c.fica));
    }
    // Pasting is held to the same rule.
    QLineEdit ed;
    ed.setValidator(new ValidadorNumerico(&ed));
    ed.insert(QStringLiteral("1.234,56"));
    EXPECT_EQ(ed.text(), QString());
    ed.insert(QStringLiteral("99.5"));
    EXPECT_EQ(ed.text(), QStringLiteral("99,5"));
}

TEST(UiCampos, AjusteAoSairPeloPrefixoDoNome)
{
    struct Caso {
        const char *nome;
        const char *texto;
        const char *fica;
    } casos[] = {
        {"IEdQuant", "", "0"},          {"IEdQuant", "  ", "0"},       {"IEdQuant", "12,5", "12,5"},
        {"REdValor", "", "0,00"},       {"REdValor", "1234,5", "1234,50"}, {"REdValor", "-", "-"},
        {"EdLimite", "", ""},           {"EdLimite", "1234,5", "1234,5"},  {"MEdCEP", "", ""},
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
    EXPECT_EQ(TipoDoCampo(&semTexto), vx::TipoCampo::Quantidade);
    QWidget naoEdit;
    naoEdit.setObjectName(QStringLiteral("REdValor"));
    EXPECT_EQ(TipoDoCampo(&naoEdit), vx::TipoCampo::Comum);
}

TEST(UiCampos, EditComMascaraVazioQuandoSoTemAMascara)
{
    QLineEdit cnpj;
    cnpj.setObjectName(QStringLiteral("MEdCNPJ"));
    cnpj.setInputMask(QStringLiteral("99.999.999/9999-99"));
    EXPECT_TRUE(SoMascara(&cnpj));
    cnpj.setCursorPosition(0);
    QTest::keyClicks(&cnpj, QStringLiteral("1"));
    EXPECT_FALSE(SoMascara(&cnpj));
    cnpj.setText(QStringLiteral("11222333000181"));
    EXPECT_EQ(cnpj.text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_FALSE(SoMascara(&cnpj));
    cnpj.clear();
    EXPECT_TRUE(SoMascara(&cnpj));

    QLineEdit data;
    data.setInputMask(QStringLiteral("99/99/99;_"));
    EXPECT_EQ(data.displayText(), QStringLiteral("__/__/__"));
    EXPECT_TRUE(SoMascara(&data));

    QLineEdit comum;
    comum.setText(QStringLiteral("   "));
    EXPECT_TRUE(SoMascara(&comum));
    comum.setText(QStringLiteral("-"));
    EXPECT_FALSE(SoMascara(&comum));
}
