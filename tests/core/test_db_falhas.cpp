// Failures of the data layer told in words the user can act on, the database login of the
// INI, and the reading transactions of the data modules (embedded engine; the server side
// is in test_db_servidor.cpp).

#include "core/arquivoini.h"
#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/db/transacao.h"
#include "core/modulos/tfmodule.h"
#include "core/principal/tfprincipal.h"
#include "test_db_comum.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <unistd.h>

using namespace vx;
using namespace vx::db;
using vx::teste::BancoTemporario;

namespace {

using Causa = ErroBanco::CausaConexao;

ErroBanco falhaAoConectar(const QString &caminho)
{
    Conexao c;
    try {
        c.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    } catch (const ErroBanco &e) {
        return e;
    }
    ADD_FAILURE() << "conectou: " << caminho.toStdString();
    return ErroBanco(QString());
}

} // namespace

TEST(DbFalhas, CausaPelosCodigosDoMotor)
{
    // As the engine reports them (codes in order, the system's error number or, from a
    // server, its text, and the text arguments).
    struct Caso
    {
        const char *nome;
        QVector<long> codigos;
        int erro;
        const char *textoSistema;
        QStringList argumentos;
        Causa causa;
        bool perdida;
        bool emUso;
    };
    const Caso casos[] = {
        {"arquivo inexistente", {isc_io_error, isc_io_open_err}, ENOENT, "", {"open", "/d/x.fdb"}, Causa::ArquivoInexistente, false, false},
        {"inexistente, pelo servidor", {isc_io_error, isc_io_open_err}, 0, "No such file or directory", {"open", "/d/x.fdb"}, Causa::ArquivoInexistente, false, false},
        {"pasta inexistente", {isc_io_error, isc_io_open_err}, ENOTDIR, "", {"open", "/d/x.fdb"}, Causa::ArquivoInexistente, false, false},
        {"uma pasta", {isc_io_error, isc_io_open_err}, EISDIR, "", {"open", "/d/dados"}, Causa::CaminhoEPasta, false, false},
        {"uma pasta, pelo servidor", {isc_io_error, isc_io_open_err}, 0, "Is a directory", {"open", "/d/dados"}, Causa::CaminhoEPasta, false, false},
        {"sem permissão", {isc_io_error, isc_io_open_err}, EACCES, "", {"open", "/d/x.fdb"}, Causa::SemPermissao, false, false},
        {"disco só de leitura", {isc_io_error, isc_io_open_err}, EROFS, "", {"open", "/d/x.fdb"}, Causa::SemPermissao, false, false},
        {"arquivo só de leitura", {isc_no_priv}, 0, "", {"read-write", "database", "/d/x.fdb"}, Causa::SemPermissao, false, false},
        {"aberto por outra instância", {isc_io_error, isc_already_opened}, 0, "", {"lock", "/d/x.fdb"}, Causa::ArquivoEmUso, false, false},
        {"não é banco", {isc_bad_db_format}, 0, "", {"/d/x.fdb"}, Causa::NaoEBanco, false, false},
        {"versão de outro motor", {isc_wrong_ods}, 0, "", {"/d/x.fdb"}, Causa::NaoEBanco, false, false},
        {"curto demais", {isc_io_error, isc_random}, 0, "", {"read", "/d/x.fdb", "File size is less than expected"}, Causa::NaoEBanco, false, false},
        {"servidor fora", {isc_network_error, isc_net_connect_err}, 0, "", {"srv"}, Causa::ServidorInacessivel, false, false},
        {"nome desconhecido", {isc_network_error, isc_net_lookup_err, 335544706L}, 0, "", {"srv"}, Causa::ServidorDesconhecido, false, false},
        {"login", {isc_login}, 0, "", {}, Causa::LoginRecusado, false, false},
        {"pasta de travas", {isc_lock_dir_access}, 0, "", {"/tmp/firebird"}, Causa::TravasInacessiveis, false, false},
        {"banco fechado", {isc_shutdown}, 0, "", {"/d/x.fdb"}, Causa::BancoFechado, false, false},
        {"fechando", {isc_shutinprog}, 0, "", {"/d/x.fdb"}, Causa::BancoFechado, false, false},
        {"leitura na sessão", {isc_net_read_err}, 0, "", {}, Causa::ConexaoPerdida, true, false},
        // A session's connection cut, as the network layer reports it: the network error
        // first, then the read or write that failed.
        {"leitura cortada", {isc_network_error, isc_net_read_err}, ECONNRESET, "", {"srv"}, Causa::ConexaoPerdida, true, false},
        {"escrita cortada", {isc_network_error, isc_net_write_err}, EPIPE, "", {"srv"}, Causa::ConexaoPerdida, true, false},
        {"escrita na sessão", {isc_net_write_err}, 0, "", {}, Causa::ConexaoPerdida, true, false},
        {"conexão encerrada", {isc_att_shutdown}, 0, "", {}, Causa::ConexaoPerdida, true, false},
        {"espera esgotada", {isc_deadlock, isc_update_conflict, isc_concurrent_transaction}, 0, "", {"21"}, Causa::Outra, false, true},
        {"trava sem espera", {isc_lock_conflict}, 0, "", {}, Causa::Outra, false, true},
        {"chave duplicada", {isc_unique_key_violation}, 0, "", {}, Causa::Outra, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ErroBanco e(QStringLiteral("texto"), 0, c.codigos, c.erro, QString::fromUtf8(c.textoSistema), c.argumentos,
                          QStringLiteral("texto"));
        EXPECT_EQ(int(e.causaConexao()), int(c.causa));
        EXPECT_EQ(e.conexaoPerdida(), c.perdida);
        EXPECT_EQ(e.registroEmUso(), c.emUso);
        EXPECT_EQ(TextoCausa(c.causa).isEmpty(), c.causa == Causa::Outra);
    }
}

TEST(DbFalhas, AberturaLocalMostraACausaEOTextoDoMotor)
{
    QTemporaryDir d;
    const QString inexistente = d.filePath(QStringLiteral("nao-existe/BASE.FDB"));
    const QString texto = d.filePath(QStringLiteral("texto.fdb"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco de dados\n");
    }
    struct Caso
    {
        QString caminho;
        Causa causa;
    };
    // A folder where the file's name was due (the path ends before the file).
    const QString pasta = d.filePath(QStringLiteral("Dados"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    std::vector<Caso> casos{{inexistente, Causa::ArquivoInexistente}, {texto, Causa::NaoEBanco}, {pasta, Causa::CaminhoEPasta}};
    if (::geteuid() != 0) {
        // A database file marked read-only (root would open it anyway).
        const QString soLeitura = d.filePath(QStringLiteral("so-leitura.fdb"));
        Conexao::criaBanco(soLeitura, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        QFile::setPermissions(soLeitura, QFileDevice::ReadOwner);
        casos.push_back({soLeitura, Causa::SemPermissao});
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        const ErroBanco e = falhaAoConectar(c.caminho);
        EXPECT_EQ(int(e.causaConexao()), int(c.causa)) << e.mensagem().toStdString();
        const QString tela = MensagemFalhaConexao(c.caminho, e);
        EXPECT_TRUE(tela.startsWith(c.caminho + QStringLiteral("\r\r") + TextoCausa(c.causa))) << tela.toStdString();
        EXPECT_TRUE(tela.contains(QStringLiteral("\r\rMensagem do banco de dados :\r") + e.textoMotor()));
        EXPECT_FALSE(e.textoMotor().isEmpty());
        EXPECT_TRUE(tela.endsWith(QStringLiteral("e-mail : suporte@vorelix.com.br")));
    }
}

TEST(DbFalhas, UsuarioDoBancoVemDoIni)
{
    QTemporaryDir d;
    const QString ini = d.filePath(QStringLiteral("DatabaseName.INI"));
    EXPECT_EQ(TFModule::UsuarioBanco(ini), QStringLiteral("SYSDBA"));   // no file
    ArquivoIni(ini).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), QStringLiteral("srv:/d/x.fdb"));
    EXPECT_EQ(TFModule::UsuarioBanco(ini), QStringLiteral("SYSDBA"));   // no key
    ArquivoIni(ini).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("User"), QStringLiteral(" "));
    EXPECT_EQ(TFModule::UsuarioBanco(ini), QStringLiteral("SYSDBA"));   // blank
    ArquivoIni(ini).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("User"), QStringLiteral("VORELIX_APP"));
    EXPECT_EQ(TFModule::UsuarioBanco(ini), QStringLiteral("VORELIX_APP"));
}

TEST(DbCaminho, ServidorComPorta)
{
    struct Caso
    {
        const char *caminho;
        bool local;
    };
    const Caso casos[] = {
        {"localhost/3050:/dados/base.fdb", false},
        {"srv1/3051:D:\\DADOS\\BASE.FDB", false},
        {"192.168.0.10/3050:/dados/base.fdb", false},
        // A relative folder with a colon in a name is still a file here.
        {"dados/base:x.fdb", true},
        {"./dados/3050:x.fdb", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Conexao::caminhoLocal(QString::fromUtf8(c.caminho)), c.local) << c.caminho;
}

// ---------------------------------------------------------------------------------------
// Reading transactions that become writing ones

using DbLeituraLeve = BancoTemporario;

TEST_F(DbLeituraLeve, LeSemSegurarEscreveComoSnapshotEVoltaALer)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(20))"));
    con.executa(QStringLiteral("insert into T values (1, 'UM')"));
    Transacao tr(&con, QStringLiteral("leve"));
    tr.setIsolamento(Transacao::Isolamento::LeituraLeve);
    DataSet ds(&con, &tr, QStringLiteral("ds"));
    ds.setSql(QStringLiteral("select CODIGO, NOME from T order by CODIGO"));
    ds.setInsertSql(QStringLiteral("insert into T (CODIGO, NOME) values (:CODIGO, :NOME)"));
    ds.setModifySql(QStringLiteral("update T set NOME = :NOME where CODIGO = :OLD_CODIGO"));
    ds.setDeleteSql(QStringLiteral("delete from T where CODIGO = :OLD_CODIGO"));
    tr.inicia();
    ds.open();
    EXPECT_TRUE(tr.somenteLeitura());
    // Read committed: a row another station commits shows at the next read.
    con.executa(QStringLiteral("insert into T values (2, 'DOIS')"));
    ds.reconsulta();
    EXPECT_EQ(ds.recordCount(), 2);

    // The first write: a read-write transaction in its place, the rows kept.
    ds.append();
    ds.campo(QStringLiteral("CODIGO")).setAsInteger(3);
    ds.campo(QStringLiteral("NOME")).setAsString(QStringLiteral("TRÊS"));
    ds.post();
    EXPECT_EQ(ds.linhasAfetadas(), 1);
    EXPECT_TRUE(tr.ativa());
    EXPECT_FALSE(tr.somenteLeitura());
    EXPECT_EQ(ds.recordCount(), 3);
    // Its own write is seen by it, not yet by others.
    ds.reconsulta();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 2);

    // Rolled back retaining: nothing written, reading again, the dataset still open.
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.somenteLeitura());
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 2);

    // Committed retaining: written, reading again, the dataset on its row.
    ASSERT_TRUE(ds.locate(QStringList{QStringLiteral("CODIGO")}, QVariantList{1}));
    ds.edit();
    ds.campo(QStringLiteral("NOME")).setAsString(QStringLiteral("UM+"));
    ds.post();
    tr.commitRetaining();
    EXPECT_TRUE(tr.somenteLeitura());
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.campo(QStringLiteral("NOME")).asString(), QStringLiteral("UM+"));
    EXPECT_EQ(con.valor(QStringLiteral("select NOME from T where CODIGO = 1")).toString(), QStringLiteral("UM+"));

    // A delete is a write too; commit ends the transaction and closes the dataset.
    ds.deleteRecord();
    EXPECT_FALSE(tr.somenteLeitura());
    tr.commit();
    EXPECT_FALSE(tr.ativa());
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 1);
}

