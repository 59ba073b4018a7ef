#include "core/db/tabela_memoria.h"
#include "core/db/fixo.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QDate>

#include <algorithm>
#include <random>

using namespace vx;
using namespace vx::db;

namespace {

// Names in the order the table walks them.
QStringList ordem(TabelaMemoria &t, const char *campo = "NOME")
{
    QStringList r;
    for (t.first(); !t.eof(); t.next())
        r << t.campo(QString::fromUtf8(campo)).asString();
    return r;
}

class TabelaMemoriaTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.adicionaCampo(QStringLiteral("UF"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("DATA"), TipoCampo::Data);
        t.adicionaIndice(QStringLiteral("PorNome"), QStringLiteral("NOME"));
        t.adicionaIndice(QStringLiteral("PorUfValorDesc"), QStringLiteral("UF;VALOR"), QStringLiteral("VALOR"));
        t.cria();
        struct L { const char *uf, *nome, *valor, *data; };
        const L linhas[] = {
            {"CE", "Zélia", "10", "01/02/2024"},
            {"SP", "ávila", "5,5", "02/02/2024"},
            {"CE", "Bruno", "30", "03/02/2024"},
            {"SP", "Álvaro", "7", "04/02/2024"},
            {"CE", "bruna", "20", "05/02/2024"},
        };
        for (const L &l : linhas) {
            t.append();
            t.campo("UF").setAsString(QString::fromUtf8(l.uf));
            t.campo("NOME").setAsString(QString::fromUtf8(l.nome));
            t.campo("VALOR").setAsString(QString::fromUtf8(l.valor));
            t.campo("DATA").setAsString(QString::fromUtf8(l.data));
            t.post();
        }
    }
    TabelaMemoria t{QStringLiteral("cdsTeste")};
};


TEST_F(TabelaMemoriaTeste, OrdemDeChegadaEIndicesTrocaveis)
{
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(ordem(t), (QStringList{"Zélia", "ávila", "Bruno", "Álvaro", "bruna"}));
    t.setIndiceAtivo(QStringLiteral("PorNome"));
    // Without regard to case, accented letters beside their plain ones.
    EXPECT_EQ(ordem(t), (QStringList{"Álvaro", "ávila", "bruna", "Bruno", "Zélia"}));
    t.setIndiceAtivo(QStringLiteral("porufvalordesc"));
    EXPECT_EQ(ordem(t), (QStringList{"Bruno", "bruna", "Zélia", "Álvaro", "ávila"}));
    t.setIndiceAtivo(QString());
    EXPECT_EQ(ordem(t), (QStringList{"Zélia", "ávila", "Bruno", "Álvaro", "bruna"}));
    EXPECT_THROW(t.setIndiceAtivo(QStringLiteral("NaoExiste")), ErroBanco);
    EXPECT_EQ(t.indices(), (QStringList{"PorNome", "PorUfValorDesc"}));
}

