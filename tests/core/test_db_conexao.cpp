#include "test_db_comum.h"

#include "core/db/fixo.h"
#include "core/db/transacao.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

using namespace vx;
using namespace vx::db;
using vx::teste::BancoTemporario;

using DbConexao = BancoTemporario;

TEST_F(DbConexao, CriaAbreEExecutaComParametros)
{
    EXPECT_TRUE(con.conectado());
    EXPECT_EQ(con.caminho(), caminho);
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(40), "
                               "VALOR numeric(18,2), QTD numeric(15,4), DT date, DH timestamp, OBS blob sub_type text, "
                               "SIGLA char(3))"));
    EXPECT_EQ(con.executa(QStringLiteral("insert into T (CODIGO, NOME, VALOR, QTD, DT, DH, OBS, SIGLA) values (?,?,?,?,?,?,?,?)"),
                          {1, QStringLiteral("D'ÁVILA Ções"), QVariant::fromValue(Fixo::deTexto(QStringLiteral("1234,56"))),
                           QStringLiteral("0,3333"), QDate(2024, 2, 29), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)),
                           QStringLiteral("linha 1\nlinha 2 ação"), QStringLiteral("AB")}),
              1);
    const auto linhas = con.linhas(QStringLiteral("select CODIGO, NOME, VALOR, QTD, DT, DH, OBS, SIGLA from T"));
    ASSERT_EQ(linhas.size(), 1u);
    const QVariantList &l = linhas[0];
    EXPECT_EQ(l[0].toInt(), 1);
    EXPECT_EQ(l[1].toString(), QStringLiteral("D'ÁVILA Ções"));
    ASSERT_EQ(l[2].typeId(), qMetaTypeId<Fixo>());
    EXPECT_EQ(l[2].value<Fixo>(), Fixo::deBruto(12345600));
    EXPECT_EQ(l[3].value<Fixo>(), Fixo::deBruto(3333));
    EXPECT_EQ(l[4].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(l[5].toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(l[6].toString(), QStringLiteral("linha 1\nlinha 2 ação"));
    EXPECT_EQ(l[7].toString(), QStringLiteral("AB"));   // CHAR padding is not part of the value
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T where NOME = ?"), {QStringLiteral("D'ÁVILA Ções")}).toInt(), 1);
    EXPECT_FALSE(con.valor(QStringLiteral("select NOME from T where CODIGO = ?"), {99}).isValid());
    EXPECT_EQ(con.executa(QStringLiteral("update T set NOME = ? where CODIGO = ?"), {QVariant(), 1}), 1);
    QVariant nulo = con.valor(QStringLiteral("select NOME from T where CODIGO = 1"));
    EXPECT_TRUE(nulo.isValid());
    EXPECT_TRUE(nulo.isNull());
}

TEST_F(DbConexao, ErrosViramErroBancoComCodigo)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(5))"));
    con.executa(QStringLiteral("insert into T values (?, ?)"), {1, QStringLiteral("abc")});
    try {
        con.executa(QStringLiteral("insert into T values (?, ?)"), {1, QStringLiteral("x")});
        FAIL() << "chave duplicada aceita";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.chaveDuplicada()) << e.mensagem().toStdString();
        EXPECT_EQ(e.codigoSql(), -803);
    }
    // Text longer than the column is refused, never cut.
    EXPECT_THROW(con.executa(QStringLiteral("insert into T values (?, ?)"), {2, QStringLiteral("abcdef")}), ErroBanco);
    EXPECT_THROW(con.executa(QStringLiteral("insert into T values (?, ?)"), {2, QStringLiteral("éééééé")}), ErroBanco);
    EXPECT_EQ(con.executa(QStringLiteral("insert into T values (?, ?)"), {2, QStringLiteral("ééééé")}), 1);
    EXPECT_THROW(con.executa(QStringLiteral("select * from NAOEXISTE")), ErroBanco);
    EXPECT_THROW(con.executa(QStringLiteral("insert into T values (?, ?)"), {3}), ErroBanco);
    // The failed statements left nothing behind.
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 2);
}

