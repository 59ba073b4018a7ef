// Book lines of documents: items of the same key merge into one line, IPI lines only with an
// IPI amount, the expense share and the discount, the species by book month, documents
// without items, bills, and a document without a CFOP refused by name.

#include "core/db/campo.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "support/gravador_mensagens.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace vx::teste {
namespace {

using livro::ContaLv;
using livro::DocLv;
using livro::ItemLv;
using livro::OrigemLv;
using livro::TipoConta;

Fixo F(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

ItemLv itemLv(const char *cfop, const char *aliq, const char *total, const char *base, const char *icms)
{
    ItemLv i;
    i.cfop = QString::fromLatin1(cfop);
    i.codICMS = QStringLiteral("1");
    i.codIPI = QStringLiteral("2");
    i.nICMS = F(aliq);
    i.totalLiq = F(total);
    i.nBaseICMS = F(base);
    i.nVrICMS = F(icms);
    return i;
}

DocLv docLv(OrigemLv origem, const char *codigo, const char *cnpj)
{
    DocLv d;
    d.origem = origem;
    d.codigo = QString::fromLatin1(codigo);
    d.cnpj = QString::fromLatin1(cnpj);
    d.nome = QStringLiteral("FORNECEDOR ") + d.codigo;
    d.uf = QStringLiteral("CE");
    d.modelo = QStringLiteral("01");
    d.operacao = origem == OrigemLv::Emitido ? QStringLiteral("03") : QStringLiteral("02");
    d.cfop = QStringLiteral("5.101");
    d.serie = QStringLiteral("1");
    d.dtEmissao = QDate(2008, 3, 5);
    d.dtEnt = QDate(2008, 3, 7);
    return d;
}

class LivroLinhas : public ::testing::Test {
protected:
    void SetUp() override
    {
        TabelasFiscaisDaExecucao().esvaziaTodas();
        LvDtIni = QStringLiteral("01/03/2008");
        LvDtFim = QStringLiteral("31/03/2008");
    }
    db::TabelaMemoria &livro() { return *TabelasFiscaisDaExecucao().CDSLvEntSaida; }
    Fixo valor(const char *campo) { return livro().campo(QLatin1String(campo)).asFixo(); }
    QString texto(const char *campo) { return livro().campo(QLatin1String(campo)).asString(); }
    // Moves to the line of the document, tax and CFOP (the first one).
    bool linha(const QString &cod, const char *imposto, const char *cfop)
    {
        for (livro().first(); !livro().eof(); livro().next())
            if (texto("CodDF") == cod && texto("ICMS_IPI") == QLatin1String(imposto) &&
                texto("CFOP") == QLatin1String(cfop))
                return true;
        return false;
    }
    // Every row of a table in its order, each field with its kind and whether it is null.
    static QStringList linhasDe(db::TabelaMemoria &t)
    {
        QStringList r;
        const QStringList campos = t.nomesCampos();
        for (t.first(); !t.eof(); t.next()) {
            QStringList l;
            for (const QString &c : campos) {
                const QVariant v = t.valorCampo(c);
                l << c + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<nulo>") : QString::fromLatin1(v.typeName()) + QLatin1Char(':') + t.campo(c).asString());
            }
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
    GravadorMensagens msgs;
};

TEST_F(LivroLinhas, ItensDaMesmaChaveSomamNumaLinhaEIPISoComValor)
{
    DocLv d = docLv(OrigemLv::Emitido, "000010", "11.111.111/0001-11");
    d.itens = {itemLv("5.101", "17", "100", "100", "17"), itemLv("5.101", "17", "50", "50", "8,5"),
               itemLv("5.101", "12", "30", "30", "3,6"), itemLv("", "17", "20", "0", "0")};
    d.cfop = QStringLiteral("5.102");
    d.itens[1].oVrIPI = F("5");   // only an "other" IPI amount: an IPI line
    ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01")));
    // 17 % of 5.101 (two items), 12 % of 5.101, 17 % of the document's 5.102 (item without a CFOP), one IPI.
    EXPECT_EQ(livro().recordCount(), 4);
    int linhasIcms17 = 0;
    for (livro().first(); !livro().eof(); livro().next()) {
        if (texto("ICMS_IPI") == QLatin1String("ICMS") && texto("CFOP") == QLatin1String("5.101") &&
            valor("AliqICMS_IPI") == Fixo(17)) {
            ++linhasIcms17;
            EXPECT_EQ(valor("VrContabil"), Fixo(150));
            EXPECT_EQ(valor("VrBaseICMS_IPI"), Fixo(150));
            EXPECT_EQ(valor("VrImpostICMS_IPI"), F("25,5"));
            EXPECT_EQ(valor("VrOutrosICMS_IPI"), Fixo(0));
            EXPECT_EQ(texto("CodICMS_IPI"), QStringLiteral("01"));
            EXPECT_EQ(texto("Especie"), QStringLiteral("NF1"));
            EXPECT_EQ(texto("DiaC"), QStringLiteral("05"));
        }
    }
    EXPECT_EQ(linhasIcms17, 1);
    ASSERT_TRUE(linha(d.codigo, "IPI", "5.101"));
    EXPECT_EQ(texto("CodICMS_IPI"), QStringLiteral("02"));
    EXPECT_EQ(valor("VrOutrosICMS_IPI"), Fixo(5));
    EXPECT_EQ(valor("VrContabil"), Fixo(50));   // the book value of its item
    // The itemless CFOP fell back to the document's; its other value is TotalLiq - base.
    int achadas = 0;
    for (livro().first(); !livro().eof(); livro().next())
        if (valor("VrContabil") == Fixo(20)) {
            ++achadas;
            EXPECT_EQ(texto("CFOP"), QStringLiteral("5.102"));
            EXPECT_EQ(valor("VrOutrosICMS_IPI"), Fixo(20));
        }
    EXPECT_EQ(achadas, 1);
    // The party was added once.
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvPart->recordCount(), 1);
    EXPECT_TRUE(msgs.vazio());
}

// The expense share, the regime and the discount, worked out by hand.
TEST(LivroValores, ParteDeDespesasRegimeEDesconto)
{
    struct Caso {
        const char *nome, *frete, *liq, *descont, *regime, *total, *base, *contabil, *outros;
    } casos[] = {
        // 10 of freight on a net 200 is 5 %: an item of 80 gets 4 more in its book value.
        {"parte 5%", "10", "200", "0", "01", "80", "80", "84", "0"},
        // No net value to share by: the freight goes in equal parts, all of it to the one item.
        {"sem valor liquido", "10", "0", "0", "01", "80", "80", "90", "0"},
        {"despesas = liquido", "200", "200", "0", "01", "80", "80", "160", "0"},
        // 10 % off an other value of 100 gives 90; the book value is not discounted.
        {"desconto 10%", "0", "200", "10", "01", "100", "0", "100", "90"},
        // Simplified regime: the whole value is "other", equal to the book value ...
        {"regime 07", "10", "200", "0", "7", "80", "80", "84", "84"},
        // ... until the discount reduces only the other value.
        {"regime 08 com desconto", "0", "200", "10", "08", "100", "0", "100", "90"},
    };
    for (const Caso &c : casos) {
        DocLv d;
        d.vrFrete = F(c.frete);
        d.vrLiqDF = F(c.liq);
        d.descont = F(c.descont);
        ItemLv i;
        i.totalLiq = F(c.total);
        i.nBaseICMS = F(c.base);
        d.itens = {i};
        const livro::ValoresExatosLv v = livro::ValoresItem(d, i, QString::fromLatin1(c.regime));
        EXPECT_EQ(v.contabil.arredonda(4), F(c.contabil)) << c.nome;
        EXPECT_EQ(v.outros.arredonda(4), F(c.outros)) << c.nome;
    }
}

// Additional ICMS: "07" always in the book value, "03" only on an exit.
TEST(LivroValores, SubstituicaoNoValorContabil)
{
    struct Caso {
        const char *tipo, *operacao, *contabil;
    } casos[] = {{"07", "01", "110"}, {"03", "03", "110"}, {"03", "01", "100"}, {"04", "03", "100"}};
    for (const Caso &c : casos) {
        DocLv d;
        d.operacao = QString::fromLatin1(c.operacao);
        ItemLv i;
        i.totalLiq = Fixo(100);
        i.aVrICMS = Fixo(10);
        i.aTipoICMS = QString::fromLatin1(c.tipo);
        EXPECT_EQ(livro::ValoresItem(d, i, QStringLiteral("01")).contabil.arredonda(4), F(c.contabil))
            << c.tipo << " " << c.operacao;
    }
}

TEST(LivroEspecie, PeloMesDoLivroEModelo)
{
    struct Caso {
        const char *modelo;
        QDate fim;
        OrigemLv origem;
        const char *especie;
    } casos[] = {
        {"01", QDate(2004, 12, 31), OrigemLv::Emitido, "NF1/1A"},
        {"01", QDate(2005, 1, 31), OrigemLv::Emitido, "NF1"},
        {"1A", QDate(2004, 12, 31), OrigemLv::Recebido, ""},
        {"1A", QDate(2005, 1, 31), OrigemLv::Recebido, "NF1A"},
        {"36", QDate(2004, 12, 31), OrigemLv::Emitido, "NF Avulsa"},
        {"36", QDate(2006, 6, 30), OrigemLv::Recebido, "NF Avulsa"},
        {"55", QDate(2009, 1, 31), OrigemLv::Recebido, "NF-e"},
        {"55", QDate(2008, 12, 31), OrigemLv::Recebido, ""},
        {"55", QDate(2009, 1, 31), OrigemLv::Emitido, ""},
        {"02", QDate(2009, 1, 31), OrigemLv::Recebido, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(livro::EspecieDF(QString::fromLatin1(c.modelo), c.fim, c.origem), QString::fromLatin1(c.especie))
            << c.modelo << " " << c.fim.toString(Qt::ISODate).toStdString();

    const std::pair<const char *, const char *> transp[] = {{"08", "Trp.Rod."}, {"09", "Trp.Aqt."},
                                                           {"10", "Trp.Aereo"}, {"11", "Trp.Ferr."},
                                                           {"39", "Trp.Avulso"}, {"12", ""}};
    for (const auto &[modelo, especie] : transp) {
        ContaLv c;
        c.modelo = QString::fromLatin1(modelo);
        EXPECT_EQ(livro::EspecieConta(c), QString::fromLatin1(especie)) << modelo;
    }
}

// A received document entered without items: one ICMS line at its effective rate and one IPI
// line, never merged with another line.
TEST_F(LivroLinhas, RecebidoSemItensUmaLinhaNaAliquotaEfetiva)
{
    LvDtFim = QStringLiteral("31/01/2009");
    DocLv d = docLv(OrigemLv::Recebido, "000077", "22.222.222/0001-22");
    d.modelo = QStringLiteral("55");
    d.cfop = QStringLiteral("1.101");
    d.comItens = false;
    d.codICMS = QStringLiteral("1");
    d.codIPI = QStringLiteral("3");
    d.vrLiqDF = Fixo(1000);
    d.nBaseICMS = Fixo(1000);
    d.nVrICMS = F("175,40");   // 17,54 % -> 17,5
    d.baseIPI = Fixo(1000);
    d.nVrIPI = Fixo(50);
    d.vrOutros = Fixo(0);
    d.subSerie = QStringLiteral("2");
    ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01")));
    ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01")));   // a second booking does not merge
    EXPECT_EQ(livro().recordCount(), 4);
    ASSERT_TRUE(linha(d.codigo, "ICMS", "1.101"));
    EXPECT_EQ(valor("AliqICMS_IPI"), F("17,5"));
    EXPECT_EQ(valor("VrImpostICMS_IPI"), F("175,40"));
    EXPECT_EQ(valor("VrContabil"), Fixo(1050));   // net value + IPI
    EXPECT_EQ(texto("Especie"), QStringLiteral("NF-e"));
    EXPECT_EQ(texto("Serie_Sub"), QStringLiteral("1-2"));
    EXPECT_EQ(texto("DiaC"), QStringLiteral("07"));
    EXPECT_EQ(livro().campo(QStringLiteral("DataD")).asDate(), QDate(2008, 3, 5));
    ASSERT_TRUE(linha(d.codigo, "IPI", "1.101"));
    EXPECT_EQ(valor("AliqICMS_IPI"), Fixo(5));
    EXPECT_EQ(texto("CodICMS_IPI"), QStringLiteral("03"));
}

// Two parties' documents with the same number keep separate lines.
TEST_F(LivroLinhas, MesmoNumeroDeDuasPartesNaoSeJuntam)
{
    for (const char *cnpj : {"11.111.111/0001-11", "33.333.333/0001-33"}) {
        DocLv d = docLv(OrigemLv::Recebido, "000005", cnpj);
        d.cfop = QStringLiteral("1.101");
        d.itens = {itemLv("1.101", "17", "100", "100", "17")};
        ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01")));
    }
    EXPECT_EQ(livro().recordCount(), 2);
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvPart->recordCount(), 2);
    for (livro().first(); !livro().eof(); livro().next())
        EXPECT_EQ(valor("VrContabil"), Fixo(100));
}

// A CFOP empty on the item and on the document (or only the mask) is refused by name and
// the document books nothing.
TEST_F(LivroLinhas, SemCFOPRecusadoComONomeDoDocumento)
{
    const char *cfops[] = {"", " .   ", "."};
    for (const char *cfop : cfops) {
        TabelasFiscaisDaExecucao().esvaziaTodas();
        msgs.limpa();
        DocLv d = docLv(OrigemLv::Emitido, "000123", "11.111.111/0001-11");
        d.cfop = QString::fromLatin1(cfop);
        d.itens = {itemLv("5.101", "17", "100", "100", "17"), itemLv(cfop, "17", "100", "100", "17")};
        EXPECT_FALSE(livro::LancaDocumento(d, QStringLiteral("01"))) << cfop;
        EXPECT_EQ(livro().recordCount(), 0) << cfop;
        EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvPart->recordCount(), 0) << cfop;
        ASSERT_EQ(msgs.textos().size(), 1) << cfop;
        EXPECT_TRUE(msgs.unica().contains(QStringLiteral("000123"))) << cfop;

        DocLv r = docLv(OrigemLv::Recebido, "000124", "11.111.111/0001-11");
        r.comItens = false;
        r.cfop = QString::fromLatin1(cfop);
        msgs.limpa();
        EXPECT_FALSE(livro::LancaDocumento(r, QStringLiteral("01"))) << cfop;
        EXPECT_EQ(livro().recordCount(), 0) << cfop;
        EXPECT_TRUE(msgs.unica().contains(QStringLiteral("000124"))) << cfop;

        ContaLv c;
        c.tipo = TipoConta::Elet;
        c.codigo = QStringLiteral("E77");
        c.cfop = QString::fromLatin1(cfop);
        msgs.limpa();
        EXPECT_FALSE(livro::LancaConta(c)) << cfop;
        EXPECT_EQ(livro().recordCount(), 0) << cfop;
        EXPECT_TRUE(msgs.unica().contains(QStringLiteral("E77"))) << cfop;
    }
}

// Transport less its discount, telecom at full value, every bill line with code 01 and its
// amounts in their columns: booked straight into the table or gathered in the program.
TEST_F(LivroLinhas, ContasDeTransporteTelecomEEnergia)
{
    ContaLv t;
    t.tipo = TipoConta::Transp;
    t.codigo = QStringLiteral("T1");
    t.cnpj = QStringLiteral("44.444.444/0001-44");
    t.cfop = QStringLiteral("1.352");
    t.modelo = QStringLiteral("08");
    t.serie = QStringLiteral("U");
    t.valor = Fixo(1000);
    t.vrDescont = Fixo(100);
    t.baseICMS = Fixo(900);
    t.vrICMS = Fixo(108);
    t.dtEmissao = QDate(2008, 3, 1);
    t.dtLivro = QDate(2008, 3, 9);
    ContaLv tel = t;
    tel.tipo = TipoConta::Telec;
    tel.codigo = QStringLiteral("X1");
    tel.vrDescont = Fixo(100);
    tel.vrOutros = F("62,5");
    tel.dtLivro = QDate(2008, 3, 20);
    ContaLv el = tel;
    el.tipo = TipoConta::Elet;
    el.codigo = QStringLiteral("E1");
    el.baseICMS = Fixo(800);
    el.vrICMS = Fixo(96);
    el.vrOutros = Fixo(200);
    struct Esperado {
        const char *cod, *especie, *contabil, *serie, *dia, *base, *imposto, *outros;
    } esperados[] = {{"T1", "Trp.Rod.", "900", "U", "09", "900", "108", "0"},
                     {"X1", "DF Tele", "1000", "", "20", "900", "108", "62,5"},
                     {"E1", "DF Elet", "1000", "", "20", "800", "96", "200"}};
    for (const bool juntando : {false, true}) {
        SCOPED_TRACE(juntando ? "juntadas no programa" : "lançadas na tabela");
        TabelasFiscaisDaExecucao().esvaziaTodas();
        {
            std::optional<livro::LinhasDoLivro> juntas;
            if (juntando)
                juntas.emplace();
            for (const ContaLv &c : {t, tel, el})
                ASSERT_TRUE(livro::LancaConta(c));
            if (juntas)
                juntas->grava();
        }
        EXPECT_EQ(livro().recordCount(), 3);
        for (const Esperado &e : esperados) {
            SCOPED_TRACE(e.cod);
            ASSERT_TRUE(linha(QString::fromLatin1(e.cod), "ICMS", "1.352"));
            EXPECT_EQ(texto("Especie"), QString::fromLatin1(e.especie));
            EXPECT_EQ(valor("VrContabil"), F(e.contabil));
            EXPECT_EQ(texto("Serie_Sub"), QString::fromLatin1(e.serie));
            EXPECT_EQ(texto("DiaC"), QString::fromLatin1(e.dia));
            EXPECT_EQ(texto("CodICMS_IPI"), QStringLiteral("01"));
            EXPECT_EQ(valor("AliqICMS_IPI"), Fixo(12));
            EXPECT_EQ(valor("VrBaseICMS_IPI"), F(e.base));
            EXPECT_EQ(valor("VrImpostICMS_IPI"), F(e.imposto));
            EXPECT_EQ(valor("VrIsentasICMS_IPI"), Fixo());
            EXPECT_EQ(valor("VrOutrosICMS_IPI"), F(e.outros));
        }
    }
}

// The month of the test below: its documents in the order they are booked.
std::vector<DocLv> documentosJuntados()
{
    std::vector<DocLv> docs;
    auto doc = [&](OrigemLv o, const char *cod, const char *cnpj, int dia, std::vector<ItemLv> itens) -> DocLv & {
        DocLv d = docLv(o, cod, cnpj);
        d.dtEmissao = dia ? QDate(2008, 3, dia) : QDate();
        d.dtEnt = dia ? QDate(2008, 3, std::min(dia + 1, 31)) : QDate();
        d.itens = std::move(itens);
        docs.push_back(std::move(d));
        return docs.back();
    };
    auto comIpi = [](ItemLv i, const char *base, const char *isentas) {
        i.baseIPI = F(base);
        i.nIPI = Fixo(10);
        i.nVrIPI = (F(base) * Fixo(10) / Fixo(100)).arredonda(2);
        i.iVrIPI = F(isentas);
        return i;
    };
    doc(OrigemLv::Emitido, "000020", "11.111.111/0001-11", 9,
        {itemLv("5.101", "17", "100", "100", "17"), itemLv("5.101", "17", "50", "50", "8,5"),
         comIpi(itemLv("5.101", "12", "30", "30", "3,6"), "30", "1")});
    doc(OrigemLv::Emitido, "000020", "11.111.111/0001-11", 9, {itemLv("5.101", "17", "10", "10", "1,7")})
        .serie = QStringLiteral("2");   // booked again (a second AIDF row): the same lines
    doc(OrigemLv::Emitido, "000020", "22.222.222/0001-22", 9, {itemLv("5.101", "17", "5", "5", "0,85")});
    doc(OrigemLv::Emitido, "ação", "33.333.333/0001-33", 4, {itemLv("6.101", "7", "40", "40", "2,8")});
    doc(OrigemLv::Emitido, "ACAO", "33.333.333/0001-33", 4, {itemLv("6.101", "7", "41", "41", "2,87")});
    doc(OrigemLv::Emitido, "Acao", "33.333.333/0001-33", 4, {itemLv("6.101", "7", "1", "1", "0,07")}).uf =
        QStringLiteral("PE");
    doc(OrigemLv::Emitido, "açaí", "33.333.333/0001-33", 4, {itemLv("6.101", "7", "2", "2", "0,14")});
    doc(OrigemLv::Emitido, "b10", "44.444.444/0001-44", 4, {itemLv("5.102", "17", "7", "7", "1,19")});
    doc(OrigemLv::Emitido, "B10", "44.444.444/0001-44", 12, {itemLv("5.102", "17", "8", "8", "1,36")}).modelo =
        QStringLiteral("99");   // no species of its own: the line keeps the first one's
    doc(OrigemLv::Emitido, "000030", "55.555.555/0001-55", 0, {itemLv("5.101", "18", "9", "9", "1,62")});
    doc(OrigemLv::Emitido, "12345678901", "66.666.666/0001-66", 15,
        {itemLv("5.101", "17", "3", "3", "0,51"), itemLv("5.101", "17", "4", "4", "0,68")});
    DocLv &longo = doc(OrigemLv::Emitido, "000040", "77.777.777/0001-77", 15,
                       {itemLv("5.101", "17", "6", "6", "1,02"), itemLv("5.101", "17", "6", "6", "1,02")});
    longo.itens[0].codICMS = longo.itens[1].codICMS = QStringLiteral("101");
    doc(OrigemLv::Recebido, "R1", "88.888.888/0001-88", 2,
        {itemLv("1.101", "17", "20", "20", "3,4"), comIpi(itemLv("1.101", "17", "30", "30", "5,1"), "30", "0")});
    doc(OrigemLv::Recebido, "R1", "88.888.888/0001-88", 3, {itemLv("1.101", "17", "1", "1", "0,17")}).modelo =
        QStringLiteral("55");
    // The parties: one CNPJ in two letter cases (the first name kept), one already in the
    // parties' table before the book, one that does not fit its field (refused with a message
    // at each of its documents), one without a CNPJ.
    doc(OrigemLv::Emitido, "000050", "ab.111.111/0001-11", 20, {itemLv("5.101", "17", "1", "1", "0,17")});
    doc(OrigemLv::Emitido, "000051", "AB.111.111/0001-11", 21, {itemLv("5.101", "17", "2", "2", "0,34")});
    doc(OrigemLv::Emitido, "000052", "99.999.999/0001-99", 21, {itemLv("5.101", "17", "3", "3", "0,51")});
    doc(OrigemLv::Emitido, "000053", "1234567890123456789", 22, {itemLv("5.101", "17", "4", "4", "0,68")});
    doc(OrigemLv::Emitido, "000054", "1234567890123456789", 22, {itemLv("5.101", "17", "5", "5", "0,85")});
    doc(OrigemLv::Emitido, "000055", "", 23, {itemLv("5.101", "17", "6", "6", "1,02")});
    doc(OrigemLv::Emitido, "000056", "", 23, {itemLv("5.101", "17", "7", "7", "1,19")}).nome = QStringLiteral("OUTRO");
    return docs;
}

// A month's lines gathered in the program (LinhasDoLivro) and put into the book table at the
// end give the table, row by row and field by field, in its order, what booking each item
// straight into the table gives: items merged by key (a document booked twice, a code in
// another letter case), the same number for another party, the later document's descriptive
// fields over the earlier's, a species left as it was by a model without one, a document
// without a date, keys that do not fit their fields (never merged), IPI lines, and codes that
// sort by Portuguese collation (accents and case) across days.
TEST_F(LivroLinhas, LinhasJuntadasNoProgramaIguaisAsLancadasNaTabela)
{
    const std::vector<DocLv> docs = documentosJuntados();
    auto parteAntes = [] {
        ASSERT_TRUE(IncLvPart(QStringLiteral("99.999.999/0001-99"), QStringLiteral("06.9"), QStringLiteral("JÁ ESTAVA"),
                              QStringLiteral("PI")));
    };

    auto linhas = [&] { return linhasDe(livro()); };
    auto partes = [] { return linhasDe(*TabelasFiscaisDaExecucao().CDSLvPart); };
    parteAntes();
    for (const DocLv &d : docs)
        ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01"))) << qPrintable(d.codigo);
    const QStringList naTabela = linhas();
    const QStringList partesNaTabela = partes();
    const QStringList mensagensNaTabela = msgs.textos();
    msgs.limpa();

    TabelasFiscaisDaExecucao().esvaziaTodas();
    parteAntes();
    {
        livro::LinhasDoLivro juntas;
        for (const DocLv &d : docs)
            ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01"))) << qPrintable(d.codigo);
        EXPECT_EQ(livro().recordCount(), 0) << "nada na tabela antes de gravar";
        EXPECT_EQ(juntas.quantidade(), naTabela.size());
        juntas.grava();
        EXPECT_EQ(juntas.quantidade(), 0);
    }
    const QStringList juntadas = linhas();
    EXPECT_EQ(juntadas, naTabela);
    EXPECT_EQ(partes(), partesNaTabela);
    EXPECT_EQ(msgs.textos(), mensagensNaTabela);
    EXPECT_EQ(mensagensNaTabela.size(), 2);
    EXPECT_EQ(partesNaTabela.filter(QStringLiteral("CNPJ=QString:ab.111.111/0001-11|")).size(), 1);
    EXPECT_EQ(partesNaTabela.filter(QStringLiteral("Nome=QString:JÁ ESTAVA|")).size(), 1);
    msgs.limpa();

    // A book stopped half way leaves the parties of the documents booked before, as booking
    // each into the table did.
    QStringList partesAteParar;
    for (const bool juntando : {false, true}) {
        TabelasFiscaisDaExecucao().esvaziaTodas();
        parteAntes();
        std::optional<livro::LinhasDoLivro> juntas;
        if (juntando)
            juntas.emplace();
        for (size_t k = docs.size() - 7; k < docs.size(); ++k)
            ASSERT_TRUE(livro::LancaDocumento(docs[k], QStringLiteral("01")));
        DocLv semCfop = docs.back();
        semCfop.cfop.clear();
        semCfop.itens.front().cfop.clear();
        EXPECT_FALSE(livro::LancaDocumento(semCfop, QStringLiteral("01")));
        juntas.reset();
        if (!juntando)
            partesAteParar = partes();
        else
            EXPECT_EQ(partes(), partesAteParar);
    }
    EXPECT_EQ(partesAteParar.size(), 3);   // the one there before, "ab", the one without a CNPJ
    msgs.limpa();
    // What the cases are there for: merges happened, and the keys that do not fit did not merge.
    int itens = 0;
    for (const DocLv &d : docs)
        itens += int(d.itens.size());
    EXPECT_LT(naTabela.size(), itens);
    EXPECT_EQ(naTabela.filter(QStringLiteral("CodDF=QString:1234567890|")).size(), 2);
    EXPECT_EQ(naTabela.filter(QStringLiteral("CodDF=QString:000040|")).size(), 2);
    EXPECT_EQ(naTabela.filter(QStringLiteral("CodDF=QString:000020|CodCNPJ=<nulo>|CNPJ=QString:11.")).size(), 3);

    // Gathering stops with the gatherer: the builders book into the table again.
    TabelasFiscaisDaExecucao().esvaziaTodas();
    ASSERT_TRUE(livro::LancaDocumento(docs.front(), QStringLiteral("01")));
    EXPECT_EQ(livro().recordCount(), 3);
}

// A busy month gathered gives the table what booking each item into it gives, when the
// table's order is far from the order the documents came in (the days run backwards and
// come round again), with hundreds of documents and lines, and a document booked again
// long after under the same number and party, with a model without a species: its items
// join the lines of the first, which keep the first one's species.
TEST_F(LivroLinhas, MesLongoForaDeOrdemJuntadoIgualAoDaTabela)
{
    std::vector<DocLv> docs;
    for (int i = 0; i < 700; ++i) {
        const bool denovo = i % 7 == 6 && i >= 300;
        const int base = denovo ? i - 300 : i;
        DocLv d = docLv(OrigemLv::Emitido, "", "");
        d.codigo = QStringLiteral("%1").arg(base, 6, 10, QLatin1Char('0'));
        d.cnpj = QStringLiteral("%1.111.111/0001-11").arg(base % 50, 2, 10, QLatin1Char('0'));
        d.dtEmissao = QDate(2008, 3, 28 - i % 28);
        if (denovo)
            d.modelo = QStringLiteral("99");
        for (int k = 0; k <= base % 3; ++k) {
            ItemLv it = itemLv(k % 2 ? "6.101" : "5.101", base % 2 ? "12" : "17", "10", "10", base % 2 ? "1,2" : "1,7");
            if (base % 5 == 0) {
                it.baseIPI = Fixo(10);
                it.nIPI = Fixo(10);
                it.nVrIPI = Fixo(1);
            }
            d.itens.push_back(it);
        }
        docs.push_back(std::move(d));
    }
    for (const DocLv &d : docs)
        ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01"))) << qPrintable(d.codigo);
    const QStringList naTabela = linhasDe(livro());
    TabelasFiscaisDaExecucao().esvaziaTodas();
    {
        livro::LinhasDoLivro juntas;
        for (const DocLv &d : docs)
            ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01"))) << qPrintable(d.codigo);
        juntas.grava();
    }
    EXPECT_EQ(linhasDe(livro()), naTabela);
    EXPECT_GT(naTabela.size(), 1000);
    // The documents booked again joined the first ones' lines, which kept their species.
    EXPECT_EQ(naTabela.filter(QStringLiteral("Especie=QString:NF1|")).size(), naTabela.size());
    EXPECT_EQ(naTabela.filter(QStringLiteral("CodDF=QString:000007|")).size(), 2);
}

// The entry book's month of the test below: its documents and its bills.
std::vector<DocLv> documentosDeEntrada()
{
    std::vector<DocLv> docs;
    auto doc = [&](OrigemLv o, const char *cod, const char *cnpj, int dia, std::vector<ItemLv> itens) -> DocLv & {
        DocLv d = docLv(o, cod, cnpj);
        d.nome = QStringLiteral("PARTE ") + QString::fromLatin1(cnpj).left(2);
        d.dtEmissao = QDate(2008, 3, dia);
        d.dtEnt = QDate(2008, 3, dia);
        d.itens = std::move(itens);
        docs.push_back(std::move(d));
        return docs.back();
    };
    auto semItens = [&](const char *cod, const char *cnpj, int dia, const char *modelo) {
        DocLv &d = doc(OrigemLv::Recebido, cod, cnpj, dia, {});
        d.comItens = false;
        d.modelo = QString::fromLatin1(modelo);
        d.cfop = QStringLiteral("1.101");
        d.codICMS = QStringLiteral("1");
        d.nBaseICMS = Fixo(100);
        d.nVrICMS = Fixo(17);   // 17 %
        d.vrLiqDF = Fixo(100);
        d.vrOutros = F("2,5");
    };
    doc(OrigemLv::Emitido, "000010", "11.111.111/0001-11", 3,
        {itemLv("1.201", "17", "100", "100", "17"), itemLv("1.201", "17", "50", "50", "8,5")});
    doc(OrigemLv::Emitido, "000011", "Zz.222.222/0001-22", 4, {itemLv("1.201", "12", "30", "30", "3,6")});
    doc(OrigemLv::Recebido, "R1", "ZZ.222.222/0001-22", 5, {itemLv("1.101", "17", "20", "20", "3,4")});
    semItens("R5", "33.333.333/0001-33", 20, "01");
    semItens("R5", "33.333.333/0001-33", 10, "55");
    // Its key is both lines': the table finds the one of day 10, made second.
    doc(OrigemLv::Recebido, "R5", "33.333.333/0001-33", 25, {itemLv("1.101", "17", "7", "7", "1,19")});
    doc(OrigemLv::Recebido, "R6", "1234567890123456789", 6, {itemLv("1.101", "17", "5", "5", "0,85")});
    doc(OrigemLv::Recebido, "R7", "", 7, {itemLv("1.101", "17", "6", "6", "1,02")});
    return docs;
}

std::vector<ContaLv> contasDeEntrada()
{
    std::vector<ContaLv> contas;
    for (const auto &[tipo, cod, cnpj, dia] :
         {std::tuple{TipoConta::Transp, "000010", "11.111.111/0001-11", 8},
          std::tuple{TipoConta::Telec, "X1", "44.444.444/0001-44", 2},
          std::tuple{TipoConta::Elet, "E1", "aa.555.555/0001-55", 28}}) {
        ContaLv c;
        c.tipo = tipo;
        c.codigo = QString::fromLatin1(cod);
        c.cnpj = QString::fromLatin1(cnpj);
        c.nome = QStringLiteral("CONTA ") + c.codigo;
        c.uf = QStringLiteral("CE");
        c.cfop = QStringLiteral("1.201");   // the CFOP of the first document's lines
        c.modelo = QStringLiteral("08");
        c.serie = QStringLiteral("U");
        c.serieNum = QStringLiteral("9");
        c.valor = Fixo(200);
        c.vrDescont = Fixo(20);
        c.baseICMS = Fixo(180);
        c.vrICMS = F("21,6");
        c.dtEmissao = QDate(2008, 3, 1);
        c.dtLivro = QDate(2008, 3, dia);
        contas.push_back(c);
    }

    return contas;
}

// The entry book's whole month gathered (issued and received items, received documents
// without items, bills) and put in numbered gives both tables, row by row, what booking each
// into the table, numbering the parties in their order and locating each line's party give:
// lines always appended (a document without items booked twice, on other days) and an item
// of their key finding the first of them in the table's order (not the first made), a bill
// with a document's number and party, a party in two letter cases, one that does not fit
// (its lines without a number), one without a CNPJ.  With the parties' table empty before the
// book and with a party already in it.
TEST_F(LivroLinhas, LivroDeEntradaJuntadoENumeradoIgualAoDaTabela)
{
    const std::vector<DocLv> docs = documentosDeEntrada();
    const std::vector<ContaLv> contas = contasDeEntrada();
    auto lanca = [&] {
        for (const DocLv &d : docs)
            ASSERT_TRUE(livro::LancaDocumento(d, QStringLiteral("01"))) << qPrintable(d.codigo);
        for (const ContaLv &c : contas)
            ASSERT_TRUE(livro::LancaConta(c)) << qPrintable(c.codigo);
    };
    auto tabela = [](db::TabelaMemoria &t) { return linhasDe(t); };
    db::TabelaMemoria &part = *TabelasFiscaisDaExecucao().CDSLvPart;

    for (const bool comParteAntes : {false, true}) {
        SCOPED_TRACE(comParteAntes ? "com uma parte antes" : "tabela de partes vazia");
        auto parteAntes = [&] {
            if (comParteAntes) {
                ASSERT_TRUE(IncLvPart(QStringLiteral("33.333.333/0001-33"), QStringLiteral("06.9"),
                                      QStringLiteral("JÁ ESTAVA"), QStringLiteral("PI")));
            }
        };
        TabelasFiscaisDaExecucao().esvaziaTodas();
        msgs.limpa();
        // Each line booked into the table; the parties numbered in their order, each line given
        // the number of the party its CNPJ finds.
        parteAntes();
        lanca();
        int n = 0;
        for (part.first(); !part.eof(); part.next()) {
            part.edit();
            part.campo(QStringLiteral("CodCNPJ")).setAsInteger(++n);
            part.post();
        }
        for (livro().first(); !livro().eof(); livro().next())
            if (part.locate(QStringLiteral("CNPJ"), {texto("CNPJ")}, db::LocSemCaixa)) {
                livro().edit();
                livro().campo(QStringLiteral("CodCNPJ")).setAsInteger(part.campo(QStringLiteral("CodCNPJ")).asInteger());
                livro().post();
            }
        const QStringList linhasNaTabela = tabela(livro()), partesNaTabela = tabela(part);
        const QStringList mensagensNaTabela = msgs.textos();
        msgs.limpa();

        TabelasFiscaisDaExecucao().esvaziaTodas();
        parteAntes();
        {
            livro::LinhasDoLivro juntas;
            lanca();
            EXPECT_EQ(livro().recordCount() + part.recordCount(), comParteAntes ? 1 : 0) << "nada nas tabelas antes de gravar";
            juntas.gravaNumerada();
        }
        EXPECT_EQ(tabela(livro()), linhasNaTabela);
        EXPECT_EQ(tabela(part), partesNaTabela);
        EXPECT_EQ(msgs.textos(), mensagensNaTabela);

        // What the cases are there for.
        EXPECT_EQ(mensagensNaTabela.size(), 1);   // the party that does not fit
        EXPECT_EQ(partesNaTabela.size(), 6);
        EXPECT_EQ(partesNaTabela.filter(QStringLiteral("CNPJ=QString:Zz.222")).size(), 1);
        const QStringList r5 = linhasNaTabela.filter(QStringLiteral("CodDF=QString:R5|"));
        ASSERT_EQ(r5.size(), 2);
        // The line of day 20 as it was; the one of day 10 took the item (and its day).
        EXPECT_TRUE(r5[0].contains(QStringLiteral("VrContabil=vx::Fixo:100|")) && r5[0].contains(QStringLiteral("DiaC=QString:20|")))
            << qPrintable(r5[0]);
        EXPECT_TRUE(r5[1].contains(QStringLiteral("VrContabil=vx::Fixo:107|")) && r5[1].contains(QStringLiteral("DiaC=QString:25|")))
            << qPrintable(r5[1]);
        // The document and the bill of one party, one number.
        const QStringList de10 = linhasNaTabela.filter(QStringLiteral("CodDF=QString:000010|CodCNPJ=int:"));
        ASSERT_EQ(de10.size(), 2);
        EXPECT_EQ(de10[0].section(QLatin1Char('|'), 1, 1), de10[1].section(QLatin1Char('|'), 1, 1));
        EXPECT_EQ(linhasNaTabela.filter(QStringLiteral("CodCNPJ=<nulo>")).size(), 1);
        EXPECT_EQ(partesNaTabela.filter(QStringLiteral("Nome=QString:JÁ ESTAVA|")).size(), comParteAntes ? 1 : 0);
    }
}

} // namespace
} // namespace vx::teste
