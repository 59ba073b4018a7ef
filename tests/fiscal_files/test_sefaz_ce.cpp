// The item files for the state tax office, from a stand-in source: each layout compared
// byte for byte with the files worked out by hand under dados/, and the cases that must
// stop the generation or leave documents out.

#include "fiscal_files/sefaz_ce_regras.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "core/gravacao_arquivo.h"
#include "core/troca_arquivos.h"
#include "core/texto1252.h"
#include "core/test_modulos_comum.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace vx::teste {
namespace {

using sefaz::InventSefaz;
using sefaz::OrigemDoc;

// The stand-in's items and documents with each item's product texts in it; the source hands
// them over as the generation reads them, each product named once.
struct ItemSefaz {
    QString codProd, prod, unid, codICMS;
    Fixo quant, vrLiq;
};

struct DocSefaz {
    OrigemDoc origem = OrigemDoc::Emitido;
    QString codigo, codFornec, modelo, operacao;
    QDate dtEmissao;
    QString uf;
    std::vector<ItemSefaz> itens;
};

sefaz::DocumentosSefaz comoLidos(const std::vector<DocSefaz> &docs)
{
    sefaz::DocumentosSefaz lidos;
    std::map<std::tuple<QString, QString, QString, QString>, int> produtos;
    for (const DocSefaz &d : docs) {
        sefaz::DocSefaz l;
        l.origem = d.origem;
        l.codigo = d.codigo;
        l.codFornec = d.codFornec;
        l.modelo = d.modelo;
        l.operacao = d.operacao;
        l.dtEmissao = d.dtEmissao;
        l.uf = d.uf;
        for (const ItemSefaz &it : d.itens) {
            const auto chave = std::make_tuple(it.codProd, it.prod, it.unid, it.codICMS);
            auto p = produtos.find(chave);
            if (p == produtos.end()) {
                p = produtos.emplace(chave, int(lidos.produtos.size())).first;
                lidos.produtos.push_back(sefaz::ProdutoSefaz{it.codProd, it.prod, it.unid, it.codICMS});
            }
            l.itens.push_back(sefaz::ItemSefaz{p->second, it.quant, it.vrLiq});
        }
        lidos.docs.push_back(std::move(l));
    }
    return lidos;
}

ItemSefaz itemS(const char *cod, const char *prod, const char *unid, const char *icms, const char *qt, const char *vr)
{
    return ItemSefaz{QString::fromUtf8(cod), QString::fromUtf8(prod), QString::fromUtf8(unid), QString::fromUtf8(icms),
                     Fixo::deTexto(QString::fromLatin1(qt)), Fixo::deTexto(QString::fromLatin1(vr))};
}

DocSefaz docS(OrigemDoc o, const char *cod, const char *op, QDate emissao, const char *uf, std::vector<ItemSefaz> itens,
              const char *fornec = "", const char *modelo = "")
{
    DocSefaz d;
    d.origem = o;
    d.codigo = QString::fromLatin1(cod);
    d.operacao = QString::fromLatin1(op);
    d.dtEmissao = emissao;
    d.uf = QString::fromLatin1(uf);
    d.itens = std::move(itens);
    d.codFornec = QString::fromLatin1(fornec);
    d.modelo = QString::fromLatin1(modelo);
    return d;
}

InventSefaz invS(int tabela, const char *cod, const char *prod, const char *unid, const char *qt, const char *vr)
{
    return InventSefaz{tabela, QStringLiteral("200803"), QString::fromUtf8(cod), QString::fromUtf8(prod),
                       QString::fromLatin1(unid), Fixo::deTexto(QString::fromLatin1(qt)), Fixo::deTexto(QString::fromLatin1(vr))};
}

// March 2008: two raw-material entries (one numbered with seven digits), a miscellaneous
// entry, issued documents of entry, exit (two, the later number dated first) and one
// cancelled; the inventories of the month with a repeated row, a zero row and a row
// without description.
class FonteFixa : public sefaz::FonteSefaz {
public:
    std::vector<DocSefaz> docs{
        docS(OrigemDoc::MateriaPrima, "1234567", "01", QDate(2008, 3, 6), "CE",
             {itemS("P8", "PALMILHA", "UN", "02", "1", "3")}, "5", "01"),
        docS(OrigemDoc::MateriaPrima, "12345", "01", QDate(2008, 3, 5), "CE",
             {itemS("P7", "SOLADO BORRACHA", "DZ", "01", "2", "10,50")}, "5", "01"),
        docS(OrigemDoc::MaterialDiverso, "77", "01", QDate(2008, 3, 4), "PE",
             {itemS("A1", "COLA ÁGUA", "LT", "01", "1,5", "20")}, "9"),
        docS(OrigemDoc::Emitido, "000009", "01", QDate(2008, 3, 2), "CE", {itemS("A1", "COLA ÁGUA", "LT", "01", "2", "19,80")}),
        docS(OrigemDoc::Emitido, "000010", "03", QDate(2008, 3, 10), "SP",
             {itemS("SAP1", "SAPATO MASCULINO COURO LEGITIMO NUMERACAO 38 A 44", "PR", "01", "12", "45,90"),
              itemS("A1", "COLA ÁGUA", "LT", "01", "1", "20")}),
        docS(OrigemDoc::Emitido, "000011", "08", QDate(2008, 3, 3), "CE", {itemS("CANC", "PRODUTO CANCELADO", "UN", "02", "1", "1")}),
        docS(OrigemDoc::Emitido, "000012", "03", QDate(2008, 3, 9), "RN", {itemS("P7", "", "DZ", "03", "1", "12")}),
    };
    std::vector<InventSefaz> invent{
        invS(0, "SAP1", "SAPATO MASCULINO COURO LEGITIMO NUMERACAO 38 A 44", "PR", "10", "40"),
        invS(0, "SAP1", "SAPATO MASCULINO COURO LEGITIMO NUMERACAO 38 A 44", "PR", "10", "40"),
        invS(1, "P7", "SOLADO BORRACHA", "DZ", "3", "24"),
        invS(2, "MDX", "MATERIAL X", "UN", "1", "5"),
        invS(2, "P9", "ZERADO", "UN", "0", "5"),
        invS(0, "A1", "", "LT", "4", "2"),
    };
    std::map<QString, int> fatores{{"UN", 1}, {"PR", 1}, {"LT", 1}, {"DZ", 12}, {"CX", 0}};
    QStringList periodosPedidos;