TEST_F(TabelaMemoriaTeste, TrocarIndiceMantemORegistroEGravarReposiciona)
{
    t.setIndiceAtivo(QStringLiteral("PorNome"));
    ASSERT_TRUE(t.findKey({QStringLiteral("BRUNO")}));
    t.setIndiceAtivo(QStringLiteral("PorUfValorDesc"));
    EXPECT_EQ(t.campo("NOME").asString(), QStringLiteral("Bruno"));
    EXPECT_EQ(t.recNo(), 1);
    t.edit();
    t.campo("VALOR").setAsInteger(1);
    t.post();
    EXPECT_EQ(t.campo("NOME").asString(), QStringLiteral("Bruno"));   // stays on the moved row
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_EQ(ordem(t), (QStringList{"bruna", "Zélia", "Bruno", "Álvaro", "ávila"}));
    t.append();
    t.campo("UF").setAsString(QStringLiteral("AC"));
    t.campo("NOME").setAsString(QStringLiteral("Novo"));
    t.post();
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(TabelaMemoriaTeste, FindKeySemCaixaComChaveParcialDoIndice)
{
    EXPECT_THROW(t.findKey({QStringLiteral("x")}), ErroBanco);   // no active index
    t.setIndiceAtivo(QStringLiteral("PorUfValorDesc"));
    struct Caso { QVariantList chave; bool achou; const char *nome; };
    const Caso casos[] = {
        {{"ce"}, true, "Bruno"},                  // first row of the key prefix
        {{"CE", "20"}, true, "bruna"},
        {{"CE", QVariant::fromValue(Fixo(10))}, true, "Zélia"},
        {{"sp", 7}, true, "Álvaro"},
        {{"CE", 15}, false, nullptr},
        {{"RJ"}, false, nullptr},
        {{"SP", "abc"}, false, nullptr},
    };
    for (const Caso &c : casos) {
        t.last();
        EXPECT_EQ(t.findKey(c.chave), c.achou) << c.chave.value(0).toString().toStdString();
        if (c.achou)
            EXPECT_EQ(t.campo("NOME").asString(), QString::fromUtf8(c.nome));
        else
            EXPECT_EQ(t.recNo(), 5);
    }
    EXPECT_THROW(t.findKey({"CE", 1, 2}), ErroBanco);   // more values than key fields
    t.findNearest({"PA"});
    EXPECT_EQ(t.campo("NOME").asString(), QStringLiteral("Álvaro"));   // first SP row: highest value
    t.setIndiceAtivo(QStringLiteral("PorNome"));
    EXPECT_TRUE(t.findKey({QStringLiteral("ÁVILA")}));
    EXPECT_FALSE(t.findKey({QStringLiteral("AVILA")}));   // accents still count
    EXPECT_TRUE(t.locate(QStringLiteral("NOME"), {QStringLiteral("ÁLV")}, LocSemCaixa | LocParcial));
    EXPECT_EQ(t.campo("UF").asString(), QStringLiteral("SP"));
}

// A number field given a value of another type: text is read as typed (decimal comma or
// point), blank text empties the field, and text that is no number is refused, the field
// keeping what it held.
TEST_F(TabelaMemoriaTeste, CampoNumericoDeOutroTipo)
{
    struct Caso { const char *nome; QVariant v; bool nulo; qint64 bruto; };
    const Caso casos[] = {
        {"inteiro", QVariant(12), false, 120000},
        {"bigint", QVariant(qlonglong(-3)), false, -30000},
        {"double", QVariant(2.5), false, 25000},
        {"texto com virgula", QVariant(QStringLiteral("1.234,56")), false, 12345600},
        {"texto com ponto", QVariant(QStringLiteral("0.75")), false, 7500},
        {"texto em branco", QVariant(QStringLiteral("  ")), true, 0},
        {"nulo", QVariant(), true, 0},
    };
    t.first();
    t.edit();
    for (const Caso &c : casos) {
        t.campo("VALOR").setValor(c.v);
        EXPECT_EQ(t.campo("VALOR").isNull(), c.nulo) << c.nome;
        EXPECT_EQ(t.campo("VALOR").asFixo().bruto(), c.bruto) << c.nome;
    }
    t.campo("VALOR").setAsString(QStringLiteral("7"));
    for (const char *texto : {"abc", "1,2,3", "12a"}) {
        EXPECT_THROW(t.campo("VALOR").setAsString(QString::fromUtf8(texto)), ErroBanco) << texto;
        EXPECT_EQ(t.campo("VALOR").asFixo(), Fixo(7)) << texto;
    }
    t.cancel();
}

TEST_F(TabelaMemoriaTeste, TextoCortadoNoTamanhoEEsvazia)
{
    t.append();
    t.campo("UF").setAsString(QStringLiteral("RJX"));
    t.campo("NOME").setAsString(QStringLiteral("Nome comprido demais"));
    t.post();
    EXPECT_EQ(t.campo("UF").asString(), QStringLiteral("RJ"));
    EXPECT_EQ(t.campo("NOME").asString(), QStringLiteral("Nome compr"));
    EXPECT_EQ(t.campo("nome").tamanho(), 10);
    EXPECT_EQ(t.recordCount(), 6);
    t.esvazia();
    EXPECT_TRUE(t.active());
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.campo("NOME").isNull());
    t.append();
    t.campo("NOME").setAsString(QStringLiteral("depois"));
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    t.close();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_THROW(t.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 5), ErroBanco);
}

TEST_F(TabelaMemoriaTeste, ExcluirCancelarECamposCalculados)
{
    TabelaMemoria c;
    c.adicionaCampo(QStringLiteral("QUANT"), TipoCampo::Fixo);
    c.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Fixo);
    c.adicionaCalculado(QStringLiteral("VrTotal"), TipoCampo::Fixo);
    c.onCalcFields = [](TabelaMemoria &m) {
        m.campo("VrTotal").setAsFixo((m.campo("QUANT").asFixo() * m.campo("VALOR").asFixo()).arredonda(2));
    };
    c.cria();
    c.append();
    c.campo("QUANT").setAsString(QStringLiteral("3"));
    c.campo("VALOR").setAsString(QStringLiteral("1,555"));
    EXPECT_EQ(c.campo("VrTotal").asFixo(), Fixo::deTexto(QStringLiteral("4,67")));
    c.post();
    c.append();
    c.cancel();
    EXPECT_EQ(c.recordCount(), 1);
    c.deleteRecord();
    EXPECT_EQ(c.recordCount(), 0);
    EXPECT_THROW(c.deleteRecord(), ErroBanco);
}

