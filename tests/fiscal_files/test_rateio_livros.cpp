// The cents of the book lines that hold several items: each printed line (tax, rate, tax code
// and CFOP) within one cent of the exact sum of its items, a document's lines adding up to its
// own value, and the assessment's rows by CFOP adding up to the printed lines.  The lines are
// read from the book table the exit and entry books print.
//
// The property test books random documents (livro_ao_acaso.h); VX_LIVRO_DOCUMENTOS sets how
// many (4.000 by default; 100.000 for the full run).

#include "core/db/campo.h"
#include "core/db/fixo.h"
#include "core/db/tabela_memoria.h"
#include "core/valores.h"
#include "fiscal_files/apuracao.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/livro_ao_acaso.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "support/gravador_mensagens.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

namespace vx::teste {
namespace {

using livro::DocLv;
using livro::ItemLv;

const Exato UmCentavo = Exato(Fixo::deTexto(QStringLiteral("0,01")));

Fixo F(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

std::string texto(const Exato &v)
{
    return v.arredonda(4).paraTexto(4).toStdString();
}

// A line of the book table: its values, found by document and key.
struct LinhaLida {
    Fixo contabil, outros;
};
using LinhasLidas = std::map<std::pair<QString, ChaveLinhaAoAcaso>, LinhaLida>;

LinhasLidas leLivro()
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvEntSaida;
    LinhasLidas r;
    for (t.first(); !t.eof(); t.next()) {
        const ChaveLinhaAoAcaso chave{t.campo(QStringLiteral("ICMS_IPI")).asString() == QLatin1String("ICMS"),
                                      t.campo(QStringLiteral("AliqICMS_IPI")).asFixo().bruto(),
                                      t.campo(QStringLiteral("CFOP")).asString()};
        const auto [onde, nova] = r.emplace(std::pair{t.campo(QStringLiteral("CodDF")).asString(), chave},
                                            LinhaLida{t.campo(QStringLiteral("VrContabil")).asFixo(),
                                                      t.campo(QStringLiteral("VrOutrosICMS_IPI")).asFixo()});
        EXPECT_TRUE(nova) << "two lines of one key";
    }
    return r;
}

class RateioLivros : public ::testing::Test {
protected:
    void SetUp() override
    {
        TabelasFiscaisDaExecucao().esvaziaTodas();
        LvDtIni = QStringLiteral("01/04/2024");
        LvDtFim = QStringLiteral("30/04/2024");
    }
    // Books the documents as the exit book does (gathered, then into the table) and reads
    // the table back.
    LinhasLidas livroDe(const std::vector<DocLv> &docs, const QString &regime)
    {
        TabelasFiscaisDaExecucao().esvaziaTodas();
        {
            livro::LinhasDoLivro juntas;
            for (const DocLv &d : docs)
                EXPECT_TRUE(livro::LancaDocumento(d, regime)) << qPrintable(d.codigo);
            juntas.grava();
        }
        return leLivro();
    }
    GravadorMensagens msgs;
};

ItemLv item(const char *total, int aliquota, const char *cfop = "5.101")
{
    ItemLv i;
    i.cfop = QString::fromLatin1(cfop);
    i.codICMS = QStringLiteral("1");
    i.codIPI = QStringLiteral("2");
    i.totalLiq = F(total);
    i.nICMS = Fixo(aliquota);
    return i;
}

DocLv documento(std::vector<ItemLv> itens, const char *frete)
{
    DocLv d;
    d.codigo = QStringLiteral("000001");
    d.cnpj = QStringLiteral("11.111.111/0001-11");
    d.cfop = QStringLiteral("5.101");
    d.operacao = QStringLiteral("03");
    d.dtEmissao = QDate(2024, 4, 10);
    d.vrFrete = F(frete);
    for (const ItemLv &i : itens)
        d.vrLiqDF += i.totalLiq;
    d.itens = std::move(itens);
    return d;
}

// n copies of each text, in turn.
std::vector<const char *> copias(std::initializer_list<std::pair<const char *, int>> partes)
{
    std::vector<const char *> r;
    for (const auto &[t, n] : partes)
        r.insert(r.end(), size_t(n), t);
    return r;
}

TEST(RateioCentavos, CentavosDoArredondamentoVaoAsMaioresFracoes)
{
    struct Caso {
        const char *nome;
        std::vector<const char *> exatos;
        const char *total;   // null: their exact sum rounded
        std::vector<const char *> esperados;
    } const casos[] = {
        {"tie: the first of equals", {"103,3333", "103,3333", "103,3334"}, nullptr, {"103,33", "103,33", "103,34"}},
        {"half cents, sum 0,015 -> 0,02", {"0,005", "0,005", "0,005"}, nullptr, {"0,01", "0,01", "0,00"}},
        {"negative values", {"-1,006", "-2,004", "-0,5"}, nullptr, {"-1,01", "-2,00", "-0,50"}},
        {"mixed signs", {"1,005", "-1,005", "0,0049"}, nullptr, {"1,01", "-1,01", "0,00"}},
        {"nothing to share", {"1,25", "2,50"}, nullptr, {"1,25", "2,50"}},
        // A total given: a line's cents shared over its items.
        {"total above the sum", {"0,005", "0,005", "0,005"}, "0,01", {"0,01", "0,00", "0,00"}},
        {"total below the values taken down", {"1,0049", "2,0001"}, "3,00", {"1,00", "2,00"}},
        {"a cent taken back from the smallest fraction", {"1,009", "2,001"}, "3,00", {"1,00", "2,00"}},
        {"one value, its sum rounded", {"2,675"}, nullptr, {"2,68"}},
        {"one value takes the total", {"1,006"}, "1,00", {"1,00"}},
        // Many values: ties still go to the first of equals, and come back off the last.
        {"twenty halves of a cent", copias({{"0,005", 20}}), nullptr, copias({{"0,01", 10}, {"0,00", 10}})},
        {"twenty values, the larger fractions first", copias({{"0,999", 10}, {"0,998", 10}}), nullptr,
         copias({{"1,00", 17}, {"0,99", 3}})},
        {"twenty values, a cent back off the last", copias({{"0,5001", 20}}), "9,99",
         copias({{"0,50", 19}, {"0,49", 1}})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<Exato> exatos;
        for (const char *t : c.exatos)
            exatos.push_back(Exato(F(t)));
        const std::vector<Fixo> r =
            c.total ? valores::RateiaCentavos(exatos, F(c.total)) : valores::RateiaCentavos(exatos);
        std::vector<Fixo> esperados;
        for (const char *t : c.esperados)
            esperados.push_back(F(t));
        EXPECT_EQ(r, esperados);
    }
}

// Documents worked by hand: the lines each book prints for them, in both regimes.
TEST_F(RateioLivros, LinhasDeVariosItensNoCentavo)
{
    std::vector<ItemLv> quarenta;
    for (int k = 0; k < 40; ++k)
        quarenta.push_back(item("10", k < 20 ? 17 : 12));
    std::vector<ItemLv> comIPI = {item("100", 17), item("100", 12), item("100", 17)};
    for (ItemLv &i : comIPI) {
        i.nIPI = Fixo(10);
        i.baseIPI = i.totalLiq;
        i.nVrIPI = Fixo(10);
    }
    struct Linha {
        bool icms;
        int aliquota;
        const char *contabil;
    };
    struct Caso {
        const char *nome;
        DocLv doc;
        std::vector<Linha> linhas;
    } const casos[] = {
        // 10,005 each: 200,10 on both lines (shared per item, 200,20 and 200,00).
        {"40 x 10,00 e frete 0,20 em duas aliquotas", documento(quarenta, "0,20"), {{true, 12, "200,10"}, {true, 17, "200,10"}}},
        // 100,00333... each: the cent to the line printed first, the lowest rate.
        {"empate: a linha impressa primeiro",
         documento({item("100", 17), item("100", 7), item("100", 12)}, "0,01"),
         {{true, 7, "100,01"}, {true, 12, "100,00"}, {true, 17, "100,00"}}},
        // Items adding up to zero keep the freight: the same part to each item.
        {"itens zerados: o frete em partes iguais", documento({item("0", 17), item("0", 12), item("0", 12)}, "10"),
         {{true, 12, "6,67"}, {true, 17, "3,33"}}},
        // 10 % of IPI and 1,00 of freight on each item: the IPI line holds all three.
        {"linha de IPI de duas linhas de ICMS", documento(comIPI, "3"),
         {{true, 12, "111,00"}, {true, 17, "222,00"}, {false, 10, "333,00"}}},
    };
    for (const char *regime : {"01", "07"}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nome) + " regime " + regime);
            const LinhasLidas lidas = livroDe({c.doc}, QString::fromLatin1(regime));
            ASSERT_EQ(lidas.size(), c.linhas.size());
            for (const Linha &l : c.linhas) {
                const auto it = lidas.find({c.doc.codigo, {l.icms, Fixo(l.aliquota).bruto(), QStringLiteral("5.101")}});
                ASSERT_NE(it, lidas.end()) << l.aliquota;
                EXPECT_EQ(it->second.contabil, F(l.contabil)) << l.aliquota;
                // The simplified regime's other value is the book value, line by line.
                if (QLatin1String(regime) == QLatin1String("07") && l.icms) {
                    EXPECT_EQ(it->second.outros, F(l.contabil)) << l.aliquota;
                }
            }
        }
    }
}