    sefaz::DocumentosSefaz documentos(const QDate &, const QDate &) override { return comoLidos(docs); }
    std::vector<InventSefaz> inventario(const QString &ini, const QString &fim) override
    {
        periodosPedidos << ini << fim;
        return invent;
    }
    QString unidPadrao(const QString &unid) override { return unid == QLatin1String("DZ") ? QStringLiteral("UN") : unid; }
    ConversaoUnid conversao(const QString &unid) override
    {
        const auto it = fatores.find(unid);
        if (it == fatores.end() || it->second == 0)
            return {};
        return {true, Fixo(it->second), false};
    }
};

// On a database: the files take their places as one recorded step.
class SefazArquivos : public ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        TabelasFiscaisDaExecucao().esvaziaTodas();
        ASSERT_TRUE(pasta.isValid());
    }
    ResultadoRegraCom<sefaz::GeradosSefaz> gera(int layout, bool inventario)
    {
        sefaz::PedidoSefaz p;
        p.pasta = pasta.path();
        p.layout = layout;
        p.inventario = inventario;
        p.inicio = QDate(2008, 3, 1);
        p.fim = QDate(2008, 3, 31);
        return sefaz::GeraArquivos(fonte, p);
    }
    QByteArray le(const QString &nome) const
    {
        QFile f(QDir(pasta.path()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    static QByteArray esperado(const QString &nome)
    {
        QFile f(PastaFontes() + QStringLiteral("/tests/fiscal_files/dados/") + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fixture ausente>");
    }
    QStringList arquivosNaPasta() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    FonteFixa fonte;
    QTemporaryDir pasta;
};

struct CasoLayout {
    int layout;
    bool inventario;
};

class SefazLayouts : public SefazArquivos, public ::testing::WithParamInterface<CasoLayout> {};

TEST_P(SefazLayouts, ArquivosIguaisAosCalculadosAMao)
{
    const CasoLayout c = GetParam();
    const ResultadoRegraCom<sefaz::GeradosSefaz> r = gera(c.layout, c.inventario);
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    QStringList nomes{"Tabela.txt", "ItemEntrada.txt", "ItemSaida.txt"};
    if (c.inventario)
        nomes << QStringLiteral("Inventario.txt");
    QStringList caminhos;
    for (const QString &n : nomes) {
        caminhos << QDir(pasta.path()).filePath(n);
        EXPECT_EQ(le(n), esperado(QStringLiteral("l%1_").arg(c.layout) + n)) << n.toStdString();
    }
    EXPECT_EQ(r.valor.arquivos, caminhos);
    // No temporary file stays behind; without the inventory there is no inventory file.
    QStringList ordenados = nomes;
    ordenados.sort();
    EXPECT_EQ(arquivosNaPasta(), ordenados);
    // The seven-digit number is named to the user, never written as another number.
    EXPECT_EQ(r.valor.deixados, QStringList{QStringLiteral("DF de matéria-prima nº 1234567 (fornecedor 5, modelo 01)")});
    EXPECT_TRUE(msgs.vazio());
}

INSTANTIATE_TEST_SUITE_P(TresLayouts, SefazLayouts,
                         ::testing::Values(CasoLayout{1, true}, CasoLayout{2, false}, CasoLayout{3, true}),
                         [](const ::testing::TestParamInfo<CasoLayout> &i) {
                             return "Layout" + std::to_string(i.param.layout) +
                                    (i.param.inventario ? "ComInventario" : "SemInventario");
                         });

TEST_F(SefazArquivos, InventarioPedidoPelosPeriodosDoIntervalo)
{
    sefaz::PedidoSefaz p;
    p.pasta = pasta.path();
    p.inventario = true;
    p.inicio = QDate(2008, 1, 1);
    p.fim = QDate(2008, 12, 31);
    ASSERT_TRUE(sefaz::GeraArquivos(fonte, p).feito());
    EXPECT_EQ(fonte.periodosPedidos, (QStringList{"200801", "200812"}));
}

TEST_F(SefazArquivos, InventarioNoLayoutDoisTemData)
{
    ASSERT_TRUE(gera(2, true).feito());
    const QList<QByteArray> linhas = le(QStringLiteral("Inventario.txt")).split('\n');
    // The description is the row's own (its code and its blank name), not the table's.
    EXPECT_EQ(linhas.value(0), QByteArray("00002\tA1-\t31/03/2008\t4,000\t2,00\r"));
    EXPECT_EQ(linhas.value(3), QByteArray("00007\tP7-SOLADO BORRACHA\t31/03/2008\t36,000\t2,00\r"));
}

// A unit without a factor stops before anything is written: the old files stay whole and
// no temporary file is left.  Every unit and item that lacks one is named in one message.
TEST_F(SefazArquivos, UnidadeSemFatorParaTudoENomeiaOItem)
{
    {
        QFile antigo(QDir(pasta.path()).filePath(QStringLiteral("Tabela.txt")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo\r\n");
    }
    struct Caso {
        bool noDocumento, noInventario, outraUnidade;
        QStringList linhas;
    };
    const QString doc = QStringLiteral("Unidade \"CX\" do produto P7 do DF emitido nº 000012");
    const QString inv = QStringLiteral("Unidade \"CX\" do produto MDX do inventário de 03/2008");
    const QString outra = QStringLiteral("Unidade \"GR\" do produto A1 do DF de material diverso nº 77 (fornecedor 9)");
    const Caso casos[] = {
        {true, false, false, {doc}},
        {false, true, false, {inv}},
        {true, true, true, {outra, doc, inv}},   // entries, exits, inventory: all at once
    };
    for (const Caso &c : casos) {
        FonteFixa f;
        if (c.noInventario)
            f.invent[3].unid = QStringLiteral("CX");
        if (c.noDocumento)
            f.docs[6].itens[0].unid = QStringLiteral("CX");
        if (c.outraUnidade)
            f.docs[2].itens[0].unid = QStringLiteral("GR");
        sefaz::PedidoSefaz p;
        p.pasta = pasta.path();
        p.inventario = true;
        p.inicio = QDate(2008, 3, 1);
        p.fim = QDate(2008, 3, 31);
        const ResultadoRegraCom<sefaz::GeradosSefaz> r = sefaz::GeraArquivos(f, p);
        EXPECT_FALSE(r.feito());
        EXPECT_EQ(r.mensagem, QStringLiteral("Unidades sem fator de conversão cadastrado:\r\r") + c.linhas.join('\r') +
                              QStringLiteral("\r\rNenhum arquivo foi gerado."));
        EXPECT_TRUE(r.valor.arquivos.isEmpty());
        EXPECT_EQ(arquivosNaPasta(), QStringList{QStringLiteral("Tabela.txt")});
        EXPECT_EQ(le(QStringLiteral("Tabela.txt")), QByteArray("antigo\r\n"));
    }
}

TEST_F(SefazArquivos, CodigoDeIcmsVazioOuNaoNumericoNomeiaODocumento)
{
    const std::pair<const char *, QString> casos[] = {
        {"", QStringLiteral("Código de ICMS \"\" inválido no produto A1 do DF de material diverso nº 77 (fornecedor 9).")},
        {" ", QStringLiteral("Código de ICMS \"\" inválido no produto A1 do DF de material diverso nº 77 (fornecedor 9).")},
        {"1X", QStringLiteral("Código de ICMS \"1X\" inválido no produto A1 do DF de material diverso nº 77 (fornecedor 9).")},
    };
    for (const auto &[codigo, mensagem] : casos) {
        FonteFixa f;
        f.docs[2].itens[0].codICMS = QString::fromLatin1(codigo);
        sefaz::PedidoSefaz p;
        p.pasta = pasta.path();
        p.inicio = QDate(2008, 3, 1);
        p.fim = QDate(2008, 3, 31);
        const ResultadoRegraCom<sefaz::GeradosSefaz> r = sefaz::GeraArquivos(f, p);
        EXPECT_FALSE(r.feito());
        EXPECT_EQ(r.mensagem, mensagem);
        EXPECT_TRUE(arquivosNaPasta().isEmpty());
    }
}

// A product code too long for the product table, in a document or in the inventory: the
// first one ends the run with its message in the outcome (none shown on the way), no file is
// written and the old one stays.
TEST_F(SefazArquivos, CodigoDeProdutoLongoDemaisParaSemGravar)
{
    {
        QFile antigo(QDir(pasta.path()).filePath(QStringLiteral("Tabela.txt")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo\r\n");
    }
    const QString longo = QString(31, QLatin1Char('L'));
    const QString mensagem =
        QStringLiteral("O código do produto \"%1\" tem mais de 30 caracteres e não pode ser incluído.").arg(longo);
    for (const bool noInventario : {false, true}) {
        SCOPED_TRACE(noInventario ? "inventário" : "documento");
        TabelasFiscaisDaExecucao().esvaziaTodas();
        FonteFixa f;
        if (noInventario)
            f.invent[3].codProd = longo;
        else
            f.docs[2].itens[0].codProd = longo;
        sefaz::PedidoSefaz p;
        p.pasta = pasta.path();
        p.inventario = true;
        p.inicio = QDate(2008, 3, 1);
        p.fim = QDate(2008, 3, 31);
        msgs.limpa();
        const ResultadoRegraCom<sefaz::GeradosSefaz> r = sefaz::GeraArquivos(f, p);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_FALSE(teste::Mostrado(r));
        EXPECT_EQ(msgs.unica(), mensagem);
        EXPECT_TRUE(r.valor.arquivos.isEmpty());
        EXPECT_EQ(arquivosNaPasta(), QStringList{QStringLiteral("Tabela.txt")});
        EXPECT_EQ(le(QStringLiteral("Tabela.txt")), QByteArray("antigo\r\n"));
    }
}

TEST_F(SefazArquivos, PastaQueNaoPodeSerGravadaNaoDeixaArquivos)
{
    sefaz::PedidoSefaz p;
    p.pasta = QDir(pasta.path()).filePath(QStringLiteral("nao_existe"));
    p.inicio = QDate(2008, 3, 1);
    p.fim = QDate(2008, 3, 31);
    const ResultadoRegraCom<sefaz::GeradosSefaz> r = sefaz::GeraArquivos(fonte, p);
    EXPECT_FALSE(r.feito());
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Não foi possível criar o arquivo \"")));
    EXPECT_TRUE(r.valor.arquivos.isEmpty());
}

// Products of a cancelled document are in the table though none of its items is in a file;
// a product of the inventory with zero quantity is not.
TEST_F(SefazArquivos, TabelaDeProdutosENumeros)
{
    ASSERT_TRUE(gera(1, true).feito());
    EXPECT_EQ(sefaz::BuscaNumProd(QStringLiteral("A1")), QStringLiteral("00002"));
    EXPECT_EQ(sefaz::BuscaNumProd(QStringLiteral("canc")), QStringLiteral("00005"));
    EXPECT_EQ(sefaz::BuscaNumProd(QStringLiteral("P7")), QStringLiteral("00007"));
    EXPECT_EQ(sefaz::BuscaNumProd(QStringLiteral("P9")), QStringLiteral("XXXXX"));
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSDFItem->recordCount(), 6);
}

TEST(SefazCampos, NumeroDoDocumentoEmSeisDigitos)
{
    const std::pair<const char *, const char *> casos[] = {
        {"12345", "012345"}, {"999999", "999999"}, {"0001234", "001234"}, {" 42 ", "000042"},
        {"1000000", ""},     {"1234567", ""},      {"12A", ""},           {"", ""},
        {"-5", ""},
    };
    for (const auto &[codigo, esperado] : casos)
        EXPECT_EQ(sefaz::NumeroDocumento(QString::fromLatin1(codigo)), QString::fromLatin1(esperado)) << codigo;
}

TEST(SefazCampos, NumerosPorLayout)
{
    struct Caso {
        const char *valor;
        int decimais, layout, largura;
        const char *esperado;
    };
    const Caso casos[] = {
        {"24", 3, 1, 11, "00000024000"},     {"0,875", 2, 1, 16, "0000000000000088"},
        {"1234,5", 2, 1, 16, "0000000000123450"}, {"24", 3, 2, 0, "24,000"},
        {"24", 2, 3, 0, "24,00"},            {"0,875", 2, 2, 0, "0,88"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(sefaz::Numero(Fixo::deTexto(QString::fromLatin1(c.valor)), c.decimais, c.layout, c.largura),
                  QString::fromLatin1(c.esperado))
            << c.valor << " layout " << c.layout;
}

TEST(SefazCampos, DescricaoSemAcentoCortadaEPreenchidaSoNoLayoutUm)
{
    EXPECT_EQ(sefaz::Descricao(QStringLiteral("A1"), QStringLiteral("COLA ÁGUA"), 2), QStringLiteral("A1-COLA AGUA"));
    EXPECT_EQ(sefaz::Descricao(QStringLiteral("A1"), QStringLiteral("COLA ÁGUA"), 1).size(), 40);
    EXPECT_EQ(sefaz::Descricao(QStringLiteral("X"), QString(50, QLatin1Char('B')), 3), QStringLiteral("X-") + QString(38, QLatin1Char('B')));
}

// The 40 characters at the edge: an accent taken off at the last one, a sign that becomes two
// characters ("o.", "a.") on either side of the cut, the code alone filling or passing the 40,
// the first accented character (U+00AA) and the last one that stays as it is (U+00A9).
TEST(SefazCampos, DescricaoNoLimiteDosQuarentaCaracteres)
{
    const QString b37(37, QLatin1Char('B'));
    struct Caso {
        QString cod, prod, esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("X"), b37 + QStringLiteral("É"), QStringLiteral("X-") + b37 + QStringLiteral("E")},
        {QStringLiteral("X"), b37 + QStringLiteral("ºZ"), QStringLiteral("X-") + b37 + QStringLiteral("o")},
        {QStringLiteral("X"), b37.left(36) + QStringLiteral("ªZ"), QStringLiteral("X-") + b37.left(36) + QStringLiteral("a.")},
        {QString(40, QLatin1Char('C')), QStringLiteral("ÁGUA"), QString(40, QLatin1Char('C'))},
        {QString(39, QLatin1Char('C')) + QStringLiteral("Ç"), QStringLiteral("P"), QString(39, QLatin1Char('C')) + QStringLiteral("C")},
        {QString(39, QLatin1Char('C')), QStringLiteral("P"), QString(39, QLatin1Char('C')) + QStringLiteral("-")},
        {QStringLiteral("A1"), QStringLiteral("N\u00a9 \u00b0C"), QStringLiteral("A1-N\u00a9 o.C")},
        {QString(), QString(), QStringLiteral("-")},
    };
    for (const Caso &c : casos)
        for (int layout = 1; layout <= 3; ++layout) {
            const QString d = sefaz::Descricao(c.cod, c.prod, layout);
            EXPECT_EQ(d, layout == 1 ? c.esperado.leftJustified(40, QLatin1Char(' ')) : c.esperado)
                << c.cod.toStdString() << " / " << c.prod.toStdString() << " layout " << layout;
        }
}

TEST(SefazCampos, PeriodoDigitado)
{
    GravadorMensagens msgs;
    const auto marco = sefaz::LePeriodo(QStringLiteral("03/2008"), QStringLiteral("03/2008"));
    ASSERT_TRUE(marco);
    EXPECT_EQ(marco.valor.inicio, QDate(2008, 3, 1));
    EXPECT_EQ(marco.valor.fim, QDate(2008, 3, 31));
    const auto bimestre = sefaz::LePeriodo(QStringLiteral("01/2008"), QStringLiteral("02/2008"));
    ASSERT_TRUE(bimestre);
    EXPECT_EQ(bimestre.valor.fim, QDate(2008, 2, 29));

    EXPECT_TRUE(msgs.vazio());

    // The refusal is the form's to show: the rule itself tells the user nothing.
    const struct {
        const char *inicial, *final_, *mensagem, *campo, *antes;
    } recusas[] = {
        {"13/2008", "03/2008", "Período inicial inválido", "MEdInicial", nullptr},
        {"  /    ", "03/2008", "Período inicial inválido", "MEdInicial", nullptr},
        {"03/2008", "13/2008", "Período final inválido", "MEdFinal", nullptr},
        {"03/2008", "  /    ", "Período final inválido", "MEdFinal", nullptr},
    };
    for (const auto &c : recusas) {
        msgs.limpa();
        const ResultadoRegra r = sefaz::LePeriodo(QString::fromLatin1(c.inicial), QString::fromLatin1(c.final_));
        EXPECT_EQ(r, ResultadoRegra::Recusado) << c.inicial << " " << c.final_;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo));
        EXPECT_EQ(msgs.textos(), c.antes ? QStringList{QString::fromUtf8(c.antes)} : QStringList());
    }
}

} // namespace
} // namespace vx::teste