TEST_F(TabelaMemoriaTeste, FonteDadosParaRelatorioECopia)
{
    FonteDados &f = t;
    EXPECT_EQ(f.nomesCampos(), (QStringList{"UF", "NOME", "VALOR", "DATA"}));
    t.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
    int n = 0;
    QStringList valores;
    EXPECT_TRUE(f.ativa());
    EXPECT_EQ(f.nomeFonte(), QStringLiteral("cdsTeste"));
    EXPECT_TRUE(f.temCampo(QStringLiteral("data")));
    EXPECT_FALSE(f.temCampo(QStringLiteral("outro")));
    for (f.primeiro(); !f.fimDados(); f.proximo()) {
        ++n;
        EXPECT_EQ(f.numeroRegistro(), n);
        valores << f.textoCampo(QStringLiteral("valor"));
    }
    EXPECT_EQ(n, f.quantidade());
    EXPECT_EQ(f.valorCampo(QStringLiteral("DATA")).toDate(), QDate(2024, 2, 5));
    EXPECT_EQ(valores, (QStringList{"10,00", "5,50", "30,00", "7,00", "20,00"}));

    TabelaMemoria copia;
    copia.copiaEstrutura(t);
    copia.cria();
    for (t.first(); !t.eof(); t.next())
        copia.acrescentaDe(t);
    EXPECT_EQ(copia.recordCount(), 5);
    copia.last();
    EXPECT_EQ(copia.campo("DATA").asDate(), QDate(2024, 2, 5));
    EXPECT_EQ(copia.campo("NOME").tamanho(), 10);
}

