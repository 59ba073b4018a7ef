#include "test_db_comum.h"

#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "core/db/parametros_sql.h"
#include "core/db/transacao.h"

#include <limits>

using namespace vx;
using namespace vx::db;

namespace {

const char *const INS_CLIENTE =
    "insert into CLIENTE (CODIGO, NOME, VALOR, DT, UDHUM, FLAG) values (:CODIGO, :NOME, :VALOR, :DT, :UDHUM, :FLAG)";
const char *const MOD_CLIENTE =
    "update CLIENTE set CODIGO = :CODIGO, NOME = :NOME, VALOR = :VALOR, DT = :DT, UDHUM = :UDHUM, FLAG = :FLAG "
    "where CODIGO = :OLD_CODIGO and UDHUM = :OLD_UDHUM and FLAG = :OLD_FLAG";
const char *const DEL_CLIENTE =
    "delete from CLIENTE where CODIGO = :OLD_CODIGO and UDHUM = :OLD_UDHUM and FLAG = :OLD_FLAG";
const char *const REF_CLIENTE =
    "select CODIGO, NOME, VALOR, DT, UDHUM, FLAG, CRIADO from CLIENTE where CODIGO = :CODIGO";

// A client table with the stamp guard, as the data modules use it.
class DbDataSet : public vx::teste::BancoTemporario
{
protected:
    void SetUp() override
    {
        BancoTemporario::SetUp();
        con.executa(QStringLiteral("create table CLIENTE (CODIGO integer not null primary key, NOME varchar(40), "
                                   "VALOR numeric(18,2), DT date, UDHUM varchar(75), FLAG integer, "
                                   "CRIADO varchar(10) default 'auto')"));
        const QString ins = QStringLiteral("insert into CLIENTE (CODIGO, NOME, VALOR, DT, UDHUM, FLAG) values (?,?,?,?,?,?)");
        con.executa(ins, {1, QStringLiteral("D'ÁVILA CALÇADOS"), QStringLiteral("1234,56"), QDate(2024, 1, 31), QStringLiteral("s1"), 1});
        con.executa(ins, {2, QStringLiteral("José Araújo"), QVariant(), QVariant(), QStringLiteral("s2"), 2});
        con.executa(ins, {3, QStringLiteral("Maria"), QStringLiteral("0,5"), QDate(2023, 12, 1), QStringLiteral("s3"), 1});
        tr = std::make_unique<Transacao>(&con, QStringLiteral("IBTrCliente"));
        ds = std::make_unique<DataSet>(&con, tr.get(), QStringLiteral("IBDSCliente"));
        ds->setSql(QStringLiteral("select * from CLIENTE where FLAG <> 3 order by CODIGO"));
        ds->setInsertSql(QString::fromUtf8(INS_CLIENTE));
        ds->setModifySql(QString::fromUtf8(MOD_CLIENTE));
        ds->setDeleteSql(QString::fromUtf8(DEL_CLIENTE));
        // The data modules' events: start on open, roll back on close, commit at every post.
        ds->afterClose = [](DataSet &d) {
            if (d.transacao()->ativa())
                d.transacao()->rollback();
        };
        ds->afterPost = [](DataSet &d) { d.transacao()->commitRetaining(); };
    }
    void TearDown() override
    {
        ds.reset();
        tr.reset();
        BancoTemporario::TearDown();
    }

    QVariantList linhaDoBanco(int codigo)
    {
        const auto r = con.linhas(QStringLiteral("select CODIGO, NOME, VALOR, UDHUM, FLAG from CLIENTE where CODIGO = ?"), {codigo});
        return r.empty() ? QVariantList() : r.front();
    }

    std::unique_ptr<Transacao> tr;
    std::unique_ptr<DataSet> ds;
};


TEST_F(DbDataSet, AbreLeCamposTiposENulos)
{
    ds->open();
    EXPECT_TRUE(ds->active());
    EXPECT_TRUE(tr->ativa());
    EXPECT_EQ(ds->estado(), Estado::Navegacao);
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());

    EXPECT_EQ(ds->campo("Nome").asString(), QStringLiteral("D'ÁVILA CALÇADOS"));
    EXPECT_EQ(ds->fieldByName("nome").tamanho(), 40);
    EXPECT_EQ(ds->campo("CODIGO").tipo(), TipoCampo::Inteiro);
    EXPECT_EQ(ds->campo("valor").tipo(), TipoCampo::Fixo);
    EXPECT_EQ(ds->campo("valor").asFixo(), Fixo::deBruto(12345600));
    EXPECT_EQ(ds->campo("valor").asString(), QStringLiteral("1234,56"));
    EXPECT_DOUBLE_EQ(ds->campo("valor").asFloat(), 1234.56);
    EXPECT_EQ(ds->campo("DT").asDate(), QDate(2024, 1, 31));
    EXPECT_EQ(ds->campo("DT").asString(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(ds->campo("CRIADO").asString(), QStringLiteral("auto"));
    EXPECT_EQ(ds->indiceCampo("flag"), 5);
    EXPECT_EQ(ds->nomesCampos(), (QStringList{"CODIGO", "NOME", "VALOR", "DT", "UDHUM", "FLAG", "CRIADO"}));

    ds->next();
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("José Araújo"));
    EXPECT_TRUE(ds->campo("VALOR").isNull());
    EXPECT_TRUE(ds->campo("DT").isNull());
    EXPECT_EQ(ds->campo("VALOR").asFixo(), Fixo());
    EXPECT_EQ(ds->campo("VALOR").asString(), QString());
    EXPECT_EQ(ds->campo("DT").asDate(), QDate());

    ds->next();
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 3);
    ds->prior();
    EXPECT_EQ(ds->recNo(), 2);
    ds->last();
    EXPECT_EQ(ds->campo("CODIGO").asInteger(), 3);
    ds->first();
    ds->prior();
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->recNo(), 1);

    EXPECT_THROW(ds->campo("NAOEXISTE"), ErroBanco);
    EXPECT_EQ(ds->procuraCampo("NAOEXISTE"), nullptr);
    ds->close();
    EXPECT_FALSE(ds->active());
    EXPECT_FALSE(tr->ativa());   // the after-close event rolled back
    EXPECT_EQ(ds->recordCount(), 0);
}

TEST_F(DbDataSet, ParametrosNomeadosComAposUmaSoVez)
{
    ds->setSql(QStringList{QStringLiteral("select * from CLIENTE"), QStringLiteral("where NOME = :NOME or CODIGO = :codigo")});
    ds->setParametro(QStringLiteral("nome"), QStringLiteral("D'ÁVILA CALÇADOS"));
    ds->setParametro(QStringLiteral("CODIGO"), 3);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->nomesParametros(), (QStringList{"NOME", "CODIGO"}));
}

TEST(DbParametrosSql, TraduzNomesForaDeTextosEComentarios)
{
    struct Caso { const char *entrada; const char *sql; QStringList nomes; };
    const Caso casos[] = {
        {"update T set A = :A where B = :OLD_B", "update T set A = ? where B = ?", {"A", "OLD_B"}},
        {"select * from T where N = ':X' and M = :m", "select * from T where N = ':X' and M = ?", {"M"}},
        {"select 'D''ÁVILA :Y' from T where C = :C1", "select 'D''ÁVILA :Y' from T where C = ?", {"C1"}},
        {"select \"A:B\" from T -- :Z\nwhere X = :X", "select \"A:B\" from T -- :Z\nwhere X = ?", {"X"}},
        {"select /* :Q */ 1 from T where Y = :Y and Z = :Y", "select /* :Q */ 1 from T where Y = ? and Z = ?", {"Y", "Y"}},
        {"select 1 from T", "select 1 from T", {}},
        // A block's own variables after its input list.
        {"execute block (A varchar(10) = :A, B numeric(18,2) = :b) returns (X integer) as begin "
         "for select X from T where A = :A into :X do suspend; end",
         "execute block (A varchar(10) = ?, B numeric(18,2) = ?) returns (X integer) as begin "
         "for select X from T where A = :A into :X do suspend; end",
         {"A", "B"}},
        {" EXECUTE BLOCK returns (X integer) as begin for select 1 from T where Y = :X into :X do suspend; end",
         " EXECUTE BLOCK returns (X integer) as begin for select 1 from T where Y = :X into :X do suspend; end", {}},
    };
    for (const Caso &c : casos) {
        const SqlPosicional p = TraduzParametros(QString::fromUtf8(c.entrada));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.sql)) << c.entrada;
        EXPECT_EQ(p.nomes, c.nomes) << c.entrada;
    }
}

