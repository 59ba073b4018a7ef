// Rows kept packed: every field type comes back as it went in (null apart from empty,
// accents, extremes, the kinds of date and time), and the rows of a table keep their
// values through edits, cancels and calculated fields; the rows are kept in blocks.

#include "core/db/campo.h"
#include "core/db/conjunto_linha.h"
#include "core/db/fixo.h"
#include "core/db/linhas_em_blocos.h"
#include "core/db/ordem_linhas.h"
#include "core/db/tabela_memoria.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <limits>
#include <vector>

using namespace vx;
using namespace vx::db;

namespace {

struct Celula {
    const char *descricao;
    TipoCampo tipo;
    QVariant valor;
};

std::vector<Celula> celulas()
{
    return {
        {"null text", TipoCampo::Texto, NuloDe(TipoCampo::Texto)},
        {"empty text", TipoCampo::Texto, QVariant(QString(QLatin1String("")))},
        {"accented text", TipoCampo::Texto, QVariant(QStringLiteral("D'ÁVILA CALÇADOS – nº 1 ☃"))},
        {"memo with line breaks", TipoCampo::Memo, QVariant(QStringLiteral("linha 1\r\nlinha 2\n\tçã"))},
        {"long text", TipoCampo::Texto, QVariant(QString(1502, QLatin1Char('x')))},
        {"null integer", TipoCampo::Inteiro, NuloDe(TipoCampo::Inteiro)},
        {"zero", TipoCampo::Inteiro, QVariant(0)},
        {"negative integer", TipoCampo::Inteiro, QVariant(std::numeric_limits<int>::min())},
        {"largest integer", TipoCampo::Inteiro, QVariant(std::numeric_limits<int>::max())},
        {"big", TipoCampo::Grande, QVariant(qlonglong(std::numeric_limits<qint64>::min()))},
        {"big max", TipoCampo::Grande, QVariant(qlonglong(std::numeric_limits<qint64>::max()))},
        {"fixed", TipoCampo::Fixo, QVariant::fromValue(Fixo::deTexto(QStringLiteral("-1234,5678")))},
        {"fixed zero", TipoCampo::Fixo, QVariant::fromValue(Fixo())},
        {"null fixed", TipoCampo::Fixo, NuloDe(TipoCampo::Fixo)},
        {"real", TipoCampo::Real, QVariant(-0.1 + 1e-17)},
        {"date", TipoCampo::Data, QVariant(QDate(2024, 2, 29))},
        {"old date", TipoCampo::Data, QVariant(QDate(1, 1, 1))},
        {"null date", TipoCampo::Data, NuloDe(TipoCampo::Data)},
        {"time", TipoCampo::Hora, QVariant(QTime(23, 59, 59, 999))},
        {"midnight", TipoCampo::Hora, QVariant(QTime(0, 0))},
        {"local date and time", TipoCampo::DataHora, QVariant(QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15, 7)))},
        {"UTC date and time", TipoCampo::DataHora, QVariant(QDateTime(QDate(2024, 5, 17), QTime(10, 30), Qt::UTC))},
        {"date and time with offset", TipoCampo::DataHora,
         QVariant(QDateTime(QDate(2024, 5, 17), QTime(10, 30), Qt::OffsetFromUTC, -3 * 3600))},
        {"true", TipoCampo::Logico, QVariant(true)},
        {"false", TipoCampo::Logico, QVariant(false)},
        {"null logical", TipoCampo::Logico, NuloDe(TipoCampo::Logico)},
        {"binary with zero bytes", TipoCampo::Binario, QVariant(QByteArray("\0\x01\xff\x80", 4))},
        {"empty binary", TipoCampo::Binario, QVariant(QByteArray(""))},
        {"text with its only accent last", TipoCampo::Texto, QVariant(QStringLiteral("CALCADOS LTDA É"))},
        {"control and delete characters", TipoCampo::Texto, QVariant(QStringLiteral("a\tb\x7f\x01c"))},
    };
}

// The cells' values and types side by side, as empacota takes them.
struct ValoresETipos {
    std::vector<QVariant> valores;
    std::vector<TipoCampo> tipos;
};

ValoresETipos valoresETipos(const std::vector<Celula> &cs)
{
    ValoresETipos r;
    for (const Celula &c : cs) {
        r.valores.push_back(c.valor);
        r.tipos.push_back(c.tipo);
    }
    return r;
}

void confere(const QVariant &lido, const Celula &c)
{
    SCOPED_TRACE(c.descricao);
    EXPECT_EQ(lido.metaType(), TipoQt(c.tipo));
    EXPECT_EQ(lido.isNull(), c.valor.isNull());
    if (c.valor.isNull())
        return;
    if (c.tipo == TipoCampo::DataHora) {
        const QDateTime a = lido.toDateTime(), e = c.valor.toDateTime();
        EXPECT_EQ(a, e);
        EXPECT_EQ(a.timeSpec(), e.timeSpec());
        EXPECT_EQ(a.offsetFromUtc(), e.offsetFromUtc());
    } else if (c.tipo == TipoCampo::Fixo) {
        EXPECT_EQ(lido.value<Fixo>(), c.valor.value<Fixo>());
    } else {
        EXPECT_EQ(lido, c.valor);
    }
}