// Rows posted out of the active order wait at the end until a position is asked for; what
// any reader sees is the index order, with the cursor on the row just posted.
TEST(TabelaMemoriaOrdem, LinhasForaDeOrdemAparecemEmOrdemParaQuemLe)
{
    TabelaMemoria t(QStringLiteral("cdsOrdem"));
    t.adicionaCampo(QStringLiteral("N"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 10);
    t.adicionaIndice(QStringLiteral("PorN"), QStringLiteral("N"));
    t.setIndiceAtivo(QStringLiteral("PorN"));
    t.cria();
    auto acrescenta = [&t](int n) {
        t.append();
        t.campo(QStringLiteral("N")).setAsInteger(n);
        t.campo(QStringLiteral("NOME")).setAsString(QStringLiteral("n%1").arg(n));
        t.post();
    };
    auto numeros = [&t] {
        std::vector<int> r;
        for (t.first(); !t.eof(); t.next())
            r.push_back(t.campo(QStringLiteral("N")).asInteger());
        return r;
    };

    struct Caso {
        const char *descricao;
        std::vector<int> entrada;
    } casos[] = {
        {"already in order", {1, 2, 3, 4}},
        {"reversed", {9, 7, 5, 3, 1}},
        {"mixed with repeats", {5, 1, 5, 3, 2, 9, 0, 3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        t.esvazia();
        for (int n : c.entrada) {
            acrescenta(n);
            // The row just posted is current, at its place in the order.
            EXPECT_EQ(t.campo(QStringLiteral("N")).asInteger(), n);
        }
        std::vector<int> esperado = c.entrada;
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(numeros(), esperado);
    }

    // A position asked for right after a post: the row's place in the order.
    t.esvazia();
    for (int n : {10, 30, 20})
        acrescenta(n);
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.campo(QStringLiteral("NOME")).asString(), QStringLiteral("n20"));
    acrescenta(5);
    acrescenta(25);
    t.next();
    EXPECT_EQ(t.campo(QStringLiteral("N")).asInteger(), 30);   // the row after 25
    acrescenta(15);
    EXPECT_TRUE(t.findKey({20}));
    t.prior();
    EXPECT_EQ(t.campo(QStringLiteral("N")).asInteger(), 15);

    // A row inserted then cancelled, and a row deleted, while others wait at the end.
    acrescenta(1);
    t.append();
    t.campo(QStringLiteral("N")).setAsInteger(0);
    t.cancel();
    acrescenta(2);
    ASSERT_TRUE(t.findKey({25}));
    t.deleteRecord();
    EXPECT_EQ(numeros(), (std::vector<int>{1, 2, 5, 10, 15, 20, 30}));

    // A key changed in the middle moves the row.
    ASSERT_TRUE(t.findKey({10}));
    t.edit();
    t.campo(QStringLiteral("N")).setAsInteger(40);
    t.post();
    EXPECT_EQ(t.recNo(), 7);
    EXPECT_EQ(numeros(), (std::vector<int>{1, 2, 5, 15, 20, 30, 40}));
}

TEST(TabelaMemoriaOrdem, CemMilLinhasEmOrdemInversa)
{
    // Filling a large table against its index order stays a matter of one sort.
    TabelaMemoria t(QStringLiteral("cdsGrande"));
    t.adicionaCampo(QStringLiteral("N"), TipoCampo::Inteiro);
    t.adicionaIndice(QStringLiteral("PorN"), QStringLiteral("N"));
    t.setIndiceAtivo(QStringLiteral("PorN"));
    t.cria();
    const int total = 100000;
    for (int n = total; n > 0; --n) {
        t.append();
        t.campo(QStringLiteral("N")).setAsInteger(n);
        t.post();
    }
    EXPECT_EQ(t.recordCount(), total);
    t.first();
    EXPECT_EQ(t.campo(QStringLiteral("N")).asInteger(), 1);
    t.last();
    EXPECT_EQ(t.campo(QStringLiteral("N")).asInteger(), total);
    EXPECT_TRUE(t.findKey({54321}));
    EXPECT_EQ(t.recNo(), 54321);
}

// The walk order of an index against a comparison of the rows field by field (Portuguese
// collation without regard to case, nulls first, descending fields reversed, arrival last),
// for several kinds of field: texts equal to the collation though spelt apart ("bruna",
// "BRUNA"), accented names, nulls and empty texts, repeated numbers, real numbers and dates.
// Each order is reached three ways: the index chosen on a full table, rows posted against
// the order (waiting together at the end), and a few rows posted out of order after many in
// order.
TEST(TabelaMemoriaOrdem, OrdemDoIndiceComoAComparacaoCampoACampo)
{
    struct Linha {
        QVariant nome, n, r, d;
        int chegada;
    };
    const QVariant nomes[] = {QStringLiteral("bruna"), QStringLiteral("BRUNA"), QStringLiteral("Bruno"), QStringLiteral("ávila"),
                              QStringLiteral("Álvaro"), QStringLiteral("avila"), QStringLiteral("Zélia"), QStringLiteral("ção"),
                              QStringLiteral("Cao"), QString(), QStringLiteral("")};
    std::mt19937 sorte(7);
    auto sorteia = [&](int n) { return int(sorte() % unsigned(n)); };
    auto nova = [&](int chegada) {
        Linha l;
        l.nome = nomes[sorteia(int(std::size(nomes)))];
        l.n = sorteia(9) == 0 ? QVariant() : QVariant(sorteia(5) - 2);
        l.r = sorteia(9) == 0 ? QVariant() : QVariant(double(sorteia(7)) / 4);
        l.d = sorteia(9) == 0 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(sorteia(6)));
        l.chegada = chegada;
        return l;
    };
    const TipoCampo tipos[] = {TipoCampo::Texto, TipoCampo::Inteiro, TipoCampo::Real, TipoCampo::Data};
    const QCollator colacao = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    auto valor = [](const Linha &l, int f) { return f == 0 ? l.nome : f == 1 ? l.n : f == 2 ? l.r : l.d; };
    auto compara = [&](const QVariant &a, const QVariant &b, TipoCampo t) {
        if (t == TipoCampo::Texto && !a.isNull() && !b.isNull())
            return colacao.compare(a.toString(), b.toString());
        return ComparaValores(a, b, t, true);
    };
    struct Indice {
        const char *nome, *campos, *desc;
        std::vector<int> ordem;
        std::vector<bool> decrescente;
    } indices[] = {
        {"PorNome", "NOME", "", {0}, {false}},
        {"PorNomeNDesc", "NOME;N", "N", {0, 1}, {false, true}},
        {"PorDataRealNome", "D;R;NOME", "D;NOME", {3, 2, 0}, {true, false, true}},
        {"PorNRealDesc", "N;R", "R", {1, 2}, {false, true}},
    };
    auto esperado = [&](std::vector<Linha> linhas, const Indice &ix) {
        std::stable_sort(linhas.begin(), linhas.end(), [&](const Linha &a, const Linha &b) {
            for (size_t k = 0; k < ix.ordem.size(); ++k) {
                const int f = ix.ordem[k];
                const int r = compara(valor(a, f), valor(b, f), tipos[f]);
                if (r != 0)
                    return ix.decrescente[k] ? r > 0 : r < 0;
            }
            return a.chegada < b.chegada;
        });
        std::vector<int> r;
        for (const Linha &l : linhas)
            r.push_back(l.chegada);
        return r;
    };

    TabelaMemoria t(QStringLiteral("cdsOrdemCampos"));
    t.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 8);
    t.adicionaCampo(QStringLiteral("N"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("R"), TipoCampo::Real);
    t.adicionaCampo(QStringLiteral("D"), TipoCampo::Data);
    t.adicionaCampo(QStringLiteral("CHEGADA"), TipoCampo::Inteiro);
    for (const Indice &ix : indices)
        t.adicionaIndice(QString::fromLatin1(ix.nome), QString::fromLatin1(ix.campos), QString::fromLatin1(ix.desc));
    t.cria();
    auto acrescenta = [&](const Linha &l) {
        t.append();
        const char *campos[] = {"NOME", "N", "R", "D"};
        for (int f = 0; f < 4; ++f)
            if (!valor(l, f).isNull())
                t.campo(QString::fromLatin1(campos[f])).setValor(valor(l, f));
        t.campo(QStringLiteral("CHEGADA")).setAsInteger(l.chegada);
        t.post();
    };
    auto lidas = [&] {
        std::vector<int> r;
        for (t.first(); !t.eof(); t.next())
            r.push_back(t.campo(QStringLiteral("CHEGADA")).asInteger());
        return r;
    };

    std::vector<Linha> linhas;
    for (int i = 0; i < 400; ++i)
        linhas.push_back(nova(i));
    std::vector<int> chegada(linhas.size());
    for (size_t i = 0; i < chegada.size(); ++i)
        chegada[i] = int(i);
    for (const Indice &ix : indices) {
        SCOPED_TRACE(ix.nome);
        // Chosen on a full table, then back to the order of arrival.
        t.esvazia();
        t.setIndiceAtivo(QString());
        for (const Linha &l : linhas)
            acrescenta(l);
        t.setIndiceAtivo(QString::fromLatin1(ix.nome));
        EXPECT_EQ(lidas(), esperado(linhas, ix));
        t.setIndiceAtivo(QString());
        EXPECT_EQ(lidas(), chegada);

        // Posted with the index chosen.
        t.setIndiceAtivo(QString::fromLatin1(ix.nome));
        t.esvazia();
        for (const Linha &l : linhas)
            acrescenta(l);
        EXPECT_EQ(lidas(), esperado(linhas, ix));

        // A few more rows after the ones in order.
        std::vector<Linha> mais = linhas;
        for (int i = 0; i < 5; ++i)
            mais.push_back(nova(int(mais.size())));
        for (size_t i = linhas.size(); i < mais.size(); ++i)
            acrescenta(mais[i]);
        EXPECT_EQ(lidas(), esperado(mais, ix));
    }
}

// A table filled as the books and files fill theirs: locate a row by a field outside the
// active index; when found, add to it (now and then changing its index key), otherwise
// append; now and then delete a located row or walk the table.  The locates are answered
// from kept keys while rows wait out of order at the end: each must find the row a plain
// search in the walk order finds (the first match, letter case ignored, a null searched
// value matching a null or empty field), and the walk order and values must be those of
// the same operations worked out by hand.
TEST(TabelaMemoriaLocate, LocalizaEAcumulaComoABuscaSimples)
{
    TabelaMemoria t(QStringLiteral("cdsLocate"));
    t.adicionaCampo(QStringLiteral("ID"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("COD"), TipoCampo::Texto, 6);
    t.adicionaCampo(QStringLiteral("CNPJ"), TipoCampo::Texto, 18);
    t.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Fixo);
    t.adicionaIndice(QStringLiteral("PorCod"), QStringLiteral("COD"));
    t.setIndiceAtivo(QStringLiteral("PorCod"));
    t.cria();

    struct Linha {
        int id;
        QString cod;
        QVariant cnpj;   // as stored (null or text)
        int valor;
        int chegada;
    };
    std::vector<Linha> modelo;
    int chegada = 0, proximoId = 1;
    // The walk order: by code (upper-case letters and digits only, so plain comparison is
    // the table's order), then arrival.
    auto emOrdem = [&] {
        std::vector<Linha> r = modelo;
        std::stable_sort(r.begin(), r.end(), [](const Linha &a, const Linha &b) {
            return a.cod != b.cod ? a.cod < b.cod : a.chegada < b.chegada;
        });
        return r;
    };
    auto casa = [](const QVariant &campo, const QVariant &busca) {
        const bool vn = campo.isNull(), cn = !busca.isValid() || busca.isNull();
        if (cn)
            return vn || campo.toString().isEmpty();
        return !vn && campo.toString().compare(busca.toString(), Qt::CaseInsensitive) == 0;
    };
    auto esperado = [&](const QVariant &busca) {
        for (const Linha &l : emOrdem())
            if (casa(l.cnpj, busca))
                return l.id;
        return 0;
    };
    auto idAtual = [&] { return t.campo(QStringLiteral("ID")).asInteger(); };

    const QVariant buscas[] = {QStringLiteral("07.111/0001"), QStringLiteral("07.111/0001").toLower(), QStringLiteral("AB-2"),
                               QStringLiteral("ab-2"), QStringLiteral("x"), QStringLiteral("Ç-9"), QStringLiteral("ç-9"),
                               QVariant(QString()), QStringLiteral("")};
    std::mt19937 sorte(45);
    auto sorteia = [&](int n) { return int(sorte() % unsigned(n)); };
    auto codigo = [&] { return QStringLiteral("C%1").arg(sorteia(40), 2, 10, QLatin1Char('0')); };
    for (int passo = 0; passo < 3000; ++passo) {
        SCOPED_TRACE(passo);
        const QVariant busca = buscas[sorteia(int(std::size(buscas)))];
        const int quem = esperado(busca);
        const bool achou = t.locate(QStringLiteral("CNPJ"), {busca}, LocSemCaixa);
        ASSERT_EQ(achou, quem != 0);
        const int acao = sorteia(10);
        if (achou && acao != 4) {
            ASSERT_EQ(idAtual(), quem);
            auto it = std::find_if(modelo.begin(), modelo.end(), [&](const Linha &l) { return l.id == quem; });
            if (acao == 0 && passo % 2 == 0) {
                t.deleteRecord();
                modelo.erase(it);
                continue;
            }
            t.edit();
            t.campo(QStringLiteral("VALOR")).setAsFixo(t.campo(QStringLiteral("VALOR")).asFixo() + Fixo(1));
            ++it->valor;
            if (acao == 1) {   // its index key changes
                it->cod = codigo();
                t.campo(QStringLiteral("COD")).setAsString(it->cod);
            }
            t.post();
        } else {
            // Not found, or now and then a row more for a value already there (so that
            // several rows match and the first in the walk order must be found).
            t.append();
            Linha l{proximoId++, codigo(), QVariant(), 1, chegada++};
            t.campo(QStringLiteral("ID")).setAsInteger(l.id);
            t.campo(QStringLiteral("COD")).setAsString(l.cod);
            if (busca.isValid() && !busca.isNull())
                t.campo(QStringLiteral("CNPJ")).setAsString(busca.toString());
            t.campo(QStringLiteral("VALOR")).setAsFixo(Fixo(1));
            t.post();
            l.cnpj = t.campo(QStringLiteral("CNPJ")).valor();
            modelo.push_back(l);
        }
        // By the other kind of locate too (exact, by number).
        if (acao == 2 && !modelo.empty()) {
            const int id = modelo[size_t(sorteia(int(modelo.size())))].id;
            ASSERT_TRUE(t.locate(QStringLiteral("ID"), {id}));
            ASSERT_EQ(idAtual(), id);
        }
        if (acao == 3) {   // a walk: the rows in order
            std::vector<int> ids;
            for (t.first(); !t.eof(); t.next())
                ids.push_back(idAtual());
            std::vector<int> ordem;
            for (const Linha &l : emOrdem())
                ordem.push_back(l.id);
            ASSERT_EQ(ids, ordem);
        }
    }
    std::vector<std::pair<int, int>> lidos, feitos;
    for (t.first(); !t.eof(); t.next())
        lidos.emplace_back(idAtual(), int(t.campo(QStringLiteral("VALOR")).asFixo().parteInteira()));
    for (const Linha &l : emOrdem())
        feitos.emplace_back(l.id, l.valor);
    EXPECT_EQ(lidos, feitos);
    EXPECT_GT(t.recordCount(), 30);

    // Emptied, the kept keys go with the rows.
    t.esvazia();
    EXPECT_FALSE(t.locate(QStringLiteral("CNPJ"), {QStringLiteral("x")}, LocSemCaixa));
}

// A field asked by a name spelt in another case is the same field every time (the spelling
// is remembered for the next look-up): same values, same place, no field more, and a name
// that is not a field stays unknown however often it is asked.
TEST_F(TabelaMemoriaTeste, CampoPedidoEmOutraCaixaEhSempreOMesmo)
{
    const int campos = t.contagemCampos();
    const QStringList nomes{t.nomesCampos()};
    t.first();
    const QString primeiro = t.campo(QStringLiteral("NOME")).asString();
    ASSERT_FALSE(primeiro.isEmpty());
    for (int vez = 0; vez < 3; ++vez) {
        for (const char *nome : {"nome", "Nome", "NOME", "nOmE"}) {
            SCOPED_TRACE(nome);
            Campo *c = t.procuraCampo(QString::fromLatin1(nome));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c, &t.campo(QStringLiteral("NOME")));
            EXPECT_EQ(c->asString(), primeiro);
            EXPECT_EQ(t.indiceCampo(QString::fromLatin1(nome)), t.indiceCampo(QStringLiteral("NOME")));
        }
        EXPECT_EQ(t.procuraCampo(QStringLiteral("Sobrenome")), nullptr);
        EXPECT_EQ(t.procuraCampo(QStringLiteral("SOBRENOME")), nullptr);
    }
    EXPECT_EQ(t.contagemCampos(), campos);
    EXPECT_EQ(t.nomesCampos(), nomes);
    t.next();
    EXPECT_NE(t.campo(QStringLiteral("Nome")).asString(), primeiro);
    EXPECT_EQ(t.campo(QStringLiteral("Nome")).asString(), t.campo(QStringLiteral("NOME")).asString());
    // Written through one spelling, read through another.
    t.edit();
    t.campo(QStringLiteral("Valor")).setAsString(QStringLiteral("8"));
    t.post();
    EXPECT_EQ(t.campo(QStringLiteral("vAlOr")).asFixo(), Fixo(8));
}

