// Unit conversions are exact: a sub-multiple divides the quantity and multiplies the value by
// VALOR (never through a rounded 1 / VALOR), a multiple the other way round, rounded once.
// SISIF.TXT, DIEF.TXT and the SEFAZ-CE exit file of a document with a one-third unit, a 1/12
// unit and ounces give 30 thirds as 10 at 3,00, 24 twelfths as 2 at 1200,00 and 100 OZ as
// 2,8349 KG.

#include "core/modulos/tfmodulesif.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/sefaz_ce_regras.h"
#include "fiscal_files/sisif_regras.h"
#include "fiscal_files/test_sisif_comum.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

// The rule in its own words, in whole ten-thousandths: q x VALOR / 10^4 or q x 10^4 / VALOR,
// to the nearest multiple of 10^(4 - casas), an exact half away from zero.
qint64 esperadoConversao(qint64 x, qint64 valor, bool multiplica, int casas)
{
    __int128 num = multiplica ? __int128(x) * valor : __int128(x) * 10000;
    __int128 den = multiplica ? 10000 : valor;
    __int128 passo = 1;
    for (int i = casas; i < 4; ++i)
        passo *= 10;
    den *= passo;   // counting in steps of the last decimal kept
    const bool neg = num < 0;
    if (neg)
        num = -num;
    __int128 q = num / den;
    if (2 * (num - q * den) >= den)
        ++q;
    return qint64((neg ? -q : q) * passo);
}

TEST(ConversaoUnidade, ExataEArredondadaUmaVez)
{
    const ConversaoUnid terco{true, Fixo(3), true}, duzia{true, Fixo(12), false};
    const ConversaoUnid onca{true, Fixo::deTexto("35,274"), true};
    EXPECT_EQ(terco.quantidade(Fixo(30)), Fixo(10));
    EXPECT_EQ(terco.valorUnitario(Fixo(1)), Fixo(3));
    EXPECT_EQ(terco.quantidade(Fixo(1)), Fixo::deTexto("0,3333"));
    EXPECT_EQ(terco.quantidade(Fixo(2)), Fixo::deTexto("0,6667"));
    EXPECT_EQ(duzia.quantidade(Fixo(10)), Fixo(120));
    EXPECT_EQ(duzia.valorUnitario(Fixo(24)), Fixo(2));
    EXPECT_EQ(onca.quantidade(Fixo(100)), Fixo::deTexto("2,8349"));
    EXPECT_EQ(onca.quantidade(Fixo(100), 3), Fixo::deTexto("2,835"));
    EXPECT_EQ(ConversaoUnid().quantidade(Fixo(5)), Fixo());
    EXPECT_EQ(ConversaoUnid::padrao().valorUnitario(Fixo::deTexto("1,2345")), Fixo::deTexto("1,2345"));

    // Seeded random quantities and values (ties at the last decimal included) against the rule.
    QRandomGenerator g(42);
    for (int i = 0; i < 5000; ++i) {
        const qint64 x = qint64(g.bounded(2000000000)) * (g.bounded(3) == 0 ? -1 : 1) * (g.bounded(2) ? 1 : 1000);
        const qint64 valor = g.bounded(4) == 0 ? qint64(g.bounded(1, 100)) * 10000 + 5000 : qint64(g.bounded(1, 50000000));
        const bool sub = g.bounded(2) == 1;
        const int casas = int(g.bounded(5));
        const ConversaoUnid c{true, Fixo::deBruto(valor), sub};
        SCOPED_TRACE(std::to_string(x) + " " + std::to_string(valor) + " " + std::to_string(sub) + " " +
                     std::to_string(casas));
        EXPECT_EQ(c.quantidade(Fixo::deBruto(x), casas).bruto(), esperadoConversao(x, valor, !sub, casas));
        EXPECT_EQ(c.valorUnitario(Fixo::deBruto(x), casas).bruto(), esperadoConversao(x, valor, sub, casas));
    }
}

class UnidadesNosArquivos : public BancoRetornos {};

TEST_F(UnidadesNosArquivos, TercoDozeAvosEOncaExatos)
{
    ins("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('TER', 'UN', 'Sim', 3, 1)");
    ins("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('D12', 'UN', 'Sim', 12, 1)");
    ins("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('OZ', 'KG', 'Sim', 35.274, 1)");
    insere("PADF", {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "CLIENTE", "UF", "CNPJ_CPF", "VALOR", "FLAG"},
           {"000040", "03", "01", "5.101", QDate(2024, 3, 12), "CLIENTE", "CE", "1", "2530", 1});
    const QStringList col{"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS", "FLAG"};
    insere("PADFITEM", col, {"000040", "P1", "TERCO", "TER", "30", "1", "1", "5.101", "01", 1});
    insere("PADFITEM", col, {"000040", "P2", "DOZE AVOS", "D12", "24", "100", "100", "5.101", "01", 1});
    insere("PADFITEM", col, {"000040", "P3", "ONCAS", "OZ", "100", "1", "1", "5.101", "01", 1});
    // (quantity with 8 decimals, value with 6) of each item in the standard unit
    const QStringList quant{"00000001000000000", "00000000200000000", "00000000283490000"};
    const QStringList valor{"000000003000000", "000001200000000", "000000035274000"};

    ASSERT_TRUE(sisif::Gera(pedido(sisif::Remessa::PrimeiraQuinzena, true)).feito());
    QStringList q, v;
    for (const QByteArray &l : arquivo().split('\n'))
        if (l.startsWith("60")) {
            q << QString::fromLatin1(l.mid(67, 17));
            v << QString::fromLatin1(l.mid(84, 15));
        }
    EXPECT_EQ(q, quant);
    EXPECT_EQ(v, valor);

    dief::Pedido pd;
    pd.pasta = pasta.path();
    pd.finalidade = QStringLiteral("01");
    pd.motivo = QStringLiteral("01");
    pd.remessa = sisif::Remessa::PrimeiraQuinzena;
    pd.mes = QDate(2024, 3, 1);
    pd.itens = true;
    ASSERT_TRUE(dief::Gera(pd).feito());
    nomeArquivo = QStringLiteral("DIEF.TXT");
    q.clear();
    v.clear();
    for (const QByteArray &l : arquivo().split('\n'))
        if (l.startsWith("ITE")) {
            q << QString::fromLatin1(l.mid(37, 17));
            v << QString::fromLatin1(l.mid(54, 15));
        }
    EXPECT_EQ(q, quant);
    EXPECT_EQ(v, valor);

    // SEFAZ-CE: quantities with three decimals (two in layout 3), values with two.
    for (const auto &[layout, linhas] :
         {std::pair{2, QStringList{"10,000\t3,00", "2,000\t1200,00", "2,835\t35,27"}},
          std::pair{3, QStringList{"10,00\t3,00", "2,00\t1200,00", "2,83\t35,27"}}}) {
        sefaz::FonteSefazBanco fonte;
        sefaz::PedidoSefaz pz;
        pz.pasta = pasta.path();
        pz.layout = layout;
        pz.inicio = QDate(2024, 3, 1);
        pz.fim = QDate(2024, 3, 31);
        ASSERT_TRUE(sefaz::GeraArquivos(fonte, pz).feito());
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("ItemSaida.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList obtidas;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.isEmpty())
                obtidas << QString::fromLatin1(l.trimmed()).section(QLatin1Char('\t'), 5, 6);
        EXPECT_EQ(obtidas, linhas) << layout;
    }
}

} // namespace
} // namespace vx::teste
