// The rows a new database comes with.

#include "core/schema/catalogo.h"
#include "core/schema/semente.h"
#include "support/banco_teste.h"
#include "test_schema_apoio.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vx::schema;
using vx::teste::BancoTeste;

// Checks the rows a new database starts with: single settings rows, towns, protected default rows
// and the CFOP list. The fixture makes one BancoTeste before its first test and deletes it after
// the last, and its tests share that database, so they must keep to reading. The test that alters
// a row makes a database of its own, and the last one reads the seed files without any database.
class SementeBanco : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { banco = new BancoTeste; }
    static void TearDownTestSuite()
    {
        delete banco;
        banco = nullptr;
    }
    static vx::db::Conexao &con() { return banco->conexao(); }
    static int conta(const QString &sql, const QVariantList &p = {}) { return con().valor(sql, p).toInt(); }
    static BancoTeste *banco;
};
// Null outside the run of the suite; con() and conta() dereference it, so they work only between
// SetUpTestSuite and TearDownTestSuite.
BancoTeste *SementeBanco::banco = nullptr;

TEST_F(SementeBanco, LinhasUnicasDeConfiguracaoEmpresaETamanhos)
{
    EXPECT_EQ(conta("select count(*) from CONTROLE"), 1);
    EXPECT_EQ(conta("select count(*) from EMPRESA"), 1);
    EXPECT_EQ(conta("select count(*) from TAMANHO"), 1);
    // A working installation: issued documents may have items and instalments, the size
    // grid is on, the fiscal numbering has a width.
    const auto c = con().linhas("select DFEQTITEM, DFEQTDUP, DFECODIGO, GRADE, QTPARC, NFE_USE, TIPOCOMISS from CONTROLE");
    // Stops the test here if the row is missing, since the lines below index c[0].
    ASSERT_EQ(c.size(), 1u);
    EXPECT_GT(c[0][0].toInt(), 0);
    EXPECT_GT(c[0][1].toInt(), 0);
    EXPECT_GT(c[0][2].toInt(), 0);
    EXPECT_EQ(c[0][3].toString(), "Sim");
    EXPECT_GT(c[0][4].toInt(), 0);
    EXPECT_EQ(c[0][5].toString(), "Sim");
    EXPECT_EQ(c[0][6].toString(), "000");
    // Every setting of the table is given a value or left empty on purpose in the seed file.
    const ArquivoSemente cfg = LeArquivoSemente("controle.csv");
    // controle.csv holds one line per column of the table, not one line per record, so a column
    // added to the catalogue needs a line there too.
    EXPECT_EQ(int(cfg.linhas.size()), TabelaDoCatalogo("CONTROLE")->colunas.size());
    EXPECT_EQ(con().valor("select UF from EMPRESA").toString(), "CE");
    EXPECT_EQ(con().valor("select ITAM1 from TAMANHO").toString(), "17");
    EXPECT_EQ(con().valor("select FLAG from TAMANHO").toInt(), 1);
}