TEST_F(DbDataSet, GravaInclusaoAlteracaoEExclusaoComValoresAntigos)
{
    ds->setRefreshSql(QString::fromUtf8(REF_CLIENTE));
    ds->setReleAposGravar(true);   // the table's default column must come back
    ds->open();
    int inseridos = 0;
    ds->afterInsert = [&](DataSet &d) {
        ++inseridos;
        d.campo("UDHUM").setAsString(QStringLiteral("novo"));
        d.campo("FLAG").setAsInteger(1);
    };
    ds->append();
    EXPECT_EQ(ds->estado(), Estado::Insercao);
    EXPECT_EQ(inseridos, 1);
    EXPECT_EQ(ds->recordCount(), 3);   // the row being inserted is not counted yet
    ds->campo("CODIGO").setAsInteger(10);
    ds->campo("NOME").setAsString(QStringLiteral("Ângela O'Neil"));
    ds->campo("VALOR").setAsString(QStringLiteral("1.000,05"));
    ds->post();
    EXPECT_EQ(ds->estado(), Estado::Navegacao);
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(ds->recordCount(), 4);
    EXPECT_EQ(ds->campo("CRIADO").asString(), QStringLiteral("auto"));   // re-read by the refresh statement
    EXPECT_TRUE(ds->active());
    EXPECT_TRUE(tr->ativa());
    EXPECT_EQ(linhaDoBanco(10).value(1).toString(), QStringLiteral("Ângela O'Neil"));
    EXPECT_EQ(linhaDoBanco(10).value(2).value<Fixo>(), Fixo::deTexto(QStringLiteral("1000,05")));

    // Edit that changes the key: the row is named by its old key.
    ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {2}));
    ds->edit();
    EXPECT_EQ(ds->campo("CODIGO").valorAntigo().toInt(), 2);
    ds->campo("CODIGO").setAsInteger(20);
    ds->campo("UDHUM").setAsString(QStringLiteral("s2b"));
    EXPECT_EQ(ds->campo("UDHUM").valorAntigo().toString(), QStringLiteral("s2"));
    ds->post();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_TRUE(linhaDoBanco(2).isEmpty());
    EXPECT_EQ(linhaDoBanco(20).value(3).toString(), QStringLiteral("s2b"));

    // Delete right after an insert names the row by the inserted values.
    ds->append();
    ds->campo("CODIGO").setAsInteger(30);
    ds->post();
    ds->deleteRecord();
    EXPECT_EQ(ds->linhasAfetadas(), 1);

    // A plain delete of a row read from the database.
    ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {3}));
    const int antes = ds->recordCount();
    ds->deleteRecord();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(ds->recordCount(), antes - 1);
    EXPECT_FALSE(linhaDoBanco(3).isEmpty());   // deletes are not committed by themselves
    tr->commit();
    EXPECT_FALSE(ds->active());
    EXPECT_TRUE(linhaDoBanco(3).isEmpty());
    EXPECT_TRUE(linhaDoBanco(30).isEmpty());
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from CLIENTE")).toInt(), 3);
}

// Texts posted through the dataset reach the table as typed, and come back so in the
// dataset, whatever their letters: plain letters up to the column's length, accents,
// control characters, empty (not null); a longer one is cut to the field's length.
TEST_F(DbDataSet, TextosGravadosComoDigitadosAteOLimiteDaColuna)
{
    struct Caso {
        const char *descricao;
        QString nome;
        bool cabe;
    };
    const Caso casos[] = {
        {"plain letters filling the column", QString(40, QLatin1Char('A')), true},
        {"accents filling the column", QString(39, QLatin1Char('b')) + QChar(0x00C7), true},
        {"accent at the end only", QStringLiteral("CALCADOS LTDA É"), true},
        {"control and delete characters", QStringLiteral("a	b") + QChar(0x7F) + QStringLiteral("c"), true},
        {"empty", QString(QLatin1String("")), true},
        {"one letter too long, cut", QString(41, QLatin1Char('Z')), false},
        {"accents one letter too long, cut", QString(41, QChar(0x00E3)), false},
    };
    ds->open();
    ds->afterInsert = [](DataSet &d) {
        d.campo("UDHUM").setAsString(QStringLiteral("novo"));
        d.campo("FLAG").setAsInteger(1);
    };
    int codigo = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        ++codigo;
        ds->append();
        ds->campo("CODIGO").setAsInteger(codigo);
        ds->campo("NOME").setAsString(c.nome);
        ds->post();
        const QString esperado = c.cabe ? c.nome : c.nome.left(40);
        EXPECT_EQ(ds->campo("NOME").asString(), esperado);
        const QVariantList r = linhaDoBanco(codigo);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_FALSE(r.value(1).isNull());
        EXPECT_EQ(r.value(1).toString(), esperado);
    }
    // The rows kept in the dataset read back the same after moving away and back.
    codigo = 100;
    for (const Caso &c : casos) {
        ++codigo;
        SCOPED_TRACE(c.descricao);
        const QString esperado = c.cabe ? c.nome : c.nome.left(40);
        ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {codigo}));
        EXPECT_EQ(ds->campo("NOME").asString(), esperado);
        EXPECT_EQ(ds->campo("NOME").valorAntigo().toString(), esperado);
    }
}

// Texts read back from the server as they were written, by a select read whole and by one
// read a page and then to its end (rows packed in blocks): letters of one to four bytes,
// accents at either end, a fixed-size column's padding, a letter of two bytes at the very end
// of the room, blanks.
TEST_F(DbDataSet, TextosLidosComoGravadosEmCadaTamanhoDeLetra)
{
    con.executa(QStringLiteral("create table TX (ID integer not null primary key, V varchar(12), C char(6))"));
    const QString casos[] = {
        QStringLiteral("Não"), QStringLiteral("ÇÃO É"), QStringLiteral("é"), QString(QChar(0x07FF)), QString(QChar(0x0080)),
        QString(QChar(0x0800)), QStringLiteral("R$ 1 €"), QStringLiteral("日本"), QStringLiteral("a😀b"), QStringLiteral("  "),
        QString(6, QChar(0x00E3)), QStringLiteral("ABC"), QString(QLatin1String("")),
    };
    int id = 0;
    for (const QString &c : casos)
        con.executa(QStringLiteral("insert into TX (ID, V, C) values (?, ?, ?)"), {++id, c, c});
    for (const int lote : {0, 2}) {
        SCOPED_TRACE(lote);
        Transacao t(&con, QStringLiteral("IBTrTx"));
        DataSet d(&con, &t, QStringLiteral("IBDSTx"));
        d.setSql(QStringLiteral("select ID, V, C from TX order by ID"));
        if (lote)
            d.abreGradual(lote);
        else
            d.open();
        d.last();
        ASSERT_EQ(d.linhasLidas(), id);
        for (d.first(); !d.eof(); d.next()) {
            const QString &c = casos[d.campo("ID").asInteger() - 1];
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(d.campo("V").asString(), c);
            // A fixed-size column comes without its padding.
            QString semBrancos = c;
            while (semBrancos.endsWith(QLatin1Char(' ')))
                semBrancos.chop(1);
            EXPECT_EQ(d.campo("C").asString(), semBrancos);
        }
    }
}

