// The catalogue of the database: its tables against an independent list, its statements,
// and the database the DDL makes against the catalogue.

#include "core/schema/catalogo.h"
#include "support/banco_teste.h"
#include "test_schema_apoio.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vx::schema;
using vx::teste::BancoTeste;

namespace {

// Every table of the system with its data module, written out by hand apart from the
// catalogue, so that a table dropped or misplaced there shows here.
struct TabelaEsperada {
    // Upper-case table name. The test also looks it up in lower case, so the catalogue's lookup
    // has to ignore case.
    const char *nome;
    // Module the catalogue must give the table; an empty text is itself checked, so such a table
    // must carry an empty module there.
    const char *modulo;
};

// Order does not matter, since the names go into a set. A new table needs a line here and a new
// total in the test below; one without a FLAG column also needs its name in semFlag.
const TabelaEsperada tabelasEsperadas[] = {
    {"CONTROLE", "FModule"}, {"LISTAGEM", "FModule"}, {"EMPRESA", "FModule"}, {"SENHA", "FModule"},
    {"ACESSO", "FModule"}, {"PRNLPT", "FModule"}, {"MOVBCK", "FModule"}, {"NEWLAYOUT", "FModule"},
    {"NEWLAYOUTOBJECT", "FModule"},

    {"CLIENTE", "FModulePA"}, {"CLTIPO", "FModulePA"}, {"FUNCION", "FModulePA"}, {"COR", "FModulePA"},
    {"TAMANHO", "FModulePA"}, {"TIPCALC", "FModulePA"}, {"GRADE", "FModulePA"}, {"CARGO", "FModulePA"},
    {"PAESTOQUE", "FModulePA"}, {"PAENT", "FModulePA"}, {"PASAIDA", "FModulePA"}, {"PAPEDITEM", "FModulePA"},
    {"PAPED", "FModulePA"}, {"FORNEC", "FModulePA"}, {"PAPEDITEMC", "FModulePA"}, {"PAPEDC", "FModulePA"},
    {"PAINVENT", "FModulePA"}, {"CORGRADE", "FModulePA"}, {"CORGRADECOR", "FModulePA"},
    {"PAPEDITEML", "FModulePA"}, {"FORNECTAM", "FModulePA"}, {"PALOTE", "FModulePA"},
    {"PALOTEPED", "FModulePA"}, {"PAPEDTIPO", "FModulePA"}, {"VLIBERAR", "FModulePA"},
    {"VUSUARIO", "FModulePA"},

    {"PACOMPOS", "FModulePA2"}, {"PACOMPOSITEM", "FModulePA2"}, {"PACOMPOSENT", "FModulePA2"},
    {"CLM2TOKG", "FModulePA2"}, {"CLUNTOKG", "FModulePA2"}, {"ENFCOR", "FModulePA2"}, {"ENFTIPO", "FModulePA2"},
    {"PATABELA", "FModulePA2"}, {"PATABELAITEM", "FModulePA2"}, {"METACOMISS", "FModulePA2"},
    {"METAVEND", "FModulePA2"}, {"METACLIENTE", "FModulePA2"}, {"METAVEND2", "FModulePA2"},
    {"PAPEDITEMD", "FModulePA2"}, {"CORGRADECORTAM", "FModulePA2"}, {"PAPEDITEMPCP", "FModulePA2"},
    {"PAPEDPCP", "FModulePA2"},

    {"REC", "FModuleDoc"}, {"BANCO", "FModuleDoc"}, {"RECPC", "FModuleDoc"}, {"RCH", "FModuleDoc"},
    {"TIPDOC", "FModuleDoc"}, {"FUNCIONEXT", "FModuleDoc"}, {"CC", "FModuleDoc"}, {"PAG", "FModuleDoc"},
    {"PAGPC", "FModuleDoc"}, {"ECH", "FModuleDoc"}, {"FPGTO", "FModuleDoc"}, {"TROCA", "FModuleDoc"},
    {"TROCADOC", "FModuleDoc"}, {"RECTROCA", "FModuleDoc"}, {"RCHTROCA", "FModuleDoc"},

    {"ELET", "FModuleSif"}, {"TELEC", "FModuleSif"}, {"TRANSP", "FModuleSif"}, {"MPDF", "FModuleSif"},
    {"PADF", "FModuleSif"}, {"PADFITEM", "FModuleSif"}, {"AIDF", "FModuleSif"}, {"MUNIC", "FModuleSif"},
    {"CFOP", "FModuleSif"}, {"TRANSMISSOR", "FModuleSif"}, {"CONTABILISTA", "FModuleSif"},
    {"SOCD", "FModuleSif"}, {"MPDFITEM", "FModuleSif"}, {"UNID", "FModuleSif"}, {"MDDF", "FModuleSif"},
    {"MDDFITEM", "FModuleSif"}, {"PADFCC", "FModuleSif"}, {"PADFCCESPEC", "FModuleSif"},
    {"NFE_INUTILIZAR", "FModuleSif"},

    {"MPCOR", "FModuleMP"}, {"MPTIPO", "FModuleMP"}, {"MPESTOQUE", "FModuleMP"}, {"MPENT", "FModuleMP"},
    {"MPSAIDA", "FModuleMP"}, {"MPPEDITEM", "FModuleMP"}, {"MPPED", "FModuleMP"}, {"MPPEDITEMC", "FModuleMP"},
    {"MPPEDC", "FModuleMP"}, {"MPINVENT", "FModuleMP"},

    {"MDESTOQUE", "FModuleMD"}, {"MDENT", "FModuleMD"}, {"MDSAIDA", "FModuleMD"}, {"MDINVENT", "FModuleMD"},

    {"PRNPADF", ""},
    {"DFNUMERACAO", ""},
    {"DFNUMERACAOFILA", ""},
    {"NFE_TROCA", ""},
    {"NFE_SOLICITACAO", ""},
    {"VEZ_DONO", ""},
    {"TROCAARQ", ""},

    {"ESQUEMA", ""},

    {"NM_PAPED", ""}, {"NM_REC", ""}, {"NM_PAG", ""}, {"NM_MPPED", ""}, {"NM_CLIENTE", ""},
    {"TRI_PAPED", ""}, {"TRI_REC", ""}, {"TRI_PAG", ""}, {"TRI_MPPED", ""}, {"TRI_CLIENTE", ""},
    {"NM_CLIENTE_PJ", ""}, {"TRI_CLIENTE_PJ", ""},
};

// The tables whose rows are deleted for good or never deleted: no FLAG, no stamp.
const QSet<QString> semFlag = {"ACESSO", "CONTROLE", "DFNUMERACAO", "DFNUMERACAOFILA", "EMPRESA", "ESQUEMA", "LISTAGEM", "MOVBCK",
                               "MUNIC", "NFE_SOLICITACAO", "NFE_TROCA", "PRNLPT", "PRNPADF", "SENHA", "TROCAARQ", "VEZ_DONO",
                               "NM_PAPED", "NM_REC", "NM_PAG", "NM_MPPED", "NM_CLIENTE",
                               "TRI_PAPED", "TRI_REC", "TRI_PAG", "TRI_MPPED", "TRI_CLIENTE", "NM_CLIENTE_PJ",
                               "TRI_CLIENTE_PJ"};

} // namespace