TEST_F(SementeBanco, MunicipiosTodosComCodigoENomeInteiro)
{
    EXPECT_EQ(conta("select count(*) from MUNIC"), 5564);
    EXPECT_EQ(conta("select count(*) from MUNIC where CODIGO is null or CIDADE is null or UF is null"), 0);
    // The 26 states and the Federal District.
    EXPECT_EQ(conta("select count(distinct UF) from MUNIC"), 27);
    // Names in upper case with their accents, as the city fields and lists use them; names
    // longer than 30 characters are kept whole.
    const struct {
        const char *cidade, *uf;
        int codigo;
    } cidades[] = {
        {"FORTALEZA", "CE", 2304400},
        {"JUAZEIRO DO NORTE", "CE", 2307304},
        {"SÃO PAULO", "SP", 3550308},
        {"BARRO PRETO (ANTIGO GOV. LOMANTO JR.)", "BA", 9900001},
        {"VILA BELA DA SANTÍSSIMA TRINDADE", "MT", 5105507},
    };
    // The state goes into the search with the name, as towns of different states may share a name.
    // Names are decoded as UTF-8 for their accents; the state letters are plain ASCII.
    for (const auto &c : cidades)
        EXPECT_EQ(con().valor("select CODIGO from MUNIC where CIDADE = ? and UF = ?",
                              {QString::fromUtf8(c.cidade), QString::fromLatin1(c.uf)})
                      .toInt(),
                  c.codigo)
            << c.cidade;
    // Compared in C++ because toUpper also raises accented letters: "São Paulo" becomes "SÃO
    // PAULO" and would count as mixed. Counting first gives one failure message instead of one per
    // town.
    int misturados = 0;
    for (const QVariantList &l : con().linhas("select CIDADE from MUNIC"))
        if (l.value(0).toString() != l.value(0).toString().toUpper())
            ++misturados;
    EXPECT_EQ(misturados, 0);
    // Towns outside the official code list get codes of their own, outside its range.
    EXPECT_EQ(conta("select count(*) from MUNIC where CODIGO >= 9900000"), 19);
    // Nothing may lie between the two ranges: 2304400 is in the first and 9900001 in the second,
    // while 5400000 would be counted here. With 19 codes in the second range, 5564 - 19 = 5545
    // towns are left for the first.
    EXPECT_EQ(conta("select count(*) from MUNIC where CODIGO < 1100000 or (CODIGO > 5399999 and CODIGO < 9900000)"), 0);
}