// A field C<i> of each cell's type, then the calculated integer DOBRO.
void camposDasCelulas(TabelaMemoria &t, const std::vector<Celula> &cs)
{
    for (size_t i = 0; i < cs.size(); ++i)
        t.adicionaCampo(QStringLiteral("C%1").arg(i), cs[i].tipo, cs[i].tipo == TipoCampo::Texto ? 2000 : 0);
    t.adicionaCalculado(QStringLiteral("DOBRO"), TipoCampo::Inteiro);
}

} // namespace

TEST(LinhaCompacta, CadaTipoVoltaComoEntrou)
{
    const std::vector<Celula> cs = celulas();
    const auto [valores, tipos] = valoresETipos(cs);
    const LinhaCompacta l = LinhaCompacta::empacota(valores.data(), tipos.data(), int(cs.size()));
    // Each field read on its own, past every field before it.
    for (size_t i = 0; i < cs.size(); ++i)
        confere(l.le(int(i), tipos.data()), cs[i]);
    std::vector<QVariant> todos;
    l.desempacota(todos, tipos.data(), int(cs.size()));
    ASSERT_EQ(todos.size(), cs.size());
    for (size_t i = 0; i < cs.size(); ++i)
        confere(todos[i], cs[i]);
}

TEST(LinhaCompacta, ValorDeOutroTipoEConvertidoParaODoCampo)
{
    const TipoCampo tipos[] = {TipoCampo::Fixo, TipoCampo::Inteiro, TipoCampo::Texto};
    const QVariant valores[] = {QVariant(QStringLiteral("12,5")), QVariant(qlonglong(7)), QVariant(42)};
    const LinhaCompacta l = LinhaCompacta::empacota(valores, tipos, 3);
    EXPECT_EQ(l.le(0, tipos).value<Fixo>(), Fixo::deTexto(QStringLiteral("12,5")));
    EXPECT_EQ(l.le(1, tipos), QVariant(7));
    EXPECT_EQ(l.le(2, tipos), QVariant(QStringLiteral("42")));
}

TEST(LinhaCompacta, LinhaDeClienteOcupaPoucosBytes)
{
    // A client row as the register holds it: 40 columns, most of them short texts.
    std::vector<QVariant> valores;
    std::vector<TipoCampo> tipos;
    for (int i = 0; i < 30; ++i) {
        valores.emplace_back(QStringLiteral("TEXTO DE CAMPO %1").arg(i));
        tipos.push_back(TipoCampo::Texto);
    }
    for (int i = 0; i < 10; ++i) {
        valores.emplace_back(100000 + i);
        tipos.push_back(TipoCampo::Inteiro);
    }
    const LinhaCompacta l = LinhaCompacta::empacota(valores.data(), tipos.data(), int(valores.size()));
    EXPECT_LT(l.bytes(), 700u);
}

TEST(LinhaCompacta, TabelaGuardaEdicaoCancelamentoECalculados)
{
    TabelaMemoria t(QStringLiteral("cdsTipos"));
    const std::vector<Celula> cs = celulas();
    camposDasCelulas(t, cs);
    t.onCalcFields = [](TabelaMemoria &m) {
        m.campo(QStringLiteral("DOBRO")).setValor(m.campo(QStringLiteral("C7")).isNull() ? 0 : 2);
    };
    t.cria();
    for (int r = 0; r < 3; ++r) {
        t.append();
        for (size_t i = 0; i < cs.size(); ++i)
            t.campo(int(i)).setValor(cs[i].valor);
        t.post();
    }
    // Every row holds every value, read in any order.
    for (int r = 2; r >= 0; --r)
        for (size_t i = 0; i < cs.size(); ++i)
            confere(t.valorEm(r, int(i)), cs[i]);
    EXPECT_EQ(t.valorEm(1, int(cs.size())).toInt(), 2);

    // An edit cancelled gives back the row as it was; one posted keeps the new values.
    t.setRecNo(2);
    t.edit();
    t.campo(QStringLiteral("C2")).setValor(QStringLiteral("outro"));
    t.campo(QStringLiteral("C7")).clear();
    EXPECT_EQ(t.campo(QStringLiteral("DOBRO")).asInteger(), 0);
    t.cancel();
    for (size_t i = 0; i < cs.size(); ++i)
        confere(t.valor(int(i)), cs[i]);
    EXPECT_EQ(t.campo(QStringLiteral("DOBRO")).asInteger(), 2);
    t.edit();
    t.campo(QStringLiteral("C2")).setValor(QStringLiteral("outro"));
    t.post();
    t.first();
    EXPECT_EQ(t.valorEm(1, 2).toString(), QStringLiteral("outro"));
    EXPECT_EQ(t.valorEm(0, 2), cs[2].valor);
    EXPECT_EQ(t.valorEm(2, 2), cs[2].valor);
}