// Goes both ways: each expected name is looked up for its module, then the two sets of names are
// subtracted from each other, so a table missing on either side shows up by name.
TEST(SchemaCatalogo, TemExatamenteAsTabelasDoSistemaEmSeusModulos)
{
    QSet<QString> esperadas;
    for (const TabelaEsperada &e : tabelasEsperadas) {
        SCOPED_TRACE(e.nome);
        esperadas.insert(QString::fromLatin1(e.nome));
        // Asked for in lower case on purpose: "CLIENTE" is looked up as "cliente" and must still
        // be found.
        const Tabela *t = TabelaDoCatalogo(QString::fromLatin1(e.nome).toLower());
        // An assert and not an expect, because the next line reads through the pointer. It ends
        // the whole test, so the entries after the missing one are not checked in that run.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->modulo, QString::fromLatin1(e.modulo));
    }
    // A name written twice in the list would collapse in the set and go unnoticed by the
    // subtractions; the fixed total catches it.
    EXPECT_EQ(esperadas.size(), 120);
    QSet<QString> catalogo;
    for (const Tabela &t : TabelasDoCatalogo())
        catalogo.insert(t.nome);
    // Names the catalogue has and the list lacks; the next line is the reverse. Comparing with an
    // empty set makes a failure print the offending names.
    EXPECT_EQ(catalogo - esperadas, QSet<QString>());
    EXPECT_EQ(esperadas - catalogo, QSet<QString>());
}

// Derives what each table should have from semFlag alone: a table not listed there must be stamped
// and have both FLAG and UDHUM. A new table is therefore held to the full rule until it is listed
// as an exception.
TEST(SchemaCatalogo, FlagUdhumEGuardaSeguemARegraDasTabelas)
{
    int comFlag = 0;
    for (const Tabela &t : TabelasDoCatalogo()) {
        SCOPED_TRACE(t.nome.toStdString());
        const bool temFlag = !semFlag.contains(t.nome);
        // The bool adds 1 or 0, so this counts the tables expected to carry the flag.
        comFlag += temFlag;
        EXPECT_EQ(t.carimbada, temFlag);
        EXPECT_EQ(t.coluna("FLAG") != nullptr, temFlag);
        // The backup log keeps a stamp written by the backup itself.
        EXPECT_EQ(t.coluna("UDHUM") != nullptr, temFlag || t.nome == "MOVBCK");
        // Every stamped table names its row with the guard (the salesperson targets too: by
        // code alone another station's change was overwritten), but the one-row size names
        // (no condition at all).
        const bool guardaEsperada = temFlag && t.nome != "TAMANHO";
        // Checked for equality, so a table without a flag must also be without the guard: SENHA
        // expects false, CLIENTE true, and TAMANHO false although it has a flag.
        EXPECT_EQ(t.guarda, guardaEsperada);
    }
    // The 120 tables less the 28 names in semFlag. A name misspelt in semFlag would exclude
    // nothing and push this count up.
    EXPECT_EQ(comFlag, 92);
}

// Spot checks of entries that a general rule would get wrong: dataset names that differ from the
// table name, a shared transaction, and columns of each unusual type or size.
TEST(SchemaCatalogo, DatasetsTransacoesEColunasEspeciais)
{
    // Lookups by dataset in any case; the price tables' datasets do not follow the table name.
    ASSERT_NE(TabelaDoDataset("ibdstabelaitem"), nullptr);
    // The dataset name lacks the table's PA prefix, so the table cannot be found by cutting "IBDS"
    // off; the catalogue has to hold the pair.
    EXPECT_EQ(TabelaDoDataset("IBDSTabelaItem")->nome, "PATABELAITEM");
    EXPECT_EQ(TabelaDoDataset("IBDSTabela")->nome, "PATABELA");
    EXPECT_EQ(TabelaDoDataset("IBDSPRNPADF")->nome, "PRNPADF");
    // An unknown dataset or table gives a null pointer, which callers have to test for before
    // using the result.
    EXPECT_EQ(TabelaDoDataset("IBDSNaoExiste"), nullptr);
    EXPECT_EQ(TabelaDoCatalogo("NAOEXISTE"), nullptr);
    // Clients and employees share one transaction.
    EXPECT_EQ(TabelaDoCatalogo("CLIENTE")->transacao, "IBTrFuncion");
    EXPECT_EQ(TabelaDoCatalogo("FUNCION")->transacao, "IBTrFuncion");

    // Expected description of one column. The length is filled for text types and the precision
    // and scale for Numeric; the others expect zeros, so a stray size in the catalogue fails too.
    // The last field tells whether the database assigns the value.
    struct Caso {
        const char *tabela, *coluna;
        TipoColuna tipo;
        int tamanho, precisao, escala;
        bool banco;
    };
    const Caso casos[] = {
        {"CLIENTE", "CODIGO", TipoColuna::Integer, 0, 0, 0, true},
        {"CLIENTE", "OBS", TipoColuna::VarChar, 1502, 0, 0, false},
        {"CLIENTE", "LIMITE", TipoColuna::Numeric, 0, 18, 2, false},
        {"TIPCALC", "CODIGO", TipoColuna::VarChar, 3, 0, 0, true},
        {"PAESTOQUE", "CODIGO", TipoColuna::VarChar, 30, 0, 0, true},
        {"PADFITEM", "BASEIPI", TipoColuna::Numeric, 0, 18, 4, false},
        {"CFOP", "CODIGO", TipoColuna::Char, 5, 0, 0, false},
        {"CFOP", "DESCR", TipoColuna::VarChar, 185, 0, 0, false},
        {"PAPED", "CODIGO", TipoColuna::VarChar, 7, 0, 0, false},
        {"TROCA", "CODIGO", TipoColuna::Integer, 0, 0, 0, false},
        {"NFE_INUTILIZAR", "ID", TipoColuna::Integer, 0, 0, 0, true},
        {"MPENT", "CODIGO", TipoColuna::Integer, 0, 0, 0, true},
        {"LISTAGEM", "PRECISAO", TipoColuna::SmallInt, 0, 0, 0, false},
        {"PAINVENT", "PERIODO", TipoColuna::Char, 6, 0, 0, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        const Tabela *t = TabelaDoCatalogo(c.tabela);
        ASSERT_NE(t, nullptr);
        // The column lookup ignores case as the table lookup does: "CODIGO" is asked for as
        // "codigo".
        const Coluna *col = t->coluna(QString::fromLatin1(c.coluna).toLower());
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->tipo, c.tipo);
        EXPECT_EQ(col->tamanho, c.tamanho);
        EXPECT_EQ(col->precisao, c.precisao);
        EXPECT_EQ(col->escala, c.escala);
        EXPECT_EQ(col->atribuidaPeloBanco, c.banco);
    }
    // This column has a generator although the case above expects it not to be assigned by the
    // database. The two properties are independent: naming a generator does not imply that a
    // trigger fills the column.
    EXPECT_EQ(TabelaDoCatalogo("PAPED")->coluna("CODIGO")->gerador, "GEN_PAPED");
    // The rest of the program's generators all exist.
    const QStringList g = Geradores();
    // Checked by name because these are used by the program's code; one dropped from the list
    // would not be noticed through the columns alone.
    for (const char *n : {"GEN_PAPED", "GEN_PAPEDC", "GEN_PALOTEGERAR", "GEN_PAPEDPCP", "GEN_TROCA", "GEN_RECTROCA",
                          "GEN_CLIENTE_CODIGO", "GEN_CORGRADE_ID"})
        EXPECT_TRUE(g.contains(QString::fromLatin1(n))) << n;
}

