// The text cipher: fixed vectors worked out by hand, and the round trip for every key the
// system uses.

#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "support/qt_impressao.h"

#include <gtest/gtest.h>

#include <random>

using namespace vx;

namespace {

QString texto1252(std::initializer_list<int> codigos)
{
    QByteArray b;
    for (int c : codigos)
        b.append(static_cast<char>(c));
    return DeCp1252(b);
}

// The keys by role: user key, error-log key, internal name, and a stamp key (stamp type
// digit followed by the internal name).
const QString kChaves[] = {QString(ChaveUsuario), QString(ChaveLogErro), QString(NomeInternoApp),
                           QStringLiteral("2") + NomeInternoApp};

} // namespace

TEST(RotinasCripto, ChavesEValorInicialDaInstalacao)
{
    EXPECT_EQ(QString(ChaveUsuario), QStringLiteral("73645289"));
    EXPECT_EQ(QString(NomeInternoApp), QStringLiteral("Tovrami63Zek"));
    EXPECT_EQ(QString(ChaveLogErro), QStringLiteral("QuillBorder"));
    EXPECT_EQ(kChaves[0].size(), 8);
    EXPECT_EQ(kChaves[1].size(), 11);
    EXPECT_EQ(kChaves[2].size(), 12);
    EXPECT_EQ(kChaves[3].size(), 13);
    EXPECT_GE(ValorInicialCripto, 256);
    EXPECT_LE(ValorInicialCripto, 4095);
}

// Worked by hand with the initial value 1961 = 0x7A9 (1961 mod 255 = 176):
//
// "AB" under "73645289" (key codes '7' = 55, '3' = 51):
//   'A' 65: (1961 + 65) mod 255 = 2026 - 1785 = 241 = 0xF1; 0xF1 xor 0x37 = 0xC6
//   'B' 66: (0xC6 + 66) mod 255 = 264 mod 255 = 9 = 0x09;    0x09 xor 0x33 = 0x3A
//   -> "7A9" "C6" "3A"
// "Oi" under "QuillBorder" ('Q' = 81, 'u' = 117):
//   'O' 79: (1961 + 79) mod 255 = 2040 mod 255 = 0;    0 xor 0x51 = 0x51
//   'i' 105: (81 + 105) mod 255 = 186 = 0xBA;          0xBA xor 0x75 = 0xCF
//   -> "7A9" "51" "CF"
// "úÿ" under "Tovrami63Zek" ('T' = 84, 'o' = 111; 'ú' = 250, 'ÿ' = 255):
//   'ú': (1961 + 250) mod 255 = 2211 - 2040 = 171 = 0xAB; 0xAB xor 0x54 = 0xFF
//   'ÿ': (0xFF + 255) mod 255 = 510 mod 255 = 0;          0 xor 0x6F = 0x6F
//   -> "7A9" "FF" "6F"
//   Deciphering the second pair: d = 0x6F xor 0x6F = 0 and the running value after "FF"
//   stands for 255 mod 255 = 0, so the code is 0 - 0 + 255 = 255.  (Taking the running
//   value as 255 would give 0 - 255 + 255 = 0: the character would be lost.)
TEST(RotinasCripto, VetoresCalculadosAMao)
{
    struct Caso {
        QString plano;
        QString chave;
        const char *cifrado;
    } casos[] = {
        {QStringLiteral("AB"), QString(ChaveUsuario), "7A9C63A"},
        {QStringLiteral("Oi"), QString(ChaveLogErro), "7A951CF"},
        {QStringLiteral("úÿ"), QString(NomeInternoApp), "7A9FF6F"},
        {QString(), QString(ChaveUsuario), "7A9"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cifrado);
        EXPECT_EQ(Cripto(QStringLiteral("C"), c.plano, c.chave), QString::fromLatin1(c.cifrado));
        EXPECT_EQ(Cripto(QStringLiteral("D"), QString::fromLatin1(c.cifrado), c.chave), c.plano);
        EXPECT_EQ(Cripto(QStringLiteral("D"), QString::fromLatin1(c.cifrado).toLower(), c.chave),
                  c.plano);
    }
}