// Reading through a dataset starts no transaction of its own: the read-only part reads in
// the connection's reading transaction (each start would be a synchronous write on the
// server), and ending the part leaves that transaction to the connection.
TEST_F(DbLeituraLeve, LerNaoComecaTransacao)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(20))"));
    con.executa(QStringLiteral("insert into T values (1, 'UM')"));
    const auto proxima = [&] { return con.valor(QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE")).toLongLong(); };
    (void)con.valor(QStringLiteral("select count(*) from T"));   // the connection reads
    const qint64 antes = proxima();
    for (int vez = 0; vez < 5; ++vez) {
        Transacao tr(&con, QStringLiteral("leve"));
        tr.setIsolamento(Transacao::Isolamento::LeituraLeve);
        DataSet ds(&con, &tr, QStringLiteral("ds"));
        ds.setSql(QStringLiteral("select CODIGO, NOME from T"));
        tr.inicia();
        ds.open();
        EXPECT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(con.valor(QStringLiteral("select NOME from T")).toString(), QStringLiteral("UM"));
        if (vez % 2)
            tr.commit();
        else
            tr.rollback();
        EXPECT_FALSE(ds.active());
    }
    // The second look's own, and at times one the engine starts for itself meanwhile (seen
    // on a loaded machine); five parts each starting one would make six.
    const qint64 novas = proxima() - antes;
    EXPECT_GE(novas, 1);
    EXPECT_LE(novas, 2);
}

// DDL ends the connection's reading transaction; one a dataset still reads through stays
// until that dataset's part ends, then goes, and the next reads take a new one.
TEST_F(DbLeituraLeve, DDLComLeituraEmprestadaTerminaQuandoDevolvida)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key)"));
    con.executa(QStringLiteral("insert into T values (1)"));
    Transacao tr(&con, QStringLiteral("leve"));
    tr.setIsolamento(Transacao::Isolamento::LeituraLeve);
    DataSet ds(&con, &tr, QStringLiteral("ds"));
    ds.setSql(QStringLiteral("select CODIGO from T"));
    tr.inicia();
    ds.open();
    con.executa(QStringLiteral("create table U (CODIGO integer)"));
    con.executa(QStringLiteral("insert into T values (2)"));
    ds.reconsulta();   // still reading, what is committed
    EXPECT_EQ(ds.recordCount(), 2);
    const auto minhas = [&] {
        return con.valor(QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = current_connection"))
            .toInt();
    };
    // The one ended by the DDL, still lent; the connection's new one; the look's own.
    EXPECT_EQ(minhas(), 3);
    tr.rollback();
    EXPECT_EQ(minhas(), 2);
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 2);
}

