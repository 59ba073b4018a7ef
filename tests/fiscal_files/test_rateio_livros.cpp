// The book lines of a document whose freight is shared over its items: each line within one
// cent of its exact value, and the lines adding up to the document's own value.

#include "core/db/fixo.h"
#include "core/valores.h"
#include "fiscal_files/livro_linhas.h"
#include "support/qt_impressao.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

const Fixo umCentavo = Fixo::deTexto(QStringLiteral("0,01"));

// A document of items of the given net values with freight, normal regime.
livro::DocLv documento(const std::vector<Fixo> &itens, Fixo frete)
{
    livro::DocLv d;
    d.cfop = QStringLiteral("5.101");
    d.vrFrete = frete;
    for (const Fixo &v : itens) {
        livro::ItemLv i;
        i.cfop = QStringLiteral("5.101");
        i.totalLiq = v;
        d.vrLiqDF += v;
        d.itens.push_back(i);
    }
    return d;
}

// Every line within one cent of its exact value and the lines adding up to the document.
void confereLinhas(const livro::DocLv &d)
{
    const std::vector<livro::ValoresLv> linhas = livro::ValoresDosItens(d, QStringLiteral("01"));
    ASSERT_EQ(linhas.size(), d.itens.size());
    Fixo soma;
    for (size_t k = 0; k < linhas.size(); ++k) {
        const Exato exato = livro::ValoresItem(d, d.itens[k], QStringLiteral("01")).contabil;
        const Exato erro = (Exato(linhas[k].contabil) - exato).abs();
        EXPECT_TRUE(erro < Exato(umCentavo)) << "line " << k << ": " << linhas[k].contabil.paraTexto(2).toStdString()
                                              << " for " << exato.arredonda(4).paraTexto(4).toStdString();
        soma += linhas[k].contabil;
    }
    EXPECT_EQ(soma, livro::ValoresDocumento(d, QStringLiteral("01")).contabil);
}

TEST(RateioLivros, QuarentaItensDeDezComFreteDeVinteCentavos)
{
    // 10,005 each: twenty lines of 10,01 and twenty of 10,00, 400,20 in all (never one 9,81).
    const livro::DocLv d = documento(std::vector<Fixo>(40, Fixo(10)), Fixo::deTexto(QStringLiteral("0,20")));
    const std::vector<livro::ValoresLv> linhas = livro::ValoresDosItens(d, QStringLiteral("01"));
    int de1001 = 0, de1000 = 0;
    for (const livro::ValoresLv &l : linhas) {
        de1001 += l.contabil == Fixo::deTexto(QStringLiteral("10,01"));
        de1000 += l.contabil == Fixo(10);
    }
    EXPECT_EQ(de1001, 20);
    EXPECT_EQ(de1000, 20);
    confereLinhas(d);
}

TEST(RateioLivros, SeteItensComFreteDeVinteECincoCentavos)
{
    // 14 + 0,25/7 = 14,0357...: 14,03 or 14,04 each, 98,25 in all (never one 14,01).
    const livro::DocLv d = documento(std::vector<Fixo>(7, Fixo(14)), Fixo::deTexto(QStringLiteral("0,25")));
    const std::vector<livro::ValoresLv> linhas = livro::ValoresDosItens(d, QStringLiteral("01"));
    for (const livro::ValoresLv &l : linhas)
        EXPECT_TRUE(l.contabil == Fixo::deTexto(QStringLiteral("14,03")) || l.contabil == Fixo::deTexto(QStringLiteral("14,04")))
            << l.contabil.paraTexto(2).toStdString();
    confereLinhas(d);
}

TEST(RateioLivros, CentavosDoArredondamentoVaoAsMaioresFracoes)
{
    struct Caso {
        const char *nome;
        std::vector<const char *> exatos;
        std::vector<const char *> esperados;
    } const casos[] = {
        {"tie: the first of equals", {"103,3333", "103,3333", "103,3334"}, {"103,33", "103,33", "103,34"}},
        {"half cents, sum 0,015 -> 0,02", {"0,005", "0,005", "0,005"}, {"0,01", "0,01", "0,00"}},
        {"negative values", {"-1,006", "-2,004", "-0,5"}, {"-1,01", "-2,00", "-0,50"}},
        {"mixed signs", {"1,005", "-1,005", "0,0049"}, {"1,01", "-1,01", "0,00"}},
        {"nothing to share", {"1,25", "2,50"}, {"1,25", "2,50"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<Exato> exatos;
        for (const char *t : c.exatos)
            exatos.push_back(Exato(Fixo::deTexto(QString::fromLatin1(t))));
        const std::vector<Fixo> r = valores::RateiaCentavos(exatos);
        std::vector<Fixo> esperados;
        for (const char *t : c.esperados)
            esperados.push_back(Fixo::deTexto(QString::fromLatin1(t)));
        EXPECT_EQ(r, esperados);
    }
}

TEST(RateioLivros, DocumentosAoAcasoDeUmaASessentaLinhas)
{
    QRandomGenerator gerador(20240517);
    for (int n = 0; n < 300; ++n) {
        const int linhas = 1 + int(gerador.bounded(60));
        std::vector<Fixo> itens;
        for (int k = 0; k < linhas; ++k)
            itens.push_back(Fixo::deBruto(qint64(gerador.bounded(1, 5000000)) * 100));   // 0,01 .. 49.999,99
        const Fixo frete = Fixo::deBruto(qint64(gerador.bounded(0, 100000)) * 100);
        SCOPED_TRACE(n);
        confereLinhas(documento(itens, frete));
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace
} // namespace vx
