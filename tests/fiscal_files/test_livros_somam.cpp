// The books add up: a month worked out by hand whose freight is spread over the items.  An
// exit and an entry document of three items of 100,00 and freight of 10,00 each: every item
// carries 3,3333... of freight, so each line is printed in cents with the rounding remainder on
// the largest line (103,34 + 103,33 + 103,33), the lines of each document add up to its own
// stored total (310,00), and every total and group total of the exit, entry and assessment
// books is the sum of the printed lines above it.

#include "core/db/conexao.h"
#include "core/db/fixo.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/apuracao.h"
#include "fiscal_files/livro_entrada.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/livro_saida.h"
#include "support/captura_previa.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

using livro::DocLv;
using livro::ItemLv;

Fixo valorImpresso(const QString &t)
{
    return Fixo::deTexto(t);   // "1.234,56": "." the thousands separator
}

Fixo soma(const QStringList &textos)
{
    Fixo s;
    for (const QString &t : textos)
        if (!t.trimmed().isEmpty())
            s += valorImpresso(t);
    return s;
}

TEST(RateioCentavos, RestoNaMaiorLinha)
{
    std::vector<Fixo> v{Fixo::deTexto("103,3333"), Fixo::deTexto("103,3333"), Fixo::deTexto("103,3334")};
    livro::RateiaCentavos(v);
    EXPECT_EQ(v, (std::vector<Fixo>{Fixo::deTexto("103,33"), Fixo::deTexto("103,33"), Fixo::deTexto("103,34")}));
    std::vector<Fixo> w{Fixo::deTexto("0,005"), Fixo::deTexto("0,005"), Fixo::deTexto("0,005")};
    livro::RateiaCentavos(w);   // 0,015 is 0,02 in all: each 0,01 would make 0,03
    EXPECT_EQ(w[0] + w[1] + w[2], Fixo::deTexto("0,02"));
}

class LivrosSomam : public ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        outra().executa(QStringLiteral("update CONTROLE set DFEDEC = 2, DIEFREGIME = '01'"));
        FModule->IBDSControle->close();
        documento("000001", "03", {"5.101", "5.102", "6.101"});
        documento("000002", "01", {"1.101", "1.102", "2.101"});
    }
    // Three items of `item` under three CFOPs, freight `frete` paid by the addressee.
    void documento(const char *codigo, const char *op, const QStringList &cfops, const QDate &data = QDate(2024, 4, 10),
                   int item = 100, int frete = 10)
    {
        const int total = 3 * item;
        outra().executa(QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, CNPJ_CPF, CLIENTE, UF, "
                                       "VALOR, VRDESCONT, VRFRETE, FRETE, NBASEICMS, NVRICMS, FLAG) "
                                       "values (?, ?, '01', ?, ?, ?, 'CLIENTE', 'CE', ?, 0, ?, 1, ?, ?, 1)"),
                        {codigo, op, cfops[0], data, QStringLiteral("1%1").arg(QLatin1String(codigo)), total, frete,
                         total, total * 17 / 100});
        int n = 0;
        for (const QString &cfop : cfops)
            outra().executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, QUANT, VRLIQ, VRBRUTO, CFOP, CODICMS, "
                                           "NBASEICMS, NICMS, FLAG) values (?, ?, 1, ?, ?, ?, '1', ?, 17, 1)"),
                            {codigo, QStringLiteral("P%1").arg(++n), item, item, cfop, item});
    }
};

