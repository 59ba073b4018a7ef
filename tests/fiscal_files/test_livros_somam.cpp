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
#include "fiscal_files/livro_ao_acaso.h"
#include "support/captura_previa.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>

#include <cstdio>
#include <map>
#include <vector>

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
    // A document of the given operation as the entry form stores it: its items of quantity 1
    // at their net value, in their order.
    void insere(const DocLv &d, const char *op, const QDate &data)
    {
        auto v = [](Fixo f) { return QVariant::fromValue(f); };
        outra().executa(QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, CNPJ_CPF, CLIENTE, UF, "
                                       "VALOR, DESCONT, VRDESCONT, VRFRETE, VRSEGURO, VROUTRAS, FRETE, FLAG) "
                                       "values (?, ?, '01', ?, ?, ?, 'CLIENTE', 'CE', ?, ?, 0, ?, ?, ?, 1, 1)"),
                        {d.codigo, QString::fromLatin1(op), d.cfop, data, d.cnpj, v(d.vrLiqDF), v(d.descont), v(d.vrFrete),
                         v(d.vrSeguro), v(d.vrOutras)});
        int seq = 0;
        for (const ItemLv &i : d.itens)
            outra().executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, QUANT, VRLIQ, VRBRUTO, CFOP, CODICMS, "
                                           "NBASEICMS, NICMS, CODIPI, BASEIPI, NIPI, SEQ, FLAG) "
                                           "values (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                            {d.codigo, QStringLiteral("P%1").arg(++seq), v(i.totalLiq), v(i.totalLiq), i.cfop, i.codICMS,
                             v(i.nBaseICMS), v(i.nICMS), i.codIPI, v(i.baseIPI), v(i.nIPI), seq});
    }
    // A random document (livro_ao_acaso.h) numbered `numero`, of five CFOPs of its side ("5.1" or
    // "1.1", then `meioCfop` and 0 to 4), with a discount when asked, stored as above.
    DocLv insereAoAcaso(QRandomGenerator &g, int numero, bool saida, const QString &meioCfop, const QDate &dia,
                        const char *prefixoCnpj, bool comDesconto)
    {
        QStringList cfops;
        for (int k = 0; k < 5; ++k)
            cfops << QStringLiteral("%1.1%2%3").arg(saida ? 5 : 1).arg(meioCfop).arg(k);
        DocLv d = DocumentoAoAcaso(g, QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')), cfops);
        d.cnpj = QString::fromLatin1(prefixoCnpj) + d.codigo;
        if (comDesconto)
            d.descont = DescontoAoAcaso(g);
        insere(d, saida ? "03" : "01", dia);
        return d;
    }
    void regime(const char *r)
    {
        outra().executa(QStringLiteral("update CONTROLE set DIEFREGIME = ?"), {QString::fromLatin1(r)});
        FModule->IBDSControle->close();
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

// The lines a book printed, read off its pages by their key columns: book value and other
// value of each (tax, rate, CFOP).  Keys are unique in the months these tests print.
struct LinhaImpressa {
    Fixo contabil, outros;
};
// The lines a book printed, in their order: key and values of each.
std::vector<std::pair<ChaveLinhaAoAcaso, LinhaImpressa>> linhasNaOrdem(const CapturaPrevia &previa)
{
    const QStringList cfops = previa.textos(QStringLiteral("QRDBTxtCFOP"));
    const QStringList impostos = previa.textos(QStringLiteral("QRDBTxtICMS_IPI"));
    const QStringList aliquotas = previa.textos(QStringLiteral("QRDBTxtAliqICMS_IPI"));
    const QStringList contabil = previa.textos(QStringLiteral("QRLblVrContabil"));
    const QStringList outros = previa.textos(QStringLiteral("QRDBTxtVrOutrosICMS_IPI"));
    EXPECT_EQ(impostos.size(), cfops.size());
    EXPECT_EQ(aliquotas.size(), cfops.size());
    EXPECT_EQ(contabil.size(), cfops.size());
    EXPECT_EQ(outros.size(), cfops.size());
    std::vector<std::pair<ChaveLinhaAoAcaso, LinhaImpressa>> r;
    for (int k = 0; k < cfops.size() && k < impostos.size() && k < aliquotas.size() && k < contabil.size() && k < outros.size(); ++k)
        r.emplace_back(ChaveLinhaAoAcaso{impostos[k] == QLatin1String("ICMS"), valorImpresso(aliquotas[k]).bruto(), cfops[k]},
                       LinhaImpressa{valorImpresso(contabil[k]), valorImpresso(outros[k])});
    return r;
}
std::map<ChaveLinhaAoAcaso, LinhaImpressa> linhasImpressas(const CapturaPrevia &previa)
{
    std::map<ChaveLinhaAoAcaso, LinhaImpressa> r;
    for (const auto &[chave, linha] : linhasNaOrdem(previa))
        EXPECT_TRUE(r.emplace(chave, linha).second) << "printed twice: " << qPrintable(chave.cfop);
    return r;
}

// The rows the assessment printed on one side: book value and other value by CFOP.
std::map<QString, LinhaImpressa> linhasApuradas(const CapturaPrevia &previa, bool entrada)
{
    const QString lado = entrada ? QStringLiteral("E") : QStringLiteral("S");
    const QStringList cfops = previa.textos(entrada ? QStringLiteral("QRDBTCFOP") : QStringLiteral("QRDBText2"));
    const QStringList contabil = previa.textos(QStringLiteral("QRDBTxtVrContabil") + lado);
    const QStringList outros = previa.textos(QStringLiteral("QRDBTxtVrOutros") + lado);
    EXPECT_EQ(contabil.size(), cfops.size());
    EXPECT_EQ(outros.size(), cfops.size());
    std::map<QString, LinhaImpressa> r;
    for (int k = 0; k < cfops.size() && k < contabil.size() && k < outros.size(); ++k)
        if (!cfops[k].isEmpty())
            r[cfops[k]] = LinhaImpressa{valorImpresso(contabil[k]), valorImpresso(outros[k])};
    return r;
}

// The exit book, the entry book and the assessment of a month, as the user prints them.
struct LivrosDoMes {
    std::map<ChaveLinhaAoAcaso, LinhaImpressa> saidas, entradas;
    std::map<QString, LinhaImpressa> apuradasS, apuradasE;
};
// The month's book of one dialog, printed and read by `le`.
template <class Dialogo, class Leitura>
void imprime(const QString &competencia, Leitura le)
{
    CapturaPrevia previa;
    Dialogo f;
    f.MEdCompet->setText(competencia);
    f.BtnPesquisarClick();
    EXPECT_EQ(previa.documentos.size(), 1);
    le(previa);
}
LivrosDoMes imprimeLivros(const char *competencia)
{
    LivrosDoMes r;
    const QString c = QString::fromLatin1(competencia);
    imprime<TFRelLvSaida>(c, [&](const CapturaPrevia &p) { r.saidas = linhasImpressas(p); });
    imprime<TFRelLvEnt>(c, [&](const CapturaPrevia &p) { r.entradas = linhasImpressas(p); });
    imprime<TFRelLvApura>(c, [&](const CapturaPrevia &p) {
        r.apuradasS = linhasApuradas(p, false);
        r.apuradasE = linhasApuradas(p, true);
    });
    return r;
}

ItemLv itemDe(const char *total, int aliquota, const char *cfop)
{
    ItemLv i;
    i.cfop = QString::fromLatin1(cfop);
    i.codICMS = QStringLiteral("1");
    i.codIPI = QStringLiteral("2");
    i.totalLiq = Fixo::deTexto(QString::fromLatin1(total));
    i.nICMS = Fixo(aliquota);
    i.nBaseICMS = i.totalLiq;
    return i;
}

DocLv docDe(const char *codigo, std::vector<ItemLv> itens, const char *frete)
{
    DocLv d;
    d.codigo = QString::fromLatin1(codigo);
    d.cnpj = QStringLiteral("1") + d.codigo;
    d.cfop = itens.front().cfop;
    d.vrFrete = Fixo::deTexto(QString::fromLatin1(frete));
    for (const ItemLv &i : itens)
        d.vrLiqDF += i.totalLiq;
    d.itens = std::move(itens);
    return d;
}

// 40 items of 10,00 and 0,20 of freight, the first twenty at 17 %, the others at 12 %: each
// line holds 200,10 exactly and prints it in both books and both regimes (the cents shared
// item by item printed 200,20 and 200,00), the simplified regime's other value with it; the
// assessment's row of the CFOP is the two lines' sum.  A document whose items are all 0,00
// keeps its freight, half on each line.
TEST_F(LivrosSomam, LinhasDeVariosItensNosLivrosImpressos)
{
    for (const char *op : {"03", "01"}) {
        const bool saida = QLatin1String(op) == QLatin1String("03");
        const char *cfop = saida ? "5.101" : "1.101";
        const char *cfopZero = saida ? "5.102" : "1.102";
        std::vector<ItemLv> itens;
        for (int k = 0; k < 40; ++k)
            itens.push_back(itemDe("10", k < 20 ? 17 : 12, cfop));
        insere(docDe(saida ? "000010" : "000011", itens, "0,20"), op, QDate(2024, 5, 10));
        insere(docDe(saida ? "000012" : "000013", {itemDe("0", 17, cfopZero), itemDe("0", 12, cfopZero)}, "10"), op,
               QDate(2024, 5, 11));
    }
    for (const char *r : {"01", "07"}) {
        SCOPED_TRACE(r);
        regime(r);
        const bool simples = QLatin1String(r) == QLatin1String("07");
        const LivrosDoMes livros = imprimeLivros("05/2024");
        for (bool saida : {true, false}) {
            SCOPED_TRACE(saida ? "saídas" : "entradas");
            const auto &linhas = saida ? livros.saidas : livros.entradas;
            const QString cfop = saida ? QStringLiteral("5.101") : QStringLiteral("1.101");
            const QString cfopZero = saida ? QStringLiteral("5.102") : QStringLiteral("1.102");
            ASSERT_EQ(linhas.size(), 4u);
            for (int aliquota : {12, 17}) {
                const LinhaImpressa &l = linhas.at({true, Fixo(aliquota).bruto(), cfop});
                EXPECT_EQ(l.contabil, Fixo::deTexto(QStringLiteral("200,10"))) << aliquota;
                EXPECT_EQ(l.outros, simples ? l.contabil : Fixo()) << aliquota;
                const LinhaImpressa &z = linhas.at({true, Fixo(aliquota).bruto(), cfopZero});
                EXPECT_EQ(z.contabil, Fixo(5)) << aliquota;
                EXPECT_EQ(z.outros, simples ? Fixo(5) : Fixo()) << aliquota;
            }
            const auto &apuradas = saida ? livros.apuradasS : livros.apuradasE;
            EXPECT_EQ(apuradas.at(cfop).contabil, Fixo::deTexto(QStringLiteral("400,20")));
            EXPECT_EQ(apuradas.at(cfop).outros, simples ? Fixo::deTexto(QStringLiteral("400,20")) : Fixo());
            EXPECT_EQ(apuradas.at(cfopZero).contabil, Fixo(10));
        }
    }
}

// Random documents (1 to 60 items over 1 to 5 CFOP and rate keys, freight, insurance and other
// expenses), six exits and six entries, through the printed books in both regimes: every
// printed line within 0,01 of its exact value, each document's lines adding up to its exact
// sum rounded, and every row of the assessment the sum of the printed lines of its CFOP.
TEST_F(LivrosSomam, DocumentosAoAcasoNosLivrosImpressos)
{
    QRandomGenerator g(7081);
    std::vector<std::pair<bool, DocLv>> docs;
    for (int n = 0; n < 12; ++n) {
        const bool saida = n < 6;
        docs.emplace_back(saida, insereAoAcaso(g, 100 + n, saida, QString::number(n % 10), QDate(2024, 3, 1 + n), "2", false));
    }
    const Exato umCentavo(Fixo::deTexto(QStringLiteral("0,01")));
    for (const char *r : {"01", "07"}) {
        SCOPED_TRACE(r);
        regime(r);
        const bool simples = QLatin1String(r) == QLatin1String("07");
        const LivrosDoMes livros = imprimeLivros("03/2024");
        EXPECT_TRUE(msgs.vazio()) << qPrintable(msgs.textos().join(QLatin1Char('|')));
        size_t esperadas[2] = {0, 0};
        std::map<QString, LinhaImpressa> porCFOP;
        for (const auto &[saida, d] : docs) {
            SCOPED_TRACE(qPrintable(d.codigo));
            const auto &linhas = saida ? livros.saidas : livros.entradas;
            Exato somaExata[2];
            Fixo soma[2];
            for (const auto &[chave, exata] : LinhasExatasDe(d, simples)) {
                ++esperadas[saida];
                const auto it = linhas.find(chave);
                ASSERT_NE(it, linhas.end()) << qPrintable(chave.cfop) << " " << chave.aliquota;
                EXPECT_TRUE((Exato(it->second.contabil) - exata.contabil).abs() < umCentavo)
                    << qPrintable(chave.cfop) << ": " << qPrintable(it->second.contabil.paraTexto(2));
                somaExata[chave.icms] += exata.contabil;
                soma[chave.icms] += it->second.contabil;
                if (chave.icms) {
                    EXPECT_TRUE((Exato(it->second.outros) - exata.outros).abs() < umCentavo) << qPrintable(chave.cfop);
                    porCFOP[chave.cfop].contabil += it->second.contabil;
                    porCFOP[chave.cfop].outros += it->second.outros;
                }
            }
            for (int imposto : {0, 1})
                EXPECT_EQ(soma[imposto], somaExata[imposto].arredonda(2));
        }
        EXPECT_EQ(livros.saidas.size(), esperadas[1]);
        EXPECT_EQ(livros.entradas.size(), esperadas[0]);
        EXPECT_EQ(livros.apuradasS.size() + livros.apuradasE.size(), porCFOP.size());
        for (const auto *apuradas : {&livros.apuradasS, &livros.apuradasE})
            for (const auto &[cfop, linha] : *apuradas) {
                EXPECT_EQ(linha.contabil, porCFOP[cfop].contabil) << qPrintable(cfop);
                EXPECT_EQ(linha.outros, porCFOP[cfop].outros) << qPrintable(cfop);
            }
    }
}


// A month's books as printed, read line by line: each line with the document it belongs to
// (the code stands on a document's first line only, and on no line carried to a new page),
// and the ICMS totals of the summary (the exit book's one line, the entry book's lines by code).
struct LivroLido {
    std::map<std::pair<QString, ChaveLinhaAoAcaso>, LinhaImpressa> linhas;
    Fixo totalContabil, totalOutros;   // as the summary prints them
    int paginas = 0;
};
LivroLido livroLido(const CapturaPrevia &previa, bool entrada)
{
    LivroLido r;
    const QStringList codigos = previa.textos(QStringLiteral("QRLblCodDF"));
    const auto linhas = linhasNaOrdem(previa);
    EXPECT_EQ(size_t(codigos.size()), linhas.size());
    QString atual;
    for (size_t k = 0; k < linhas.size() && k < size_t(codigos.size()); ++k) {
        if (!codigos[int(k)].trimmed().isEmpty())
            atual = codigos[int(k)].trimmed();
        EXPECT_TRUE(r.linhas.emplace(std::pair{atual, linhas[k].first}, linhas[k].second).second)
            << "printed twice: " << qPrintable(atual) << " " << qPrintable(linhas[k].first.cfop);
    }
    const QStringList sufixos = entrada ? QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Outros")}
                                        : QStringList{QString()};
    for (const QString &s : sufixos) {
        r.totalContabil += valorImpresso(previa.textos(QStringLiteral("QRLblVrContabilICMS") + s).value(0));
        r.totalOutros += valorImpresso(previa.textos(QStringLiteral("QRLblVrOutrosICMS") + s).value(0));
    }
    r.paginas = int(previa.documentos.value(0).paginas.size());
    return r;
}

// A month of documents with a discount each (half exits, half entries; 1 to 60 items, freight,
// insurance and other expenses), through the printed exit and entry books in both regimes:
// every line within a cent of its exact value, each document's lines adding up to its exact
// sum rounded, and each book's ICMS totals the sum of its printed lines to the cent.
// VX_LIVRO_MES_DOCUMENTOS sets how many documents (120 by default; 2.000 for a full month).
TEST_F(LivrosSomam, MesComDescontoFechaNoCentavo)
{
    bool ok = false;
    const int pedidos = qEnvironmentVariableIntValue("VX_LIVRO_MES_DOCUMENTOS", &ok);
    const int total = ok && pedidos > 0 ? pedidos : 120;
    QRandomGenerator g(20241216);
    std::vector<std::pair<bool, DocLv>> docs;
    for (int n = 0; n < total; ++n) {
        const bool saida = n % 2 == 0;
        docs.emplace_back(saida, insereAoAcaso(g, 1000 + n, saida, QStringLiteral("0"), QDate(2024, 3, 1 + n % 28), "3", true));
    }
    const Exato umCentavo(Fixo::deTexto(QStringLiteral("0,01")));
    for (const char *r : {"01", "07"}) {
        SCOPED_TRACE(r);
        regime(r);
        const bool simples = QLatin1String(r) == QLatin1String("07");
        LivroLido livros[2];   // exits, entries
        imprime<TFRelLvSaida>(QStringLiteral("03/2024"), [&](const CapturaPrevia &p) { livros[0] = livroLido(p, false); });
        imprime<TFRelLvEnt>(QStringLiteral("03/2024"), [&](const CapturaPrevia &p) { livros[1] = livroLido(p, true); });
        EXPECT_TRUE(msgs.vazio()) << qPrintable(msgs.textos().join(QLatin1Char('|')));
        int foraDoCentavo = 0, documentosQueNaoSomam = 0;
        Exato maiorDesvio;
        size_t esperadas[2] = {0, 0};
        for (const auto &[saida, d] : docs) {
            const LivroLido &livro = livros[saida ? 0 : 1];
            Exato somaExata[2];
            Fixo soma[2];
            for (const auto &[chave, exata] : LinhasExatasDe(d, simples)) {
                ++esperadas[saida ? 0 : 1];
                const auto it = livro.linhas.find({d.codigo, chave});
                if (it == livro.linhas.end()) {
                    ADD_FAILURE() << "line missing: " << qPrintable(d.codigo) << " " << qPrintable(chave.cfop);
                    continue;
                }
                auto mede = [&](Fixo impresso, const Exato &exato) {
                    const Exato desvio = (Exato(impresso) - exato).abs();
                    maiorDesvio = std::max(maiorDesvio, desvio);
                    foraDoCentavo += desvio < umCentavo ? 0 : 1;
                };
                mede(it->second.contabil, exata.contabil);
                if (chave.icms)
                    mede(it->second.outros, exata.outros);
                somaExata[chave.icms] += exata.contabil;
                soma[chave.icms] += it->second.contabil;
            }
            for (int imposto : {0, 1})
                documentosQueNaoSomam += soma[imposto] == somaExata[imposto].arredonda(2) ? 0 : 1;
        }
        for (int lado : {0, 1}) {
            SCOPED_TRACE(lado == 0 ? "saídas" : "entradas");
            Fixo contabil, outros;
            for (const auto &[chave, linha] : livros[lado].linhas)
                if (chave.second.icms) {
                    contabil += linha.contabil;
                    outros += linha.outros;
                }
            EXPECT_EQ(livros[lado].linhas.size(), esperadas[lado]);
            EXPECT_EQ(livros[lado].totalContabil, contabil);
            EXPECT_EQ(livros[lado].totalOutros, outros);
            std::printf("regime %s, %s: %d documents, %zu lines on %d pages, totals %s / %s (sum of the lines %s / %s)\n", r,
                        lado == 0 ? "exit book" : "entry book", total / 2, livros[lado].linhas.size(), livros[lado].paginas,
                        qPrintable(livros[lado].totalContabil.paraTexto(2)), qPrintable(livros[lado].totalOutros.paraTexto(2)),
                        qPrintable(contabil.paraTexto(2)), qPrintable(outros.paraTexto(2)));
        }
        std::printf("regime %s: %d lines more than a cent off (largest distance %s), %d documents whose lines do not add up\n", r,
                    foraDoCentavo, maiorDesvio.arredonda(4).paraTexto(4).toLatin1().constData(), documentosQueNaoSomam);
        EXPECT_EQ(foraDoCentavo, 0);
        EXPECT_EQ(documentosQueNaoSomam, 0);
    }
}

} // namespace
} // namespace vx::teste
