// A row as the state returns read it: its values by column name through the names its select
// shares with its other rows, a name set later kept beside them, a value taken away read as
// null; the place of a column's literal remembered per select, never mixed between selects
// or between the names a reused buffer held.

#include "fiscal_files/registro_fixo.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstring>

namespace vx::teste {
namespace {

using fixo::Reg;

Fixo fx(const char *t)
{
    return FixoDe(QVariant(QString::fromLatin1(t)));
}

TEST(LinhaLida, ValoresPeloNomeDaConsulta)
{
    // VALOR twice: the last one is the row's, as a table of names keeps the last.
    const auto nomes = Reg::FazNomes({"CODIGO", "VALOR", "DTEMISSAO", "MODELO", "VALOR"});
    const Reg r(nomes, {QStringLiteral("A1"), QStringLiteral("1,25"), QDate(2024, 3, 8), QVariant(), QStringLiteral("7,5"),
                        QStringLiteral("além dos nomes")});
    EXPECT_FALSE(r.isEmpty());
    EXPECT_EQ(fixo::TextoDe(r, "CODIGO"), QStringLiteral("A1"));
    EXPECT_EQ(fixo::ValorDe(r, "VALOR"), fx("7,5"));
    EXPECT_EQ(fixo::DataDe(r, "DTEMISSAO"), QDate(2024, 3, 8));
    EXPECT_EQ(r.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("A1"));
    // Null and missing read alike; missing is no value at all.
    for (const char *c : {"MODELO", "CFOP"}) {
        EXPECT_EQ(fixo::TextoDe(r, c), QString()) << c;
        EXPECT_EQ(fixo::ValorDe(r, c), Fixo()) << c;
        EXPECT_FALSE(fixo::DataDe(r, c).isValid()) << c;
    }
    EXPECT_FALSE(r.value(QStringLiteral("CFOP")).isValid());
    EXPECT_EQ(r.busca("CFOP"), nullptr);
    EXPECT_TRUE(Reg().isEmpty());
    // A row shorter than its names: the names after its values read as missing.
    const Reg curto(nomes, {QStringLiteral("B2")});
    EXPECT_EQ(fixo::TextoDe(curto, "CODIGO"), QStringLiteral("B2"));
    EXPECT_EQ(curto.busca("VALOR"), nullptr);
}

TEST(LinhaLida, NomesPostosEDepoisTirados)
{
    const auto nomes = Reg::FazNomes({"CODIGO", "QUANT"});
    const Reg lida(nomes, {QStringLiteral("A1"), QStringLiteral("2")});
    Reg r = lida;
    // A name of the select: the copy changes, the row it came from does not.
    r.insert(QStringLiteral("CODIGO"), QStringLiteral("B2"));
    EXPECT_EQ(fixo::TextoDe(r, "CODIGO"), QStringLiteral("B2"));
    EXPECT_EQ(fixo::TextoDe(lida, "CODIGO"), QStringLiteral("A1"));
    // A name the select did not have: kept beside the row, set again in place.
    r.insert(QStringLiteral("NVRICMS"), QVariant::fromValue(fx("3,4")));
    r.insert(QStringLiteral("NVRICMS"), QVariant::fromValue(fx("5,6")));
    EXPECT_EQ(fixo::ValorDe(r, "NVRICMS"), fx("5,6"));
    EXPECT_EQ(lida.busca("NVRICMS"), nullptr);
    // Taken away: read as null (either kind of name), and back when set again.
    r.remove(QStringLiteral("QUANT"));
    r.remove(QStringLiteral("NVRICMS"));
    EXPECT_EQ(fixo::TextoDe(r, "QUANT"), QString());
    EXPECT_FALSE(r.value(QStringLiteral("QUANT")).isValid());
    EXPECT_EQ(fixo::ValorDe(r, "NVRICMS"), Fixo());
    EXPECT_EQ(fixo::TextoDe(lida, "QUANT"), QStringLiteral("2"));
    r.insert(QStringLiteral("QUANT"), QStringLiteral("9"));
    EXPECT_EQ(fixo::InteiroDe(r, "QUANT"), 9);
    // A row made by hand (names and values set one by one) reads the same way.
    const Reg mao{{"CODIGO", "C3"}, {"QUANT", "4"}, {"CODIGO", "C4"}};
    EXPECT_EQ(fixo::TextoDe(mao, "CODIGO"), QStringLiteral("C4"));
    EXPECT_EQ(fixo::InteiroDe(mao, "QUANT"), 4);
}

// The rows of two selects with the same column at other places, read in turn many times:
// each reads its own column; a buffer that held one name and then another reads the second.
TEST(LinhaLida, LugarDoNomeLembradoPorConsulta)
{
    const Reg a(Reg::FazNomes({"CODIGO", "PROD", "UNID"}), {QStringLiteral("A"), QStringLiteral("SOLA"), QStringLiteral("UN")});
    const Reg b(Reg::FazNomes({"UNID", "CODIGO"}), {QStringLiteral("KG"), QStringLiteral("B")});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fixo::TextoDe(a, "CODIGO"), QStringLiteral("A"));
        EXPECT_EQ(fixo::TextoDe(b, "CODIGO"), QStringLiteral("B"));
        EXPECT_EQ(fixo::TextoDe(a, "UNID"), QStringLiteral("UN"));
        EXPECT_EQ(fixo::TextoDe(b, "UNID"), QStringLiteral("KG"));
        EXPECT_EQ(fixo::TextoDe(b, "PROD"), QString());
    }
    // Names made again for every select: a new select's rows never read an older one's places.
    for (int i = 0; i < 50; ++i) {
        const Reg r(Reg::FazNomes(i % 2 ? QStringList{"PROD", "CODIGO"} : QStringList{"CODIGO", "PROD"}),
                    {QStringLiteral("X%1").arg(i), QStringLiteral("Y%1").arg(i)});
        EXPECT_EQ(fixo::TextoDe(r, "CODIGO"), i % 2 ? QStringLiteral("Y%1").arg(i) : QStringLiteral("X%1").arg(i)) << i;
    }
    char nome[16];
    std::strcpy(nome, "CODIGO");
    EXPECT_EQ(fixo::TextoDe(a, nome), QStringLiteral("A"));
    std::strcpy(nome, "UNID");
    EXPECT_EQ(fixo::TextoDe(a, nome), QStringLiteral("UN"));
    std::strcpy(nome, "XYZ");
    EXPECT_EQ(fixo::TextoDe(a, nome), QString());
}