// Fields read where they lie, row after row of a table (rows of other values between
// them), give each row's own values, whether the row's field places are kept or not: texts and binaries as their bytes (UTF-8 for texts),
// integers, fixed-point numbers and dates as their raw integers, nulls as such; the other
// kinds, a calculated field, the row being edited and a row beyond the last are left to the
// values (-1).
TEST(LinhaCompacta, LeiturasOndeEstaoDaoOsValoresDeCadaLinha)
{
    TabelaMemoria t(QStringLiteral("cdsTipos"));
    const std::vector<Celula> cs = celulas();
    camposDasCelulas(t, cs);
    t.onCalcFields = [](TabelaMemoria &m) { m.campo(QStringLiteral("DOBRO")).setValor(2); };
    t.cria();
    std::vector<QVariant> outros;
    for (const Celula &c : cs)
        outros.push_back(c.valor);
    outros[2] = QStringLiteral("x");
    outros[6] = QVariant(123456789);
    outros[26] = QVariant(QByteArray("\x7f", 1));
    const std::vector<QVariant> *linhas[] = {&outros, nullptr, &outros, nullptr, &outros};
    for (const std::vector<QVariant> *l : linhas) {
        t.append();
        for (size_t i = 0; i < cs.size(); ++i)
            t.campo(int(i)).setValor(l ? (*l)[i] : cs[i].valor);
        t.post();
    }
    // The values first: the last rows read keep where their fields start, the first ones
    // do not (their first fields are reached from the row's start).
    std::vector<std::vector<QVariant>> valores(5);
    for (int r = 0; r < 5; ++r)
        for (size_t i = 0; i < cs.size(); ++i)
            valores[size_t(r)].push_back(t.valorEm(r, int(i)));
    for (int r = 0; r < 5; ++r)
        for (size_t i = 0; i < cs.size(); ++i) {
            const Celula &c = cs[i];
            SCOPED_TRACE(std::to_string(r) + " " + c.descricao);
            const QVariant &v = valores[size_t(r)][i];
            const char *p = nullptr;
            size_t n = 0;
            const int b = t.bytesEm(r, int(i), p, n);
            if (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo || c.tipo == TipoCampo::Binario) {
                ASSERT_EQ(b, v.isNull() ? 0 : 1);
                if (b > 0) {
                    EXPECT_EQ(QByteArray(p, qsizetype(n)), c.tipo == TipoCampo::Binario ? v.toByteArray() : v.toString().toUtf8());
                }
            } else {
                EXPECT_EQ(b, -1);
            }
            qint64 x = -7;
            const int k = t.inteiroEm(r, int(i), x);
            switch (c.tipo) {
            case TipoCampo::Inteiro:
            case TipoCampo::Grande:
            case TipoCampo::Fixo:
            case TipoCampo::Data:
                ASSERT_EQ(k, v.isNull() ? 0 : 1);
                if (k > 0) {
                    EXPECT_EQ(x, c.tipo == TipoCampo::Fixo ? v.value<Fixo>().bruto()
                                 : c.tipo == TipoCampo::Data ? v.toDate().toJulianDay()
                                                             : v.toLongLong());
                } else {
                    EXPECT_EQ(x, -7);
                }
                break;
            default:
                EXPECT_EQ(k, -1);
                EXPECT_EQ(x, -7);
            }
        }
    const char *p = nullptr;
    size_t n = 0;
    qint64 x = 0;
    const int dobro = int(cs.size());
    EXPECT_EQ(t.valorEm(1, dobro).toInt(), 2);
    EXPECT_EQ(t.inteiroEm(1, dobro, x), -1);
    EXPECT_EQ(t.bytesEm(5, 2, p, n), -1);
    EXPECT_EQ(t.inteiroEm(-1, 6, x), -1);
    t.setRecNo(2);
    t.edit();
    t.campo(QStringLiteral("C2")).setValor(QStringLiteral("editado"));
    EXPECT_EQ(t.bytesEm(1, 2, p, n), -1);
    EXPECT_EQ(t.valorEm(1, 2).toString(), QStringLiteral("editado"));
    EXPECT_EQ(t.bytesEm(0, 2, p, n), 1);
    EXPECT_EQ(QByteArray(p, qsizetype(n)), QByteArray("x"));
    t.cancel();
}