TEST_F(DbDataSet, CancelDesfazInclusaoEAlteracao)
{
    ds->open();
    ds->edit();
    ds->campo("NOME").setAsString(QStringLiteral("outro"));
    EXPECT_TRUE(ds->modificado());
    ds->cancel();
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("D'ÁVILA CALÇADOS"));
    ds->last();
    ds->append();
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_THROW(ds->campo("NOME").setAsString(QStringLiteral("x")), ErroBanco);   // browse state
}

// A row inserted before the current one: its values start null (a field not set is written
// as null), a cancel drops only it, and once posted it is named by the values written (a
// delete right after finds it), its neighbours untouched.
TEST_F(DbDataSet, InsercaoAntesDoRegistroAtual)
{
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {2}));
    ds->insert();
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_TRUE(ds->campo("NOME").isNull());
    EXPECT_TRUE(ds->campo("VALOR").isNull());
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->campo("CODIGO").asInteger(), 2);

    ds->insert();
    ds->campo("CODIGO").setAsInteger(15);
    ds->campo("NOME").setAsString(QStringLiteral("Inserida"));
    ds->campo("UDHUM").setAsString(QStringLiteral("s15"));
    ds->campo("FLAG").setAsInteger(1);   // the delete names the row by its flag too
    ds->post();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(ds->campo("NOME").valorAntigo().toString(), QStringLiteral("Inserida"));
    EXPECT_EQ(linhaDoBanco(15).value(1).toString(), QStringLiteral("Inserida"));
    EXPECT_TRUE(linhaDoBanco(15).value(2).isNull());
    QStringList codigos;
    for (ds->first(); !ds->eof(); ds->next())
        codigos << ds->campo("CODIGO").asString() + QLatin1Char('=') + ds->campo("NOME").asString();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("1=D'ÁVILA CALÇADOS"), QStringLiteral("15=Inserida"),
                                    QStringLiteral("2=José Araújo"), QStringLiteral("3=Maria")}));
    ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {15}));
    ds->deleteRecord();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(ds->recordCount(), 3);
}

TEST_F(DbDataSet, NavegarComAlteracaoPendenteGrava)
{
    ds->open();
    ds->edit();
    ds->campo("NOME").setAsString(QStringLiteral("Gravado ao navegar"));
    ds->next();
    EXPECT_EQ(ds->estado(), Estado::Navegacao);
    EXPECT_EQ(linhaDoBanco(1).value(1).toString(), QStringLiteral("Gravado ao navegar"));
}

// The guard: the modify names the row by its old stamp and flag.  Another station changed
// the row after this one read it: nothing is written, 0 rows, the other values stay.
TEST_F(DbDataSet, AlteracaoGuardadaDeLinhaDesatualizadaAfetaZeroLinhas)
{
    for (Transacao::Isolamento iso : {Transacao::Isolamento::Padrao, Transacao::Isolamento::LeituraConfirmada}) {
        SCOPED_TRACE(iso == Transacao::Isolamento::Padrao ? "snapshot" : "read committed");
        con.executa(QStringLiteral("update CLIENTE set NOME = 'Maria', UDHUM = 's3', FLAG = 1 where CODIGO = 3"));
        tr->setIsolamento(iso);
        ds->open();
        ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {3}));

        Conexao outra;
        outra.conecta(caminho, usuario(), senha());
        outra.executa(QStringLiteral("update CLIENTE set NOME = ?, UDHUM = ?, FLAG = 2 where CODIGO = 3"),
                      {QStringLiteral("Da outra estação"), QStringLiteral("s3-outra")});

        ds->edit();
        ds->campo("NOME").setAsString(QStringLiteral("Desta estação"));
        ds->campo("UDHUM").setAsString(QStringLiteral("s3-esta"));
        ds->campo("FLAG").setAsInteger(2);
        EXPECT_NO_THROW(ds->post());
        EXPECT_EQ(ds->linhasAfetadas(), 0);
        EXPECT_EQ(ds->estado(), Estado::Navegacao);
        ds->close();
        const QVariantList l = linhaDoBanco(3);
        EXPECT_EQ(l.value(1).toString(), QStringLiteral("Da outra estação"));
        EXPECT_EQ(l.value(3).toString(), QStringLiteral("s3-outra"));
        outra.desconecta();
    }
}

TEST_F(DbDataSet, CommitRetainingMantemAbertoNoRegistro)
{
    ds->open();
    ds->setRecNo(3);
    ds->edit();
    ds->campo("NOME").setAsString(QStringLiteral("Maria Editada"));
    ds->post();   // after post: commit retaining
    EXPECT_TRUE(ds->active());
    EXPECT_TRUE(tr->ativa());
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("Maria Editada"));
    // Committed: another connection sees it.
    Conexao outra;
    outra.conecta(caminho, usuario(), senha());
    EXPECT_EQ(outra.valor(QStringLiteral("select NOME from CLIENTE where CODIGO = 3")).toString(), QStringLiteral("Maria Editada"));
    outra.desconecta();
    tr->commit();
    EXPECT_FALSE(ds->active());
}

TEST_F(DbDataSet, TransacaoCompartilhadaFechaOsDois)
{
    DataSet funcion(&con, tr.get(), QStringLiteral("IBDSFuncion"));
    funcion.setSql(QStringLiteral("select * from CLIENTE where CODIGO > 1"));
    funcion.afterClose = ds->afterClose;
    ds->open();
    funcion.open();
    EXPECT_TRUE(ds->active());
    EXPECT_TRUE(funcion.active());
    funcion.close();   // its after-close rolls back the shared transaction
    EXPECT_FALSE(ds->active());
    EXPECT_FALSE(tr->ativa());

    ds->open();
    funcion.open();
    tr->commit();
    EXPECT_FALSE(ds->active());
    EXPECT_FALSE(funcion.active());
}

TEST_F(DbDataSet, LocateSemCaixaParcialEVariosCampos)
{
    ds->open();
    struct Caso { QString campos; QVariantList valores; int opcoes; int codigo; };
    const Caso casos[] = {
        {"NOME", {"d'ávila calçados"}, LocSemCaixa, 1},
        {"NOME", {"d'ávila calçados"}, 0, 0},
        {"NOME", {"JOSÉ"}, LocSemCaixa | LocParcial, 2},
        {"NOME", {"JOSÉ"}, LocSemCaixa, 0},
        {"nome", {"Mar"}, LocParcial, 3},
        {"NOME;FLAG", {"maria", 1}, LocSemCaixa, 3},
        {"NOME;FLAG", {"maria", 2}, LocSemCaixa, 0},
        {"CODIGO", {"2"}, 0, 2},
        {"VALOR", {"0,50"}, 0, 3},
        {"VALOR", {QVariant()}, 0, 2},
        {"DT", {"31/01/2024"}, 0, 1},
        {"CODIGO", {"abc"}, 0, 0},
    };
    for (const Caso &c : casos) {
        ds->first();
        ds->next();   // a miss must leave the cursor here
        const bool achou = ds->locate(c.campos, c.valores, c.opcoes);
        EXPECT_EQ(achou, c.codigo != 0) << c.campos.toStdString() << " " << c.valores.value(0).toString().toStdString();
        EXPECT_EQ(ds->campo("CODIGO").asInteger(), c.codigo ? c.codigo : 2) << c.campos.toStdString();
    }
    const QVariantList onze(11, QVariant(1));
    QStringList nomes;
    for (int i = 0; i < 11; ++i)
        nomes << QStringLiteral("CODIGO");
    EXPECT_THROW(ds->locate(nomes, onze), ErroBanco);
    EXPECT_TRUE(ds->locate(nomes.mid(0, 10), onze.mid(0, 10)));
}