namespace vx::teste {
namespace {

// Every pass reads the documents in one order (date, number as a number, supplier as a
// number): the product table takes the description and unit of the document the item files
// list last, and documents of one date and number from suppliers 9 and 10 come 9 first.
TEST_F(SefazArquivos, DocumentosNumaSoOrdemEmTodasAsPassagens)
{
    FonteFixa f;
    f.docs = {
        docS(OrigemDoc::MateriaPrima, "0000000100", "01", QDate(2008, 3, 5), "CE",
             {itemS("P7", "SOLADO NOVO", "UN", "01", "1", "2")}, "10", "01"),
        docS(OrigemDoc::MateriaPrima, "000099", "01", QDate(2008, 3, 5), "CE",
             {itemS("P7", "SOLADO VELHO", "DZ", "01", "1", "3")}, "5", "01"),
        docS(OrigemDoc::MateriaPrima, "000200", "01", QDate(2008, 3, 6), "CE", {itemS("P8", "DO 10", "UN", "01", "1", "1")}, "10",
             "01"),
        docS(OrigemDoc::MateriaPrima, "000200", "01", QDate(2008, 3, 6), "PE", {itemS("P9", "DO 9", "UN", "01", "1", "1")}, "9",
             "01"),
    };
    sefaz::PedidoSefaz p;
    p.pasta = pasta.path();
    p.layout = 2;
    p.inicio = QDate(2008, 3, 1);
    p.fim = QDate(2008, 3, 31);
    const ResultadoRegraCom<sefaz::GeradosSefaz> r = sefaz::GeraArquivos(f, p);
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    const QList<QByteArray> tabela = le(QStringLiteral("Tabela.txt")).split('\n');
    EXPECT_EQ(tabela.value(2), QByteArray("00004\tP7-SOLADO NOVO\tUN\t0\r"));
    const QList<QByteArray> entrada = le(QStringLiteral("ItemEntrada.txt")).split('\n');
    ASSERT_EQ(entrada.size(), 5);
    EXPECT_TRUE(entrada[0].startsWith("000099\t")) << entrada[0].constData();
    EXPECT_TRUE(entrada[1].startsWith("000100\t")) << entrada[1].constData();
    EXPECT_TRUE(entrada[2].contains("P9-DO 9")) << entrada[2].constData();
    EXPECT_TRUE(entrada[3].contains("P8-DO 10")) << entrada[3].constData();
}

// The four files replace the old four as one set: a rename failing half-way brings every
// old file back, leaves nothing else in the folder and names the file that failed.
TEST_F(SefazArquivos, RenomeacaoQueFalhaNoMeioDevolveOConjuntoAntigo)
{
    const QStringList nomes{"Tabela.txt", "ItemEntrada.txt", "ItemSaida.txt", "Inventario.txt"};
    for (const QString &n : nomes) {
        QFile antigo(QDir(pasta.path()).filePath(n));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo " + n.toLatin1() + "\r\n");
    }
    const QString falha = QDir(pasta.path()).filePath(QStringLiteral("ItemSaida.txt"));
    InstalaFalhaGravacao([falha](PassoGravacao p, const QString &a) {
        return p == PassoGravacao::Renomeacao && a == falha ? EACCES : 0;
    });
    const ResultadoRegraCom<sefaz::GeradosSefaz> r = gera(1, true);
    InstalaFalhaGravacao({});
    EXPECT_FALSE(r.feito());
    EXPECT_TRUE(r.valor.arquivos.isEmpty());
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Não foi possível substituir o arquivo \"") + falha + '"'))
        << r.mensagem.toStdString();
    QStringList ordenados = nomes;
    ordenados.sort();
    EXPECT_EQ(arquivosNaPasta(), ordenados);
    for (const QString &n : nomes)
        EXPECT_EQ(le(n), "antigo " + n.toLatin1() + "\r\n") << n.toStdString();

    // The same run without the failure replaces all four.
    ASSERT_TRUE(gera(1, true).feito());
    for (const QString &n : nomes)
        EXPECT_EQ(le(n), esperado(QStringLiteral("l1_") + n)) << n.toStdString();
    EXPECT_EQ(arquivosNaPasta(), ordenados);
}