// A discount takes its percent off each line's exact other value, rounded once on the line:
// rounded item by item, the half cents of many items add up to several cents on the line.
TEST_F(RateioLivros, DescontoArredondadoNaLinha)
{
    struct Caso {
        const char *nome;
        int itens;
        const char *total, *descont, *frete;
        const char *contabil, *outros;
    } const casos[] = {
        // 12,73 less 25 % is 9,5475 each: 381,90 (per item 9,55 x 40 = 382,00).
        {"40 itens a 25%", 40, "12,73", "25", "0", "509,20", "381,90"},
        // 0,01 less 15,50 % is 0,00845 each: 0,507 prints 0,51 (per item 0,01 x 60 = 0,60).
        {"60 itens de 0,01 a 15,50%", 60, "0,01", "15,50", "0", "0,60", "0,51"},
        // The freight goes into the book value and, in the simplified regime, the other value
        // before the discount: 10,005 each, less 10 % 9,0045: 360,18 (per item 9,00 x 40 = 360,00).
        {"frete 0,20 e 10%", 40, "10", "10", "0,20", "400,20", "360,18"},
    };
    for (const char *regime : {"01", "07"}) {
        const bool simples = QLatin1String(regime) == QLatin1String("07");
        for (const Caso &c : casos) {
            // The freight is in the other value of the simplified regime only.
            if (!simples && Fixo::deTexto(QString::fromLatin1(c.frete)) != Fixo())
                continue;
            SCOPED_TRACE(std::string(c.nome) + " regime " + regime);
            DocLv d = documento(std::vector<ItemLv>(size_t(c.itens), item(c.total, 0)), c.frete);
            d.descont = F(c.descont);
            const LinhasLidas lidas = livroDe({d}, QString::fromLatin1(regime));
            ASSERT_EQ(lidas.size(), 1u);
            const LinhaLida &l = lidas.begin()->second;
            EXPECT_EQ(l.contabil.paraTexto(2).toStdString(), c.contabil);
            EXPECT_EQ(l.outros.paraTexto(2).toStdString(), c.outros);
        }
    }
}