TEST_F(LivrosSomam, MesComFreteRateadoSomaNosTresLivros)
{
    const QStringList linhasDoc{"103,34", "103,33", "103,33"};
    {
        CapturaPrevia previa;
        TFRelLvSaida f;
        f.MEdCompet->setText(QStringLiteral("04/2024"));
        f.BtnPesquisarClick();
        ASSERT_EQ(previa.documentos.size(), 1);
        const QStringList linhas = previa.textos(QStringLiteral("QRLblVrContabil"));
        EXPECT_EQ(linhas, linhasDoc);
        EXPECT_EQ(soma(linhas), Fixo(310));   // the document's own total: 300 + 10 of freight
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS")), QStringList{"310,00"});
        EXPECT_EQ(soma(previa.textos(QStringLiteral("QRDBTxtVrBaseICMS_IPI"))),
                  valorImpresso(previa.textos(QStringLiteral("QRLblVrBaseICMS")).value(0)));
    }
    {
        CapturaPrevia previa;
        TFRelLvEnt f;
        f.MEdCompet->setText(QStringLiteral("04/2024"));
        f.BtnPesquisarClick();
        ASSERT_EQ(previa.documentos.size(), 1);
        const QStringList linhas = previa.textos(QStringLiteral("QRLblVrContabil"));
        EXPECT_EQ(linhas, linhasDoc);
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS1")), QStringList{"310,00"});
    }
    {
        CapturaPrevia previa;
        TFRelLvApura f;
        f.MEdCompet->setText(QStringLiteral("04/2024"));
        f.BtnPesquisarClick();
        ASSERT_EQ(previa.documentos.size(), 1);
        for (const char *lado : {"E", "S"}) {
            SCOPED_TRACE(lado);
            const bool entrada = QLatin1String(lado) == QLatin1String("E");
            const QStringList linhas = previa.textos(QStringLiteral("QRDBTxtVrContabil") + QLatin1String(lado));
            EXPECT_EQ(linhas, linhasDoc);
            // The group of the state: its two rows; the total: all three.
            const QString g1 = entrada ? QStringLiteral("1") : QStringLiteral("5");
            const QString g2 = entrada ? QStringLiteral("2") : QStringLiteral("6");
            const QString tot = entrada ? QStringLiteral("Ent") : QStringLiteral("Saida");
            EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil") + g1), QStringList{"206,67"});
            EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil") + g2), QStringList{"103,33"});
            EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil") + tot), QStringList{"310,00"});
            EXPECT_EQ(soma(linhas), Fixo(310));
        }
    }
}

// Each item's share of the freight is its net value's part of the document's, exact: 1.000,00 of
// freight on three items of 100.000,00 is 333,33... each, so the lines print 100.333,34 +
// 100.333,33 + 100.333,33 = 301.000,00, the document's own total.  Through a four-decimal
// percentage (0,3333 %) every line lost 0,03 and the book printed 300.999,90.
TEST_F(LivrosSomam, ParteDoFreteExataEmValoresGrandes)
{
    documento("000003", "03", {"5.101", "5.102", "6.101"}, QDate(2024, 5, 10), 100000, 1000);
    CapturaPrevia previa;
    TFRelLvSaida f;
    f.MEdCompet->setText(QStringLiteral("05/2024"));
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    const QStringList linhas = previa.textos(QStringLiteral("QRLblVrContabil"));
    EXPECT_EQ(linhas, (QStringList{"100.333,34", "100.333,33", "100.333,33"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS")), QStringList{"301.000,00"});
}

// The shares of a document's expenses over its items, against the share worked by hand in
// exact fractions: the lines add up to the net value plus the expenses, to the cent.
TEST(ParteDespesas, LinhasSomamOLiquidoMaisAsDespesas)
{
    struct Caso {
        const char *nome;
        std::vector<const char *> itens;
        const char *frete, *seguro, *outras;
        std::vector<const char *> linhas;
    } casos[] = {
        {"terco", {"100000", "100000", "100000"}, "1000", "0", "0", {"100333,34", "100333,33", "100333,33"}},
        // 7 on 3 items of 0,01 + 0,02 + 999,97: 0,00007 + 0,00014 + 6,99979
        {"pequenos", {"0,01", "0,02", "999,97"}, "3", "2", "2", {"0,01", "0,02", "1006,97"}},
        {"sem despesas", {"10,5", "20,25"}, "0", "0", "0", {"10,50", "20,25"}},
        // 0,01 of freight over three equal items: it all goes on the first, the largest of equals
        {"um centavo", {"1", "1", "1"}, "0,01", "0", "0", {"1,01", "1,00", "1,00"}},
        {"quatro casas", {"12,3456", "0,0001"}, "0,05", "0", "0", {"12,40", "0,00"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DocLv d;
        d.vrFrete = Fixo::deTexto(QLatin1String(c.frete));
        d.vrSeguro = Fixo::deTexto(QLatin1String(c.seguro));
        d.vrOutras = Fixo::deTexto(QLatin1String(c.outras));
        Fixo liquido;
        for (const char *t : c.itens) {
            ItemLv i;
            i.totalLiq = Fixo::deTexto(QLatin1String(t));
            liquido += i.totalLiq;
            d.itens.push_back(i);
        }
        d.vrLiqDF = liquido;
        const std::vector<livro::ValoresLv> v = livro::ValoresDosItens(d, QStringLiteral("01"));
        ASSERT_EQ(v.size(), c.linhas.size());
        Fixo soma;
        for (size_t k = 0; k < v.size(); ++k) {
            EXPECT_EQ(v[k].contabil, Fixo::deTexto(QLatin1String(c.linhas[k]))) << k;
            soma += v[k].contabil;
        }
        EXPECT_EQ(soma, (liquido + d.vrFrete + d.vrSeguro + d.vrOutras).arredonda(2));
    }
}

} // namespace
} // namespace vx::teste