// Item files of many megabytes' worth of lines are written as their lines are made: every
// line of both item files in order and whole across the blocks they are handed over in, the
// documents whose number does not fit left out and named, whichever block they fall in.
TEST_F(SefazArquivos, ArquivosDeItensDeMuitosBlocos)
{
    constexpr int Docs = 3000;
    fonte.docs.clear();
    for (int i = 0; i < Docs; ++i) {
        std::vector<ItemSefaz> itens;
        for (int k = 0; k <= i % 3; ++k) {
            const QByteArray cod = "P" + QByteArray::number((i + k) % 40);
            itens.push_back(itemS(cod.constData(), ("PRODUTO " + cod).constData(), k == 2 ? "DZ" : "UN", "01",
                                  QByteArray::number(1 + i % 9).constData(), (QByteArray::number(i) + ",25").constData()));
        }
        const bool entrada = i % 4 == 0;
        const QByteArray codigo = i % 500 == 250 ? QByteArray("1") + QByteArray::number(1000000 + i) : QByteArray::number(i + 1);
        fonte.docs.push_back(docS(OrigemDoc::Emitido, codigo.constData(), entrada ? "01" : "03", QDate(2008, 3, 1 + i / 110),
                                  entrada ? "PE" : "CE", std::move(itens)));
    }
    const ResultadoRegraCom<sefaz::GeradosSefaz> r = gera(2, false);
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    QByteArray entradas, saidas;
    QStringList deixados;
    for (const DocSefaz &d : fonte.docs) {
        const QString num = sefaz::NumeroDocumento(d.codigo);
        if (num.isEmpty()) {
            deixados << d.codigo;
            continue;
        }
        for (const ItemSefaz &it : d.itens) {
            const ConversaoUnid conv = fonte.conversao(it.unid);
            const QString linha =
                QStringList{num, QStringLiteral("   "), d.dtEmissao.toString(QStringLiteral("dd/MM/yyyy")),
                            sefaz::BuscaNumProd(it.codProd), sefaz::Descricao(it.codProd, it.prod, 2),
                            sefaz::Numero(conv.quantidade(it.quant, 3), 3, 2, 0), sefaz::Numero(conv.valorUnitario(it.vrLiq, 2), 2, 2, 0),
                            d.uf}
                    .join(QLatin1Char('\t'));
            (d.operacao == QLatin1String("01") ? entradas : saidas) += ParaCp1252(linha) + "\r\n";
        }
    }
    ASSERT_GT(saidas.size(), 3 * (64 << 10)) << "several blocks";
    ASSERT_GT(entradas.size(), 64 << 10);
    EXPECT_TRUE(le(QStringLiteral("ItemSaida.txt")) == saidas);
    EXPECT_TRUE(le(QStringLiteral("ItemEntrada.txt")) == entradas);
    ASSERT_EQ(r.valor.deixados.size(), deixados.size());
    for (int k = 0; k < deixados.size(); ++k)
        EXPECT_TRUE(r.valor.deixados.at(k).contains(deixados.at(k))) << qPrintable(r.valor.deixados.at(k));
}