// Rows loaded at once (Carga) leave the table as the same rows appended and posted one by
// one: the same values (texts cut to their fields, nulls, empty texts, accents, an invalid
// date as a null), in the same order, and the table then behaves the same: look-ups, an edit
// that moves a row, a new row posted, a key search.  Rows not vouched to be in order are put
// in place as posted ones are.
TEST(TabelaMemoriaCarga, MesmasLinhasQueUmPostPorLinha)
{
    struct L {
        const char *cod;   // nullptr: null
        int n;
        qint64 valor;      // ten-thousandths
        QDate data;
        const char *obs;
    };
    // In the order of the index COD;VALOR (Portuguese collation, any letter case; texts as
    // kept, cut to their field), ties in arrival order.
    const std::vector<L> emOrdem = {
        {nullptr, 1, 0, QDate(), "nulo"},
        {"", 2, -12345, QDate(2024, 1, 31), ""},
        {"abc", 3, 10000, QDate(2023, 12, 1), "ação"},
        {"ABC", 4, 10000, QDate(), nullptr},
        {"Ábd", 5, -1, QDate(2020, 2, 29), "x"},
        {"bola cheia de ar", 7, 5, QDate(2024, 6, 2), "cortado em dez"},
        {"bola cheia", 6, 999999999, QDate(2024, 6, 1), "texto longo que não tem tamanho"},
        {"zé", 8, 1, QDate(2001, 1, 1), "fim"},
    };
    auto novaTabela = [](const QString &nome) {
        auto t = std::make_unique<TabelaMemoria>(nome);
        t->adicionaCampo(QStringLiteral("COD"), TipoCampo::Texto, 10);
        t->adicionaCampo(QStringLiteral("N"), TipoCampo::Inteiro);
        t->adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Fixo);
        t->adicionaCampo(QStringLiteral("DATA"), TipoCampo::Data);
        t->adicionaCampo(QStringLiteral("OBS"), TipoCampo::Texto);
        t->adicionaIndice(QStringLiteral("PorCod"), QStringLiteral("COD;VALOR"));
        t->cria();
        t->setIndiceAtivo(QStringLiteral("PorCod"));
        return t;
    };
    auto texto = [](const char *s) { return s ? QString::fromUtf8(s) : QString(); };
    auto porPost = [&](TabelaMemoria &t, const std::vector<L> &linhas) {
        for (const L &l : linhas) {
            t.append();
            if (l.cod)
                t.campo("COD").setAsString(texto(l.cod));
            t.campo("N").setAsInteger(l.n);
            t.campo("VALOR").setAsFixo(Fixo::deBruto(l.valor));
            t.campo("DATA").setAsDate(l.data);
            t.campo("OBS").setAsString(texto(l.obs));
            t.post();
        }
    };
    auto porCarga = [&](TabelaMemoria &t, const std::vector<L> &linhas, bool ordenadas) {
        TabelaMemoria::Carga c(t);
        for (const L &l : linhas) {
            if (l.cod)
                c.texto(texto(l.cod));
            else
                c.nulo();
            c.inteiro(l.n);
            c.fixo(Fixo::deBruto(l.valor));
            c.data(l.data);
            c.texto(texto(l.obs));
            c.terminaLinha();
        }
        t.acrescentaCarga(c, ordenadas);
        EXPECT_EQ(c.linhas(), 0u);
    };
    // Every row as walked: each value, null or not, its type and text; and the fast reads.
    auto linhas = [](TabelaMemoria &t) {
        QStringList r;
        for (t.first(); !t.eof(); t.next()) {
            QString l;
            for (int i = 0; i < t.contagemCampos(); ++i) {
                const QVariant v = t.valor(i);
                l += QStringLiteral("%1:%2:%3|").arg(v.isNull() ? QStringLiteral("nulo") : QString(), v.typeName(),
                                                     t.campo(i).asString());
                EXPECT_EQ(t.textoAtual(i), t.campo(i).asString()) << i;
                if (t.tipoCampo(i) == TipoCampo::Fixo) {
                    EXPECT_EQ(t.fixoAtual(i), t.campo(i).asFixo()) << i;
                }
            }
            r << l;
        }
        return r;
    };
    std::vector<L> embaralhadas = emOrdem;
    std::mt19937 g(7);
    std::shuffle(embaralhadas.begin(), embaralhadas.end(), g);
    const struct {
        const char *caso;
        const std::vector<L> &carga;
        bool ordenadas;
    } casos[] = {{"em ordem", emOrdem, true}, {"fora de ordem", embaralhadas, false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        auto a = novaTabela(QStringLiteral("porPost"));
        auto b = novaTabela(QStringLiteral("porCarga"));
        porPost(*a, caso.carga);
        porCarga(*b, caso.carga, caso.ordenadas);
        // The cursor ends on the last row put in, as after the last post.
        EXPECT_EQ(b->campo("N").asInteger(), a->campo("N").asInteger());
        EXPECT_EQ(b->recordCount(), int(emOrdem.size()));
        const QStringList esperado = linhas(*a);
        EXPECT_EQ(linhas(*b), esperado);
        EXPECT_TRUE(esperado.first().startsWith(QStringLiteral("nulo:QString:|")));
        EXPECT_EQ(b->campo("N").asInteger(), 8);

        for (TabelaMemoria *t : {a.get(), b.get()}) {
            SCOPED_TRACE(t->nome().toStdString());
            // A look-up in another letter case; a text longer than its field is never found.
            ASSERT_TRUE(t->locate(QStringLiteral("COD;VALOR"), {QStringLiteral("BOLA CHEIA"), QVariant::fromValue(Fixo::deBruto(999999999))},
                                  LocSemCaixa));
            EXPECT_EQ(t->campo("N").asInteger(), 6);
            EXPECT_FALSE(t->locate(QStringLiteral("COD"), {QStringLiteral("bola cheia de ar")}, LocSemCaixa));
            ASSERT_TRUE(t->locate(QStringLiteral("COD"), {QStringLiteral("bola cheia")}, LocSemCaixa));
            // Two rows keep the cut text: the first in the index's order (the lower value) is found.
            EXPECT_EQ(t->campo("N").asInteger(), 7);
            // An edit that moves the row, then a new row, then a key search.
            ASSERT_TRUE(t->locate(QStringLiteral("N"), {3}));
            t->edit();
            t->campo("COD").setAsString(QStringLiteral("zz"));
            t->post();
            t->append();
            t->campo("COD").setAsString(QStringLiteral("b"));
            t->campo("N").setAsInteger(9);
            t->post();
            ASSERT_TRUE(t->findKey({QStringLiteral("ABC")}));
            EXPECT_EQ(t->campo("N").asInteger(), 4);
        }
        EXPECT_EQ(linhas(*b), linhas(*a));
        // A load after rows already there, vouched in order after them.
        porPost(*a, {{"zzz", 10, 0, QDate(), "depois"}});
        porCarga(*b, {{"zzz", 10, 0, QDate(), "depois"}}, true);
        EXPECT_EQ(linhas(*b), linhas(*a));
    }
}