// A reader keeping where a row's fields start reads every field as le() does, across rows,
// after the row it kept was freed and another one took its place (very likely its very
// address), and for a row packed with fewer fields than asked (the missing ones null).
TEST(LinhaCompacta, LeituraComDesviosGuardadosSegueALinhaDaVez)
{
    const std::vector<Celula> cs = celulas();
    const auto [valores, tipos] = valoresETipos(cs);
    const int n = int(cs.size());
    LinhaCompacta::Desvios d;
    {
        const LinhaCompacta l = LinhaCompacta::empacota(valores.data(), tipos.data(), n);
        for (int i = n - 1; i >= 0; --i)
            confere(l.leCom(i, tipos.data(), n, d), cs[size_t(i)]);
    }
    // The same types, other values (texts of other lengths move every field after them).
    std::vector<QVariant> outros = valores;
    outros[2] = QStringLiteral("x");
    outros[4] = QString(3, QLatin1Char('y'));
    outros[6] = QVariant(123456789);
    for (int volta = 0; volta < 3; ++volta) {
        const LinhaCompacta l = LinhaCompacta::empacota(outros.data(), tipos.data(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(l.leCom(i, tipos.data(), n, d), l.le(i, tipos.data()));
        }
        EXPECT_EQ(l.leCom(2, tipos.data(), n, d).toString(), QStringLiteral("x"));
        EXPECT_EQ(l.leCom(6, tipos.data(), n, d).toInt(), 123456789);
    }
    // Two rows read in turn through the same reader.
    const LinhaCompacta a = LinhaCompacta::empacota(valores.data(), tipos.data(), n);
    const LinhaCompacta b = LinhaCompacta::empacota(outros.data(), tipos.data(), n);
    for (int i = 0; i < n; ++i) {
        confere(a.leCom(i, tipos.data(), n, d), cs[size_t(i)]);
        EXPECT_EQ(b.leCom(i, tipos.data(), n, d), b.le(i, tipos.data()));
    }
    // Packed with the first three fields only: the others read as nulls of their types.
    const LinhaCompacta curta = LinhaCompacta::empacota(valores.data(), tipos.data(), 3);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const QVariant v = curta.leCom(i, tipos.data(), n, d);
        if (i < 3) {
            confere(v, cs[size_t(i)]);
        } else {
            EXPECT_TRUE(v.isNull());
            EXPECT_EQ(v.metaType(), TipoQt(tipos[size_t(i)]));
        }
    }
}

// The text made straight from the packed bytes is the one the value shows through
// TextoExibido with no pattern, kind by kind (the integers' extremes, signs and nulls among
// them); texts, dates and integers are read that way, the other kinds are left to the value.
TEST(LinhaCompacta, TextoDaLinhaEOQueOValorMostra)
{
    const std::vector<Celula> cs = celulas();
    const auto [valores, tipos] = valoresETipos(cs);
    const int n = int(cs.size());
    const LinhaCompacta l = LinhaCompacta::empacota(valores.data(), tipos.data(), n);
    LinhaCompacta::Desvios d;
    for (int i = 0; i < n; ++i) {
        const Celula &c = cs[size_t(i)];
        SCOPED_TRACE(c.descricao);
        const bool direto = c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo || c.tipo == TipoCampo::Data
                            || c.tipo == TipoCampo::Inteiro || c.tipo == TipoCampo::Grande;
        QString t = QStringLiteral("antes");
        ASSERT_EQ(l.textoCom(i, tipos.data(), n, d, t), direto);
        if (!direto) {
            EXPECT_EQ(t, QStringLiteral("antes"));
            continue;
        }
        const QString esperado = TextoExibido(l.le(i, tipos.data()), c.tipo, QString());
        EXPECT_EQ(t, esperado);
        EXPECT_EQ(t.isNull(), esperado.isNull());
    }
}

// A column read row after row into the same string: each text, date and null comes out as
// textoCom makes it (null apart from empty), whatever the string held before; a string that
// already holds the text keeps its data.
TEST(LinhaCompacta, TextoSeMudouDaOMesmoQueTextoComEGuardaOQueJaTinha)
{
    const std::vector<Celula> cs = celulas();
    const auto [valores, tipos] = valoresETipos(cs);
    const int n = int(cs.size());
    const LinhaCompacta cheia = LinhaCompacta::empacota(valores.data(), tipos.data(), n);
    const LinhaCompacta curta = LinhaCompacta::empacota(valores.data(), tipos.data(), 3);   // the rest missing
    const LinhaCompacta vazia;
    LinhaCompacta::Desvios d, d2;
    for (const LinhaCompacta *l : {&cheia, &curta, &vazia}) {
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(std::string(cs[size_t(i)].descricao) + (l == &cheia ? "" : l == &curta ? " (short row)" : " (no data)"));
            QString esperado;
            const bool le = l->textoCom(i, tipos.data(), n, d, esperado);
            const QString antes[] = {QString(), QLatin1String(""), QStringLiteral("outro"), esperado,
                                     QString(esperado.constData(), esperado.size())};
            for (const QString &a : antes) {
                QString t = a;
                const bool leu = l->textoSeMudouCom(i, tipos.data(), n, d2, t);
                EXPECT_EQ(leu, le);
                if (!le) {
                    EXPECT_EQ(t, a);   // another kind of field: untouched
                    continue;
                }
                EXPECT_EQ(t, esperado);
                EXPECT_EQ(t.isNull(), esperado.isNull());
                if (!a.isNull() && a == esperado) {
                    EXPECT_EQ(t.constData(), a.constData());
                }
            }
        }
    }
}