TEST_F(DbDataSet, MestreEDetalhe)
{
    con.executa(QStringLiteral("create table ITEM (PEDIDO integer, SEQ integer, QT numeric(15,4))"));
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= p; ++s)
            con.executa(QStringLiteral("insert into ITEM values (?, ?, ?)"), {p, s, s});
    Transacao trItem(&con);
    DataSet item(&con, &trItem, QStringLiteral("IBDSItem"));
    item.setSql(QStringLiteral("select * from ITEM where PEDIDO = :CODIGO order by SEQ"));
    item.setMaster(ds.get());
    ds->open();
    item.open();
    EXPECT_EQ(item.recordCount(), 1);
    ds->next();
    EXPECT_EQ(item.recordCount(), 2);
    EXPECT_EQ(item.campo("PEDIDO").asInteger(), 2);
    ds->last();
    EXPECT_EQ(item.recordCount(), 3);
    // A value set explicitly wins over the master.
    item.close();
    item.setParametro(QStringLiteral("codigo"), 2);
    item.open();
    EXPECT_EQ(item.recordCount(), 2);
}

TEST_F(DbDataSet, CamposCalculados)
{
    con.executa(QStringLiteral("create table ITEM (SEQ integer not null primary key, QT1 numeric(15,4), QT2 numeric(15,4), "
                               "VRLIQ numeric(15,4))"));
    con.executa(QStringLiteral("insert into ITEM values (1, 1.5, 2, 3.3333)"));
    con.executa(QStringLiteral("insert into ITEM values (2, null, null, 1)"));
    Transacao t(&con);
    DataSet item(&con, &t, QStringLiteral("IBDSItem"));
    item.setSql(QStringLiteral("select * from ITEM order by SEQ"));
    item.setInsertSql(QStringLiteral("insert into ITEM (SEQ, QT1, QT2, VRLIQ) values (:SEQ, :QT1, :QT2, :VRLIQ)"));
    item.setModifySql(QStringLiteral("update ITEM set QT1 = :QT1, QT2 = :QT2 where SEQ = :OLD_SEQ"));
    item.adicionaCalculado(QStringLiteral("QtTotal"), TipoCampo::Fixo);
    item.adicionaCalculado(QStringLiteral("VrTotal"), TipoCampo::Fixo);
    int chamadas = 0;
    item.onCalcFields = [&](DataSet &d) {
        ++chamadas;
        const Fixo qt = d.campo("QT1").asFixo() + d.campo("QT2").asFixo();
        d.campo("QtTotal").setAsFixo(qt);
        d.campo("VrTotal").setAsFixo((qt * d.campo("VRLIQ").asFixo()).arredonda(4));
    };
    item.open();
    EXPECT_EQ(item.campo("qttotal").asFixo(), Fixo::deTexto(QStringLiteral("3,5")));
    EXPECT_EQ(item.campo("VrTotal").asFixo(), Fixo::deTexto(QStringLiteral("11,6666")));   // 11.66655 rounded
    EXPECT_TRUE(item.campo("QtTotal").calculado());
    item.next();
    EXPECT_EQ(item.campo("QtTotal").asFixo(), Fixo());   // empty sources give 0
    item.edit();
    item.campo("QT1").setAsString(QStringLiteral("4"));
    EXPECT_EQ(item.campo("QtTotal").asFixo(), Fixo(4));   // recomputed on change
    item.post();
    EXPECT_EQ(item.campo("VrTotal").asFixo(), Fixo(4));
    // Calculated fields are never sent: a statement naming one is refused.
    item.setModifySql(QStringLiteral("update ITEM set QT1 = :QTTOTAL where SEQ = :OLD_SEQ"));
    item.edit();
    item.campo("QT2").setAsInteger(1);
    EXPECT_THROW(item.post(), ErroBanco);
    item.cancel();
    EXPECT_GT(chamadas, 0);
}

TEST_F(DbDataSet, FormatosDeExibicao)
{
    ds->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("###,###,##0.00"));
    ds->setDisplayFormat(QStringLiteral("DT"), QStringLiteral("dd/mm/yy"));
    ds->open();
    EXPECT_EQ(ds->campo("VALOR").displayText(), QStringLiteral("1.234,56"));
    EXPECT_EQ(ds->campo("DT").displayText(), QStringLiteral("31/01/24"));
    EXPECT_EQ(ds->textoCampo(QStringLiteral("valor")), QStringLiteral("1.234,56"));
    ds->campo("CODIGO").setDisplayFormat(QStringLiteral("00000"));
    EXPECT_EQ(ds->campo("CODIGO").displayText(), QStringLiteral("00001"));
    ds->next();
    EXPECT_EQ(ds->campo("VALOR").displayText(), QString());   // null shows nothing
    // The pattern stays across a new select text.
    ds->setSql(QStringLiteral("select VALOR from CLIENTE where CODIGO = 3"));
    ds->open();
    EXPECT_EQ(ds->campo("VALOR").displayText(), QStringLiteral("0,50"));
}

TEST_F(DbDataSet, RecusasSemComando)
{
    ds->setInsertSql(QString());
    ds->setDeleteSql(QString());
    bool antesExcluir = false;
    ds->beforeDelete = [&](DataSet &) { antesExcluir = true; };
    ds->open();
    EXPECT_THROW(ds->append(), ErroBanco);
    EXPECT_THROW(ds->insert(), ErroBanco);
    EXPECT_EQ(ds->estado(), Estado::Navegacao);
    EXPECT_THROW(ds->deleteRecord(), ErroBanco);
    EXPECT_FALSE(antesExcluir);
    EXPECT_EQ(ds->recordCount(), 3);

    ds->setModifySql(QString());
    ds->edit();
    ds->campo("NOME").setAsString(QStringLiteral("x"));
    try {
        ds->post();
        FAIL() << "alteração sem comando aceita";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("IBDSCliente"))) << e.mensagem().toStdString();
    }
    EXPECT_EQ(ds->estado(), Estado::Edicao);
    ds->cancel();
    EXPECT_EQ(linhaDoBanco(1).value(1).toString(), QStringLiteral("D'ÁVILA CALÇADOS"));
}

// What the data modules' before-delete event does on a stamped table: mark the row deleted
// and post it; the delete statement, naming the row by its values before that edit, then
// finds no row, so the row stays in the table with FLAG 3.
TEST_F(DbDataSet, ExclusaoMarcadaDeixaLinhaComFlag3)
{
    ds->afterEdit = [](DataSet &d) {
        d.campo("UDHUM").setAsString(QStringLiteral("alterado"));
        d.campo("FLAG").setAsInteger(2);
    };
    ds->beforeDelete = [](DataSet &d) {
        d.cancel();
        d.edit();
        d.campo("UDHUM").setAsString(QStringLiteral("excluido"));
        d.campo("FLAG").setAsInteger(3);
        d.post();
    };
    int depoisExcluir = 0;
    ds->afterDelete = [&](DataSet &) { ++depoisExcluir; };
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {2}));
    ds->deleteRecord();
    EXPECT_EQ(ds->linhasAfetadas(), 0);
    EXPECT_EQ(depoisExcluir, 1);
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_FALSE(ds->locate(QStringLiteral("CODIGO"), {2}));
    ds->close();
    const QVariantList l = linhaDoBanco(2);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.value(3).toString(), QStringLiteral("excluido"));
    EXPECT_EQ(l.value(4).toInt(), 3);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 2);   // "where FLAG <> 3"
}

TEST_F(DbDataSet, InsercaoComCodigoDoBancoPorReturning)
{
    con.executa(QStringLiteral("create sequence GEN_T"));
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(10))"));
    con.executa(QStringLiteral("create trigger T_BI for T before insert as begin "
                               "if (new.CODIGO is null) then new.CODIGO = next value for GEN_T; end"));
    Transacao t(&con);
    DataSet d(&con, &t, QStringLiteral("IBDST"));
    d.setSql(QStringLiteral("select * from T"));
    d.setInsertSql(QStringLiteral("insert into T (CODIGO, NOME) values (:CODIGO, :NOME) returning CODIGO"));
    d.open();
    for (int i = 1; i <= 2; ++i) {
        d.append();
        d.campo("NOME").setAsString(QStringLiteral("n%1").arg(i));
        d.post();
        EXPECT_EQ(d.campo("CODIGO").asInteger(), i);
    }
}