// Compares the tail of each generated statement with a condition written out in full. Modify and
// delete use the OLD_ values of the key plus the guard columns, while refresh uses the current key
// alone, so a refresh still finds a row that another station has changed since.
TEST(SchemaComandos, NomeiamALinhaPelaChaveEPelaGuarda)
{
    // A null pointer and an empty text mean different things here: CONTROLE has a modify statement
    // without a condition and no refresh at all, while LISTAGEM has neither statement.
    struct Caso {
        const char *tabela;
        const char *condicaoModificar;  // nullptr: no modify statement; "": no condition
        const char *condicaoAtualizar;  // nullptr: no refresh statement
    };
    const Caso casos[] = {
        {"CLIENTE", "CODIGO = :OLD_CODIGO and UDHUM = :OLD_UDHUM and FLAG = :OLD_FLAG and VERSAOREG = :OLD_VERSAOREG",
         "CODIGO = :CODIGO"},
        {"PAESTOQUE",
         "CODPROD = :OLD_CODPROD and CODCOR = :OLD_CODCOR and CODTIPO = :OLD_CODTIPO and UDHUM = :OLD_UDHUM and FLAG = "
         ":OLD_FLAG and VERSAOREG = :OLD_VERSAOREG",
         "CODPROD = :CODPROD and CODCOR = :CODCOR and CODTIPO = :CODTIPO"},
        {"METAVEND", "CODIGO = :OLD_CODIGO and UDHUM = :OLD_UDHUM and FLAG = :OLD_FLAG and VERSAOREG = :OLD_VERSAOREG",
         "CODIGO = :CODIGO"},
        {"MUNIC", "CODIGO = :OLD_CODIGO and CIDADE = :OLD_CIDADE and UF = :OLD_UF", "CODIGO = :CODIGO and CIDADE = :CIDADE and UF = :UF"},
        {"SENHA", "CODIGO = :OLD_CODIGO and USUARIO = :OLD_USUARIO", "CODIGO = :CODIGO and USUARIO = :USUARIO"},
        {"CONTROLE", "", nullptr},
        {"EMPRESA", "", ""},
        {"TAMANHO", "", ""},
        {"LISTAGEM", nullptr, nullptr},
        {"PRNLPT", nullptr, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        const Tabela &t = *TabelaDoCatalogo(c.tabela);
        const QString mod = SqlModify(t);
        // The null test has to come first, since the next branch reads the first character to tell
        // an empty condition from a real one.
        if (!c.condicaoModificar) {
            EXPECT_TRUE(mod.isEmpty());
        } else if (!*c.condicaoModificar) {
            EXPECT_FALSE(mod.isEmpty());
            // Without a condition the update reaches all the rows of the table, which is what the
            // catalogue means for tables such as EMPRESA.
            EXPECT_FALSE(mod.contains("where"));
        } else {
            // Matching the end of the text fixes the order of the columns and proves that nothing
            // follows them. The line break and two blanks are part of the generated layout, so a
            // change of layout fails here too.
            EXPECT_TRUE(mod.endsWith(QStringLiteral("where\n  ") + c.condicaoModificar)) << mod.toStdString();
            // The delete statement names the row exactly as the modify does.
            if (t.comandos & Excluir) {
                // Asked only of tables whose command bits include the delete; the others give an
                // empty text, which could not end with the condition.
                EXPECT_TRUE(SqlDelete(t).endsWith(QStringLiteral("where\n  ") + c.condicaoModificar));
            }
        }
        // For CLIENTE the modify names four columns but the refresh only "CODIGO = :CODIGO". With
        // the guard in it, the refresh would find nothing after another station's change, just
        // when the new values are needed.
        const QString atu = SqlRefresh(t);
        if (!c.condicaoAtualizar)
            EXPECT_TRUE(atu.isEmpty());
        else if (!*c.condicaoAtualizar)
            EXPECT_FALSE(atu.contains("where")) << atu.toStdString();
        else
            EXPECT_TRUE(atu.endsWith(QStringLiteral("where\n  ") + c.condicaoAtualizar)) << atu.toStdString();
    }
    // Statements a dataset does not have are empty.
    EXPECT_TRUE(SqlInsert(*TabelaDoCatalogo("CONTROLE")).isEmpty());
    // CONTROLE has a modify statement, yet neither insert nor delete: each statement is switched
    // on by itself, and callers must expect an empty text.
    EXPECT_TRUE(SqlDelete(*TabelaDoCatalogo("CONTROLE")).isEmpty());
    EXPECT_TRUE(SqlDelete(*TabelaDoCatalogo("TAMANHO")).isEmpty());
    EXPECT_TRUE(SqlModify(*TabelaDoCatalogo("MOVBCK")).isEmpty());
    // The reverse case: MOVBCK takes new rows but does not change existing ones.
    EXPECT_FALSE(SqlInsert(*TabelaDoCatalogo("MOVBCK")).isEmpty());
}

// Walks all the columns of all the tables and checks that each appears in a statement exactly when
// it should. The comparison is with a bool, so a column wrongly written fails as well as one
// forgotten.
TEST(SchemaComandos, ModificarGravaTodasAsColunasMenosAsForaDosComandos)
{
    for (const Tabela &t : TabelasDoCatalogo()) {
        SCOPED_TRACE(t.nome.toStdString());
        const QString ins = SqlInsert(t);
        const QString mod = SqlModify(t);
        const QString atu = SqlRefresh(t);
        for (const Coluna &c : t.colunas) {
            // The colon is part of the pattern. It keeps ":CODIGO" from matching inside
            // ":OLD_CODIGO", where the name follows an underscore.
            const QString p = QStringLiteral(":") + c.nome;
            // The row version is the database's: written by no statement, read by the refresh.
            const bool esperado = !c.foraDosComandos && !c.versaoDaLinha;
            if (!ins.isEmpty()) {
                // The word boundary at the end stops a column from being found in a longer name
                // that begins with it: ":COD" would not match ":CODIGO".
                EXPECT_EQ(ins.contains(QRegularExpression(p + QStringLiteral("\\b"))), esperado) << c.nome.toStdString();
            }
            if (!mod.isEmpty()) {
                // The whole assignment is sought, not just the name. In the modify of CLIENTE the
                // condition holds "VERSAOREG = :OLD_VERSAOREG", which this pattern passes over, so
                // the row version counts as not written although the statement mentions it.
                EXPECT_EQ(mod.contains(QRegularExpression(QStringLiteral("\\b") + c.nome + QStringLiteral(" = ") + p + QStringLiteral("\\b"))),
                          esperado)
                    << c.nome.toStdString();
            }
            if (!atu.isEmpty()) {
                // Here the bare name is enough, and the row version is expected: it must be read
                // back so that the next modify can send it as the old value.
                EXPECT_EQ(atu.contains(QRegularExpression(QStringLiteral("\\b") + c.nome + QStringLiteral("\\b"))),
                          !c.foraDosComandos)
                    << c.nome.toStdString();
            }
        }
    }
    // Receivables and cheques given back in an exchange keep their reconfirmation columns
    // out of every statement.
    for (const char *t : {"RECTROCA", "RCHTROCA"}) {
        // The flag and the resulting text are both checked, on two different columns, so a flag
        // the statement builder ignored would still show.
        EXPECT_TRUE(TabelaDoCatalogo(t)->coluna("DTRECONF")->foraDosComandos);
        EXPECT_FALSE(SqlModify(*TabelaDoCatalogo(t)).contains("USERRECONF"));
    }
}

// ---------------------------------------------------------------------------------------
// The database made by the DDL

namespace {

// One column in the terms of the engine's system tables. The zeros matter: both the expected and
// the read side leave a property at 0 where it does not apply, so the two can be compared whole.
struct ColunaBanco {
    QString nome;
    int tipo = 0, subtipo = 0, precisao = 0, escala = 0, tamanho = 0, charset = 0;
};

// The column as the database's own metadata describes it, for the catalogue's type.
ColunaBanco esperada(const Coluna &c)
{
    // Starts with everything at zero; each case fills in only what the engine records for that
    // type. A type without a case would keep type 0 and fail against any real column.
    ColunaBanco e;
    e.nome = c.nome;
    switch (c.tipo) {
    case TipoColuna::VarChar: e.tipo = 37; e.tamanho = c.tamanho; e.charset = 4; break;
    case TipoColuna::Char: e.tipo = 14; e.tamanho = c.tamanho; e.charset = 4; break;
    case TipoColuna::SmallInt: e.tipo = 7; break;
    case TipoColuna::Integer: e.tipo = 8; break;
    case TipoColuna::BigInt: e.tipo = 16; break;
    case TipoColuna::Double: e.tipo = 27; break;
    case TipoColuna::Date: e.tipo = 12; break;
    case TipoColuna::Time: e.tipo = 13; break;
    case TipoColuna::Timestamp: e.tipo = 35; break;
    // A text blob carries a character set like the other text columns, but no length.
    case TipoColuna::Blob: e.tipo = 261; e.subtipo = 1; e.charset = 4; break;
    case TipoColuna::Numeric:
        // The engine stores a Numeric in the smallest integer that holds its precision: up to 4
        // digits as a SmallInt, up to 9 as an Integer, beyond that as a BigInt. These are the same
        // three codes used in the cases above.
        e.tipo = c.precisao <= 4 ? 7 : c.precisao <= 9 ? 8 : 16;
        e.subtipo = 1;
        e.precisao = c.precisao;
        // The catalogue counts decimals as a positive number and the metadata as a negative
        // exponent: Numeric(18,2) is expected as type 16, subtype 1, precision 18, scale -2.
        e.escala = -c.escala;
        break;
    }
    return e;
}

// Columns are compared through this text, so it must hold all the fields of the struct; one left
// out would no longer be checked. A failure then prints both descriptions side by side.
std::string descreve(const ColunaBanco &c)
{
    return QStringLiteral("%1 tipo %2/%3 num(%4,%5) tam %6 cs %7")
        .arg(c.nome).arg(c.tipo).arg(c.subtipo).arg(c.precisao).arg(c.escala).arg(c.tamanho).arg(c.charset)
        .toStdString();
}

// First value of each row, trimmed because the system tables can pad names with blanks and
// "CLIENTE   " would not equal "CLIENTE".
QStringList nomes(const std::vector<QVariantList> &linhas)
{
    QStringList r;
    for (const QVariantList &l : linhas)
        r << l.value(0).toString().trimmed();
    return r;
}

} // namespace

// Checks the table names first and then, table by table, the columns with their types and their
// order, reading both from the engine's system tables.
TEST(SchemaBanco, TabelasEColunasDoBancoSaoAsDoCatalogo)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    // Leaves out the engine's own tables and the views, which have a stored definition, so that
    // what remains should be exactly the catalogue.
    QStringList noBanco = nomes(con.linhas(QStringLiteral(
        "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
        "order by 1")));
    QStringList noCatalogo;
    for (const Tabela &t : TabelasDoCatalogo())
        noCatalogo << t.nome;
    // The catalogue keeps its own order and list comparison depends on order, so the names are
    // sorted to match the query.
    noCatalogo.sort();
    EXPECT_EQ(noBanco, noCatalogo);

    // The columns of the result are read by position in the loop below, so the select list and the
    // indexes there must change together. The coalesce turns a property that does not apply into
    // the 0 that the expected side uses.
    const auto linhas = con.linhas(QStringLiteral(
        "select rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
        "coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$field_scale, 0), coalesce(f.rdb$character_length, 0), "
        "coalesce(f.rdb$character_set_id, 0) "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "where coalesce(r.rdb$system_flag, 0) = 0 order by rf.rdb$relation_name, rf.rdb$field_position"));
    QHash<QString, QList<ColunaBanco>> porTabela;
    for (const QVariantList &l : linhas) {
        ColunaBanco c;
        c.nome = l[1].toString().trimmed();
        c.tipo = l[2].toInt();
        c.subtipo = l[3].toInt();
        c.precisao = l[4].toInt();
        c.escala = l[5].toInt();
        c.tamanho = l[6].toInt();
        c.charset = l[7].toInt();
        // The character set has a meaning for the two text types and the blob; for the rest it is
        // cleared, as the expected side leaves it at 0.
        if (c.tipo != 37 && c.tipo != 14 && c.tipo != 261)
            c.charset = 0;
        // Subtype 0 marks a plain integer. A Numeric has subtype 1 and keeps its precision for the
        // comparison.
        if (c.subtipo == 0)
            c.precisao = 0;  // the engine fills a precision for plain integers too
        // The query is ordered by field position, so appending keeps the order of the table's
        // columns.
        porTabela[l[0].toString().trimmed()].append(c);
    }
    for (const Tabela &t : TabelasDoCatalogo()) {
        SCOPED_TRACE(t.nome.toStdString());
        const QList<ColunaBanco> doBanco = porTabela.value(t.nome);
        // Has to stop the test, since the loop below indexes both lists together. A table missing
        // from the database gives an empty list and fails here as well.
        ASSERT_EQ(doBanco.size(), t.colunas.size());
        // Compared position by position: a column moved in the DDL but not in the catalogue fails
        // even if its type is right.
        for (int i = 0; i < t.colunas.size(); ++i)
            EXPECT_EQ(descreve(doBanco[i]), descreve(esperada(t.colunas[i])));
    }
}