TEST(RotinasCripto, IdaEVoltaDeTodosOsCodigosEmCadaChave)
{
    QByteArray todos;
    for (int b = 1; b <= 255; ++b)
        todos.append(static_cast<char>(b));
    const QString todosTexto = DeCp1252(todos);

    for (const QString &chave : kChaves) {
        SCOPED_TRACE(chave.toStdString());
        const QString cifrado = Cripto(QStringLiteral("C"), todosTexto, chave);
        EXPECT_EQ(cifrado.size(), 3 + 2 * 255);
        EXPECT_EQ(Cripto(QStringLiteral("D"), cifrado, chave), todosTexto);

        // Every pair of codes: the running value after the first character takes every
        // value 0..255, "FF" included, before each possible second character.
        int falhas = 0;
        for (int a = 1; a <= 255 && falhas < 5; ++a)
            for (int b = 1; b <= 255 && falhas < 5; ++b) {
                const QString plano = texto1252({a, b});
                const QString volta = Cripto(QStringLiteral("D"),
                                             Cripto(QStringLiteral("C"), plano, chave), chave);
                if (volta != plano) {
                    ADD_FAILURE() << "codes " << a << ", " << b;
                    ++falhas;
                }
            }

        // Longer texts that wrap the key several times.
        std::mt19937 gerador(12345);
        std::uniform_int_distribution<int> codigo(1, 255);
        for (int n = 0; n < 200; ++n) {
            QByteArray b;
            for (int i = 0; i < 1 + n % 40; ++i)
                b.append(static_cast<char>(codigo(gerador)));
            const QString plano = DeCp1252(b);
            EXPECT_EQ(Cripto(QStringLiteral("D"), Cripto(QStringLiteral("C"), plano, chave), chave),
                      plano);
        }
    }
}

TEST(RotinasCripto, FormaDoCifrado)
{
    const QString chave(ChaveUsuario);
    const QString c10 = Cripto(QStringLiteral("C"), QStringLiteral("ABCDEFGHIJ"), chave);
    EXPECT_EQ(c10.size(), 23);
    const QString c25 = Cripto(QStringLiteral("C"), QStringLiteral("Administrador05/03/101030"),
                               QStringLiteral("1") + NomeInternoApp);
    EXPECT_EQ(c25.size(), 53);
    for (QChar ch : c10 + c25)
        EXPECT_TRUE((ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                    || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F')))
            << ch.unicode();
    EXPECT_TRUE(c10.startsWith(QLatin1String("7A9")));
    EXPECT_TRUE(c25.startsWith(QLatin1String("7A9")));

    // No random part: the comparisons of login and rights depend on it.
    EXPECT_EQ(Cripto(QStringLiteral("C"), QStringLiteral("ABCDEFGHIJ"), chave), c10);

    // A common start shares the header and the pairs of that start; a changed character
    // changes its pair.
    const QString abcd = Cripto(QStringLiteral("C"), QStringLiteral("ABCD"), chave);
    const QString abxd = Cripto(QStringLiteral("C"), QStringLiteral("ABXD"), chave);
    EXPECT_TRUE(c10.startsWith(abcd));
    EXPECT_EQ(abxd.left(7), abcd.left(7));
    EXPECT_NE(abxd.mid(7, 2), abcd.mid(7, 2));

    // The key is walked from its first character again after its last one, and a key
    // longer than the text is used only up to the text's length.
    EXPECT_EQ(Cripto(QStringLiteral("C"), QStringLiteral("abcdefg"), QStringLiteral("xy")),
              Cripto(QStringLiteral("C"), QStringLiteral("abcdefg"), QStringLiteral("xyxyxyx")));
    EXPECT_EQ(Cripto(QStringLiteral("C"), QStringLiteral("ab"), chave),
              Cripto(QStringLiteral("C"), QStringLiteral("ab"), QStringLiteral("73")));
    EXPECT_NE(Cripto(QStringLiteral("C"), QStringLiteral("ab"), chave),
              Cripto(QStringLiteral("C"), QStringLiteral("ab"), QStringLiteral("74")));

    // Characters are taken by their Windows-1252 codes.
    EXPECT_EQ(Cripto(QStringLiteral("C"), QStringLiteral("€"), chave),
              Cripto(QStringLiteral("C"), texto1252({0x80}), chave));
    EXPECT_EQ(Cripto(QStringLiteral("D"), Cripto(QStringLiteral("C"), QStringLiteral("Usuário €"), chave), chave),
              QStringLiteral("Usuário €"));
}

TEST(RotinasCripto, ModoEEntradasInvalidas)
{
    const QString chave(ChaveUsuario);
    struct Caso {
        const char *modo;
        const char *texto;
        QString chave;
    } casos[] = {
        {"c", "abc", chave},       {"d", "7A9C63A", chave},  {"", "abc", chave},
        {"CD", "abc", chave},      {"C ", "abc", chave},     {"C", "abc", QString()},
        {"D", "7A9C63A", QString()},
        {"D", "7A9C63", chave},    // half a pair
        {"D", "7A9C6ZA", chave},   // not hexadecimal
        {"D", "7A", chave},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string("[") + c.modo + "] " + c.texto);
        EXPECT_EQ(Cripto(QString::fromLatin1(c.modo), QString::fromLatin1(c.texto), c.chave),
                  QString());
    }
    // The header alone is the enciphered empty text.
    EXPECT_EQ(Cripto(QStringLiteral("D"), QStringLiteral("7A9"), chave), QString());
}