// A row that does not match the fields is refused whole, and nothing reaches the table; a
// table with post events or calculated fields takes no load.
TEST(TabelaMemoriaCarga, LinhaErradaOuTabelaComEventosRecusada)
{
    TabelaMemoria t(QStringLiteral("cdsCarga"));
    t.adicionaCampo(QStringLiteral("COD"), TipoCampo::Texto, 4);
    t.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Fixo);
    t.cria();
    TabelaMemoria::Carga c(t);
    c.texto(QStringLiteral("a"));
    EXPECT_THROW(c.terminaLinha(), ErroBanco);   // one value short
    c.fixo(Fixo(1));                             // the text's place
    c.fixo(Fixo(1));
    EXPECT_THROW(c.terminaLinha(), ErroBanco);
    c.texto(QStringLiteral("b"));
    c.fixo(Fixo(2));
    c.nulo();                                    // one too many
    EXPECT_THROW(c.terminaLinha(), ErroBanco);
    c.texto(QStringLiteral("c"));
    c.fixo(Fixo(3));
    c.terminaLinha();
    EXPECT_EQ(c.linhas(), 1u);
    t.acrescentaCarga(c, true);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.campo("COD").asString(), QStringLiteral("c"));

    TabelaMemoria outra(QStringLiteral("cdsOutra"));
    outra.adicionaCampo(QStringLiteral("COD"), TipoCampo::Texto, 4);
    outra.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Fixo);
    outra.cria();
    TabelaMemoria::Carga deOutra(outra);
    deOutra.texto(QStringLiteral("d"));
    deOutra.fixo(Fixo(4));
    deOutra.terminaLinha();
    EXPECT_THROW(t.acrescentaCarga(deOutra, true), ErroBanco);

    int posts = 0;
    t.beforePost = [&posts](TabelaMemoria &) { ++posts; };
    TabelaMemoria::Carga d(t);
    d.texto(QStringLiteral("e"));
    d.fixo(Fixo(5));
    d.terminaLinha();
    EXPECT_THROW(t.acrescentaCarga(d, true), ErroBanco);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(posts, 0);
}

} // namespace