// An amount read from a row, by name or by the column's number, is FixoDe of the value the
// row holds, whatever kind it is: a stored amount (a null one is zero), integers, a real, a
// text, nothing.
TEST(LinhaLida, ValorComoFixoDeDoQueALinhaGuarda)
{
    const struct {
        QVariant valor;
        Fixo esperado;
    } casos[] = {
        {QVariant::fromValue(Fixo::deTexto(QStringLiteral("-12,3456"))), Fixo::deTexto(QStringLiteral("-12,3456"))},
        {QVariant(QMetaType::fromType<Fixo>()), Fixo()},
        {QVariant(), Fixo()},
        {QVariant(7), Fixo(7)},
        {QVariant(qlonglong(9876543210LL)), Fixo(9876543210LL)},
        {QVariant(2.5), Fixo::deTexto(QStringLiteral("2,5"))},
        {QVariant(QStringLiteral("1,25")), Fixo::deTexto(QStringLiteral("1,25"))},
        {QVariant(QStringLiteral("abc")), Fixo()},
        {QVariant(QMetaType::fromType<QString>()), Fixo()},
    };
    const auto nomes = Reg::FazNomes({"CODIGO", "VALOR"});
    const fixo::Colunas colunas{"VALOR"};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.typeName() ? c.valor.typeName() : "inválido");
        const Reg r(nomes, {QStringLiteral("A"), c.valor});
        EXPECT_EQ(fixo::ValorDe(r, "VALOR"), FixoDe(c.valor));
        EXPECT_EQ(fixo::ValorDe(r, "VALOR"), c.esperado);
        EXPECT_EQ(colunas.fixo(r, 0), c.esperado);
    }
}

