/*
 * Runs the data modules against a fresh database and checks what they read, write and report for
 * the settings row, the unit conversions and the price tables. Each fixture test plants its rows
 * through the second connection and then calls the module functions, so the two sides meet only in
 * committed data. The settings dataset keeps the row it read at opening, which is why tests close
 * it after an outside change and let the next reader open it again. The message recorder is the
 * other half of the checks: an ordinary lookup must leave it empty, while a failed unit conversion
 * must leave exactly one error there.
 */
#include "test_modulos_comum.h"

#include "core/arquivoini.h"
#include "core/controle.h"

#include <QTemporaryDir>

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosBanco;

// ---------------------------------------------------------------------------------------
// The settings row

TEST_F(ModulosBanco, LeitoresDaConfiguracao)
{
    struct Caso
    {
        const char *valor;   // nullptr: empty (null)
        bool sim;
    };
    // Only the exact spelling "Sim" means yes. "sim" and "S" read as no, just like null and the
    // empty string.
    const Caso simNao[] = {{"Sim", true}, {"Não", false}, {nullptr, false}, {"", false}, {"sim", false}, {"S", false}};
    for (const Caso &c : simNao) {
        SCOPED_TRACE(c.valor ? c.valor : "(nulo)");
        // One value goes into both columns, so the yes/no reader and the text reader are checked
        // on the same input. An invalid QVariant stands for null, which keeps that case apart from
        // the empty string.
        outra().executa("update CONTROLE set LOTE = ?, GRADE = ?",
                        {c.valor ? QVariant(QString::fromUtf8(c.valor)) : QVariant(), c.valor ? QVariant(QString::fromUtf8(c.valor)) : QVariant()});
        FModule->IBDSControle->close();   // the values are those read when it opened
        EXPECT_EQ(Controle::SimDoControle("LOTE"), c.sim);
        // The column is GRADE but is asked for as "Grade", so the lookup by name must ignore
        // letter case. A null QString equals an empty one in Qt, so null and "" pass the same
        // check here.
        EXPECT_EQ(Controle::TextoDoControle("Grade"), c.valor ? QString::fromUtf8(c.valor) : QString());
    }
    EXPECT_TRUE(FModule->IBDSControle->active());   // a reader opens it

    // A null has a neutral reading in each type: zero for numbers, an invalid date, an empty text.
    outra().executa("update CONTROLE set DFECODIGO = null, TXPERM = null, DTBACKUP = null, TIPOCOMISS = null");
    FModule->IBDSControle->close();
    EXPECT_EQ(Controle::InteiroDoControle("DFECODIGO"), 0);
    EXPECT_EQ(Controle::DecimalDoControle("TXPERM"), Fixo());
    EXPECT_FALSE(Controle::DataDoControle("DTBACKUP").isValid());
    EXPECT_EQ(Controle::TextoDoControle("TIPOCOMISS"), QString());

    outra().executa("update CONTROLE set DFECODIGO = 6, TXPERM = 2.5, DTBACKUP = '2024-05-01', TIPOCOMISS = '402'");
    EXPECT_EQ(Controle::InteiroDoControle("DFECODIGO"), 0);   // still the values read at the opening
    FModule->IBDSControle->close();
    EXPECT_EQ(Controle::InteiroDoControle("DFECODIGO"), 6);
    // deTexto takes the decimal comma, so "2,5" equals the 2.5 written by the SQL above.
    EXPECT_EQ(Controle::DecimalDoControle("TXPERM"), Fixo::deTexto("2,5"));
    EXPECT_EQ(Controle::DataDoControle("DTBACKUP"), QDate(2024, 5, 1));
    EXPECT_EQ(Controle::TextoDoControle("TIPOCOMISS"), "402");

    // The next fiscal-document number with the settings' width.
    outra().executa("insert into PADF (CODIGO, FLAG) values ('000041', 1)");
    // The width comes from DFECODIGO, now 6: the highest code 000041 is followed by 42, padded
    // with zeros to 000042. The condition leaves rows with Flag 3 out of the search.
    EXPECT_EQ(BuscaMaiorValor("Codigo", "PADF", "Flag <> 3", false, true, Controle::InteiroDoControle("DFECODIGO")), "000042");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

TEST_F(ModulosBanco, EscritoresDaConfiguracao)
{
    // The apostrophe would end a quoted SQL literal early, and the accented letter must survive
    // the trip to the database and back.
    const QString pasta = QStringLiteral("/srv/fiscal/d'água");
    struct Caso
    {
        const char *coluna;
        // The path lambdas hold pasta by reference, so they may run only while this test body is
        // active.
        std::function<void()> grava;
        QVariant esperado;
    };
    const Caso casos[] = {
        {"DTBACKUP", [] { Controle::GravaDtBackup(QDate(2024, 5, 16)); }, QDate(2024, 5, 16)},
        {"SISIFDEST", [&] { Controle::GravaSisifDest(pasta); }, pasta},
        {"DIEFDEST", [&] { Controle::GravaDiefDest(pasta); }, pasta},
        {"SEFAZ_CEDEST", [&] { Controle::GravaSefazCeDest(pasta); }, pasta},
        {"NFE_IN", [&] { Controle::GravaNFeIn(pasta + "/in"); }, pasta + "/in"},
        {"NFE_OUT", [&] { Controle::GravaNFeOut(pasta + "/out"); }, pasta + "/out"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        // The value is read back through the other connection, so a write left uncommitted would
        // fail the comparison.
        c.grava();
        // Committed at once; the dataset stays open, in browse.
        EXPECT_EQ(valorNoBanco(QStringLiteral("select %1 from CONTROLE").arg(c.coluna)), c.esperado);
        EXPECT_TRUE(FModule->IBDSControle->active());
        EXPECT_EQ(FModule->IBDSControle->estado(), Estado::Navegacao);
        // The reader returns text whatever the column type, so the expected value is formatted the
        // same way, as a date for DTBACKUP and as plain text for the paths.
        EXPECT_EQ(Controle::TextoDoControle(c.coluna), ValorComoTexto(c.esperado, c.esperado.typeId() == QMetaType::QDate ? TipoCampo::Data : TipoCampo::Texto));
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    // Another station changed a setting after this one read the row: the write keeps it.
    EXPECT_NE(Controle::TextoDoControle("GRADE"), "Two");
    // This station's dataset is still open with the old GRADE. A write that sent back the whole
    // row as first read would undo this change.
    outra().executa("update CONTROLE set GRADE = 'Two'");
    Controle::GravaDtBackup(QDate(2024, 5, 17));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(valorNoBanco("select GRADE from CONTROLE").toString(), "Two");
    EXPECT_EQ(valorNoBanco("select DTBACKUP from CONTROLE").toDate(), QDate(2024, 5, 17));
    // The test did not close the dataset, yet the new GRADE is visible: the write also brings this
    // station's copy of the row up to date.
    EXPECT_EQ(Controle::TextoDoControle("GRADE"), "Two");
}

// A missing file and a missing Password key both fall back to the same default. No fixture is
// needed, because SenhaBanco is static and takes the path of the INI file.
TEST(ModulosIni, SenhaDoBancoNoArquivoIni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("DatabaseName.INI");
    EXPECT_EQ(TFModule::SenhaBanco(ini), "plumtrees");   // no file
    ArquivoIni(ini).gravaTexto("DatabaseName", "Path", "/dados/base.fdb");
    EXPECT_EQ(TFModule::SenhaBanco(ini), "plumtrees");   // no key
    // Some INI readers take a semicolon as the start of a comment; here the value must come back
    // whole.
    ArquivoIni(ini).gravaTexto("DatabaseName", "Password", "outra;senha");
    EXPECT_EQ(TFModule::SenhaBanco(ini), "outra;senha");
}

// ---------------------------------------------------------------------------------------
// Units of measure and kilograms

namespace {

class Unidades : public vx::teste::ModulosBanco
{
protected:
    void SetUp() override
    {
        // An override does not run the base version by itself, and without it the modules the
        // tests call would be neither created nor connected.
        ModulosBanco::SetUp();
        // The columns are unit, standard unit, SUBMULT and VALOR. With "Não" the unit holds VALOR
        // standard units, so DZ has factor 12; with "Sim" VALOR of them make one standard unit, so
        // CT has factor 1/100. ZR is registered with a zero value, to tell that case from an
        // unknown unit.
        const char *const unidades[][4] = {{"DZ", "UN", "Não", "12"}, {"CX", "UN", "Não", "24"},
                                           {"CT", "UN", "Sim", "100"}, {"ZR", "UN", "Não", "0"},
                                           {"GR", "KG", "Sim", "1000"}, {"TR", "UN", "Sim", "3"}};
        for (const auto &u : unidades)
            outra().executa("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values (?, ?, ?, ?, 1)",
                            {QString::fromUtf8(u[0]), QString::fromUtf8(u[1]), QString::fromUtf8(u[2]), QString::fromUtf8(u[3])});
        // A deleted row never counts.
        outra().executa("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('XX', 'UN', 'Não', 5, 3)");
        // Weight over area gives the factor per square metre: 30 / 100 = 0.3. Client 6 has area
        // zero, which cannot be a divisor and has its own message.
        outra().executa("insert into CLM2TOKG (CODCLIENTE, CODPROD, CODTIPO, AREA, PESO, FLAG) values (5, 'P1', 'T1', 100, 30, 1)");
        outra().executa("insert into CLM2TOKG (CODCLIENTE, CODPROD, CODTIPO, AREA, PESO, FLAG) values (6, 'P1', 'T1', 0, 30, 1)");
        outra().executa("insert into CLUNTOKG (CODCLIENTE, CODPROD, CODTIPO, PESO, FLAG) values (5, 'P1', 'T1', 2.5, 1)");
    }
};


// A unit with no live row is its own standard unit and has factor 0. ZR also gives 0, so the
// factor alone does not tell an unknown unit from one with no value; neither case shows a message.
TEST_F(Unidades, UnidPadraoEFatorUnid)
{
    const struct {
        const char *unid;
        const char *padrao;
        double fator;
    } casos[] = {
        {"UN", "UN", 1}, {"KG", "KG", 1}, {"PR", "PR", 1}, {"DZ", "UN", 12}, {"CT", "UN", 0.01},
        {"GR", "KG", 0.001}, {"ZR", "UN", 0}, {"XX", "XX", 0}, {"QQ", "QQ", 0},
        {"un", "un", 0},      // letter case counts: not a standard unit, not registered
        {"D'Z", "D'Z", 0},    // a quote in the typed unit is only a character
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.unid);
        EXPECT_EQ(FModuleSif->UnidPadrao(QString::fromUtf8(c.unid)), QString::fromUtf8(c.padrao));
        EXPECT_DOUBLE_EQ(FModuleSif->FatorUnid(QString::fromUtf8(c.unid)), c.fator);
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// The result is the order unit's factor divided by the stock unit's: DZ to CX is 12 / 24 = 1/2,
// and UpK to GR is 2.5 / 0.001 = 2500. MpK and UpK take their factor from the client's conversion
// rows. KG to UN gives 1, so differing standard units are not refused.
TEST_F(Unidades, FatorKg)
{
    const char *const pedNaoLocalizada = "Unidade : QQ\r\rUnidade informada no pedido não localizada";
    const char *const pedSemValor = "Unidade : ZR\rVr. Correção : 0\r\rUnidade informada no pedido não tem o valor de correção registrado";
    const char *const estNaoLocalizada = "Unidade : QQ\r\rUnidade informada no estoque não localizada";
    const char *const estSemValor = "Unidade : ZR\rVr. Correção : 0\r\rUnidade informada no estoque não tem o valor de correção registrado";
    const char *const semM2 = "Cliente não tem registro da conversão de metro quadrado para kilograma";
    const char *const semUn = "Cliente não tem registro da conversão de unidade para kilograma";
    const struct {
        const char *cliente, *prod, *tipo, *pedido, *estoque;
        // Exact fractions let the test compare with ==, with no tolerance to hide a rounded third.
        Exato fator;
        const char *mensagem;
    } casos[] = {
        {"5", "P1", "T1", "MpK", "KG", Exato::fracao(3, 10), nullptr},
        {"5", "P1", "T1", "UpK", "KG", Exato::fracao(5, 2), nullptr},
        {"5", "P1", "T1", "UpK", "GR", 2500, nullptr},
        {"5", "P1", "T1", "DZ", "UN", 12, nullptr},
        {"5", "P1", "T1", "DZ", "CX", Exato::fracao(1, 2), nullptr},
        {"5", "P1", "T1", "UN", "CT", 100, nullptr},
        {"5", "P1", "T1", "CT", "UN", Exato::fracao(1, 100), nullptr},
        {"5", "P1", "T1", "KG", "UN", 1, nullptr},
        // A third of a unit stays a third: 30 of them are 10 units, not 9,999.
        {"5", "P1", "T1", "TR", "UN", Exato::fracao(1, 3), nullptr},
        {"5", "P1", "T1", "UN", "TR", 3, nullptr},
        {"5", "P1", "T1", "TR", "DZ", Exato::fracao(1, 36), nullptr},
        {"9", "P1", "T1", "MpK", "KG", 0, semM2},
        {"5", "P2", "T1", "UpK", "KG", 0, semUn},
        {"6", "P1", "T1", "MpK", "KG", 0, "Cliente não tem a área da conversão de metro quadrado para kilograma registrada"},
        {"5", "P1", "T1", "QQ", "UN", 0, pedNaoLocalizada},
        {"5", "P1", "T1", "XX", "UN", 0, "Unidade : XX\r\rUnidade informada no pedido não localizada"},
        {"5", "P1", "T1", "ZR", "UN", 0, pedSemValor},
        {"5", "P1", "T1", "UN", "QQ", 0, estNaoLocalizada},
        {"5", "P1", "T1", "DZ", "ZR", 0, estSemValor},
        // Typed values that would change an unquoted statement name no row.
        {"5 or 1=1", "P1", "T1", "MpK", "KG", 0, semM2},
        {"5", "P1' or ''='", "T1", "UpK", "KG", 0, semUn},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.cliente) + " " + c.prod + " " + c.pedido + " -> " + c.estoque);
        // Emptied for each case, so that unica() sees the message of this call alone.
        msgs.limpa();
        const Exato f = FModuleSif->FatorKg(QString::fromUtf8(c.cliente), QString::fromUtf8(c.prod), QString::fromUtf8(c.tipo),
                                            QString::fromUtf8(c.pedido), QString::fromUtf8(c.estoque));
        EXPECT_TRUE(f == c.fator) << f.formata("0.0000").toStdString() << " / " << c.fator.formata("0.0000").toStdString();
        // A failed conversion returns 0 and shows one error. This includes a stock unit with value
        // zero, which would otherwise be the divisor.
        if (c.mensagem) {
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
        } else {
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        }
        // The form the rules call: the same factor, or the same message in its outcome and
        // nothing shown.
        msgs.limpa();
        const ResultadoRegraCom<Exato> r = FModuleSif->CalculaFatorKg(
            QString::fromUtf8(c.cliente), QString::fromUtf8(c.prod), QString::fromUtf8(c.tipo), QString::fromUtf8(c.pedido),
            QString::fromUtf8(c.estoque));
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(r.feito(), c.mensagem == nullptr);
        EXPECT_EQ(r.mensagem, c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
        // After a failure only the outcome and its message are fixed; the value is left unchecked.
        if (r.feito()) {
            EXPECT_TRUE(r.valor == c.fator);
        }
    }
}

TEST_F(Unidades, FatorKgDaMesmaUnidadeNaoLeNada)
{
    // Closed first, so that finding it inactive afterwards proves the calls did not open it. Equal
    // units give 1 before any lookup, even for MpK, which otherwise needs the client's row.
    FModuleSif->IBDSUnid->close();
    EXPECT_TRUE(FModuleSif->FatorKg("5", "P1", "T1", "DZ", "DZ") == Exato(1));
    EXPECT_TRUE(FModuleSif->FatorKg("5", "P1", "T1", "MpK", "MpK") == Exato(1));
    EXPECT_FALSE(FModuleSif->IBDSUnid->active());
    EXPECT_FALSE(FModulePA2->IBDSClM2toKg->active());
}

// ---------------------------------------------------------------------------------------
// Price tables

TEST_F(ModulosBanco, PrecosDaTabelaDoCliente)
{
    outra().executa("insert into PATABELA (CODIGO, DESCR, FLAG) values (3, 'ATACADO', 1)");
    outra().executa("insert into PATABELAITEM (CODTABELA, CODPROD, CODCOR, CODTIPO, VRVENDA, FLAG) "
                    "values (3, 'P1', '001', 'T1', 49.9, 1)");
    outra().executa("insert into CLIENTE (CODIGO, NOME, CODTABELA, FLAG) values (8, 'COM TABELA', 3, 1)");
    outra().executa("insert into CLIENTE (CODIGO, NOME, FLAG) values (9, 'SEM TABELA', 1)");
    TFModulePA2 *pa2 = FModulePA2;

    int aberturas = 0;
    // The handler already set is kept and called from the counting one, so the dataset still opens
    // as it normally does. The new handler refers to locals of this test, so the dataset must not
    // be opened after the body ends.
    const auto abre = pa2->IBDSTabela->beforeOpen;
    pa2->IBDSTabela->beforeOpen = [&](DataSet &d) {
        ++aberturas;
        abre(d);
    };
    EXPECT_EQ(pa2->DescrTabela("3"), "ATACADO");
    EXPECT_EQ(pa2->DescrTabela("3"), "ATACADO");
    EXPECT_EQ(aberturas, 1);   // already on that table: not reopened
    EXPECT_EQ(pa2->DescrTabela("4"), "");
    EXPECT_EQ(pa2->DescrTabela(" "), "");
    // Pasted into a quoted condition this text would match every table; taken as a value it
    // matches none.
    EXPECT_EQ(pa2->DescrTabela("3' or '1'='1"), "");

    EXPECT_EQ(pa2->PrecoTabela("3", "P1", "001", "T1"), Fixo::deTexto("49,9"));
    // All four codes must match a price row. Another product or a blank colour gives zero.
    EXPECT_EQ(pa2->PrecoTabela("3", "P2", "001", "T1"), Fixo());
    EXPECT_EQ(pa2->PrecoTabela("3", "P1", "", "T1"), Fixo());
    // The client's own table code leads to the price: client 8 has table 3, where P1 costs 49.9.
    EXPECT_EQ(pa2->PrecoCliente("8", "P1", "001", "T1"), Fixo::deTexto("49,9"));
    // The lookup leaves the client dataset on the client it was asked for.
    EXPECT_EQ(FModulePA->IBDSCliente->campo("CODIGO").asInteger(), 8);
    // A client without a table and a client not found both give zero with no message, so a zero
    // price does not tell the caller why.
    EXPECT_EQ(pa2->PrecoCliente("9", "P1", "001", "T1"), Fixo());
    EXPECT_EQ(pa2->PrecoCliente("10", "P1", "001", "T1"), Fixo());
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

} // namespace