// The expected triggers are put together from the catalogue and compared as a full list, so a
// leftover trigger fails like a missing one. After that come the rules for keys and indexes.
TEST(SchemaBanco, GeradoresGatilhosEIndicesSemChavesUnicas)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    QStringList gens = nomes(con.linhas(QStringLiteral(
        "select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0 order by 1")));
    QStringList esperados = Geradores();
    esperados.sort();
    EXPECT_EQ(gens, esperados);

    QStringList gatilhos = nomes(con.linhas(QStringLiteral(
        "select rdb$trigger_name from rdb$triggers where coalesce(rdb$system_flag, 0) = 0 order by 1")));
    // Names are gathered by the property that calls for each trigger: an assigned code, a row
    // version, a table of names, a table of trigrams and the marks. A new kind of trigger in the
    // DDL needs its branch here.
    QStringList gatilhosEsperados;
    for (const Tabela &t : TabelasDoCatalogo())
        for (const Coluna &c : t.colunas)
            if (c.atribuidaPeloBanco)
                gatilhosEsperados << GatilhoDaColuna(t, c);
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (ColunaVersaoDaLinha(t))
            gatilhosEsperados << GatilhoVersaoLinha(t);
        if (!t.nomesDeTabela.isEmpty())
            gatilhosEsperados << GatilhoDeNomes(t);
        if (!t.trigramasDe.isEmpty())
            gatilhosEsperados << GatilhoDeTrigramas(t);
        // Each mark asks for two triggers, one for the table and one for the mark's origin.
        for (const Tabela::Marca &m : t.marcas)
            gatilhosEsperados << GatilhoDaMarca(t, m) << GatilhoDaMarcaNaOrigem(t, m);
    }
    gatilhosEsperados.sort();
    EXPECT_EQ(gatilhos, gatilhosEsperados);
    // Two empty lists would also be equal; this floor proves that there was something to compare.
    EXPECT_GE(gatilhos.size(), 40);

    // A deleted row stays beside the live row with the same key: nothing may be unique.
    EXPECT_EQ(con.valor(QStringLiteral(
                  "select count(*) from rdb$relation_constraints c join rdb$relations r on r.rdb$relation_name = "
                  "c.rdb$relation_name where coalesce(r.rdb$system_flag, 0) = 0 and c.rdb$constraint_type in "
                  "('PRIMARY KEY', 'UNIQUE')")).toInt(),
              0);
    // Asked apart from the constraints above, because a unique index can be created without any
    // constraint.
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 "
                                       "and rdb$unique_flag = 1")).toInt(),
              0);
    // Every row key has its index, on the key's columns in order.
    for (const Tabela &t : TabelasDoCatalogo()) {
        // A table may have no key, or have one and declare that it gets no index; neither has
        // anything to look up.
        if (t.chave.isEmpty() || !t.indiceChave)
            continue;
        SCOPED_TRACE(t.nome.toStdString());
        // The index is sought by its fixed name, which for CLIENTE would be IX_CLIENTE_CHAVE. If
        // it does not exist the query gives no rows, and the empty list differs from the key.
        const QStringList cols = nomes(con.linhas(
            QStringLiteral("select s.rdb$field_name from rdb$index_segments s join rdb$indices i on i.rdb$index_name = "
                           "s.rdb$index_name where i.rdb$relation_name = ? and i.rdb$index_name = ? order by "
                           "s.rdb$field_position"),
            {t.nome, QStringLiteral("IX_%1_CHAVE").arg(t.nome)}));
        EXPECT_EQ(cols, t.chave);
    }
}