// A row keeps each value as the kind it was read as and reads it as the QVariant it stands
// for: given back the same (kind, null or not, value), and as text, amount and date as that
// QVariant reads; copied, moved and overwritten across kinds without losing or mixing them.
TEST(LinhaLida, ValorGuardadoLeComoOQueRepresenta)
{
    const QVariant casos[] = {
        QVariant(),
        QVariant(QMetaType::fromType<Fixo>()),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(QMetaType::fromType<QDate>()),
        QVariant(QMetaType::fromType<int>()),
        QVariant::fromValue(fx("-12,3456")),
        QVariant::fromValue(Fixo()),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral(" 1,25 ")),
        QVariant(QStringLiteral("2024-03-08")),
        QVariant(QStringLiteral("abc")),
        QVariant(QDate(2024, 3, 8)),
        QVariant(QDate()),
        QVariant(7),
        QVariant(qlonglong(9876543210LL)),
        QVariant(2.5),
        QVariant(QByteArray("01")),
        QVariant(true),
        QVariant(QDateTime(QDate(2024, 3, 8), QTime(10, 30))),
    };
    auto confere = [](const fixo::Valor &v, const QVariant &q) {
        const QVariant d = v.variante();
        EXPECT_EQ(d.metaType(), q.metaType());
        EXPECT_EQ(d.isNull(), q.isNull());
        EXPECT_EQ(d.isValid(), q.isValid());
        EXPECT_EQ(v.isNull(), q.isNull());
        if (q.isValid()) {
            EXPECT_TRUE(d == q);
        }
        const QString t = q.isNull() ? QString() : q.toString();
        EXPECT_EQ(v.texto(), t);
        EXPECT_EQ(v.texto().isNull(), t.isNull());
        EXPECT_EQ(v.fixo(), q.metaType() == QMetaType::fromType<Fixo>() ? q.value<Fixo>() : FixoDe(q));
        EXPECT_EQ(v.data(), q.isNull() ? QDate() : q.toDate());
    };
    for (const QVariant &q : casos) {
        SCOPED_TRACE(q.typeName() ? q.typeName() : "inválido");
        const fixo::Valor v(q);
        confere(v, q);
        // Copies and moves keep it; an assignment over a value of every other kind too.
        fixo::Valor copia(v);
        confere(copia, q);
        fixo::Valor movido(std::move(copia));
        confere(movido, q);
        for (const QVariant &antes : casos) {
            fixo::Valor x(antes);
            x = v;
            confere(x, q);
            fixo::Valor y(antes);
            y = fixo::Valor(q);
            confere(y, q);
        }
        // Set into a row and read by name and by the column's number.
        const auto nomes = Reg::FazNomes({"CODIGO", "VALOR"});
        Reg r(nomes, {QStringLiteral("A")});
        r.poe("VALOR", v);
        const fixo::Colunas colunas{"VALOR"};
        EXPECT_EQ(fixo::TextoDe(r, "VALOR"), v.texto());
        EXPECT_EQ(fixo::ValorDe(r, "VALOR"), v.fixo());
        EXPECT_EQ(fixo::DataDe(r, "VALOR"), v.data());
        EXPECT_EQ(colunas.fixo(r, 0), v.fixo());
        EXPECT_EQ(colunas.texto(r, 0), v.texto());
        EXPECT_EQ(r.value(QStringLiteral("VALOR")).metaType(), q.metaType());
    }
    // The kinds made without a QVariant stand for the QVariant of the same value.
    confere(fixo::Valor(fx("3,5")), QVariant::fromValue(fx("3,5")));
    confere(fixo::Valor(QStringLiteral("x")), QVariant(QStringLiteral("x")));
    confere(fixo::Valor(QDate(2023, 12, 31)), QVariant(QDate(2023, 12, 31)));
    confere(fixo::Valor::Nulo(QMetaType::fromType<Fixo>()), QVariant(QMetaType::fromType<Fixo>()));
}

} // namespace
} // namespace vx::teste