// Many rows through one statement in the caller's transaction (the new database's seed):
// every row lands with its own values, the rows affected are counted, and a row the table
// refuses stops the run with the statement named; the caller's rollback takes back the
// rows before it.
TEST_F(DbConexao, UmComandoParaMuitasLinhasNaTransacaoDoChamador)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(5), VALOR numeric(18,2))"));
    const QString insere = QStringLiteral("insert into T (CODIGO, NOME, VALOR) values (?, ?, ?)");
    {
        Transacao tr(&con);
        tr.inicia();
        std::vector<QVariantList> linhas;
        for (int i = 1; i <= 300; ++i)
            linhas.push_back({i, QStringLiteral("N%1").arg(i), QVariant::fromValue(Fixo::deBruto(i * 100))});
        linhas.push_back({301, QVariant(), QVariant()});
        EXPECT_EQ(con.executaCada(tr, insere, linhas), 301);
        EXPECT_EQ(con.executaCada(tr, insere, {}), 0);
        tr.commit();
    }
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 301);
    EXPECT_EQ(con.valor(QStringLiteral("select NOME from T where CODIGO = 217")).toString(), QStringLiteral("N217"));
    EXPECT_EQ(con.valor(QStringLiteral("select VALOR from T where CODIGO = 217")).value<Fixo>(), Fixo::deBruto(217 * 100));
    EXPECT_TRUE(con.valor(QStringLiteral("select NOME from T where CODIGO = 301")).isNull());

    const struct {
        const char *caso;
        std::vector<QVariantList> linhas;
        const char *motivo;
    } falhas[] = {
        {"chave repetida", {{400, "A", "1"}, {1, "B", "1"}}, "insert into T"},
        {"texto longo", {{400, "A", "1"}, {401, "ABCDEF", "1"}}, ""},
        {"parâmetros a menos", {{400, "A", "1"}, {401, "B"}}, "parâmetro"},
    };
    for (const auto &f : falhas) {
        SCOPED_TRACE(f.caso);
        Transacao tr(&con);
        tr.inicia();
        try {
            con.executaCada(tr, insere, f.linhas);
            ADD_FAILURE() << "linha recusada aceita";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(f.motivo))) << e.mensagem().toStdString();
        }
        tr.rollback();
        EXPECT_EQ(con.valor(QStringLiteral("select count(*) from T")).toInt(), 301);
    }
}

// A number parameter given as text is read as typed; text that is no number (blank
// included) is refused before the statement runs.
TEST_F(DbConexao, ParametroNumericoEmTexto)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, VALOR numeric(18,4))"));
    EXPECT_EQ(con.executa(QStringLiteral("insert into T values (?, ?)"), {1, QStringLiteral("1.234,5")}), 1);
    EXPECT_EQ(con.executa(QStringLiteral("insert into T values (?, ?)"), {2, QStringLiteral("-0.25")}), 1);
    for (const char *texto : {"abc", "", "1,2,3"})
        EXPECT_THROW(con.executa(QStringLiteral("insert into T values (?, ?)"), {3, QString::fromUtf8(texto)}), ErroBanco)
            << texto;
    const auto l = con.linhas(QStringLiteral("select VALOR from T order by CODIGO"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0][0].value<Fixo>(), Fixo::deBruto(12345000));
    EXPECT_EQ(l[1][0].value<Fixo>(), Fixo::deBruto(-2500));
}

TEST_F(DbConexao, BancoExistenteOuCaminhoInvalido)
{
    EXPECT_THROW(Conexao::criaBanco(caminho, usuario(), senha()), ErroBanco);
    Conexao outra;
    EXPECT_THROW(outra.conecta(dir.filePath(QStringLiteral("naoexiste.fdb")), usuario(), senha()), ErroBanco);
    EXPECT_FALSE(outra.conectado());
    // Already connected: conecta does nothing.
    con.conecta(dir.filePath(QStringLiteral("naoexiste.fdb")), usuario(), senha());
    EXPECT_EQ(con.caminho(), caminho);
    con.desconecta();
    EXPECT_FALSE(con.conectado());
    EXPECT_THROW(con.executa(QStringLiteral("select 1 from rdb$database")), ErroBanco);
}