// Proves by running them that the generated statements are accepted by the engine: column names,
// parameters and syntax. What they do to a row is left to the tests that follow.
TEST(SchemaBanco, CadaComandoDoCatalogoRodaNoBanco)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    int comandos = 0;
    for (const Tabela &t : TabelasDoCatalogo()) {
        SCOPED_TRACE(t.nome.toStdString());
        // All parameters null: the insert adds an empty row (the codes the database assigns
        // still come), the others name no row.
        for (const QString &sql : {SqlInsert(t), SqlModify(t), SqlRefresh(t), SqlDelete(t)}) {
            // A table lacks some of the statements by design, and the empty text stands for that.
            if (sql.isEmpty())
                continue;
            ++comandos;
            // The refresh returns rows and the other three do not, so each kind goes through its
            // own helper.
            if (sql.startsWith(QLatin1String("select")))
                EXPECT_NO_THROW(vx::teste::LinhasNomeadas(con, sql)) << sql.toStdString();
            else
                EXPECT_NO_THROW(vx::teste::ExecutaNomeado(con, sql)) << sql.toStdString();
        }
        // The default select may span several lines and is joined into one; a table without one
        // gets a plain select of all its columns. The text is copied first because replace changes
        // the string it is called on.
        EXPECT_NO_THROW(con.linhas(QString(t.selectPadrao).replace(QLatin1Char('\n'), QLatin1Char(' ')).isEmpty()
                                       ? QStringLiteral("select * from ") + t.nome
                                       : QString(t.selectPadrao).replace(QLatin1Char('\n'), QLatin1Char(' '))))
            << t.selectPadrao.toStdString();
    }
    // A floor, so that the test cannot pass by finding the statements empty and running almost
    // nothing.
    EXPECT_GT(comandos, 350);
}