TEST_F(SementeBanco, LinhasPadraoProtegidas)
{
    struct Caso {
        const char *sql;
        // A QVariant lets texts and numbers share one table; both sides are compared as text, so
        // the number 3 matches "3".
        QVariant esperado;
    };
    const Caso casos[] = {
        {"select TIPO from CLTIPO where CODIGO = 1", QStringLiteral("PADRÃO")},
        {"select NOME from CARGO where CODIGO = 1", QStringLiteral("Vendedor(a)")},
        {"select count(*) from TIPDOC where CODIGO in (1, 2, 3)", 3},
        {"select TIPO from TIPDOC where CODIGO = 1", QStringLiteral("Duplicata")},
        {"select DESCR from FPGTO where CODIGO = 1", QStringLiteral("À VISTA")},
        {"select QTPARC from FPGTO where CODIGO = 1", 1},
        {"select count(*) from PAPEDTIPO where CODIGO in (1, 2)", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(con().valor(c.sql).toString(), c.esperado.toString());
    }
    // The salesperson role is found the way the program looks for it.
    EXPECT_EQ(conta("select count(*) from Cargo where Flag <> 3 and Nome = 'Vendedor(a)'"), 1);
    // Seed rows of stamped tables carry a live flag and a stamp in the program's form.
    for (const char *t : {"CLTIPO", "CARGO", "TIPDOC", "FPGTO", "PAPEDTIPO", "CFOP", "TAMANHO"}) {
        SCOPED_TRACE(t);
        // The table name is put into the text because SQL takes parameters for values, not for
        // table names.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from %1 where FLAG <> 1 or UDHUM is null").arg(t)), 0);
        // A null stamp has no length and would not be counted here; the query above catches it.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from %1 where char_length(UDHUM) <> 53").arg(t)), 0);
    }
}

TEST_F(SementeBanco, ListaDeCfop)
{
    EXPECT_GT(conta("select count(*) from CFOP"), 500);
    // Codes start out not in use and with zero rates; the register test below puts one of them in
    // use.
    EXPECT_EQ(conta("select count(*) from CFOP where UTIL <> 'Não' or ALIQPJ <> 0 or ALIQPF <> 0"), 0);
    EXPECT_EQ(conta("select count(*) from CFOP where DESCR is null or char_length(trim(DESCR)) < 10"), 0);
    // The inner query gives one row per repeated code, so zero means that no code appears twice.
    EXPECT_EQ(conta("select count(*) from (select CODIGO from CFOP group by CODIGO having count(*) > 1)"), 0);
    // One digit that may not be 4, a dot and three digits: "5.101" fits, "4.101" and "5101" do
    // not.
    QRegularExpression forma(QStringLiteral("^[123567]\\.[0-9]{3}$"));
    for (const QVariantList &l : con().linhas("select CODIGO from CFOP"))
        EXPECT_TRUE(forma.match(l[0].toString()).hasMatch()) << l[0].toString().toStdString();
    struct Caso {
        const char *codigo, *descricao;
    };
    const Caso casos[] = {
        {"1.101", "Compra para industrialização"},
        {"2.102", "Compra para comercialização"},
        {"3.102", "Compra para comercialização"},
        {"5.101", "Venda de produção do estabelecimento"},
        {"6.101", "Venda de produção do estabelecimento"},
        {"7.101", "Venda de produção do estabelecimento"},
        {"5.405", "Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime "
                  "de substituição tributária, na condição de contribuinte substituído"},
        {"3.127", "Compra para industrialização sob o regime de \"drawback\""},
        {"6.949", "Outra saída de mercadoria ou prestação de serviço não especificado"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(con().valor("select DESCR from CFOP where CODIGO = ?", {QString::fromLatin1(c.codigo)}).toString(),
                  QString::fromUtf8(c.descricao))
            << c.codigo;
}

// Has its own database because it changes a row the shared one must keep. The suite has another
// name because GoogleTest does not allow TEST and TEST_F under the same suite name.
TEST(SementeBanco2, CfopSemeadoPodeSerMarcadoEmUsoPeloRegistro)
{
    // The register alters a seed row through the guarded modify statement: the seed's stamp
    // and flag must name the row, or the row could never be put in use.
    BancoTeste banco;
    auto &con = banco.conexao();
    const Tabela &t = *TabelaDoCatalogo("CFOP");
    const auto linha = vx::teste::LinhasNomeadas(con, SqlRefresh(t), {{"CODIGO", QStringLiteral("5.101")}});
    ASSERT_EQ(linha.size(), 1u);
    QVariantMap v;
    // Each column is bound twice, as its new value and, under OLD_, as the value just read. The
    // pairing by index relies on SqlRefresh giving the columns in the order of the catalogue.
    for (int i = 0; i < t.colunas.size(); ++i) {
        v[t.colunas[i].nome] = linha[0][i];
        v[QStringLiteral("OLD_") + t.colunas[i].nome] = linha[0][i];
    }
    // Set after the loop so that the OLD_ values stay as read: UTIL becomes "Sim" while OLD_UTIL
    // is still "Não".
    v["UTIL"] = QStringLiteral("Sim");
    v["ALIQPJ"] = 12.5;
    v["FLAG"] = 2;
    v["UDHUM"] = CarimboSemente();
    EXPECT_EQ(vx::teste::ExecutaNomeado(con, SqlModify(t), v), 1);
    EXPECT_EQ(con.valor("select UTIL from CFOP where CODIGO = '5.101'").toString(), "Sim");
}

TEST(SementeArquivo, CamposEntreAspasESeparadores)
{
    const ArquivoSemente cfop = LeArquivoSemente("cfop.csv");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(cfop.cabecalho, (QStringList{"CODIGO", "DESCR"}));
    // Without this flag the loop would pass silently if the row it looks for were absent.
    bool achou = false;
    for (const QStringList &l : cfop.linhas) {
        // A separator inside a quoted description must not make a third field; stopping here also
        // protects the use of l[1].
        ASSERT_EQ(l.size(), 2) << l.join('|').toStdString();
        if (l[0] == "7.127") {
            achou = true;
            EXPECT_EQ(l[1], QStringLiteral("Venda de produção do estabelecimento sob o regime de \"drawback\""));
        }
    }
    EXPECT_TRUE(achou);
    // A missing seed file is an error, not an empty list, so a database can't be filled from
    // nothing unnoticed.
    EXPECT_THROW(LeArquivoSemente("nao-existe.csv"), vx::db::ErroBanco);
}