// A text's bytes as stored (well formed or not) read into a string that held something
// else, the same text, or the same text shared: what QString::fromUtf8 makes of them, and a
// string that already held it keeps its data.  The cases: plain letters around the eight
// bytes tested at once, accented letters of two and three bytes at every place, texts at and
// around the longest decoded in place, and what the decoder must not take as a character of
// its own (cut or stray continuation bytes, overlong forms, surrogates, four-byte
// characters, a byte order mark, non-characters, bytes never used in UTF-8).
TEST(LinhaCompacta, TextoDeBytesUtf8EOQueFromUtf8Faz)
{
    std::vector<std::string> casos = {
        "A", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJKLMNOP", "N\xc3\xa3o", "\xc3\xa3", "S\xc3\xa3o Jo\xc3\xa3o",
        "ABCDEFG\xc3\xa9", "\xc3\x87" "ABCDEFGHIJ", "\xe2\x82\xac 10,00", "a\xe2\x80\x93z", "\xef\xbb\xbf" "abc",
        "\xef\xb7\x90", "\xef\xbf\xbe", "\xef\xbf\xbd", "\xc3", "ab\xc3", "\xe2\x82", "\x80" "abc", "a\xbf", "\xc0\xaf",
        "\xc1\xbf", "\xe0\x80\xaf", "\xe0\xa0\x80", "\xed\xa0\x80", "\xed\x9f\xbf", "\xf0\x9f\x98\x80", "x\xf0\x9f\x98",
        "\xf8\x88\x80\x80\x80", "\xff", "\xc3\xa9\xc3", "\xc2\x80", "\xdf\xbf",
    };
    for (const size_t tamanho : {255, 256, 257}) {
        casos.push_back(std::string(tamanho, 'x'));
        casos.push_back(std::string(tamanho - 2, 'x') + "\xc3\xa9");
        casos.push_back("\xc3\xa9" + std::string(tamanho - 2, 'x'));
        casos.push_back(std::string(tamanho - 3, 'x') + "\xe2\x82\xac");
    }
    const TipoCampo tipos[] = {TipoCampo::Inteiro, TipoCampo::Texto};
    MontaLinha monta;
    for (const std::string &c : casos) {
        SCOPED_TRACE(QByteArray::fromStdString(c).toHex().toStdString());
        monta.comeca();
        monta.inteiro(1);
        monta.bytes(c.data(), c.size());
        const LinhaCompacta l = monta.termina();
        const QString esperado = QString::fromUtf8(c.data(), qsizetype(c.size()));
        LinhaCompacta::Desvios d;
        QString feito;
        ASSERT_TRUE(l.textoCom(1, tipos, 2, d, feito));
        EXPECT_EQ(feito, esperado);
        QString grande = QStringLiteral("antes");
        grande.reserve(400);
        const QString antes[] = {QString(), QStringLiteral("outro"), grande, esperado,
                                 QString(esperado.constData(), esperado.size())};
        for (const QString &a : antes) {
            QString t = a;
            ASSERT_TRUE(l.textoSeMudouCom(1, tipos, 2, d, t));
            EXPECT_EQ(t, esperado);
            EXPECT_FALSE(t.isNull());
            if (a == esperado) {
                EXPECT_EQ(t.constData(), a.constData());
            }
        }
    }
}