// Inserts two rows with a null code in each column the database assigns, and requires the highest
// code to rise both times.
TEST(SchemaBanco, CodigosAtribuidosPeloBancoSoCrescem)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    int colunas = 0;
    for (const Tabela &t : TabelasDoCatalogo()) {
        for (const Coluna &c : t.colunas) {
            if (!c.atribuidaPeloBanco)
                continue;
            SCOPED_TRACE((t.nome + "." + c.nome).toStdString());
            ++colunas;
            // Some of these codes are text, as in TIPCALC. As text "9" ranks above "10" and the
            // maximum would stop rising; the cast compares them as numbers.
            const QString maior = QStringLiteral("select max(cast(%1 as bigint)) from %2").arg(c.nome, t.nome);
            // On an empty table the maximum is null and reads as 0, so the first code given must
            // be at least 1.
            const qint64 antes = con.valor(maior).toLongLong();  // seed rows count too
            // The column is named with an explicit null, so the code can come only from the
            // database and not from a column left out.
            con.executa(QStringLiteral("insert into %1 (%2) values (null)").arg(t.nome, c.nome));
            const qint64 primeiro = con.valor(maior).toLongLong();
            con.executa(QStringLiteral("insert into %1 (%2) values (null)").arg(t.nome, c.nome));
            const qint64 segundo = con.valor(maior).toLongLong();
            EXPECT_GT(primeiro, antes);
            EXPECT_GT(segundo, primeiro);
            // If a trigger did not fill the code the null would be ignored by max; this counts
            // such rows directly.
            EXPECT_EQ(con.valor(QStringLiteral("select count(*) from %1 where %2 is null").arg(t.nome, c.nome)).toInt(), 0);
        }
    }
    // The exact total makes a column that gains or loses the property a deliberate change here.
    EXPECT_EQ(colunas, 51);
}

// Mixes given and assigned codes in one table and follows the generator through them, first with
// an integer key and then with a text one.
TEST(SchemaBanco, CodigoDadoPeloProgramaAvancaOGerador)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    // An explicit code (an import, a seed row) moves the generator past it.
    con.executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (500, 'IMPORTADO')"));
    con.executa(QStringLiteral("insert into CLIENTE (NOME) values ('NOVO')"));
    // The generator was moved to 500 by the explicit code, so the next one is 501. Had it stayed
    // behind, later codes would sooner or later run into the imported one.
    EXPECT_EQ(con.valor(QStringLiteral("select CODIGO from CLIENTE where NOME = 'NOVO'")).toInt(), 501);
    // A lower explicit code leaves it alone.
    con.executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (7, 'ANTIGO')"));
    con.executa(QStringLiteral("insert into CLIENTE (NOME) values ('OUTRO')"));
    // Code 7 is below the 501 already reached and must not pull the generator back; the next code
    // is 502, not 8.
    EXPECT_EQ(con.valor(QStringLiteral("select CODIGO from CLIENTE where NOME = 'OUTRO'")).toInt(), 502);
    // Text codes: an empty text is no code either, a typed number moves the generator.
    con.executa(QStringLiteral("insert into TIPCALC (CODIGO, TIPO) values ('', 'VAZIO')"));
    con.executa(QStringLiteral("insert into TIPCALC (CODIGO, TIPO) values ('40', 'DIGITADO')"));
    con.executa(QStringLiteral("insert into TIPCALC (TIPO) values ('SEGUINTE')"));
    // The empty text counted as no code and received the first number. The typed '40' then moved
    // the generator, so the following row gets '41'.
    EXPECT_EQ(con.valor(QStringLiteral("select CODIGO from TIPCALC where TIPO = 'VAZIO'")).toString(), "1");
    EXPECT_EQ(con.valor(QStringLiteral("select CODIGO from TIPCALC where TIPO = 'SEGUINTE'")).toString(), "41");
}

// Takes one client through insert, refresh, modify and delete with the catalogue's own statements,
// and tries a modify and a delete with outdated values in between. The quotes and the comment
// marks in the texts must come back unchanged.
TEST(SchemaBanco, NomeComApostrofoPassaPelosComandosEAGuardaBarraAlteracaoVelha)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    const Tabela &cli = *TabelaDoCatalogo("CLIENTE");
    QVariantMap v{{"NOME", QStringLiteral("D'ÁVILA CALÇADOS")},
                  {"CIDADE", QStringLiteral("Olho d'Água das Flores")},
                  {"OBS", QStringLiteral("it's \"quoted\"; -- not a comment")},
                  {"LIMITE", 1234.5},
                  {"UDHUM", QStringLiteral("CARIMBO-1")},
                  {"FLAG", 1}};
    // The helper returns the number of rows affected, which is how the test tells later whether
    // the guard let a change through.
    EXPECT_EQ(vx::teste::ExecutaNomeado(con, SqlInsert(cli), v), 1);
    // Assigned codes grow, so the highest one belongs to the row just inserted.
    const int codigo = con.valor(QStringLiteral("select max(CODIGO) from CLIENTE")).toInt();
    ASSERT_GT(codigo, 0);
    v["CODIGO"] = codigo;
    // The row's version, given by the database.
    auto versao = [&] { return con.valor(QStringLiteral("select VERSAOREG from CLIENTE where CODIGO = ?"), {codigo}); };
    ASSERT_FALSE(versao().isNull());
    // Kept with the other values so that the loop further down also makes an OLD_VERSAOREG from
    // it; without it the guard could not match.
    v["VERSAOREG"] = versao();

    auto lido = vx::teste::LinhasNomeadas(con, SqlRefresh(cli), v);
    ASSERT_EQ(lido.size(), 1u);
    // Finds a value by the column's place in the catalogue, taking the refresh to return the
    // columns in that same order. A name that is not found leaves the index past the end, which
    // gives an empty value and fails the comparison.
    auto valorDe = [&](const std::vector<QVariantList> &l, const char *col) {
        int i = 0;
        for (; i < cli.colunas.size(); ++i)
            if (cli.colunas[i].nome == QLatin1String(col))
                break;
        return l.at(0).value(i);
    };
    EXPECT_EQ(valorDe(lido, "NOME").toString(), QStringLiteral("D'ÁVILA CALÇADOS"));
    EXPECT_EQ(valorDe(lido, "CIDADE").toString(), QStringLiteral("Olho d'Água das Flores"));
    EXPECT_EQ(valorDe(lido, "OBS").toString(), QStringLiteral("it's \"quoted\"; -- not a comment"));

    // Alteration with the old key, stamp and flag.
    QVariantMap alt = v;
    // The OLD_ names receive the values as first read. The loop walks v and writes to the copy, so
    // the map being read does not change under the iterator.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        alt[QStringLiteral("OLD_") + it.key()] = it.value();
    // Only the plain names take the new values; OLD_UDHUM stays "CARIMBO-1" and OLD_FLAG stays 1,
    // which still describe the stored row, so one row is changed.
    alt["NOME"] = QStringLiteral("SANT'ANA & FILHOS");
    alt["UDHUM"] = QStringLiteral("CARIMBO-2");
    alt["FLAG"] = 2;
    EXPECT_EQ(vx::teste::ExecutaNomeado(con, SqlModify(cli), alt), 1);

    // A second station still holding the first stamp changes nothing.
    QVariantMap velha = alt;
    // Its OLD_ values were copied from before the change, while the row now holds "CARIMBO-2" and
    // flag 2. No row meets the condition: the result is 0 rows and not an error, so a caller has
    // to look at the count.
    velha["NOME"] = QStringLiteral("PERDIDA");
    EXPECT_EQ(vx::teste::ExecutaNomeado(con, SqlModify(cli), velha), 0);
    // The delete carries the same guard, so an outdated station cannot remove the changed row
    // either.
    EXPECT_EQ(vx::teste::ExecutaNomeado(con, SqlDelete(cli), velha), 0);
    EXPECT_EQ(con.valor(QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {codigo}).toString(),
              QStringLiteral("SANT'ANA & FILHOS"));

    // With the current stamp the row is found.
    QVariantMap atual = alt;
    // The old name is not part of the condition, which uses the code, the stamp, the flag and the
    // version; it is set just to keep the old values consistent.
    atual["OLD_NOME"] = alt["NOME"];
    atual["OLD_UDHUM"] = QStringLiteral("CARIMBO-2");
    atual["OLD_FLAG"] = 2;
    // Read again from the database, since the program does not write this value and cannot work it
    // out.
    atual["OLD_VERSAOREG"] = versao();
    EXPECT_EQ(vx::teste::ExecutaNomeado(con, SqlDelete(cli), atual), 1);
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from CLIENTE where CODIGO = ?"), {codigo}).toInt(), 0);
}