// Post after post, each committed by itself as the data modules do: every row is stored at
// once, the transaction is back to reading after each (nothing held), and what it reads
// next is what others have committed meanwhile.  However it ends then, its datasets close.
TEST_F(DbLeituraLeve, PostsSeguidosGravamCadaUmEVoltamALer)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(20))"));
    struct Fim
    {
        const char *nome;
        void (Transacao::*termina)();
    };
    const Fim fins[] = {{"commit", &Transacao::commit}, {"rollback", &Transacao::rollback}};
    int proximo = 0;
    for (const Fim &fim : fins) {
        SCOPED_TRACE(fim.nome);
        Transacao tr(&con, QStringLiteral("leve"));
        tr.setIsolamento(Transacao::Isolamento::LeituraLeve);
        DataSet ds(&con, &tr, QStringLiteral("ds"));
        ds.setSql(QStringLiteral("select CODIGO, NOME from T order by CODIGO"));
        ds.setInsertSql(QStringLiteral("insert into T (CODIGO, NOME) values (:CODIGO, :NOME)"));
        ds.afterPost = [](DataSet &d) { d.transacao()->commitRetaining(); };
        tr.inicia();
        ds.open();
        const int antes = ds.recordCount();
        for (int i = 1; i <= 3; ++i) {
            ds.append();
            ds.campo(QStringLiteral("CODIGO")).setAsInteger(++proximo);
            ds.campo(QStringLiteral("NOME")).setAsString(QStringLiteral("N%1").arg(proximo));
            ds.post();
            EXPECT_EQ(ds.linhasAfetadas(), 1);
            EXPECT_TRUE(tr.somenteLeitura());
            EXPECT_TRUE(ds.active());
            EXPECT_EQ(con.valor(QStringLiteral("select NOME from T where CODIGO = ?"), {proximo}).toString(),
                      QStringLiteral("N%1").arg(proximo));
        }
        // Another station's row, committed after the last post: the next read sees it.
        con.executa(QStringLiteral("insert into T values (?, 'OUTRA')"), {++proximo});
        ds.reconsulta();
        EXPECT_EQ(ds.recordCount(), antes + 4);
        EXPECT_TRUE(tr.somenteLeitura());

        // Ended right after a post, before anything read again.
        ds.append();
        ds.campo(QStringLiteral("CODIGO")).setAsInteger(++proximo);
        ds.post();
        (tr.*fim.termina)();
        EXPECT_FALSE(tr.ativa());
        EXPECT_FALSE(ds.active());
        EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), proximo);
        EXPECT_THROW(tr.commitRetaining(), ErroBanco);
    }
}