TEST_F(DbDataSet, TrocaDoSelectFechaEReabreComNovosCampos)
{
    int fechamentos = 0;
    ds->afterClose = [&](DataSet &d) {
        ++fechamentos;
        if (d.transacao()->ativa())
            d.transacao()->rollback();
    };
    ds->open();
    ds->setSql(QStringList{QStringLiteral("select CODIGO, NOME as APELIDO"), QStringLiteral("from CLIENTE")});
    EXPECT_FALSE(ds->active());
    EXPECT_EQ(fechamentos, 1);
    ds->open();
    EXPECT_EQ(ds->contagemCampos(), 2);
    EXPECT_EQ(ds->procuraCampo(QStringLiteral("VALOR")), nullptr);
    EXPECT_EQ(ds->campo("apelido").asString(), QStringLiteral("D'ÁVILA CALÇADOS"));
    ds->close();
    ds->limpaSql();
    ds->adicionaSql(QStringLiteral("update CLIENTE set FLAG = 1"));
    EXPECT_THROW(ds->open(), ErroBanco);
    EXPECT_FALSE(ds->active());
    ds->limpaSql();
    EXPECT_THROW(ds->open(), ErroBanco);
}

TEST_F(DbDataSet, DezMilLinhas)
{
    con.executa(QStringLiteral("create table GRANDE (CODIGO integer not null primary key, NOME varchar(40), VALOR numeric(18,2))"));
    con.executa(QStringLiteral("execute block as declare i integer = 0; begin while (i < 10000) do begin "
                               "insert into GRANDE values (:i, 'Nome ' || :i, :i / 100.00); i = i + 1; end end"));
    Transacao t(&con);
    DataSet d(&con, &t, QStringLiteral("IBDSGrande"));
    d.setSql(QStringLiteral("select * from GRANDE order by CODIGO"));
    d.open();
    EXPECT_EQ(d.recordCount(), 10000);
    d.last();
    EXPECT_EQ(d.campo("NOME").asString(), QStringLiteral("Nome 9999"));
    EXPECT_EQ(d.campo("VALOR").asFixo(), Fixo::deTexto(QStringLiteral("99,99")));
    EXPECT_TRUE(d.locate(QStringLiteral("NOME"), {QStringLiteral("nome 5000")}, LocSemCaixa));
    EXPECT_EQ(d.recNo(), 5001);
}

TEST_F(DbDataSet, FalhaDoServidorNaGravacaoMantemAInclusao)
{
    ds->open();
    ds->append();
    ds->campo("CODIGO").setAsInteger(1);   // key exists already
    ds->campo("NOME").setAsString(QStringLiteral("duplicado"));
    try {
        ds->post();
        FAIL() << "chave duplicada aceita";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.chaveDuplicada()) << e.mensagem().toStdString();
    }
    EXPECT_EQ(ds->estado(), Estado::Insercao);
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("duplicado"));
    ds->campo("CODIGO").setAsInteger(4);
    ds->post();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(linhaDoBanco(4).value(1).toString(), QStringLiteral("duplicado"));
}

TEST_F(DbDataSet, DesconectarEReconectarComDataSetsPreparados)
{
    ds->open();
    con.desconecta();
    EXPECT_FALSE(ds->active());
    EXPECT_FALSE(tr->ativa());
    con.conecta(caminho, usuario(), senha());
    ds->open();   // statements prepared again on the new attachment
    EXPECT_EQ(ds->recordCount(), 3);
    ds->edit();
    ds->campo("NOME").setAsString(QStringLiteral("depois de reconectar"));
    ds->post();
    EXPECT_EQ(ds->linhasAfetadas(), 1);

    // A connection that goes away before its datasets leaves them closed and harmless.
    auto outra = std::make_unique<Conexao>();
    outra->conecta(caminho, usuario(), senha());
    auto t2 = std::make_unique<Transacao>(outra.get());
    DataSet d2(outra.get(), t2.get(), QStringLiteral("IBDSOutro"));
    d2.setSql(QStringLiteral("select * from CLIENTE"));
    d2.open();
    t2.reset();
    EXPECT_FALSE(d2.active());
    EXPECT_EQ(d2.transacao(), nullptr);
    outra.reset();
    EXPECT_EQ(d2.conexao(), nullptr);
    EXPECT_THROW(d2.open(), ErroBanco);
}

// A select read gradually: the first rows at once, the others as they are needed; moving,
// counting and locating read on, and nothing is read twice or lost.
TEST_F(DbDataSet, LeituraGradualLeOQueEPedido)
{
    con.executa(QStringLiteral("create table GRADUAL (CODIGO integer not null primary key, NOME varchar(40))"));
    con.executa(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 25) do begin "
                               "insert into GRADUAL values (:i, 'Nome ' || :i); i = i + 1; end end"));
    Transacao t(&con);
    DataSet d(&con, &t, QStringLiteral("IBDSGradual"));
    d.setSql(QStringLiteral("select * from GRADUAL order by CODIGO"));
    std::vector<std::pair<int, int>> acrescidas;
    QObject::connect(&d, &Conjunto::linhasAcrescidas, [&](int a, int b) { acrescidas.emplace_back(a, b); });

    d.abreGradual(10);
    EXPECT_EQ(d.linhasLidas(), 10);
    EXPECT_TRUE(d.temMaisLinhas());
    EXPECT_FALSE(d.isEmpty());
    // Walking reads on at the end of what was read.
    QStringList nomes;
    for (d.first(); !d.eof(); d.next())
        nomes << d.campo(QStringLiteral("NOME")).asString();
    ASSERT_EQ(nomes.size(), 25);
    EXPECT_EQ(nomes.front(), QStringLiteral("Nome 1"));
    EXPECT_EQ(nomes.back(), QStringLiteral("Nome 25"));
    EXPECT_FALSE(d.temMaisLinhas());
    EXPECT_EQ(acrescidas, (std::vector<std::pair<int, int>>{{10, 19}, {20, 24}}));

    // Counting, locating and going to the last row read everything first.
    struct Caso {
        const char *descricao;
        std::function<void()> acao;
        int recNo;
    } casos[] = {
        {"recordCount", [&] { EXPECT_EQ(d.recordCount(), 25); }, 1},
        {"locate", [&] { EXPECT_TRUE(d.locate(QStringLiteral("CODIGO"), {23})); }, 23},
        {"last", [&] { d.last(); }, 25},
        {"setRecNo", [&] { d.setRecNo(17); }, 17},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        d.close();
        d.abreGradual(10);
        c.acao();
        EXPECT_EQ(d.recNo(), c.recNo);
        EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).asInteger(), c.recNo);
    }

    // An empty result has no rows and nothing more to read; the end of the transaction
    // closes the dataset and its cursor.
    d.close();
    d.setSql(QStringLiteral("select * from GRADUAL where CODIGO < 0"));
    d.abreGradual(10);
    EXPECT_TRUE(d.isEmpty());
    EXPECT_FALSE(d.temMaisLinhas());
    d.close();
    d.setSql(QStringLiteral("select * from GRADUAL order by CODIGO"));
    d.abreGradual(10);
    t.commit();
    EXPECT_FALSE(d.active());
    EXPECT_FALSE(d.temMaisLinhas());
    // Reopened the usual way, every row at once.
    d.open();
    EXPECT_EQ(d.linhasLidas(), 25);
    EXPECT_FALSE(d.temMaisLinhas());
}