TEST(DbCaminho, LocalOuServidor)
{
    struct Caso { const char *caminho; bool local; };
    const Caso casos[] = {
        {"/dados/base.fdb", true},
        {"./base.fdb", true},
        {"base.fdb", true},
        {"C:\\DADOS\\BASE.FDB", true},
        {"SRV1:D:\\DADOS\\BASE.FDB", false},
        {"servidor:/var/dados/base.fdb", false},
        {"192.168.0.10:/dados/base.fdb", false},
        {"inet://srv/dados/base.fdb", false},
        {"/dados/dir:com:dois/base.fdb", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Conexao::caminhoLocal(QString::fromUtf8(c.caminho)), c.local) << c.caminho;
}

// valor and linhas read in one kept reading transaction with statements kept prepared:
// each select still sees what other stations committed before it began (as in a
// transaction of its own), a locking select still locks in a transaction of its own, and
// DDL on a table whose statements are kept goes through.
TEST_F(DbConexao, LeiturasRepetidasVeemOQueOutrosGravaram)
{
    con.executa(QStringLiteral("create table T (CODIGO integer not null primary key, NOME varchar(20))"));
    con.executa(QStringLiteral("insert into T values (1, 'UM')"));
    const QString sql = QStringLiteral("select NOME from T where CODIGO = ?");
    EXPECT_EQ(con.valor(sql, {1}).toString(), QStringLiteral("UM"));
    const int guardados = con.preparadosGuardados();
    EXPECT_GE(guardados, 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(con.valor(sql, {100 + i}).isValid());
    EXPECT_EQ(con.preparadosGuardados(), guardados);   // the same statement, taken and given back

    // Another station commits: the next reads see it.
    Conexao outra;
    outra.conecta(caminho, usuario(), senha());
    outra.executa(QStringLiteral("update T set NOME = 'UNO' where CODIGO = 1"));
    outra.executa(QStringLiteral("insert into T values (2, 'DOIS')"));
    EXPECT_EQ(con.valor(sql, {1}).toString(), QStringLiteral("UNO"));
    EXPECT_EQ(con.linhas(QStringLiteral("select CODIGO from T order by CODIGO")).size(), 2u);
    int vistas = 0;
    EXPECT_EQ(con.percorre(QStringLiteral("select CODIGO from T order by CODIGO"), {},
                           [&](const QVariantList &l) {
                               ++vistas;
                               return l[0].toInt() < 1;   // stops after the first
                           }),
              1);
    EXPECT_EQ(vistas, 1);

    // A locking select runs in a transaction that may write; a row it locked is free again.
    EXPECT_EQ(con.valor(QStringLiteral("select NOME from T where CODIGO = 2 with lock")).toString(), QStringLiteral("DOIS"));
    EXPECT_EQ(outra.executa(QStringLiteral("update T set NOME = 'DUE' where CODIGO = 2")), 1);

    // A statement that fails leaves the reading usable.
    EXPECT_THROW(con.valor(QStringLiteral("select 1 / 0 from T")), ErroBanco);
    EXPECT_EQ(con.valor(sql, {2}).toString(), QStringLiteral("DUE"));

    // DDL on the table the kept statements read.
    con.executa(QStringLiteral("alter table T add EXTRA integer"));
    EXPECT_EQ(con.linhas(QStringLiteral("select * from T")).front().size(), 3);
    con.executa(QStringLiteral("drop table T"));
    EXPECT_THROW(con.valor(sql, {1}), ErroBanco);
    outra.desconecta();
}

// A reading hands over every row of its select, in order, each with its own values, however
// many rows the engine gives at a time: none, fewer than a batch, one batch to the row, one
// more, several; stored and computed blobs of rows read ahead still read; the reader that
// stops at any row gets no row after it, and the count says how many it was handed.
TEST_F(DbConexao, LeituraEntregaCadaLinhaEmOrdemPorMaisLinhasQueVenham)
{
    con.executa(QStringLiteral("create table T (ID integer not null primary key, NOME varchar(20), "
                               "MEMO blob sub_type text)"));
    Transacao escrita(&con);
    escrita.inicia();
    std::vector<QVariantList> linhas;
    for (int i = 1; i <= 200; ++i)
        linhas.push_back({i, QStringLiteral("linha %1").arg(i), QStringLiteral("memo %1").arg(i)});
    con.executaCada(escrita, QStringLiteral("insert into T values (?, ?, ?)"), linhas);
    escrita.commit();

    for (const int n : {0, 1, 63, 64, 65, 129, 200}) {
        SCOPED_TRACE(n);
        const QString sql = QStringLiteral("select ID, NOME, MEMO, cast(NOME as blob sub_type text) from T "
                                           "where ID <= ? order by ID");
        Transacao tr(&con);
        tr.inicia();
        int visto = 0;
        EXPECT_EQ(con.percorreLidas(tr, sql, {n},
                                    [&](const LinhaLida &l) {
                                        ++visto;
                                        EXPECT_EQ(l.inteiro(0), visto);
                                        EXPECT_EQ(l.texto(1), QStringLiteral("linha %1").arg(visto));
                                        EXPECT_EQ(l.texto(2), QStringLiteral("memo %1").arg(visto));
                                        EXPECT_EQ(l.texto(3), QStringLiteral("linha %1").arg(visto));
                                        return true;
                                    }),
                  n);
        EXPECT_EQ(visto, n);
        // Stopped at one row of the first batch, the last of it, one of the next, the last row.
        for (const int para : {1, 64, 65, 100, n}) {
            if (para < 1 || para > n)
                continue;
            int ate = 0;
            EXPECT_EQ(con.percorreLidas(tr, sql, {n},
                                        [&](const LinhaLida &l) {
                                            ++ate;
                                            EXPECT_EQ(l.inteiro(0), ate);
                                            return ate < para;
                                        }),
                      para);
            EXPECT_EQ(ate, para);
        }
        // The same rows as lists of values.
        std::vector<QVariantList> lidas = con.linhas(tr, sql, {n});
        ASSERT_EQ(int(lidas.size()), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(lidas[size_t(i)].at(2).toString(), QStringLiteral("memo %1").arg(i + 1));
        tr.rollback();
    }

    // A reader that stops early is not fetched as many rows again as it took: each row the
    // engine fetches takes a number of the sequence.
    con.executa(QStringLiteral("create sequence G"));
    const QString conta = QStringLiteral("select gen_id(G, 1) from T");
    auto tirados = [&] { return con.valor(QStringLiteral("select gen_id(G, 0) from rdb$database")).toLongLong(); };
    qint64 antes = tirados();
    EXPECT_FALSE(con.valor(conta).isNull());
    EXPECT_EQ(tirados() - antes, 1);   // the first row of a value, and no other
    for (const int para : {1, 2, 30, 64, 100}) {
        antes = tirados();
        int ate = 0;
        con.percorreLidas(conta, {}, [&](const LinhaLida &) { return ++ate < para; });
        EXPECT_EQ(ate, para);
        EXPECT_GE(tirados() - antes, para);
        EXPECT_LT(tirados() - antes, 2 * para) << para;
    }
}

// A row read in place gives every column as the row's list of values gives it, converted as
// the callers convert a value: every kind of column, with values and null, texts with accents
// and trailing blanks, octets, scaled and unscaled integers.
TEST_F(DbConexao, LinhaLidaLeComoAListaDeValores)
{
    con.executa(QStringLiteral(
        "create table T (ID integer not null primary key, VC varchar(12), CH char(6), OC char(4) character set octets, "
        "VO varchar(6) character set octets, SI smallint, IN_ integer, BI bigint, N1 numeric(4,1), N2 numeric(9,2), "
        "N4 numeric(18,4), DB double precision, FL float, DT date, HR time, DH timestamp, BO boolean, "
        "BT blob sub_type text, BB blob)"));
    con.executa(QStringLiteral("insert into T values (1, 'Ação ', 'Né', x'00ff2041', x'41', -7, 123456, 9876543210, "
                               "-12.5, 1234567.89, -0.0001, 2.5, 0.25, '2024-02-29', '23:59:58', "
                               "'1999-12-31 10:20:30', true, 'texto çã', x'0102')"));
    con.executa(QStringLiteral("insert into T values (2, '', '', null, null, 0, 0, 0, 0, 0, 0, 0, 0, null, null, null, "
                               "false, '', null)"));
    con.executa(QStringLiteral("insert into T (ID) values (3)"));
    const QString sql = QStringLiteral("select T.*, 'lit  ', RDB$DB_KEY from T order by ID");

    Transacao tr(&con);
    tr.inicia();
    std::vector<QVariantList> listas;
    con.percorre(tr, sql, {}, [&](const QVariantList &l) {
        listas.push_back(l);
        return true;
    });
    ASSERT_EQ(listas.size(), 3u);
    int linha = 0;
    EXPECT_EQ(con.percorreLidas(tr, sql, {},
                                [&](const LinhaLida &l) {
                                    const QVariantList &esperada = listas[size_t(linha)];
                                    EXPECT_EQ(l.contagem(), esperada.size());
                                    for (int i = 0; i < l.contagem(); ++i) {
                                        SCOPED_TRACE(QStringLiteral("linha %1, coluna %2").arg(linha).arg(i).toStdString());
                                        const QVariant &v = esperada[i];
                                        EXPECT_EQ(l.valor(i).metaType(), v.metaType());
                                        EXPECT_EQ(l.valor(i), v);
                                        EXPECT_EQ(l.nulo(i), v.isNull());
                                        EXPECT_EQ(l.texto(i), v.toString());
                                        EXPECT_EQ(l.texto(i).isNull(), v.toString().isNull());
                                        EXPECT_EQ(l.fixo(i), FixoDe(v));
                                        EXPECT_EQ(l.data(i), v.toDate());
                                        EXPECT_EQ(l.bytes(i), v.toByteArray());
                                        EXPECT_EQ(l.inteiro(i), v.toLongLong());
                                    }
                                    // A text's bytes in place: what its value decodes (octets as they are).
                                    for (const int i : {1, 2, 19})
                                        EXPECT_EQ(QString::fromUtf8(l.cru(i)), esperada[i].toString()) << i;
                                    for (const int i : {3, 4, 20})
                                        EXPECT_EQ(l.cru(i).toByteArray(), esperada[i].toByteArray()) << i;
                                    // Null and not a text: nothing.
                                    EXPECT_TRUE(l.cru(6).isEmpty());
                                    EXPECT_TRUE(l.cru(17).isEmpty());
                                    ++linha;
                                    return true;
                                }),
              3);
    EXPECT_EQ(linha, 3);

    // What the first row holds, so that both paths agreeing cannot hide a wrong reading.
    int vistas = 0;
    con.percorreLidas(tr, sql, {}, [&](const LinhaLida &l) {
        ++vistas;
        EXPECT_EQ(l.texto(1), QStringLiteral("Ação "));   // VARCHAR keeps its blanks
        EXPECT_EQ(l.texto(2), QStringLiteral("Né"));      // CHAR loses its padding
        EXPECT_EQ(l.bytes(3), QByteArray("\x00\xff\x20\x41", 4));
        EXPECT_EQ(l.bytes(4), QByteArray("A"));
        EXPECT_EQ(l.inteiro(5), -7);
        EXPECT_EQ(l.inteiro(7), 9876543210LL);
        EXPECT_EQ(l.fixo(8), Fixo::deTexto(QStringLiteral("-12,5")));
        EXPECT_EQ(l.fixo(9), Fixo::deTexto(QStringLiteral("1234567,89")));
        EXPECT_EQ(l.fixo(10), Fixo::deTexto(QStringLiteral("-0,0001")));
        EXPECT_EQ(l.fixo(7), Fixo(9876543210LL));
        EXPECT_EQ(l.data(13), QDate(2024, 2, 29));
        EXPECT_EQ(l.texto(17), QStringLiteral("texto çã"));
        EXPECT_EQ(l.texto(19), QStringLiteral("lit"));      // a CHAR literal, padding left out
        EXPECT_EQ(l.bytes(20).size(), 8);
        return false;   // stops after the first
    });
    EXPECT_EQ(vistas, 1);
    tr.rollback();
}