// A declared order (columns in both directions) is read through its index, and gives the
// rows in the order the plain "order by" gives them: nulls first going up and last going
// down, a name before the longer names it begins, accented letters in their place.
TEST(SchemaBanco, OrdemDeclaradaLidaPeloIndiceNaMesmaOrdem)
{
    BancoTeste banco;
    auto &con = banco.conexao();
    struct P {
        const char *codigo;
        QVariant cliente;
        QVariant data;
    };
    // Chosen for the places where two orders could part: null names and dates, an empty name, a
    // name with a tab after it, a longer name starting with a shorter one, accents, and equal
    // names with different dates.
    const P pedidos[] = {
        {"1", QStringLiteral("ANA B"), QDate(2023, 5, 1)},   {"2", QStringLiteral("ANA"), QDate(2023, 5, 1)},
        {"3", QStringLiteral("ANA"), QDate(2024, 1, 9)},      {"4", QVariant(), QDate(2022, 1, 1)},
        {"5", QStringLiteral("ANA"), QVariant()},             {"6", QStringLiteral("ÁLVARO"), QDate(2023, 1, 1)},
        {"7", QStringLiteral("ZÉ"), QDate(1999, 12, 31)},     {"8", QVariant(), QVariant()},
        {"9", QStringLiteral("ANA\t"), QDate(2023, 1, 1)},    {"10", QStringLiteral("ZE"), QDate(2100, 6, 30)},
        {"11", QStringLiteral("ZÉ"), QDate(2000, 1, 1)},      {"12", QStringLiteral(""), QDate(2023, 3, 3)},
    };
    for (const P &p : pedidos)
        con.executa(QStringLiteral("insert into PAPED (CODIGO, CLIENTE, DTPEDIDO, FLAG) values (?, ?, ?, 1)"),
                    {QString::fromLatin1(p.codigo), p.cliente, p.data});
    int ordens = 0;
    for (const Tabela &t : TabelasDoCatalogo()) {
        for (const QString &o : t.ordens) {
            SCOPED_TRACE((t.nome + " " + o).toStdString());
            ++ordens;
            // The declared order is passed in lower case and with a blank after each comma, so the
            // lookup has to recognise it however a caller spells it.
            const QString expr = OrdemIndexada(t.nome, QString(o).replace(QLatin1Char(','), QStringLiteral(", ")).toLower());
            EXPECT_EQ(expr, ExpressaoOrdem(t, o));
            // "ORDER" followed by the index name means the rows are read in index order, and
            // "SORT" would mean they are gathered and sorted first. Both are checked, since a plan
            // could mention the index and sort as well.
            const QString plano = con.plano(QStringLiteral("select * from %1 order by %2").arg(t.nome, expr));
            EXPECT_TRUE(plano.contains(QStringLiteral("ORDER IX_%1_ORDEM").arg(t.nome))) << plano.toStdString();
            EXPECT_FALSE(plano.contains(QStringLiteral("SORT"))) << plano.toStdString();
        }
    }
    // Keeps the loop from passing with no declared order at all.
    EXPECT_GE(ordens, 3);
    // Rows of the orders table, both ways.
    const QString colunas = QStringLiteral("Cliente, DtPedido desc");
    auto codigos = [&](const QString &ordem) {
        QStringList r;
        // The code is added as a last key so that rows equal in name and date could not come out
        // differently in the two queries.
        for (const QVariantList &l : con.linhas(QStringLiteral("select CODIGO from PAPED order by ") + ordem + QStringLiteral(", CODIGO")))
            r << l[0].toString();
        return r;
    };
    const QString expr = OrdemIndexada(QStringLiteral("PAPED"), colunas);
    // Without this the next comparison could be between two identical queries and prove nothing.
    EXPECT_NE(expr, colunas);
    EXPECT_EQ(codigos(expr), codigos(colunas));
    // Clients go up and dates go down. Null clients come first (4, then 8 without a date), then
    // the empty name (12) and the name with a tab (9). "ANA" follows as 3 (2024), 2 (2023) and 5
    // (no date), then "ANA B" (1), "ZE" (10), "ZÉ" as 11 (2000) and 7 (1999), and "ÁLVARO" (6)
    // last.
    EXPECT_EQ(codigos(colunas), (QStringList{"4", "8", "12", "9", "3", "2", "5", "1", "10", "11", "7", "6"}));
    // An order the table does not declare is left as it is.
    EXPECT_EQ(OrdemIndexada(QStringLiteral("PAPED"), QStringLiteral("Codigo")), QStringLiteral("Codigo"));
}