// A select read forward only: walking from the first row to the last holds at most a batch
// of rows, every row comes once and in order, calculated fields are those of the row under
// the cursor; closed and opened the usual way it holds every row again.
TEST_F(DbDataSet, LeituraSoAdianteGuardaUmLoteDeCadaVez)
{
    con.executa(QStringLiteral("create table ADIANTE (CODIGO integer not null primary key, NOME varchar(40))"));
    con.executa(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 25) do begin "
                               "insert into ADIANTE values (:i, 'Nome ' || :i); i = i + 1; end end"));
    Transacao t(&con);
    DataSet d(&con, &t, QStringLiteral("IBDSAdiante"));
    d.setSql(QStringLiteral("select * from ADIANTE order by CODIGO"));
    d.adicionaCalculado(QStringLiteral("DOBRO"), TipoCampo::Inteiro);
    d.onCalcFields = [](DataSet &x) { x.campo(QStringLiteral("DOBRO")).setValor(2 * x.campo(QStringLiteral("CODIGO")).asInteger()); };
    d.abreSoAdiante(10);
    QList<int> codigos;
    int maisLinhas = 0;
    for (d.first(); !d.eof(); d.next()) {
        codigos << d.campo(QStringLiteral("CODIGO")).asInteger();
        EXPECT_EQ(d.campo(QStringLiteral("DOBRO")).asInteger(), 2 * codigos.last());
        EXPECT_EQ(d.campo(QStringLiteral("NOME")).asString(), QStringLiteral("Nome %1").arg(codigos.last()));
        maisLinhas = std::max(maisLinhas, d.linhasLidas());
    }
    QList<int> esperados;
    for (int i = 1; i <= 25; ++i)
        esperados << i;
    EXPECT_EQ(codigos, esperados);
    EXPECT_EQ(maisLinhas, 10);
    EXPECT_FALSE(d.temMaisLinhas());
    d.close();
    d.open();
    EXPECT_EQ(d.linhasLidas(), 25);
    d.last();
    d.first();
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).asInteger(), 1);
}

// A dataset opened empty to append to: the fields of its select without running it (this
// one would fail if it ran), rows written by its insert statement; and datasets made one
// after another on the same statements share them prepared.
TEST_F(DbDataSet, AbertoVazioParaIncluirNaoRodaOSelect)
{
    ds->close();
    ds->setSql(QStringLiteral("select a.*, 1 / 0 as ERRO from CLIENTE a"));
    db::AbreVazio(ds.get(), {QStringLiteral("select a.*, 1 / 0 as ERRO from CLIENTE a")});
    ASSERT_TRUE(ds->active());
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_TRUE(ds->temCampo(QStringLiteral("ERRO")));
    EXPECT_EQ(ds->campo(QStringLiteral("NOME")).tamanho(), 40);
    ds->append();
    ds->campo(QStringLiteral("CODIGO")).setAsInteger(7);
    ds->campo(QStringLiteral("NOME")).setAsString(QStringLiteral("SETE"));
    ds->campo(QStringLiteral("UDHUM")).setAsString(QStringLiteral("s7"));
    ds->campo(QStringLiteral("FLAG")).setAsInteger(1);
    ds->post();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(linhaDoBanco(7).value(1).toString(), QStringLiteral("SETE"));
    // Run for real, the select fails as it would have.
    EXPECT_THROW(ds->reconsulta(), ErroBanco);

    // Statements outlive their datasets: a second dataset takes them prepared.
    con.soltaPreparados();
    auto faz = [&] {
        DataSet d(&con, tr.get(), QStringLiteral("IBDSOutro"));
        d.setSql(QStringLiteral("select * from CLIENTE where CODIGO = :C"));
        d.setParametro(QStringLiteral("C"), 3);
        d.open();
        EXPECT_EQ(d.campo(QStringLiteral("NOME")).asString(), QStringLiteral("Maria"));
    };
    faz();
    const int guardados = con.preparadosGuardados();
    EXPECT_GE(guardados, 1);
    faz();
    EXPECT_EQ(con.preparadosGuardados(), guardados);
}

// Rows are packed straight from the fetched buffer for the common kinds of column: every
// kind, null or not, with plain and accented text, must read back as the statement's own
// values do (read one by one through the connection).
TEST_F(DbDataSet, CadaTipoDeColunaLidoComoOBancoODa)
{
    con.executa(QStringLiteral(
        "create table TIPOS (SEQ integer not null primary key, VC varchar(20), CH char(8), OCT varchar(6) character set octets, "
        "PEQ smallint, INTE integer, GR bigint, N2 numeric(18,2), N4 numeric(15,4), N3 numeric(9,3), N6 numeric(18,6), "
        "S1 numeric(4,1), DB double precision, FL float, DT date, HR time, TS timestamp, BO boolean, "
        "MEMO blob sub_type text, BIN blob sub_type binary)"));
    const QString ins = QStringLiteral("insert into TIPOS values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    con.executa(ins, {1, QStringLiteral("CALCADOS LTDA"), QStringLiteral("AB"), QByteArray("\x00\xff\x80", 3), -32768,
                      std::numeric_limits<int>::min(), qlonglong(std::numeric_limits<qint64>::max()),
                      QStringLiteral("-1234567,89"), QStringLiteral("3,3333"), QStringLiteral("-0,005"),
                      QStringLiteral("1,123456"), QStringLiteral("-999,9"), -0.1, 1.5, QDate(1, 1, 1), QTime(23, 59, 59),
                      QDateTime(QDate(2024, 2, 29), QTime(10, 30, 15)), true, QStringLiteral("linha 1\nçã"),
                      QByteArray("\x01\x02", 2)});
    con.executa(ins, {2, QStringLiteral("D'ÁVILA CALÇADOS – ☃"), QStringLiteral("ÇÃ  "), QByteArray("", 0), 0, 0,
                      qlonglong(0), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"), 0.0, 0.0, QDate(9999, 12, 31), QTime(0, 0), QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                      false, QString(), QByteArray()});
    con.executa(QStringLiteral("insert into TIPOS (SEQ, VC, CH) values (3, '', '')"));
    con.executa(QStringLiteral("insert into TIPOS (SEQ) values (4)"));
    con.executa(ins, {5, QStringLiteral("com\tcontrole\x7f"), QStringLiteral("x y"), QByteArray("a", 1), 32767,
                      std::numeric_limits<int>::max(), qlonglong(std::numeric_limits<qint64>::min()),
                      QStringLiteral("0,01"), QStringLiteral("-0,0001"), QStringLiteral("999999,999"),
                      QStringLiteral("-0,000001"), QStringLiteral("0,1"), 1e300, -2.5, QDate(2024, 2, 29),
                      QTime(12, 0, 0, 500), QDateTime(QDate(2024, 5, 17), QTime(0, 0, 0, 1)), false,
                      QStringLiteral("plain"), QByteArray("\xff", 1)});
    const QString sql = QStringLiteral("select * from TIPOS order by SEQ");
    const auto esperado = con.linhas(sql);
    Transacao t(&con);
    DataSet d(&con, &t, QStringLiteral("IBDSTipos"));
    d.setSql(sql);
    d.open();
    ASSERT_EQ(d.recordCount(), int(esperado.size()));
    for (const QVariantList &linha : esperado) {
        ASSERT_EQ(d.contagemCampos(), int(linha.size()));
        for (int i = 0; i < int(linha.size()); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(d.recNo()).arg(d.nomeCampo(i)).toStdString());
            const QVariant v = d.valor(i);
            EXPECT_EQ(v.isNull(), linha[i].isNull());
            EXPECT_EQ(v.metaType(), TipoQt(d.tipoCampo(i)));
            if (!linha[i].isNull()) {
                if (d.tipoCampo(i) == TipoCampo::Fixo)
                    EXPECT_EQ(v.value<Fixo>(), linha[i].value<Fixo>());
                else
                    EXPECT_EQ(v, linha[i]);
            }
            // The text as shown, too.
            EXPECT_EQ(d.texto(i), TextoExibido(linha[i], d.tipoCampo(i), QString()));
        }
        d.next();
    }
    EXPECT_TRUE(d.eof());
}