// Random documents in both regimes, with and without a discount: every line of the book table
// (book value and other value) within a cent of its exact value, every document's lines of a tax adding up to their exact sum rounded, and the
// assessment's row of each CFOP the sum of the book's ICMS lines of that CFOP.
TEST_F(RateioLivros, LinhasDeDocumentosAoAcaso)
{
    bool ok = false;
    const int pedidos = qEnvironmentVariableIntValue("VX_LIVRO_DOCUMENTOS", &ok);
    const int total = ok && pedidos > 0 ? pedidos : 4000;
    const QStringList cfops{QStringLiteral("5.101"), QStringLiteral("5.102"), QStringLiteral("6.101"),
                            QStringLiteral("5.405"), QStringLiteral("6.102")};
    QRandomGenerator g(20240517);
    int documentos = 0, linhas = 0, falhas = 0;
    Exato maiorDesvio, maiorDesvioOutros;
    const int lote = 250;
    for (int feitos = 0; feitos < total && falhas < 5; feitos += lote) {
        // Batches in turn: regime "01", "07", each without and with a document discount.
        const bool simples = (feitos / lote) % 2 == 1;
        const bool comDesconto = (feitos / lote) % 4 >= 2;
        const QString regime = simples ? QStringLiteral("07") : QStringLiteral("01");
        std::vector<DocLv> docs;
        for (int k = 0; k < lote && feitos + k < total; ++k) {
            docs.push_back(DocumentoAoAcaso(g, QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0')), cfops));
            if (comDesconto)
                docs.back().descont = DescontoAoAcaso(g);
        }
        const LinhasLidas lidas = livroDe(docs, regime);
        for (const DocLv &d : docs)
            ASSERT_TRUE(livro::ApuraDocumento(d, true, regime));
        std::map<QString, Fixo> porCFOP, outrosPorCFOP;
        size_t linhasLote = 0;
        for (const DocLv &d : docs) {
            SCOPED_TRACE(qPrintable(QStringLiteral("documento %1, regime %2").arg(d.codigo, regime)));
            const LinhasExatasAoAcaso exatas = LinhasExatasDe(d, simples);
            Exato somaExata[2], somaOutrosExata;
            Fixo soma[2], somaOutros;
            for (const auto &[chave, exata] : exatas) {
                const auto it = lidas.find({d.codigo, chave});
                if (it == lidas.end()) {
                    ADD_FAILURE() << "line missing: " << qPrintable(chave.cfop);
                    ++falhas;
                    continue;
                }
                const Exato desvio = (Exato(it->second.contabil) - exata.contabil).abs();
                maiorDesvio = std::max(maiorDesvio, desvio);
                if (!(desvio < UmCentavo)) {
                    ADD_FAILURE() << qPrintable(chave.cfop) << (chave.icms ? " ICMS " : " IPI ") << chave.aliquota
                                  << ": " << qPrintable(it->second.contabil.paraTexto(2)) << " for " << texto(exata.contabil);
                    ++falhas;
                }
                somaExata[chave.icms] += exata.contabil;
                soma[chave.icms] += it->second.contabil;
                if (chave.icms) {
                    const Exato desvioOutros = (Exato(it->second.outros) - exata.outros).abs();
                    maiorDesvioOutros = std::max(maiorDesvioOutros, desvioOutros);
                    if (!(desvioOutros < UmCentavo)) {
                        ADD_FAILURE() << qPrintable(chave.cfop) << " ICMS " << chave.aliquota << " other value: "
                                      << qPrintable(it->second.outros.paraTexto(2)) << " for " << texto(exata.outros);
                        ++falhas;
                    }
                    somaOutrosExata += exata.outros;
                    somaOutros += it->second.outros;
                    porCFOP[chave.cfop] += it->second.contabil;
                    outrosPorCFOP[chave.cfop] += it->second.outros;
                }
                ++linhas;
                ++linhasLote;
            }
            for (int imposto : {0, 1})
                EXPECT_EQ(soma[imposto], somaExata[imposto].arredonda(2)) << (imposto ? "ICMS" : "IPI");
            EXPECT_EQ(somaOutros, somaOutrosExata.arredonda(2)) << "other values, discount " << qPrintable(d.descont.paraTexto(2));
            ++documentos;
        }
        EXPECT_EQ(lidas.size(), linhasLote);
        db::TabelaMemoria &apura = *TabelasFiscaisDaExecucao().CDSLvApuraS;
        size_t linhasApura = 0;
        for (apura.first(); !apura.eof(); apura.next(), ++linhasApura) {
            const QString cfop = apura.campo(QStringLiteral("CFOP")).asString();
            EXPECT_EQ(apura.campo(QStringLiteral("VrContabil")).asFixo(), porCFOP[cfop]) << qPrintable(cfop);
            EXPECT_EQ(apura.campo(QStringLiteral("VrOutros")).asFixo(), outrosPorCFOP[cfop]) << qPrintable(cfop);
        }
        EXPECT_EQ(linhasApura, porCFOP.size());
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("%d documents, %d lines, largest distance from the exact value %s (book value), %s (other value)\n",
                documentos, linhas, texto(maiorDesvio).c_str(), texto(maiorDesvioOutros).c_str());
    EXPECT_EQ(documentos, total);
    EXPECT_TRUE(msgs.vazio());
}

} // namespace
} // namespace vx::teste