// A table of names holds every distinct name its table's rows have had, each spelling once
// (trailing blanks and letter case apart), as the rows are inserted and changed by any
// writer; a name no longer used stays (it finds no rows).
TEST(SchemaBanco, TabelaDeNomesSegueAsLinhasGravadas)
{
    // Follows the names and their trigrams through a series of writes to the orders table, then
    // empties both tables and checks that the fill statements rebuild them from the rows that
    // remain.
    BancoTeste banco;
    auto &con = banco.conexao();
    const Tabela *nomes = TabelaDeNomes(QStringLiteral("PAPed"), QStringLiteral("cliente"));
    ASSERT_NE(nomes, nullptr);
    EXPECT_EQ(nomes->nome, "NM_PAPED");
    // A column that keeps no table of names gives a null pointer, here the orders table's VEND.
    EXPECT_EQ(TabelaDeNomes(QStringLiteral("PAPED"), QStringLiteral("VEND")), nullptr);
    // The brackets make trailing blanks visible, so "ANA" and "ANA " show as two entries. Sorting
    // is done here because the query asks for no order.
    auto guardados = [&] {
        QStringList r;
        for (const QVariantList &l : con.linhas(QStringLiteral("select NOME from NM_PAPED")))
            r << QLatin1Char('[') + l[0].toString() + QLatin1Char(']');
        r.sort();
        return r;
    };
    // The last field is the whole content expected after the step, not just what the step added.
    struct Passo {
        const char *comando;
        QVariantList params;
        QStringList depois;
    };
    // The steps build on each other and must stay in order: the changes name rows 1 and 5 from the
    // inserts, and a null client, as in row 5 at first, adds no name.
    const Passo passos[] = {
        {"insert into PAPED (CODIGO, CLIENTE, FLAG) values (?, ?, 1)", {"1", "ANA"}, {"[ANA]"}},
        {"insert into PAPED (CODIGO, CLIENTE, FLAG) values (?, ?, 1)", {"2", "ANA"}, {"[ANA]"}},
        // Equal to a blank-padded comparison, but another spelling for a search.
        {"insert into PAPED (CODIGO, CLIENTE, FLAG) values (?, ?, 1)", {"3", "ANA "}, {"[ANA ]", "[ANA]"}},
        {"insert into PAPED (CODIGO, CLIENTE, FLAG) values (?, ?, 1)", {"4", "Ana"}, {"[ANA ]", "[ANA]", "[Ana]"}},
        {"insert into PAPED (CODIGO, CLIENTE, FLAG) values (?, ?, 1)", {"5", QVariant()}, {"[ANA ]", "[ANA]", "[Ana]"}},
        // A change of name, and a name given to a row that had none.
        {"update PAPED set CLIENTE = ? where CODIGO = ?", {"JOSE MARIA", "1"}, {"[ANA ]", "[ANA]", "[Ana]", "[JOSE MARIA]"}},
        {"update PAPED set CLIENTE = ? where CODIGO = ?", {"ÁUREA", "5"},
         {"[ANA ]", "[ANA]", "[Ana]", "[JOSE MARIA]", "[ÁUREA]"}},
        // Other columns changed, rows deleted: nothing new.
        {"update PAPED set VEND = ? where CODIGO = ?", {"X", "2"}, {"[ANA ]", "[ANA]", "[Ana]", "[JOSE MARIA]", "[ÁUREA]"}},
        {"delete from PAPED where CODIGO = ?", {"4"}, {"[ANA ]", "[ANA]", "[Ana]", "[JOSE MARIA]", "[ÁUREA]"}},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(std::string(p.comando) + " " + p.params.value(0).toString().toStdString());
        con.executa(QString::fromUtf8(p.comando), p.params);
        EXPECT_EQ(guardados(), p.depois);
    }
    // The trigrams of every name kept beside it: in upper case, each once per name.
    const Tabela *trigramas = TabelaDeTrigramas(*nomes);
    ASSERT_NE(trigramas, nullptr);
    EXPECT_EQ(trigramas->nome, "TRI_PAPED");
    // "AAAAA" holds the trigram "AAA" at three positions but must be kept once.
    con.executa(QStringLiteral("insert into PAPED (CODIGO, CLIENTE, FLAG) values ('6', 'AAAAA', 1)"));
    auto pedacos = [&] {
        QStringList r;
        for (const QVariantList &l : con.linhas(QStringLiteral("select TRIGRAMA, NOME from TRI_PAPED")))
            r << QStringLiteral("[%1|%2]").arg(l[0].toString(), l[1].toString());
        r.sort();
        return r;
    };
    // "JOSE MARIA" has ten characters and so eight trigrams, blanks included, while "ANA " gives
    // "ANA" and "NA ". "Ana" is cut in upper case but keeps its own spelling as the name. "ÁUREA"
    // gives three, which shows that the cut counts characters and not bytes.
    QStringList esperados{"[ MA|JOSE MARIA]", "[AAA|AAAAA]", "[ANA|ANA ]", "[ANA|ANA]", "[ANA|Ana]", "[ARI|JOSE MARIA]",
                                "[E M|JOSE MARIA]", "[JOS|JOSE MARIA]", "[MAR|JOSE MARIA]", "[NA |ANA ]", "[OSE|JOSE MARIA]",
                                "[REA|ÁUREA]", "[RIA|JOSE MARIA]", "[SE |JOSE MARIA]", "[URE|ÁUREA]", "[ÁUR|ÁUREA]"};
    // Sorted by the same comparison that the reading function uses, so the order in which the list
    // is written does not matter.
    esperados.sort();
    EXPECT_EQ(pedacos(), esperados);
    // The fill of tables made on a database with rows: the same names, once each, and their
    // trigrams.
    con.executa(QStringLiteral("delete from TRI_PAPED"));
    // Emptied so that the names can come back only through the fill statement run next.
    con.executa(QStringLiteral("delete from NM_PAPED"));
    con.executa(SqlPreencheNomes(*nomes));
    // "Ana" is gone: row 4, its only user, was deleted, and the fill sees just the rows that exist
    // now. The triggers had kept it, so a refilled table may hold fewer names than the one it
    // replaces.
    EXPECT_EQ(guardados(), (QStringList{"[AAAAA]", "[ANA ]", "[ANA]", "[JOSE MARIA]", "[ÁUREA]"}));
    // Cleared again so that whatever the filling of the names may have left here cannot pass for
    // the work of the trigram fill.
    con.executa(QStringLiteral("delete from TRI_PAPED"));
    con.executa(SqlPreencheTrigramas(*trigramas));
    // The one expected entry that came from the name no longer stored; all the others must be
    // rebuilt exactly.
    esperados.removeAll(QStringLiteral("[ANA|Ana]"));
    EXPECT_EQ(pedacos(), esperados);
}