// The text shown of a stored text or date follows the row as it is edited, cancelled and
// posted, whichever row was read before it, and a display pattern still applies to it.
TEST_F(DbDataSet, TextoDoCampoSegueALinhaEditadaEOPadrao)
{
    ds->open();
    const int nome = ds->indiceCampo(QStringLiteral("NOME")), dt = ds->indiceCampo(QStringLiteral("DT"));
    struct Caso {
        int linha;
        const char *nome, *data;
    };
    const Caso lidos[] = {{1, "D'ÁVILA CALÇADOS", "31/01/24"}, {2, "José Araújo", ""}, {3, "Maria", "01/12/23"}, {1, "D'ÁVILA CALÇADOS", "31/01/24"}};
    for (const Caso &c : lidos) {
        ds->setRecNo(c.linha);
        EXPECT_EQ(ds->texto(nome), QString::fromUtf8(c.nome)) << c.linha;
        EXPECT_EQ(ds->texto(dt), QString::fromUtf8(c.data)) << c.linha;
    }
    ds->setRecNo(2);
    ds->edit();
    ds->campo(QStringLiteral("NOME")).setAsString(QStringLiteral("Outro Nome"));
    ds->campo(QStringLiteral("DT")).setAsDate(QDate(2025, 3, 4));
    EXPECT_EQ(ds->texto(nome), QStringLiteral("Outro Nome"));
    EXPECT_EQ(ds->texto(dt), QStringLiteral("04/03/25"));
    ds->cancel();
    EXPECT_EQ(ds->texto(nome), QStringLiteral("José Araújo"));
    EXPECT_EQ(ds->texto(dt), QString());
    ds->edit();
    ds->campo(QStringLiteral("DT")).setAsDate(QDate(2025, 3, 4));
    ds->post();
    ds->setRecNo(1);
    ds->setRecNo(2);
    EXPECT_EQ(ds->texto(dt), QStringLiteral("04/03/25"));
    ds->setDisplayFormat(QStringLiteral("DT"), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(ds->texto(dt), QStringLiteral("04/03/2025"));
}

// A field's text written into a string the caller gives (a report passes the text of the
// cell it reuses): whatever the string held (nothing, a longer text of its own, a short
// one, a text shared with a copy), it ends as the field's text, and a copy that shared it
// keeps what it had.  Texts with accents, plain letters, dates, a null date and integers.
TEST_F(DbDataSet, TextoNaPosicaoEscritoSobreOTextoDado)
{
    ds->open();
    const QString longo = QString(40, QLatin1Char('x'));
    for (int linha = 1; linha <= ds->recordCount(); ++linha) {
        ds->setRecNo(linha);
        for (const char *n : {"NOME", "DT", "CODIGO"}) {
            const int p = ds->posicaoCampo(QLatin1String(n));
            ASSERT_GE(p, 0) << n;
            const QString esperado = ds->textoNaPosicao(p);
            QString nulo, proprio = QString(longo.constData(), longo.size()), curto = QStringLiteral("ab");
            curto.squeeze();
            QString partilhado = QString(longo.constData(), longo.size());
            const QString copia = partilhado;
            for (QString *t : {&nulo, &proprio, &curto, &partilhado}) {
                ds->textoNaPosicaoEm(p, *t);
                EXPECT_EQ(*t, esperado) << n << " " << linha;
                EXPECT_EQ(t->size(), esperado.size()) << n << " " << linha;
            }
            EXPECT_EQ(copia, longo) << n << " " << linha;
            // Written again over itself and over the text of another row's field.
            ds->textoNaPosicaoEm(p, proprio);
            EXPECT_EQ(proprio, esperado) << n << " " << linha;
        }
    }
}

// The readings made straight from the packed row (a field's Fixo, date, text and shown
// text; a fixed-point value by position, as reports read money) give what the value read
// through a QVariant gives: on every row, a null, a row being edited (whose typed values
// win), after a cancel and a post, with a display pattern, and for a calculated field.
TEST_F(DbDataSet, LeiturasDiretasIguaisAsDoValor)
{
    ds->adicionaCalculado(QStringLiteral("DOBRO"), TipoCampo::Fixo);
    ds->onCalcFields = [](DataSet &d) {
        if (!d.campo("VALOR").isNull())
            d.campo("DOBRO").setAsFixo((d.campo("VALOR").asFixo() * Fixo(2)).arredonda(4));
    };
    ds->open();
    const int valor = ds->indiceCampo(QStringLiteral("VALOR")), dobro = ds->indiceCampo(QStringLiteral("DOBRO")),
              nome = ds->indiceCampo(QStringLiteral("NOME"));
    const auto confere = [&](const char *onde) {
        SCOPED_TRACE(onde);
        for (const char *n : {"VALOR", "DT", "NOME", "DOBRO", "CODIGO"}) {
            Campo &c = ds->campo(QLatin1String(n));
            const QVariant v = c.valor();
            if (c.tipo() == TipoCampo::Fixo) {
                EXPECT_EQ(c.asFixo(), v.isNull() ? Fixo() : v.value<Fixo>()) << n;
            }
            if (c.tipo() == TipoCampo::Data) {
                EXPECT_EQ(c.asDate(), v.toDate()) << n;
            }
            EXPECT_EQ(c.asString(), ValorComoTexto(v, c.tipo())) << n;
            EXPECT_EQ(c.displayText(), TextoExibido(v, c.tipo(), c.displayFormat())) << n;
        }
        for (const int p : {valor, dobro}) {
            const QVariant v = ds->valorNaPosicao(p);
            qint64 bruto = -1;
            const int r = ds->fixoNaPosicao(p, bruto);
            if (r < 0)
                continue;   // read through the value: nothing to compare
            EXPECT_EQ(r, v.isNull() ? 0 : 1) << p;
            if (r > 0) {
                EXPECT_EQ(Fixo::deBruto(bruto), v.value<Fixo>()) << p;
            }
        }
        qint64 nada = 0;
        EXPECT_EQ(ds->fixoNaPosicao(nome, nada), -1);
        EXPECT_EQ(ds->fixoNaPosicao(-1, nada), -1);
    };
    for (int volta = 0; volta < 2; ++volta)
        for (int linha : {1, 2, 3, 1}) {
            ds->setRecNo(linha);
            confere("lida");
        }
    // Direct reads of the current row give its stored values, the first row's included.
    ds->setRecNo(1);
    qint64 bruto = 0;
    ASSERT_EQ(ds->fixoNaPosicao(valor, bruto), 1);
    EXPECT_EQ(Fixo::deBruto(bruto), Fixo::deTexto(QStringLiteral("1234,56")));
    ASSERT_EQ(ds->fixoNaPosicao(dobro, bruto), 1);
    EXPECT_EQ(Fixo::deBruto(bruto), Fixo::deTexto(QStringLiteral("2469,12")));
    ds->setRecNo(2);
    EXPECT_EQ(ds->fixoNaPosicao(valor, bruto), 0);
    EXPECT_EQ(ds->campo("VALOR").asFixo(), Fixo());
    EXPECT_FALSE(ds->campo("DT").asDate().isValid());
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("José Araújo"));

    // An edit: the typed values are read, never the row as it was packed.
    ds->edit();
    ds->campo("VALOR").setAsString(QStringLiteral("7,25"));
    ds->campo("DT").setAsDate(QDate(2025, 3, 4));
    ds->campo("NOME").setAsString(QStringLiteral("Outro"));
    confere("editada");
    EXPECT_EQ(ds->campo("VALOR").asFixo(), Fixo::deTexto(QStringLiteral("7,25")));
    EXPECT_EQ(ds->campo("DT").asDate(), QDate(2025, 3, 4));
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("Outro"));
    EXPECT_EQ(ds->campo("DOBRO").asFixo(), Fixo::deTexto(QStringLiteral("14,5")));
    ds->cancel();
    confere("cancelada");
    EXPECT_EQ(ds->campo("VALOR").asFixo(), Fixo());
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("José Araújo"));
    ds->edit();
    ds->campo("VALOR").setAsString(QStringLiteral("3"));
    ds->campo("DT").setAsDate(QDate(2024, 2, 29));
    ds->post();
    ds->setRecNo(3);
    ds->setRecNo(2);
    confere("gravada");
    ASSERT_EQ(ds->fixoNaPosicao(valor, bruto), 1);
    EXPECT_EQ(Fixo::deBruto(bruto), Fixo(3));
    EXPECT_EQ(ds->campo("DOBRO").asFixo(), Fixo(6));
    EXPECT_EQ(ds->campo("DT").displayText(), QStringLiteral("29/02/24"));
    // With display patterns the shown texts follow them.
    ds->setDisplayFormat(QStringLiteral("DT"), QStringLiteral("dd/mm/yyyy"));
    ds->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("###,##0.00"));
    for (int linha : {1, 2, 3}) {
        ds->setRecNo(linha);
        confere("com padrão");
    }
    ds->setRecNo(2);
    EXPECT_EQ(ds->campo("DT").displayText(), QStringLiteral("29/02/2024"));
}

