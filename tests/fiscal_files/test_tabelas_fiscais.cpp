// The fiscal working tables: the day of a date, the parties and products kept by their
// keys in any letter case, the ICMS code a product keeps, and texts longer than their
// fields (keys refused, other texts cut).

#include "core/db/campo.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "support/gravador_mensagens.h"

#include <gtest/gtest.h>

#include <QCollator>

#include <algorithm>
#include <cstring>

namespace vx::teste {
namespace {

class TabelasTrabalho : public ::testing::Test {
protected:
    void SetUp() override { TabelasFiscaisDaExecucao().esvaziaTodas(); }
    db::TabelaMemoria &produtos() { return *TabelasFiscaisDaExecucao().CDSDFItem; }
    db::TabelaMemoria &partes() { return *TabelasFiscaisDaExecucao().CDSLvPart; }
    QString produto(const QString &cod, const char *campo)
    {
        EXPECT_TRUE(produtos().locate(QStringLiteral("CodProd"), {cod}, db::LocSemCaixa)) << cod.toStdString();
        return produtos().campo(QLatin1String(campo)).asString();
    }
    GravadorMensagens msgs;
};

TEST(TabelasDiaData, DiaDoMesOuZeros)
{
    const std::pair<const char *, const char *> casos[] = {
        {"31/12/2008", "31"}, {"05/03/2008", "05"}, {"1/2/08", "01"}, {"", "00"},
        {"xx", "00"},         {"31/02/2008", "00"}, {"  /  /    ", "00"},
    };
    for (const auto &[data, dia] : casos)
        EXPECT_EQ(DiaData(QString::fromLatin1(data)), QString::fromLatin1(dia)) << data;
}

TEST_F(TabelasTrabalho, ParteFicaComOPrimeiroNomeEUmaLinhaPorCNPJEmQualquerCaixa)
{
    ASSERT_TRUE(IncLvPart(QStringLiteral("ab1"), QStringLiteral("06.1"), QStringLiteral("PRIMEIRO"), QStringLiteral("CE")));
    ASSERT_TRUE(IncLvPart(QStringLiteral("AB1"), QStringLiteral("06.2"), QStringLiteral("SEGUNDO"), QStringLiteral("PE")));
    ASSERT_TRUE(IncLvPart(QStringLiteral("12.345.678/0001-95"), QString(), QStringLiteral("OUTRO"), QStringLiteral("SP")));
    EXPECT_EQ(partes().recordCount(), 2);
    ASSERT_TRUE(partes().locate(QStringLiteral("CNPJ"), {QStringLiteral("AB1")}, db::LocSemCaixa));
    EXPECT_EQ(partes().campo(QStringLiteral("Nome")).asString(), QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(partes().campo(QStringLiteral("CGF")).asString(), QStringLiteral("06.1"));
    EXPECT_EQ(partes().campo(QStringLiteral("UF")).asString(), QStringLiteral("CE"));
    EXPECT_TRUE(msgs.vazio());
}

// The product's ICMS code: "01" once seen stays; any other code is replaced by the latest.
TEST_F(TabelasTrabalho, CodigoIcmsDoProduto)
{
    const std::pair<std::vector<const char *>, const char *> casos[] = {
        {{"01", "02"}, "01"}, {{"02", "01"}, "01"}, {{"02", "03"}, "03"},
        {{"03", "02"}, "02"}, {{"02", "01", "03"}, "01"},
    };
    for (const auto &[codigos, final] : casos) {
        produtos().esvazia();
        for (const char *c : codigos)
            ASSERT_TRUE(IncProdDFItem(QStringLiteral("P1"), QStringLiteral("SOLA"), QStringLiteral("UN"), QString::fromLatin1(c)));
        EXPECT_EQ(produto(QStringLiteral("P1"), "CodICMS"), QString::fromLatin1(final)) << codigos.size();
    }
}

TEST_F(TabelasTrabalho, ProdutoPorCodigoEmQualquerCaixaEDescricaoEmBranco)
{
    ASSERT_TRUE(IncProdDFItem(QStringLiteral("ab1"), QStringLiteral("SOLA"), QStringLiteral("UN"), QStringLiteral("02")));
    // A blank description leaves the product as it is (not even the code changes).
    ASSERT_TRUE(IncProdDFItem(QStringLiteral("AB1"), QStringLiteral("   "), QStringLiteral("KG"), QStringLiteral("03")));
    EXPECT_EQ(produtos().recordCount(), 1);
    EXPECT_EQ(produto(QStringLiteral("AB1"), "Prod"), QStringLiteral("SOLA"));
    EXPECT_EQ(produto(QStringLiteral("AB1"), "Unid"), QStringLiteral("UN"));
    EXPECT_EQ(produto(QStringLiteral("AB1"), "CodICMS"), QStringLiteral("02"));
    // With a description the same product is rewritten.
    ASSERT_TRUE(IncProdDFItem(QStringLiteral("AB1"), QStringLiteral("SOLA PU"), QStringLiteral("PR"), QStringLiteral("03")));
    EXPECT_EQ(produtos().recordCount(), 1);
    EXPECT_EQ(produto(QStringLiteral("ab1"), "CodProd"), QStringLiteral("AB1"));
    EXPECT_EQ(produto(QStringLiteral("ab1"), "Prod"), QStringLiteral("SOLA PU"));
    EXPECT_EQ(produto(QStringLiteral("ab1"), "CodICMS"), QStringLiteral("03"));
    EXPECT_EQ(produtos().campo(QStringLiteral("Tipo")).asInteger(), 1);
    // A new product with a blank description is added all the same.
    ASSERT_TRUE(IncProdDFItem(QStringLiteral("Z9"), QString(), QStringLiteral("UN"), QStringLiteral("01")));
    EXPECT_EQ(produtos().recordCount(), 2);
    EXPECT_EQ(produto(QStringLiteral("Z9"), "Prod"), QString());
}

// Non-key texts are cut to their fields; a key that does not fit is refused with a message
// and the table stays as it was, so two codes sharing their first characters never merge.
TEST_F(TabelasTrabalho, TextoMaiorQueOCampo)
{
    ASSERT_TRUE(IncProdDFItem(QStringLiteral("P1"), QString(70, QLatin1Char('D')), QStringLiteral("PCT"), QStringLiteral("01")));
    EXPECT_EQ(produto(QStringLiteral("P1"), "Unid"), QStringLiteral("PC"));
    EXPECT_EQ(produto(QStringLiteral("P1"), "Prod"), QString(60, QLatin1Char('D')));
    ASSERT_TRUE(IncLvPart(QStringLiteral("1"), QString(), QString(60, QLatin1Char('N')), QStringLiteral("CE")));
    ASSERT_TRUE(partes().locate(QStringLiteral("CNPJ"), {QStringLiteral("1")}));
    EXPECT_EQ(partes().campo(QStringLiteral("Nome")).asString().size(), 50);
    EXPECT_TRUE(msgs.vazio());

    const QString codigo30 = QString(30, QLatin1Char('C'));
    ASSERT_TRUE(IncProdDFItem(codigo30, QStringLiteral("A"), QStringLiteral("UN"), QStringLiteral("01")));
    EXPECT_FALSE(teste::Mostrado(IncProdDFItem(codigo30 + QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("UN"), QStringLiteral("02"))));
    EXPECT_EQ(produtos().recordCount(), 2);
    EXPECT_EQ(produto(codigo30, "Prod"), QStringLiteral("A"));
    EXPECT_EQ(msgs.unica(), QStringLiteral("O código do produto \"%1X\" tem mais de 30 caracteres e não pode ser incluído.").arg(codigo30));
    msgs.limpa();
    EXPECT_FALSE(IncLvPart(QString(19, QLatin1Char('9')), QString(), QStringLiteral("X"), QStringLiteral("CE")));
    EXPECT_EQ(partes().recordCount(), 1);
    EXPECT_EQ(msgs.mensagens().size(), 1);
}

// A generation's items put in through ProdutosDosItens leave the product table exactly as
// IncProdDFItem called for every item does: repeats, the same code in another letter case
// (and back), a blank description, "01" kept, a code that does not fit (refused each time).
TEST_F(TabelasTrabalho, ProdutosDosItensComoUmaChamadaPorItem)
{
    struct Item {
        const char *cod, *prod, *unid, *icms;
    };
    const QString longo = QString(31, QLatin1Char('L'));
    const std::vector<std::vector<Item>> sequencias = {
        {{"P1", "SOLA", "UN", "02"}, {"P1", "SOLA", "UN", "02"}, {"P2", "SALTO", "PR", "03"}, {"P1", "SOLA", "UN", "02"}},
        {{"ab1", "SOLA", "UN", "02"}, {"AB1", "SOLA", "UN", "02"}, {"ab1", "SOLA", "UN", "02"}, {"AB1", "SOLA", "UN", "02"}},
        {{"P1", "SOLA", "UN", "02"}, {"P1", "   ", "KG", "03"}, {"P1", "SOLA", "UN", "02"}, {"P1", "SOLA PU", "UN", "02"},
         {"P1", "SOLA", "UN", "02"}},
        {{"P1", "SOLA", "UN", "01"}, {"P1", "SOLA", "UN", "02"}, {"P1", "SOLA", "UN", "01"}, {"P1", "SOLA", "UN", "02"}},
        {{"P1", "", "UN", "02"}, {"P1", "", "UN", "02"}, {"p1", "COURO", "KG", "03"}, {"P1", "", "UN", "02"}},
        {{"", "SEM CODIGO", "UN", "02"}, {"", "SEM CODIGO", "UN", "02"}, {"P3", "X", "UN", "04"}, {"", "OUTRO", "UN", "02"}},
    };
    // Every row of the table, every field, in the table's order.
    auto conteudo = [this] {
        QStringList linhas;
        for (produtos().first(); !produtos().eof(); produtos().next()) {
            QStringList l;
            for (const char *c : {"CodProd", "Prod", "Unid", "Tipo", "NCM", "CodICMS"})
                l << produtos().campo(QLatin1String(c)).asString();
            linhas << l.join(QLatin1Char('|'));
        }
        return linhas;
    };
    for (size_t n = 0; n < sequencias.size(); ++n) {
        SCOPED_TRACE(n);
        for (const bool comLongo : {false, true}) {
            std::vector<Item> seq = sequencias[n];
            const QByteArray l = longo.toLatin1();
            if (comLongo) {
                seq.insert(seq.begin() + 1, Item{l.constData(), "A", "UN", "02"});
                seq.push_back(Item{l.constData(), "A", "UN", "02"});
            }
            std::vector<bool> umPorItem, lembrando;
            produtos().esvazia();
            for (const Item &i : seq)
                umPorItem.push_back(bool(IncProdDFItem(QString::fromLatin1(i.cod), QString::fromLatin1(i.prod),
                                                       QString::fromLatin1(i.unid), QString::fromLatin1(i.icms))));
            const QStringList esperado = conteudo();
            produtos().esvazia();
            ProdutosDosItens p;
            for (const Item &i : seq)
                lembrando.push_back(bool(p.inclui(QString::fromLatin1(i.cod), QString::fromLatin1(i.prod),
                                                  QString::fromLatin1(i.unid), QString::fromLatin1(i.icms))));
            EXPECT_EQ(conteudo(), esperado) << comLongo;
            EXPECT_EQ(lembrando, umPorItem) << comLongo;
            if (comLongo) {
                EXPECT_FALSE(umPorItem[1]);
            }
        }
    }
}

// A generation's products gathered and put in once leave the product table exactly as
// IncProdDFItem called for every item from an empty table does, rows and their order: the same
// code in another letter case, a repeated product with other values, a blank description,
// "01" kept, a code that does not fit, a null code or description, descriptions equal in any
// letter case or once cut (ties go by the code, then by the order the products first came),
// accented letters beside the plain ones.
TEST_F(TabelasTrabalho, ProdutosDaGeracaoComoUmaChamadaPorItem)
{
    struct Item {
        QString cod, prod, unid, icms;
    };
    auto L = [](const char *t) { return QString::fromUtf8(t); };
    const QString longo = QString(31, QLatin1Char('L'));
    const QString desc60 = QString(60, QLatin1Char('D'));
    const std::vector<std::vector<Item>> sequencias = {
        {{L("P1"), L("SOLA"), L("UN"), L("02")}, {L("P1"), L("SOLA"), L("UN"), L("02")}, {L("P2"), L("SALTO"), L("PR"), L("03")},
         {L("p1"), L("ÁGUA"), L("KG"), L("04")}},
        {{L("ab1"), L("SOLA"), L("UN"), L("02")}, {L("AB1"), L("COURO"), L("UN"), L("02")}, {L("ab1"), L("   "), L("M2"), L("03")},
         {L("Ab1"), L("SOLA"), L("UN"), L("02")}},
        {{L("P1"), L("SOLA"), L("UN"), L("01")}, {L("P1"), L("SOLA"), L("UN"), L("02")}, {L("P2"), L("SOLA"), L("UN"), L("01x")},
         {L("P2"), L("SOLA"), L("UN"), L("03")}, {L("P3"), L("sola"), L("UN"), L("02")}, {L("P4"), L("SOLA"), L("UN"), L("02")},
         {L("P4"), L("SOLA"), L("UN"), L("01")}, {L("P4"), L("SOLA"), L("UN"), L("03")}, {L("P5"), L("X"), L("UN"), L("03")},
         {L("P5"), L("X"), L("UN"), L("02")}},
        {{L("B"), L("agua"), L("UN"), L("02")}, {L("A"), L("ÁGUA"), L("UN"), L("02")}, {L("C"), L("Água"), L("UN"), L("02")},
         {L("a2"), L("AGUA"), L("UN"), L("02")}, {L("D"), L("ABACATE"), L("UNIDADE"), L("02")}, {L("é"), L("AGUA"), L("UN"), L("02")},
         {L("E"), L("AGUA"), L("UN"), L("02")}},
        {{L("Z"), desc60 + L("B"), L("UN"), L("02")}, {L("Y"), desc60 + L("A"), L("UN"), L("02")}, {L("Y"), desc60, L("KG"), L("02")},
         {L("X"), desc60 + L("C"), L("UN"), L("02")}},
        {{QString(), L("SEM CODIGO"), L("UN"), L("02")}, {L(""), L("VAZIO"), L("UN"), L("02")}, {QString(), L("OUTRO"), L("KG"), L("03")},
         {L("P1"), QString(), L("UN"), L("02")}, {L("P2"), L(""), L("UN"), L("02")}, {L("P3"), L("A"), QString(), QString()},
         {L("P1"), L("B"), L("UN"), L("02")}},
        {{longo, L("A"), L("UN"), L("02")}, {L("P1"), L("SOLA"), L("UN"), L("02")}, {longo, L("B"), L("UN"), L("02")}},
        {{L("A1"), L("SOLA 10"), L("UN"), L("02")}, {L("A2"), L("SOLA 9"), L("UN"), L("02")}, {L("A3"), L("SOLA"), L("UN"), L("02")},
         {L("A4"), L("SOLA1"), L("UN"), L("02")}, {L("A5"), L("sola 1"), L("UN"), L("02")}, {L("A6"), L("SOLA  1"), L("UN"), L("02")},
         {L("A7"), L("2 SOLA"), L("UN"), L("02")}, {L("A8"), L(" SOLA"), L("UN"), L("02")}, {L("A9"), L("Sola 1"), L("UN"), L("02")},
         {L("b0"), L("SOLA 1"), L("UN"), L("02")}, {L("A0"), L("SOLAZ"), L("UN"), L("02")}, {L("A10"), L(""), L("UN"), L("02")}},
        {},
    };
    auto conteudo = [this] {
        QStringList linhas;
        for (produtos().first(); !produtos().eof(); produtos().next()) {
            QStringList l;
            for (const char *c : {"CodProd", "Prod", "Unid", "Tipo", "NCM", "CodICMS"})
                l << (produtos().campo(QLatin1String(c)).isNull() ? QStringLiteral("<nulo>")
                                                                   : produtos().campo(QLatin1String(c)).asString());
            linhas << l.join(QLatin1Char('|'));
        }
        return linhas;
    };
    for (size_t n = 0; n < sequencias.size(); ++n) {
        SCOPED_TRACE(n);
        const std::vector<Item> &seq = sequencias[n];
        std::vector<bool> umPorItem, reunidos;
        produtos().esvazia();
        for (const Item &i : seq)
            umPorItem.push_back(bool(IncProdDFItem(i.cod, i.prod, i.unid, i.icms)));
        const QStringList esperado = conteudo();
        // Something left from before is not kept: the generation's table starts empty.
        ASSERT_TRUE(IncProdDFItem(L("VELHO"), L("RESTO"), L("UN"), L("02")));
        ProdutosDaGeracao p;
        for (const Item &i : seq)
            reunidos.push_back(bool(p.inclui(i.cod, i.prod, i.unid, i.icms)));
        p.poeNaTabela();
        EXPECT_EQ(conteudo(), esperado);
        EXPECT_EQ(reunidos, umPorItem);
        // The table is the same to a look-up by code in any letter case.
        for (const Item &i : seq)
            if (i.cod.size() <= 30 && !i.cod.isNull()) {
                EXPECT_TRUE(produtos().locate(QStringLiteral("CodProd"), {i.cod.toLower()}, db::LocSemCaixa)) << i.cod.toStdString();
            }
    }
}

// The plain order stands for the collation on texts of ASCII letters, digits and spaces:
// every pair of a few hundred such texts (prefixes, letter case, spaces and digits among
// letters) compares as the fiscal tables' collation compares it; any other character is left
// to the collation.
TEST(OrdemSimples, ComoAColacaoDasTabelasFiscais)
{
    QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    colacao.setCaseSensitivity(Qt::CaseInsensitive);
    const QString alfabeto = QStringLiteral(" 0129AaBbMmYZz");
    std::vector<QString> textos{QString(), QStringLiteral("SOLA"), QStringLiteral("sola"), QStringLiteral("SOLA "),
                                QStringLiteral("SOLA 1"), QStringLiteral("SOLA10"), QStringLiteral("SOLA 9")};
    quint32 semente = 12345;
    for (int n = 0; n < 300; ++n) {
        QString t;
        semente = semente * 1103515245u + 12345u;
        const int tamanho = int((semente >> 16) % 7);
        for (int k = 0; k < tamanho; ++k) {
            semente = semente * 1103515245u + 12345u;
            t += alfabeto.at(int((semente >> 16) % quint32(alfabeto.size())));
        }
        textos.push_back(t);
    }
    std::vector<QByteArray> chaves(textos.size());
    for (size_t i = 0; i < textos.size(); ++i)
        ASSERT_TRUE(OrdemSimplesDaColacao(textos[i], chaves[i])) << textos[i].toStdString();
    auto sinal = [](int x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); };
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = 0; j < textos.size(); ++j) {
            const QByteArray &a = chaves[i], &b = chaves[j];
            const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
            const int simples = c != 0 ? c : int(a.size()) - int(b.size());
            ASSERT_EQ(sinal(simples), sinal(colacao.compare(textos[i], textos[j])))
                << '"' << textos[i].toStdString() << "\" \"" << textos[j].toStdString() << '"';
        }
    QByteArray k;
    for (const char *outro : {"ÁGUA", "SOLA-1", "SOLA.", "N\xC2\xBA 1", "A_B", "A\tB"})
        EXPECT_FALSE(OrdemSimplesDaColacao(QString::fromUtf8(outro), k)) << outro;
}

// A generation that stops half way (a refused code, an exception) leaves in the table the
// products it had gathered, as the item-by-item filling did; one put in already is not
// put in again over what came after.
TEST_F(TabelasTrabalho, ProdutosDaGeracaoPostosAoTerminar)
{
    {
        ProdutosDaGeracao p;
        ASSERT_TRUE(p.inclui(QStringLiteral("P2"), QStringLiteral("SALTO"), QStringLiteral("PR"), QStringLiteral("03")));
        ASSERT_TRUE(p.inclui(QStringLiteral("P1"), QStringLiteral("SOLA"), QStringLiteral("UN"), QStringLiteral("02")));
        msgs.limpa();
        EXPECT_FALSE(p.inclui(QString(31, QLatin1Char('L')), QStringLiteral("A"), QStringLiteral("UN"), QStringLiteral("02")));
        EXPECT_EQ(produtos().recordCount(), 0);
    }
    EXPECT_EQ(produtos().recordCount(), 2);
    EXPECT_EQ(produto(QStringLiteral("p1"), "Prod"), QStringLiteral("SOLA"));
    EXPECT_EQ(produto(QStringLiteral("P2"), "CodICMS"), QStringLiteral("03"));

    {
        ProdutosDaGeracao p;
        ASSERT_TRUE(p.inclui(QStringLiteral("P3"), QStringLiteral("COURO"), QStringLiteral("M2"), QStringLiteral("02")));
        p.poeNaTabela();
        ASSERT_TRUE(IncProdDFItem(QStringLiteral("P4"), QStringLiteral("LINHA"), QStringLiteral("UN"), QStringLiteral("02")));
    }
    EXPECT_EQ(produtos().recordCount(), 2);
    EXPECT_EQ(produto(QStringLiteral("P4"), "Prod"), QStringLiteral("LINHA"));
}

// From the item on which a dataset stands (without the fiscal data module the unit is kept).
TEST_F(TabelasTrabalho, ProdutoDoItemDeUmConjunto)
{
    db::TabelaMemoria item;
    for (const char *c : {"CodProd", "Prod", "Unid", "CodICMS"})
        item.adicionaCampo(QLatin1String(c), db::TipoCampo::Texto, 40);
    item.cria();
    item.append();
    item.campo(QStringLiteral("CodProd")).setAsString(QStringLiteral("M1"));
    item.campo(QStringLiteral("Prod")).setAsString(QStringLiteral("COURO"));
    item.campo(QStringLiteral("Unid")).setAsString(QStringLiteral("M2"));
    item.campo(QStringLiteral("CodICMS")).setAsString(QStringLiteral("02"));
    item.post();
    ASSERT_TRUE(IncProdDFItem(item));
    EXPECT_EQ(produto(QStringLiteral("m1"), "Prod"), QStringLiteral("COURO"));
    EXPECT_EQ(produto(QStringLiteral("m1"), "Unid"), QStringLiteral("M2"));
    EXPECT_EQ(produto(QStringLiteral("m1"), "CodICMS"), QStringLiteral("02"));
}

TEST_F(TabelasTrabalho, OrdemDosIndices)
{
    db::TabelaMemoria &p = produtos();
    for (const char *cod : {"B", "A", "C"})
        ASSERT_TRUE(IncProdDFItem(QString::fromLatin1(cod), cod[0] == 'C' ? QStringLiteral("AREIA") : QStringLiteral("SOLA"),
                                  QStringLiteral("UN"), QStringLiteral("01")));
    QStringList ordem;
    for (p.first(); !p.eof(); p.next())
        ordem << p.campo(QStringLiteral("CodProd")).asString();
    EXPECT_EQ(ordem, (QStringList{"C", "A", "B"}));

    // Book rows by day, document, then ICMS before IPI.
    db::TabelaMemoria &l = *TabelasFiscaisDaExecucao().CDSLvEntSaida;
    const std::tuple<const char *, const char *, const char *> linhas[] = {
        {"05", "10", "IPI"}, {"05", "10", "ICMS"}, {"03", "20", "ICMS"}, {"05", "09", "IPI"}};
    for (const auto &[dia, doc, imposto] : linhas) {
        l.append();
        l.campo(QStringLiteral("DiaC")).setAsString(QString::fromLatin1(dia));
        l.campo(QStringLiteral("CodDF")).setAsString(QString::fromLatin1(doc));
        l.campo(QStringLiteral("ICMS_IPI")).setAsString(QString::fromLatin1(imposto));
        l.campo(QStringLiteral("VrContabil")).setAsFixo(Fixo::deTexto(QStringLiteral("1234,5")));
        l.post();
    }
    QStringList lidas;
    for (l.first(); !l.eof(); l.next())
        lidas << l.campo(QStringLiteral("DiaC")).asString() + QLatin1Char('/') + l.campo(QStringLiteral("CodDF")).asString() +
                     QLatin1Char('/') + l.campo(QStringLiteral("ICMS_IPI")).asString();
    EXPECT_EQ(lidas, (QStringList{"03/20/ICMS", "05/09/IPI", "05/10/ICMS", "05/10/IPI"}));
    EXPECT_EQ(l.textoCampo(QStringLiteral("VrContabil")), QStringLiteral("1.234,50"));
}

} // namespace
} // namespace vx::teste