// Every item line in every layout is the line the field builders give (number, date, product
// number, description, quantity and unit value, state), in the files' bytes: amounts rounded
// once at the layout's decimals (half away from zero), negative ones, ones that round to zero,
// the largest ones, units converted by their factor; descriptions with accents, a letter of
// the files' code page and one outside it, one code under two names and in another letter case.
TEST_F(SefazArquivos, LinhasDeItensComoOsCamposAsMontam)
{
    struct Caso {
        const char *cod, *prod, *unid, *qt, *vr;
    } casos[] = {
        {"P1", "COLA ÁGUA ñ Ω", "UN", "1,2345", "10,005"},   {"P1", "COLA OUTRA", "UN", "1,2344", "10,0049"},
        {"p1", "cola minúscula", "UN", "-3", "-12,5"},         {"P2", "ZERO QUE ARREDONDA", "UN", "0,0004", "-0,004"},
        {"P2", "ZERO QUE ARREDONDA", "UN", "-0,0005", "-0,005"}, {"P3", "DUZIA", "DZ", "2", "10,50"},
        {"P3", "DUZIA", "DZ", "0,3333", "0,01"},                {"P4", "GRANDE", "UN", "99999999,9999", "123456789,995"},
        {"P5", "NADA", "UN", "0", "0"},
    };
    std::vector<ItemSefaz> itens;
    for (const Caso &c : casos)
        itens.push_back(itemS(c.cod, c.prod, c.unid, "01", c.qt, c.vr));
    fonte.docs = {docS(OrigemDoc::Emitido, "77", "03", QDate(2008, 3, 7), "PB", itens)};
    for (int layout = 1; layout <= 3; ++layout) {
        SCOPED_TRACE(layout);
        const ResultadoRegraCom<sefaz::GeradosSefaz> r = gera(layout, false);
        ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
        QByteArray esperadas;
        for (const ItemSefaz &it : itens) {
            const ConversaoUnid conv = fonte.conversao(it.unid);
            const Fixo quant = conv.quantidade(it.quant, layout == 3 ? 2 : 3);
            const Fixo valor = conv.valorUnitario(it.vrLiq, 2);
            const QString num = sefaz::NumeroDocumento(QStringLiteral("77"));
            const QString prodNum = sefaz::BuscaNumProd(it.codProd);
            const QString desc = sefaz::Descricao(it.codProd, it.prod, layout);
            QString linha;
            if (layout == 1)
                linha = num + QStringLiteral("   ") + QStringLiteral("07032008") + prodNum + desc +
                        sefaz::Numero(quant, 3, 1, 11) + sefaz::Numero(valor, 2, 1, 16) + QStringLiteral("PB");
            else if (layout == 2)
                linha = QStringList{num, QStringLiteral("   "), QStringLiteral("07/03/2008"), prodNum, desc,
                                    sefaz::Numero(quant, 3, 2, 0), sefaz::Numero(valor, 2, 2, 0), QStringLiteral("PB")}
                            .join(QLatin1Char('\t'));
            else
                linha = QStringList{num, QStringLiteral("    "), QStringLiteral("07/03/2008"), prodNum, desc,
                                    sefaz::Numero(quant, 2, 3, 0), sefaz::Numero(valor, 2, 3, 0)}
                            .join(QLatin1Char('\t'));
            esperadas += ParaCp1252(linha) + "\r\n";
        }
        EXPECT_EQ(le(QStringLiteral("ItemSaida.txt")), esperadas);
    }
    // What the cases are there for: a letter of the code page, one outside it, a negative
    // amount zero-filled before its sign in layout 1, and two names of one product numbered alike.
    EXPECT_TRUE(le(QStringLiteral("ItemSaida.txt")).contains("COLA AGUA \xf1 ?"));
    EXPECT_EQ(sefaz::Numero(Fixo(-3), 3, 1, 11), QStringLiteral("000000-3000"));
    EXPECT_EQ(sefaz::BuscaNumProd(QStringLiteral("p1")), sefaz::BuscaNumProd(QStringLiteral("P1")));
}

} // namespace
} // namespace vx::teste