// Calculated fields are worked out once per row, when first asked; the row keeps them as
// the cursor comes and goes, an edit works them out again from the values typed, a cancel
// gives back the ones of the row as it was, and every row's own values stay as read.
TEST_F(DbDataSet, CalculadosUmaVezPorLinhaEGuardadosComEla)
{
    ds->adicionaCalculado(QStringLiteral("ROTULO"), TipoCampo::Texto, 60);
    ds->adicionaCalculado(QStringLiteral("DOBRO"), TipoCampo::Fixo);
    std::vector<int> chamadas;
    ds->onCalcFields = [&](DataSet &d) {
        chamadas.push_back(d.campo("CODIGO").asInteger());
        d.campo("ROTULO").setAsString(QStringLiteral("%1-%2").arg(d.campo("CODIGO").asInteger()).arg(d.campo("NOME").asString()));
        if (!d.campo("VALOR").isNull())
            d.campo("DOBRO").setAsFixo((d.campo("VALOR").asFixo() * Fixo(2)).arredonda(4));
    };
    ds->open();
    const QStringList rotulos{QStringLiteral("1-D'ÁVILA CALÇADOS"), QStringLiteral("2-José Araújo"), QStringLiteral("3-Maria")};
    for (int volta = 0; volta < 2; ++volta) {
        int r = 0;
        for (ds->first(); !ds->eof(); ds->next(), ++r) {
            EXPECT_EQ(ds->campo("ROTULO").asString(), rotulos[r]);
            EXPECT_EQ(ds->campo("ROTULO").asString(), rotulos[r]);   // asked twice, worked out once
        }
    }
    EXPECT_EQ(chamadas, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ds->valorEm(0, ds->indiceCampo(QStringLiteral("DOBRO"))).value<Fixo>(), Fixo::deTexto(QStringLiteral("2469,12")));
    EXPECT_TRUE(ds->valorEm(1, ds->indiceCampo(QStringLiteral("DOBRO"))).isNull());
    EXPECT_EQ(ds->valorEm(2, ds->indiceCampo(QStringLiteral("NOME"))).toString(), QStringLiteral("Maria"));

    // An edit: worked out again from the typed values; cancelled, the row is as it was.
    ds->setRecNo(3);
    ds->edit();
    EXPECT_EQ(ds->campo("ROTULO").valorAntigo().toString(), rotulos[2]);
    ds->campo("NOME").setAsString(QStringLiteral("Mara"));
    EXPECT_EQ(ds->campo("ROTULO").asString(), QStringLiteral("3-Mara"));
    ds->cancel();
    EXPECT_EQ(ds->campo("ROTULO").asString(), rotulos[2]);
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("Maria"));
    // Posted, the new values and their calculated fields stay with the row.
    ds->edit();
    ds->campo("VALOR").setAsString(QStringLiteral("10"));
    ds->post();
    ds->first();
    EXPECT_EQ(ds->campo("ROTULO").asString(), rotulos[0]);
    EXPECT_EQ(ds->valorEm(2, ds->indiceCampo(QStringLiteral("DOBRO"))).value<Fixo>(), Fixo(20));
    ds->last();
    EXPECT_EQ(ds->campo("DOBRO").asFixo(), Fixo(20));
    EXPECT_EQ(ds->campo("VALOR").asFixo(), Fixo(10));
    EXPECT_EQ(ds->campo("NOME").asString(), QStringLiteral("Maria"));
    EXPECT_EQ(linhaDoBanco(3).value(2).value<Fixo>(), Fixo(10));
    // A row whose calculated fields were worked out, then edited: its other values and the
    // other rows' values are untouched.
    ds->setRecNo(2);
    EXPECT_EQ(ds->campo("ROTULO").asString(), rotulos[1]);
    ds->edit();
    ds->campo("NOME").setAsString(QStringLiteral("José"));
    ds->post();
    EXPECT_EQ(ds->campo("ROTULO").asString(), QStringLiteral("2-José"));
    EXPECT_EQ(ds->valorEm(0, ds->indiceCampo(QStringLiteral("ROTULO"))).toString(), rotulos[0]);
    EXPECT_EQ(ds->valorEm(2, ds->indiceCampo(QStringLiteral("ROTULO"))).toString(), QStringLiteral("3-Maria"));
}

// A field's position read once by a caller: valid while the dataset's fields stay as they
// are, and told apart by the number of their layout when the select changes them.
TEST_F(DbDataSet, PosicaoDoCampoValeEnquantoOsCamposNaoMudam)
{
    ds->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("###,###,##0.00"));
    ds->open();
    const quint64 g1 = ds->geracaoCampos();
    EXPECT_NE(g1, 0u);
    const int pNome = ds->posicaoCampo(QStringLiteral("nome"));
    const int pValor = ds->posicaoCampo(QStringLiteral("VALOR"));
    EXPECT_EQ(ds->posicaoCampo(QStringLiteral("NAOEXISTE")), -1);
    EXPECT_EQ(ds->textoNaPosicao(pNome), QStringLiteral("D'ÁVILA CALÇADOS"));
    EXPECT_EQ(ds->textoNaPosicao(pValor), ds->textoCampo(QStringLiteral("VALOR")));
    EXPECT_EQ(ds->textoNaPosicao(pValor), QStringLiteral("1.234,56"));
    EXPECT_EQ(ds->valorNaPosicao(pValor), ds->valorCampo(QStringLiteral("VALOR")));
    ds->next();
    EXPECT_EQ(ds->geracaoCampos(), g1);   // moving does not change the layout
    EXPECT_EQ(ds->textoNaPosicao(pNome), QStringLiteral("José Araújo"));

    ds->setSql(QStringLiteral("select VALOR, CODIGO, NOME from CLIENTE order by CODIGO"));
    ds->open();
    EXPECT_NE(ds->geracaoCampos(), g1);
    EXPECT_EQ(ds->textoNaPosicao(ds->posicaoCampo(QStringLiteral("NOME"))), QStringLiteral("D'ÁVILA CALÇADOS"));
    // Another dataset never shares a layout's number.
    Transacao t(&con);
    DataSet outro(&con, &t, QStringLiteral("IBDSOutro"));
    outro.setSql(QStringLiteral("select VALOR, CODIGO, NOME from CLIENTE order by CODIGO"));
    outro.open();
    EXPECT_NE(outro.geracaoCampos(), ds->geracaoCampos());
    EXPECT_NE(outro.geracaoCampos(), g1);
}

} // namespace