// A date's text worked out from its day number: for every day from 1000 to 9999 the day,
// month and year QDate gives, in both year lengths; a few against QDate's own text; the days
// just outside the range (and far outside it) left to the long way.
TEST(LinhaCompacta, TextoDaDataPeloDiaDeCadaDiaDoIntervalo)
{
    const qint64 primeiro = QDate(1000, 1, 1).toJulianDay(), ultimo = QDate(9999, 12, 31).toJulianDay();
    char16_t b[10];
    const auto dois = [](const char16_t *p) { return (p[0] - u'0') * 10 + (p[1] - u'0'); };
    int erros = 0;
    for (qint64 j = primeiro; j <= ultimo && erros < 5; ++j) {
        int a = 0, m = 0, d = 0;
        QDate::fromJulianDay(j).getDate(&a, &m, &d);
        const int longo = TextoDiaJulianoEm(j, true, b);
        const bool ok = longo == 10 && dois(b) == d && b[2] == u'/' && dois(b + 3) == m && b[5] == u'/'
                        && dois(b + 6) * 100 + dois(b + 8) == a;
        const int curto = ok ? TextoDiaJulianoEm(j, false, b) : 0;
        if (!ok || curto != 8 || dois(b + 6) != a % 100 || dois(b) != d || dois(b + 3) != m) {
            ADD_FAILURE() << "day " << j << " (" << a << "-" << m << "-" << d << ")";
            ++erros;
        }
    }
    for (const QDate &data : {QDate(1000, 1, 1), QDate(1582, 10, 15), QDate(1900, 2, 28), QDate(2000, 2, 29),
                              QDate(2023, 12, 31), QDate(2024, 3, 1), QDate(9999, 12, 31)}) {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        ASSERT_EQ(TextoDataEm(data, false, b), 8);
        EXPECT_EQ(QStringView(b, 8).toString(), data.toString(QStringLiteral("dd/MM/yy")));
        ASSERT_EQ(TextoDataEm(data, true, b), 10);
        EXPECT_EQ(QStringView(b, 10).toString(), data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    for (const qint64 fora : {primeiro - 1, ultimo + 1, qint64(0), qint64(-1000000), qint64(1) << 40})
        EXPECT_EQ(TextoDiaJulianoEm(fora, false, b), 0) << fora;
    EXPECT_EQ(TextoDataEm(QDate(), false, b), 0);
    EXPECT_EQ(TextoDataEm(QDate(999, 12, 31), true, b), 0);
}

// The rows in blocks: appended rows stay where they are put (each moved once, into its
// place: no array copied as it grows), and inserting or taking rows away anywhere, across the
// blocks' edges, keeps the order a plain vector keeps.
TEST(LinhasEmBlocos, AcrescentarNaoMoveAsLinhasEInserirEApagarMantemAOrdem)
{
    struct Contada {
        int v = -1;
        static int &movidas()
        {
            static int n = 0;
            return n;
        }
        Contada() = default;
        explicit Contada(int x) : v(x) {}
        Contada(Contada &&o) noexcept : v(o.v) { ++movidas(); }
        Contada &operator=(Contada &&o) noexcept
        {
            v = o.v;
            ++movidas();
            return *this;
        }
    };
    constexpr int N = 3 * int(LinhasEmBlocos<Contada>::PorBloco) + 7;
    LinhasEmBlocos<Contada> linhas;
    Contada::movidas() = 0;
    for (int i = 0; i < N; ++i)
        linhas.push_back(Contada(i));
    // The first block grows as a vector (its rows moved as it doubles, a few hundred times at
    // most); every later row is moved once.
    EXPECT_LE(Contada::movidas(), N + int(LinhasEmBlocos<Contada>::PorBloco));
    std::vector<int> modelo(N);
    for (int i = 0; i < N; ++i)
        modelo[size_t(i)] = i;
    auto confere = [&](const char *passo) {
        SCOPED_TRACE(passo);
        ASSERT_EQ(linhas.size(), modelo.size());
        std::vector<int> vistos;
        for (const Contada &c : linhas)
            vistos.push_back(c.v);
        EXPECT_EQ(vistos, modelo);
    };
    confere("acrescentadas");
    const size_t B = LinhasEmBlocos<Contada>::PorBloco;
    struct Passo {
        const char *nome;
        bool insere;
        size_t pos;
    } passos[] = {{"insere no começo", true, 0},        {"insere no fim de um bloco", true, B - 1},
                  {"insere no começo de um bloco", true, 2 * B}, {"insere no fim", true, size_t(N) + 3},
                  {"apaga no começo", false, 0},         {"apaga na borda", false, B},
                  {"apaga a última", false, size_t(N) + 1}, {"apaga no meio", false, B + B / 2}};
    int novo = 100000;
    for (const Passo &p : passos) {
        if (p.insere) {
            linhas.insere(p.pos, Contada(novo));
            modelo.insert(modelo.begin() + long(p.pos), novo++);
        } else {
            linhas.apaga(p.pos);
            modelo.erase(modelo.begin() + long(p.pos));
        }
        confere(p.nome);
    }
    // Taken away down to none, and filled again.
    while (!linhas.empty())
        linhas.apaga(linhas.size() - 1);
    linhas.shrink_to_fit();
    linhas.push_back(Contada(7));
    EXPECT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].v, 7);
}

namespace {

// The server's comparison of two texts (the shorter padded with blanks), done plainly.
int comparaPreenchido(const std::string &a, const std::string &b)
{
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

// Rows put in order by a name, a date going down and a code, then by their places: the
// order is the one a plain comparison of every part gives, for names that tie on their first
// 8, 16 or 24 bytes and differ after, differ only by trailing blanks or a tab, are longer
// than 24 bytes or null, dates and codes that tie or are null, negative codes, and big
// numbers far apart.  The rows are packed in blocks, as a read of many rows packs them.  With
// the places rising as the rows come (a table read in its stored order) the order is found by
// the parts' ranks, sorted by their bits, unless the ranks do not fit in an item (the big
// numbers); with places in no order, by comparisons: both give the plain comparison's order.
TEST(OrdemDasLinhas, DaAOrdemDeUmaComparacaoSimplesDeCadaParte)
{
    const std::vector<std::string> nomes = {
        "", "A", "A ", "A\t", "AB", "MARIA", "MARIA SILVA", "MARIA SILVA ",
        "MARIA SILVA SANTOS", "MARIA SILVA SANTOS LTDA", "MARIA SILVA SANTOS LTDB",
        "MARIA SILVA SANTOS LTDA ME", "MARIA SILVA SANTOS LTDA MF", "MARIA SILVA SANTOS LTD",
        "MARIA SILVA SANTOS LTDA\t", "Z", "\xc3\x81GUA", "12345678", "123456781234567812345678",
        "123456781234567812345678 ", "1234567812345678123456780", "   ", "A  B", "A \x01"};
    const int64_t grandes[] = {-(int64_t(1) << 62), -1, 0, 5, int64_t(1) << 62};
    const TipoCampo tipos[] = {TipoCampo::Inteiro, TipoCampo::Texto, TipoCampo::Data, TipoCampo::Texto, TipoCampo::Grande};
    struct Modelo {
        int codigo;
        bool nomeNulo;
        std::string nome;
        bool dataNula;
        int64_t dia;
        std::string obs;
        bool grandeNulo;
        int64_t grande;
    };
    std::vector<Modelo> modelo;
    LinhasEmBlocos<LinhaCompacta> linhas;
    MontaLinha monta;
    monta.emBlocos();
    uint32_t semente = 12345;
    auto sorteia = [&](uint32_t n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 8) % n;
    };
    constexpr int N = 6000;
    for (int i = 0; i < N; ++i) {
        Modelo m;
        m.codigo = int(sorteia(50)) - 25;
        m.nomeNulo = sorteia(30) == 0;
        m.nome = nomes[sorteia(uint32_t(nomes.size()))];
        m.dataNula = sorteia(20) == 0;
        m.dia = 2460000 + int64_t(sorteia(4));
        m.obs = std::string(sorteia(300), 'x');   // long rows: several blocks
        m.grandeNulo = sorteia(10) == 0;
        m.grande = grandes[sorteia(5)];
        monta.comeca();
        monta.inteiro(m.codigo);
        if (m.nomeNulo)
            monta.nulo();
        else
            monta.bytes(m.nome.data(), m.nome.size());
        if (m.dataNula)
            monta.nulo();
        else
            monta.inteiro(m.dia);
        monta.bytes(m.obs.data(), m.obs.size());
        if (m.grandeNulo)
            monta.nulo();
        else
            monta.inteiro(m.grande);
        linhas.push_back(monta.termina());
        modelo.push_back(m);
    }
    struct Lugares {
        const char *nome;
        PosicoesDasLinhas posicoes;
        bool subindo;
    };
    std::vector<Lugares> lugares = {{"places rising", {}, true}, {"places in no order", {}, false}};
    for (int i = 0; i < N; ++i) {
        lugares[0].posicoes.push_back(uint64_t(i) * 3 + (uint64_t(1) << 33));
        lugares[1].posicoes.push_back(1000000 - uint64_t(i) * 7 % 100003);
    }
    struct Caso {
        const char *nome;
        std::vector<ParteOrdemLinha> partes;
        bool cabe;   // the parts' ranks fit in an item beside the row's index
    };
    const std::vector<Caso> casos = {
        {"name", {{1, false}}, true},
        {"name down", {{1, true}}, true},
        {"name, date down", {{1, false}, {2, true}}, true},
        {"name down, date", {{1, true}, {2, false}}, true},
        {"name, date down, code", {{1, false}, {2, true}, {0, false}}, true},
        {"code, name", {{0, false}, {1, false}}, true},
        {"code down, name down, date down", {{0, true}, {1, true}, {2, true}}, true},
        {"date, name down", {{2, false}, {1, true}}, true},
        {"big, name", {{4, false}, {1, false}}, false},
        {"name, big down", {{1, false}, {4, true}}, false},
    };
    for (const Lugares &l : lugares) {
        for (const Caso &caso : casos) {
            SCOPED_TRACE(std::string(l.nome) + ", " + caso.nome);
            auto parte = [&](const Modelo &a, const Modelo &b, const ParteOrdemLinha &p) {
                bool na = false, nb = false;
                int c = 0;
                if (p.slot == 1) {
                    na = a.nomeNulo;
                    nb = b.nomeNulo;
                    c = na || nb ? 0 : comparaPreenchido(a.nome, b.nome);
                } else if (p.slot == 2) {
                    na = a.dataNula;
                    nb = b.dataNula;
                    c = na || nb ? 0 : (a.dia < b.dia ? -1 : a.dia > b.dia);
                } else if (p.slot == 4) {
                    na = a.grandeNulo;
                    nb = b.grandeNulo;
                    c = na || nb ? 0 : (a.grande < b.grande ? -1 : a.grande > b.grande);
                } else {
                    c = a.codigo < b.codigo ? -1 : a.codigo > b.codigo;
                }
                if (na != nb)
                    return (na != p.desc) ? -1 : 1;   // nulls first going up, last going down
                return p.desc ? -c : c;
            };
            std::vector<uint32_t> esperada(modelo.size());
            for (size_t i = 0; i < esperada.size(); ++i)
                esperada[i] = uint32_t(i);
            std::stable_sort(esperada.begin(), esperada.end(), [&](uint32_t x, uint32_t y) {
                for (const ParteOrdemLinha &p : caso.partes) {
                    if (const int c = parte(modelo[x], modelo[y], p))
                        return c < 0;
                }
                return l.posicoes[x] < l.posicoes[y];
            });
            EXPECT_EQ(OrdemDasLinhas(linhas, l.posicoes, tipos, 5, caso.partes), esperada);
            std::vector<uint32_t> porPostos;
            EXPECT_EQ(OrdemPorPostos(linhas, l.posicoes, tipos, 5, caso.partes, porPostos), l.subindo && caso.cabe);
            if (l.subindo && caso.cabe) {
                EXPECT_EQ(porPostos, esperada);
            }
        }
    }
    // Every row reads back as packed, its block shared with its neighbours.
    for (size_t i = 0; i < linhas.size(); i += 997) {
        EXPECT_EQ(linhas[i].le(0, tipos).toInt(), modelo[i].codigo);
        EXPECT_EQ(linhas[i].le(3, tipos).toString().size(), qsizetype(modelo[i].obs.size()));
    }
}

// Ranks of many distinct names: the table that numbers them grows several times while rows
// are numbered some steps ahead of where they are asked for, names come back after the table
// grew, alike up to trailing blanks, empty, null; a list shorter than the steps ahead too.
// The order is the plain comparison's, rows of one name by date going down, then by place.
TEST(OrdemDasLinhas, PostosDeMuitosNomesDistintosNaOrdemDaComparacao)
{
    const TipoCampo tipos[] = {TipoCampo::Texto, TipoCampo::Data};
    for (const int total : {5, 15, 16, 17, 40000}) {
        SCOPED_TRACE(total);
        struct Modelo {
            bool nulo;
            std::string nome;
            int64_t dia;
        };
        std::vector<Modelo> modelo;
        LinhasEmBlocos<LinhaCompacta> linhas;
        PosicoesDasLinhas posicoes;
        MontaLinha monta;
        monta.emBlocos();
        uint32_t semente = 777;
        auto sorteia = [&](uint32_t n) {
            semente = semente * 1103515245u + 12345u;
            return (semente >> 8) % n;
        };
        for (int i = 0; i < total; ++i) {
            Modelo m;
            const uint32_t k = sorteia(9000);
            m.nulo = k % 97 == 0;
            // About 9,000 names (a third of them longer than 24 bytes), some with trailing
            // blanks that the server ignores, one empty.
            m.nome = k == 1 ? std::string() : "CLIENTE " + std::to_string(k % 4500) + (k % 3 ? " DE TAL E FILHOS LTDA" : "");
            if (k >= 4500)
                m.nome += std::string(k % 4, ' ');
            m.dia = 2460000 + int64_t(sorteia(3));
            monta.comeca();
            if (m.nulo)
                monta.nulo();
            else
                monta.bytes(m.nome.data(), m.nome.size());
            monta.inteiro(m.dia);
            linhas.push_back(monta.termina());
            posicoes.push_back(uint64_t(i) * 2 + 1);
            modelo.push_back(m);
        }
        std::vector<uint32_t> esperada(modelo.size());
        for (size_t i = 0; i < esperada.size(); ++i)
            esperada[i] = uint32_t(i);
        std::stable_sort(esperada.begin(), esperada.end(), [&](uint32_t x, uint32_t y) {
            const Modelo &a = modelo[x];
            const Modelo &b = modelo[y];
            if (a.nulo != b.nulo)
                return a.nulo;   // nulls first going up
            if (!a.nulo) {
                if (const int c = comparaPreenchido(a.nome, b.nome))
                    return c < 0;
            }
            return a.dia > b.dia;
        });
        std::vector<uint32_t> ordem;
        ASSERT_TRUE(OrdemPorPostos(linhas, posicoes, tipos, 2, {{0, false}, {1, true}}, ordem));
        EXPECT_EQ(ordem, esperada);
    }
}
