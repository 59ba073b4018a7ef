/*
 * Exercises the write path of the data modules' datasets: the flag and stamp put on a row at
 * insert, change and delete, the refusal of a write when another station reached the row first,
 * and InsModDel, which finds a row and readies it for writing. Rows written through a dataset are
 * read back as another station sees them, through outra() or valorNoBanco(), so a write left
 * uncommitted would fail the check. Conflicts are staged by order: the dataset reads a row,
 * outra() changes it, and only then does the dataset write. Messages shown to the user gather in
 * msgs, which must be emptied before a test counts them again.
 */
#include "test_modulos_comum.h"

#include "core/db/erro_banco.h"

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosBanco;

namespace {

// The first insert expects this text without setting a clock or a user, so the fixture has to
// start at this minute with user TESTE. It is 25 characters: the name padded to 10, a blank, 8
// digits, a blank and 5 for the time.
const QString PLANO_1030 = QStringLiteral("TESTE      20240517 10:30");

// Turns a stamp back into its plain text. The key is the stamp's type followed by NomeInternoApp,
// so a test that passes the expected type also checks that the stamp was made with that type.
QString decifra(const QVariant &udhum, int tipo)
{
    return Cripto(QStringLiteral("D"), udhum.toString(), QString::number(tipo) + NomeInternoApp);
}

// Stops the clock at the given time on 17 May 2024. The time is captured by value because the
// installed function is called long after this one has returned. It stays in force until another
// clock is installed.
void poeRelogio(const QTime &hora)
{
    InstalaRelogio([hora] { return QDateTime(QDate(2024, 5, 17), hora); });
}

} // namespace

// ---------------------------------------------------------------------------------------
// Stamps and the soft delete

TEST_F(ModulosBanco, InclusaoAlteracaoEExclusaoCarimbamFlagEUDHUM)
{
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
    cor->open();
    // Reads the row afresh at each call, with no filter on FLAG, so a row marked deleted is still
    // returned. The columns are 0 for UDHUM, 1 for FLAG and 2 for TIPO.
    auto linha = [&] { return outra().linhas("select UDHUM, FLAG, TIPO from COR where CODIGO = '010'"); };

    cor->append();
    EXPECT_EQ(cor->campo("FLAG").asInteger(), 1);   // stamped as soon as the row is appended
    cor->campo("CODIGO").setAsString("010");
    cor->campo("TIPO").setAsString("VERDE");
    cor->post();
    auto l = linha();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0][1].toInt(), 1);
    // The stamp is 3 characters plus two for each character of the plain text: 3 + 2 * 25 = 53.
    EXPECT_EQ(l[0][0].toString().size(), 53);
    EXPECT_EQ(decifra(l[0][0], 1), PLANO_1030);

    // One second before the next minute: the stamp must read 10:31, so the time is cut to the
    // minute and not rounded.
    poeRelogio(QTime(10, 31, 59));
    cor->edit();
    cor->campo("TIPO").setAsString("VERDE ESCURO");
    cor->post();
    l = linha();
    EXPECT_EQ(l[0][1].toInt(), 2);
    EXPECT_EQ(l[0][2].toString(), "VERDE ESCURO");
    EXPECT_EQ(decifra(l[0][0], 2), "TESTE      20240517 10:31");

    poeRelogio(QTime(10, 32, 0));
    cor->deleteRecord();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    l = linha();
    ASSERT_EQ(l.size(), 1u);   // the row stays, marked deleted, with the delete's stamp
    EXPECT_EQ(l[0][1].toInt(), 3);
    EXPECT_EQ(l[0][0].toString().size(), 53);
    EXPECT_EQ(decifra(l[0][0], 3), "TESTE      20240517 10:32");
    // The dataset's own select leaves out Flag 3, so the row must be gone from it although the
    // table still holds it.
    EXPECT_FALSE(cor->locate("CODIGO", {"010"}));
    EXPECT_EQ(valorNoBanco("select count(*) from COR where CODIGO = '010' and Flag <> 3").toInt(), 0);
    EXPECT_TRUE(cor->active());
    // The delete is committed without ending the transaction, which is what lets the dataset stay
    // open.
    EXPECT_TRUE(FModulePA->IBTrCor->ativa());
}

TEST_F(ModulosBanco, CodigoAtribuidoPeloBancoVoltaNaInclusao)
{
    // Codes assigned by the database increase, and the dataset learns its row's code at the
    // post, so the row can be altered and deleted right away.
    DataSet *lay = FModule->IBDSNewLayout;
    lay->setSql("select * from NewLayout where Flag <> 3 order by Codigo");
    lay->open();
    // Starting from zero also requires the first code to be positive.
    int anterior = 0;
    for (const char *nome : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"}) {
        SCOPED_TRACE(nome);
        lay->append();
        lay->campo("NOME").setAsString(nome);
        lay->post();
        // Stops the test here, since a null code would make each check below look for the wrong
        // row.
        ASSERT_FALSE(lay->campo("CODIGO").isNull());
        const int codigo = lay->campo("CODIGO").asInteger();
        EXPECT_GT(codigo, anterior);
        anterior = codigo;
        EXPECT_EQ(valorNoBanco("select NOME from NEWLAYOUT where CODIGO = ?", {codigo}).toString(), nome);
        // This change can reach the row only if the dataset holds the code the database gave it.
        // FLAG 2 read back under that code proves it did.
        lay->edit();
        lay->campo("PADRAO").setAsString("Sim");
        lay->post();
        EXPECT_EQ(valorNoBanco("select FLAG from NEWLAYOUT where CODIGO = ?", {codigo}).toInt(), 2);
    }
    // The dataset still stands on the last row added, so the code in anterior is the one that must
    // end with FLAG 3.
    lay->deleteRecord();
    EXPECT_EQ(valorNoBanco("select FLAG from NEWLAYOUT where CODIGO = ?", {anterior}).toInt(), 3);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

TEST_F(ModulosBanco, TextoDoCarimbo)
{
    const struct {
        const char *usuario;
        const char *plano;
    } casos[] = {
        {"JOSE", "JOSE       20240517 10:30"},          // four letters, six blanks
        {"", "           20240517 10:30"},
        {"ABCDEFGHIJ", "ABCDEFGHIJ 20240517 10:30"},
        {"SUPERVISOR12", "SUPERVISOR12 20240517 10:30"},  // a longer name is not cut
    };
    // The user's name is padded to ten and then followed by one separating blank, so JOSE is
    // followed by seven blanks in all. A longer name pushes the date to the right: SUPERVISOR12
    // gives 12 + 1 + 14 = 27 characters.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.usuario);
        UsuarioAtual = QString::fromLatin1(c.usuario);
        EXPECT_EQ(TextoPlanoUDHUM(), QString::fromLatin1(c.plano));
        for (int tipo : {1, 2, 3}) {
            const QString carimbo = CarimboUDHUM(tipo);
            // For SUPERVISOR12 the size is 3 + 2 * 27 = 57, so the column has to take stamps
            // longer than the usual 53.
            EXPECT_EQ(carimbo.size(), 3 + 2 * int(qstrlen(c.plano)));
            EXPECT_EQ(decifra(carimbo, tipo), QString::fromLatin1(c.plano));
        }
    }
    // The stamp's time is hours and minutes: seconds do not change it.
    UsuarioAtual = "TESTE";
    poeRelogio(QTime(23, 59, 59));
    EXPECT_EQ(TextoPlanoUDHUM(), "TESTE      20240517 23:59");
    // The date is the short date read back with the year window, as FormataData makes it.
    for (const QDate &d : {QDate(2029, 12, 31), QDate(2030, 1, 1), QDate(2000, 2, 29), QDate(1999, 7, 4), QDate(2024, 1, 9)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        InstalaRelogio([d] { return QDateTime(d, QTime(7, 5, 0)); });
        EXPECT_EQ(TextoPlanoUDHUM(), "TESTE      " + FormataData(d.toString("dd/MM/yy"), 1, 2) + " 07:05");
    }
    // The system's clock: its local time to the minute, and the user who posts now (the
    // text is kept within a minute, never for another user).
    InstalaRelogio({});
    // Going back to ANA after BETO, normally within the same minute, shows that a text kept for
    // one user is not handed to the next.
    for (const char *u : {"ANA", "BETO", "ANA"}) {
        SCOPED_TRACE(u);
        UsuarioAtual = QString::fromLatin1(u);
        // The real clock may pass to a new minute during the call, so the time is taken before and
        // after it and a text matching either one is accepted.
        const QDateTime antes = QDateTime::currentDateTime();
        const QString texto = TextoPlanoUDHUM();
        const QDateTime depois = QDateTime::currentDateTime();
        // Builds the expected text without the routine under test. leftJustified(10) pads ANA with
        // seven blanks and does not cut a longer name.
        auto plano = [u](const QDateTime &t) {
            return QString::fromLatin1(u).leftJustified(10) + QLatin1Char(' ') + t.toString(QStringLiteral("yyyyMMdd hh:mm"));
        };
        EXPECT_TRUE(texto == plano(antes) || texto == plano(depois)) << texto.toStdString();
        EXPECT_EQ(decifra(CarimboUDHUM(2), 2), texto);
    }
}

TEST_F(ModulosBanco, UDHUMDeTipoDesconhecidoSoAvisa)
{
    DataSet *cor = FModulePA->IBDSCor;
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('001', 'AZUL', 'x', 1)");
    cor->open();
    // Types 1, 2 and 3 are the valid ones, so these lie just below, just above and on the negative
    // side.
    for (int tipo : {0, 4, -1}) {
        msgs.limpa();
        UDHUM(cor, tipo);
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Simples);
        EXPECT_EQ(msgs.mensagens()[0].texto, "Erro na rotina UDHUM");
        // The call must give up before it touches the row: the dataset is not put into edit and
        // the old stamp x stays.
        EXPECT_EQ(cor->estado(), Estado::Navegacao);
        EXPECT_EQ(cor->campo("UDHUM").asString(), "x");
    }
}

// In SQL a comparison with null is not true, so an update or delete that looked for the old stamp
// with a plain equals sign would find no row here and report a conflict that never happened. Both
// ways of writing are tried on a row with no stamp.
TEST_F(ModulosBanco, LinhaComUDHUMNuloPodeSerAlteradaEExcluida)
{
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('030', 'SEM CARIMBO', 1)");
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3");
    cor->open();
    ASSERT_TRUE(cor->locate("CODIGO", {"030"}));
    ASSERT_TRUE(cor->campo("UDHUM").isNull());
    cor->edit();
    cor->campo("TIPO").setAsString("ALTERADA");
    cor->post();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '030'").toString(), "ALTERADA");
    EXPECT_EQ(valorNoBanco("select FLAG from COR where CODIGO = '030'").toInt(), 2);

    // Null again (written outside the program), then deleted.
    outra().executa("update COR set UDHUM = null, FLAG = 1 where CODIGO = '030'");
    // The dataset has to read the row again. Otherwise it would still hold the stamp from its own
    // post, and the delete would not be tried with a null one.
    cor->close();
    cor->open();
    ASSERT_TRUE(cor->locate("CODIGO", {"030"}));
    cor->deleteRecord();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(valorNoBanco("select FLAG from COR where CODIGO = '030'").toInt(), 3);
}

// ---------------------------------------------------------------------------------------
// Two stations on one row

TEST_F(ModulosBanco, AlteracaoOuExclusaoDeRegistroMudadoEmOutraEstacaoAvisaEMostraOBanco)
{
    struct Caso
    {
        const char *nome;
        Transacao::Isolamento isolamento;
        int flagDaOutra;    // 2: the other station altered the row; 3: marked it deleted
        bool excluir;       // this station deletes instead of altering
    };
    // Each name gives the other station's action first and this station's second, so "exclui /
    // altera" means the other marked the row deleted and this one then tries to alter it.
    const Caso casos[] = {
        {"altera / altera", Transacao::Isolamento::Padrao, 2, false},
        {"exclui / altera", Transacao::Isolamento::Padrao, 3, false},
        {"altera / exclui", Transacao::Isolamento::Padrao, 2, true},
        {"exclui / exclui", Transacao::Isolamento::Padrao, 3, true},
        {"altera / altera (read committed)", Transacao::Isolamento::LeituraConfirmada, 2, false},
        {"altera / exclui (read committed)", Transacao::Isolamento::LeituraConfirmada, 2, true},
        {"exclui / altera (read committed)", Transacao::Isolamento::LeituraConfirmada, 3, false},
    };
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        // Rows are removed for real, not marked, so each case starts from the same two rows
        // whatever the last one left behind.
        outra().executa("delete from COR");
        outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");
        outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('021', 'VIZINHA', 's1', 1)");
        // Set before the close and open below, because the transaction that starts with the
        // reopened dataset is the one that must run at this level.
        FModulePA->IBTrCor->setIsolamento(c.isolamento);
        cor->close();
        cor->open();
        // The dataset must have read 020 with stamp s0 before the other station writes. Changing
        // the row first would leave no conflict to find.
        ASSERT_TRUE(cor->locate("CODIGO", {"020"}));

        outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = 's-outra', FLAG = ? where CODIGO = '020'", {c.flagDaOutra});

        if (c.excluir) {
            cor->deleteRecord();
        } else {
            cor->edit();
            cor->campo("TIPO").setAsString("DESTA");
            cor->post();
        }
        // The message depends on what this station tried to do, not on what the other one did to
        // the row.
        EXPECT_EQ(msgs.unica(), c.excluir ? MsgExclusaoNaoFeita() : MsgRegistroAlteradoPorOutro());
        EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
        // A refused post or delete returns normally to its caller here, so this is how code that
        // goes on after the write can tell that nothing was saved.
        EXPECT_TRUE(FModulePA->gravacaoRecusada(cor));

        // The database keeps the other station's values.
        const auto l = outra().linhas("select TIPO, UDHUM, FLAG from COR where CODIGO = '020'");
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0][0].toString(), "DA OUTRA");
        EXPECT_EQ(l[0][1].toString(), "s-outra");
        EXPECT_EQ(l[0][2].toInt(), c.flagDaOutra);

        // The dataset shows what the database holds, on the same row when it still shows.
        EXPECT_TRUE(cor->active());
        EXPECT_EQ(cor->estado(), Estado::Navegacao);
        // With flag 3 the select drops 020 and only the neighbour is left, hence one row. With
        // flag 2 both rows remain and the dataset must still stand on 020, now with the other
        // station's values.
        if (c.flagDaOutra == 3) {
            EXPECT_EQ(cor->recordCount(), 1);
            EXPECT_FALSE(cor->locate("CODIGO", {"020"}));
        } else {
            EXPECT_EQ(cor->recordCount(), 2);
            EXPECT_EQ(cor->campo("CODIGO").asString(), "020");
            EXPECT_EQ(cor->campo("TIPO").asString(), "DA OUTRA");
            EXPECT_EQ(cor->campo("UDHUM").asString(), "s-outra");
        }
        // The neighbour is untouched and can still be written.
        ASSERT_TRUE(cor->locate("CODIGO", {"021"}));
        cor->edit();
        cor->campo("TIPO").setAsString("VIZINHA 2");
        cor->post();
        // The refusal belongs to the last write only: a good post on the same dataset clears it.
        EXPECT_FALSE(FModulePA->gravacaoRecusada(cor));
        EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '021'").toString(), "VIZINHA 2");
        // Still the single message from the conflict, so the neighbour's post added none.
        EXPECT_EQ(msgs.mensagens().size(), 1);
    }
    // The last case leaves read committed set on this transaction, so the default is put back.
    FModulePA->IBTrCor->setIsolamento(Transacao::Isolamento::Padrao);
}

// Customers and employees share one transaction, so reading the customer again after a conflict
// also disturbs the employees' dataset. That one must come back open and on its row, though it had
// no part in the conflict.
TEST_F(ModulosBanco, ReleituraAposConflitoReabreOParDaTransacaoCompartilhada)
{
    outra().executa("insert into CLIENTE (CODIGO, NOME, UDHUM, FLAG) values (1, 'PRIMEIRO', 'c1', 1)");
    outra().executa("insert into FUNCION (CODIGO, NOME, UDHUM, FLAG) values (1, 'ANA', 'f1', 1)");
    outra().executa("insert into FUNCION (CODIGO, NOME, UDHUM, FLAG) values (2, 'BIA', 'f2', 1)");
    DataSet *cli = FModulePA->IBDSCliente;
    DataSet *func = FModulePA->IBDSFuncion;
    func->setSql("select * from Funcion where Flag <> 3 order by Codigo");
    func->open();
    // The second row is chosen because a plain reopening would land on the first, which would hide
    // a lost position.
    func->setRecNo(2);
    cli->open();
    outra().executa("update CLIENTE set NOME = 'OUTRA', UDHUM = 'c2', FLAG = 2 where CODIGO = 1");
    cli->edit();
    cli->campo("NOME").setAsString("ESTA");
    cli->post();
    EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
    EXPECT_EQ(cli->campo("NOME").asString(), "OUTRA");
    EXPECT_TRUE(func->active());
    EXPECT_EQ(func->recNo(), 2);
    EXPECT_EQ(func->campo("NOME").asString(), "BIA");
}

TEST_F(ModulosBanco, CommitRetainingMantemODataSetNoRegistro)
{
    for (const char *c : {"001", "002", "003"})
        outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values (?, 'COR', 'u', 1)", {QString(c)});
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
    cor->open();
    // The middle of three rows, so a jump to either end after the commit would show.
    cor->setRecNo(2);
    cor->edit();
    cor->campo("TIPO").setAsString("SEGUNDA");
    cor->post();
    EXPECT_TRUE(cor->active());
    EXPECT_TRUE(FModulePA->IBTrCor->ativa());
    EXPECT_EQ(cor->recNo(), 2);
    EXPECT_EQ(cor->recordCount(), 3);
    EXPECT_EQ(cor->campo("TIPO").asString(), "SEGUNDA");
    // Committed: the other station sees it while this dataset is still open.
    EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '002'").toString(), "SEGUNDA");
    // Closing rolls back, and loses nothing posted.
    cor->close();
    // The transaction ends together with its dataset, so the value checked next can only come from
    // what the post had already committed.
    EXPECT_FALSE(FModulePA->IBTrCor->ativa());
    EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '002'").toString(), "SEGUNDA");
}

TEST_F(ModulosBanco, ExclusaoDeMetaVendTemUmSoResultadoConfirmado)
{
    outra().executa("insert into METAVEND (CODIGO, CODVEND, META, UDHUM, FLAG) values (1, 10, 1000, 'm1', 1)");
    outra().executa("insert into METAVEND (CODIGO, CODVEND, META, UDHUM, FLAG) values (2, 11, 2000, 'm2', 1)");
    // The transaction is ended in two ways, by closing the dataset and by FechaTransacoes. Neither
    // may undo the delete or change its result.
    for (bool fechaDepois : {true, false}) {
        SCOPED_TRACE(fechaDepois ? "fecha o conjunto" : "fecha as transações");
        DataSet *meta = FModulePA2->IBDSMetaVend;
        meta->setSql("select * from MetaVend where Flag <> 3 order by Codigo");
        meta->open();
        // Each round needs a row of its own: row 1 is already marked deleted when the second round
        // starts, and the select would not show it.
        const int codigo = fechaDepois ? 1 : 2;
        ASSERT_TRUE(meta->locate("CODIGO", {codigo}));
        meta->deleteRecord();
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        // Marked deleted and committed, as every stamped table's rows: another station sees
        // it deleted, before and after the transaction ends.
        const char *const vivas = "select count(*) from METAVEND where CODIGO = ? and Flag <> 3";
        // The two counts are read together. Zero live and one marked means the row was neither
        // left alone nor removed from the table.
        const char *const marcadas = "select count(*) from METAVEND where CODIGO = ? and Flag = 3";
        EXPECT_EQ(valorNoBanco(vivas, {codigo}).toInt(), 0);
        EXPECT_EQ(valorNoBanco(marcadas, {codigo}).toInt(), 1);
        if (fechaDepois)
            meta->close();
        else
            FModule->FechaTransacoes();
        // FechaTransacoes is called on FModule, yet it must also end this transaction, which
        // belongs to FModulePA2.
        EXPECT_FALSE(FModulePA2->IBTrMetaVend->ativa());
        EXPECT_EQ(valorNoBanco(vivas, {codigo}).toInt(), 0);
        EXPECT_EQ(valorNoBanco(marcadas, {codigo}).toInt(), 1);
    }
}

TEST_F(ModulosBanco, NomeComApostrofoEAcentoPassaPorTudo)
{
    // The apostrophe would end an SQL literal early, and the accented capitals show whether
    // letters outside ASCII survive the trip to the database and back.
    const QString nome = QStringLiteral("D'ÁVILA CALÇADOS");
    DataSet *cli = FModulePA->IBDSCliente;
    cli->setSql("select * from Cliente where Flag <> 3");
    cli->open();
    cli->append();
    cli->campo("CODIGO").setAsInteger(77);
    cli->campo("NOME").setAsString(nome);
    cli->campo("CIDADE").setAsString(QStringLiteral("Olho d'Água das Flores"));
    cli->post();
    EXPECT_EQ(valorNoBanco("select NOME from CLIENTE where CODIGO = 77").toString(), nome);
    EXPECT_EQ(valorNoBanco("select CIDADE from CLIENTE where CODIGO = 77").toString(), QStringLiteral("Olho d'Água das Flores"));

    // Located without regard to case, altered through the guarded statement.
    ASSERT_TRUE(InsModDel(cli, "NOME", QStringLiteral("d'ávila calçados"), "M"));
    // The semicolon and the double dash would end a statement and start a comment if the value
    // were pasted into the SQL. It has to come back character for character.
    cli->campo("NOME").setAsString(QStringLiteral("SANT'ANA & FILHOS; -- não é comentário"));
    cli->post();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(valorNoBanco("select NOME from CLIENTE where CODIGO = 77").toString(),
              QStringLiteral("SANT'ANA & FILHOS; -- não é comentário"));
    EXPECT_EQ(valorNoBanco("select FLAG from CLIENTE where CODIGO = 77").toInt(), 2);

    // Quoted into the routines' conditions.
    EXPECT_EQ(ContaRegistros("Cliente", "Nome = " + AspasSql(QStringLiteral("SANT'ANA & FILHOS; -- não é comentário"))), 1);
    // Put between plain quotes, this would read Nome = 'x' or '1' = '1', which is true for every
    // row and would count the one customer. Zero shows it was compared as a single name.
    EXPECT_EQ(ContaRegistros("Cliente", "Nome = " + AspasSql("x' or '1' = '1")), 0);
    EXPECT_EQ(InteiroSql(" 42 "), "42");
    // A text that is not a whole number comes back as a quoted literal, so the rest of it cannot
    // act as SQL. A real number is only trimmed, as " 42 " is above.
    EXPECT_EQ(InteiroSql("4 or 1=1"), "'4 or 1=1'");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

TEST_F(ModulosBanco, DataSetsSemInclusaoOuExclusaoRecusam)
{
    FModule->IBDSControle->open();
    // An operation the dataset does not offer is refused with an exception and no message to the
    // user, unlike a conflict between stations. The check on msgs further down covers that.
    EXPECT_THROW(FModule->IBDSControle->append(), ErroBanco);
    EXPECT_THROW(FModule->IBDSControle->deleteRecord(), ErroBanco);
    FModule->IBDSEmpresa->open();
    EXPECT_THROW(FModule->IBDSEmpresa->append(), ErroBanco);
    EXPECT_THROW(FModule->IBDSEmpresa->deleteRecord(), ErroBanco);
    FModulePA->IBDSTamanho->open();
    EXPECT_THROW(FModulePA->IBDSTamanho->deleteRecord(), ErroBanco);
    EXPECT_EQ(valorNoBanco("select count(*) from CONTROLE").toInt(), 1);
    EXPECT_EQ(valorNoBanco("select count(*) from EMPRESA").toInt(), 1);
    // Altering the company row updates the one row and is committed.
    FModule->IBDSEmpresa->edit();
    FModule->IBDSEmpresa->campo("NOMEFANT").setAsString("NOVA FANTASIA");
    FModule->IBDSEmpresa->post();
    EXPECT_EQ(valorNoBanco("select NOMEFANT from EMPRESA").toString(), "NOVA FANTASIA");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    // Users are removed for good, committed at once.
    outra().executa("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (5, 'U', 'S', '0')");
    FModule->IBDSSenha->open();
    ASSERT_TRUE(FModule->IBDSSenha->locate("CODIGO", {5}));
    FModule->IBDSSenha->deleteRecord();
    // The count has no filter on a flag, so zero means the row has left the table and was not
    // merely marked.
    EXPECT_EQ(valorNoBanco("select count(*) from SENHA").toInt(), 0);
    EXPECT_TRUE(FModule->IBDSSenha->active());
}

// ---------------------------------------------------------------------------------------
// InsModDel

TEST_F(ModulosBanco, InsModDelArgumentosEModos)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('001', 'VERMELHO', 'u1', 1)");
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('002', 'AZUL', 'u2', 1)");
    // InsModDel takes fields and values as lists split by semicolons, ten at most. Eleven pairs
    // test the first size refused and ten pairs the last one accepted.
    const QString onzeCampos = QStringList(11, "TIPO").join(';');
    const QString onzeValores = QStringList(11, "azul").join(';');
    const QString dezCampos = QStringList(10, "TIPO").join(';');
    const QString dezValores = QStringList(10, "azul").join(';');

    // What the call leaves behind: Intocado keeps the caller's pending change, Navega has dropped
    // it and only browses, Edita and Inclui have the dataset open for a change or a new row.
    enum Efeito { Intocado, Navega, Edita, Inclui };
    struct Caso
    {
        QString campos, valores, modo;
        bool resultado;
        QString mensagem;
        Efeito efeito;
        QString codigo;     // the current row after the call (edit and browse)
    };
    const Caso casos[] = {
        {"", "001", "A", false, "Falha no método InsModDel", Intocado, ""},
        {"CODIGO", "  ", "A", false, "Falha no método InsModDel", Intocado, ""},
        {"CODIGO", "001", "X", false, "Falha no método InsModDel", Intocado, ""},
        {"CODIGO", "001", "", false, "Falha no método InsModDel", Intocado, ""},
        {"CODIGO;TIPO", "001", "A", false, "Quant. de Campos informados difere da quant. de dados", Intocado, ""},
        {"CODIGO", "001;x", "M", false, "Quant. de Campos informados difere da quant. de dados", Intocado, ""},
        {onzeCampos, onzeValores, "M", false, "Dados enviados para pesquisa não pode ser superior a dez", Intocado, ""},
        {dezCampos, dezValores, "M", true, "", Edita, "002"},
        {"CODIGO", "001", "a", true, "", Edita, "001"},
        {"CODIGO", "009", "a", true, "", Inclui, ""},
        {"CODIGO", "001", "I", false, "Falha na tentativa de inclusão", Navega, "001"},
        {"CODIGO", "009", "i", true, "", Inclui, ""},
        {"TIPO", "azul", "m", true, "", Edita, "002"},
        {"TIPO", "azu", "M", false, "Falha na tentativa de atualização", Navega, "001"},
        {"CODIGO;TIPO", "002;AZUL", "M", true, "", Edita, "002"},
        {"CODIGO;TIPO", "002;VERDE", "M", false, "Falha na tentativa de atualização", Navega, "001"},
        {"CODIGO", "009", "D", false, "Falha na tentativa de exclusão", Navega, "001"},
        {"TIPO", "Vermelho", "d", true, "", Navega, "002"},
    };
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.campos + " / " + c.valores + " / " + c.modo).toStdString());
        msgs.limpa();
        // Brings 001 back to a live row before each case, whatever an earlier call did to it.
        outra().executa("update COR set FLAG = 1, TIPO = 'VERMELHO' where CODIGO = '001'");
        cor->close();
        cor->open();
        // A pending change that only a refused call leaves in place.
        ASSERT_TRUE(cor->locate("CODIGO", {"002"}));
        cor->edit();
        cor->campo("TIPO").setAsString("PENDENTE");

        EXPECT_EQ(InsModDel(cor, c.campos, c.valores, c.modo), c.resultado);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        } else {
            EXPECT_EQ(msgs.unica(), c.mensagem);
            EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
        }
        switch (c.efeito) {
        case Intocado:
            EXPECT_EQ(cor->estado(), Estado::Edicao);
            EXPECT_EQ(cor->campo("TIPO").asString(), "PENDENTE");
            break;
        case Navega:
            EXPECT_EQ(cor->estado(), Estado::Navegacao);
            EXPECT_EQ(cor->campo("CODIGO").asString(), c.codigo);
            break;
        case Edita:
            EXPECT_EQ(cor->estado(), Estado::Edicao);
            EXPECT_EQ(cor->campo("CODIGO").asString(), c.codigo);
            EXPECT_EQ(cor->campo("FLAG").asInteger(), 2);   // stamped by the edit
            break;
        case Inclui:
            EXPECT_EQ(cor->estado(), Estado::Insercao);
            EXPECT_EQ(cor->campo("FLAG").asInteger(), 1);
            break;
        }
        // Drops whatever edit or insert the call opened, so the checks below see only what
        // InsModDel itself wrote.
        cor->cancel();
        // The pending change was never written, whatever the call did.
        EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '002'").toString(), "AZUL");
        // Only a delete is finished by InsModDel itself. The other modes leave the writing to the
        // caller's post.
        if (c.modo.toUpper() == "D" && c.resultado) {
            EXPECT_EQ(valorNoBanco("select FLAG from COR where CODIGO = '001'").toInt(), 3);
            EXPECT_FALSE(cor->locate("CODIGO", {"001"}));
        }
    }
}

TEST_F(ModulosBanco, InsModDelDeLinhaMudadaEmOutraEstacaoNaoExclui)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('001', 'VERMELHO', 'u1', 1)");
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3");
    // The other station changes the row between the reopening and the delete.
    bool mudou = false;
    // InsModDel opens the dataset to search, and this hook slips the other station's change in
    // right after that. The mudou flag limits it to the first opening, so a later re-read does not
    // write again.
    cor->afterOpen = [&](DataSet &) {
        if (!mudou)
            outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = 'u9', FLAG = 2 where CODIGO = '001'");
        mudou = true;
    };
    EXPECT_FALSE(InsModDel(cor, "CODIGO", "001", "D"));
    // The hook refers to a local variable of this test, so it must be taken off before the dataset
    // can open again after the test has ended.
    cor->afterOpen = nullptr;
    // The row was found, so this is the conflict message and not the "Falha na tentativa de
    // exclusão" given when no row matches.
    EXPECT_EQ(msgs.unica(), MsgExclusaoNaoFeita());
    EXPECT_EQ(valorNoBanco("select FLAG from COR where CODIGO = '001'").toInt(), 2);
    EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '001'").toString(), "DA OUTRA");
}

// ---------------------------------------------------------------------------------------
// InsModDel against the row as a form loaded it

// A register form loads colour 001 (or finds no colour 009), another station acts, then the
// form saves or deletes through InsModDel with the loaded row.  Whatever the other station
// did to the row meanwhile wins: the save is refused with the data modules' message.
TEST_F(ModulosBanco, InsModDelComLinhaCarregadaNaoSobrescreveOutraEstacao)
{
    // Made once and used both for the row as loaded and for the other station's change, so the two
    // stamps are identical and only the other values can reveal the change.
    const QString meuCarimbo = CarimboUDHUM(2);   // what this station writes now
    enum Outra { Nada, MudaComOutroCarimbo, MudaComMesmoCarimbo, Exclui, IncluiNova };
    struct Caso
    {
        const char *nome;
        QString codigo, modo;
        bool carregouLinha;   // the form found the row when it loaded
        Outra outra;
        bool resultado;
        QString mensagem;
        QString tipoNoBanco;   // TIPO of the code afterwards (empty: no live row)
    };
    // A row deleted meanwhile gives two results. Mode M just fails to find it, but mode A would
    // take a missing row as a new one, so the loaded row is what makes it refuse instead of
    // inserting 001 again. The reverse holds for 009: the form found no row, so one that exists
    // now must not be opened and overwritten.
    const Caso casos[] = {
        {"sem mudança altera", "001", "M", true, Nada, true, "", "MINHA"},
        {"sem mudança, modo A", "001", "A", true, Nada, true, "", "MINHA"},
        {"outra mudou", "001", "M", true, MudaComOutroCarimbo, false, MsgRegistroAlteradoPorOutro(), "DA OUTRA"},
        {"outra mudou, modo A", "001", "A", true, MudaComOutroCarimbo, false, MsgRegistroAlteradoPorOutro(), "DA OUTRA"},
        // Same user name in the same minute: equal stamps, the values tell.
        {"mesmo carimbo", "001", "M", true, MudaComMesmoCarimbo, false, MsgRegistroAlteradoPorOutro(), "DA OUTRA"},
        {"outra excluiu", "001", "M", true, Exclui, false, "Falha na tentativa de atualização", ""},
        {"outra excluiu, modo A", "001", "A", true, Exclui, false, MsgRegistroAlteradoPorOutro(), ""},
        {"exclusão de linha mudada", "001", "D", true, MudaComOutroCarimbo, false, MsgExclusaoNaoFeita(), "DA OUTRA"},
        {"exclusão sem mudança", "001", "D", true, Nada, true, "", ""},
        {"nova sem concorrente", "009", "A", false, Nada, true, "", "MINHA"},
        {"nova incluída pela outra", "009", "A", false, IncluiNova, false, MsgRegistroAlteradoPorOutro(), "DA OUTRA"},
    };
    DataSet *cor = FModulePA->IBDSCor;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        outra().executa("delete from COR");
        outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('001', 'VERMELHO', ?, 2)", {meuCarimbo});
        cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
        cor->close();
        cor->open();
        const bool achou = cor->locate("CODIGO", {c.codigo});
        ASSERT_EQ(achou, c.carregouLinha);
        // As a form does: the row found, or "no row" for a code not found.
        const LinhaCarregada usada = achou ? LinhaCarregada::de(*cor) : LinhaCarregada::nenhuma();
        ASSERT_EQ(usada.existe(), c.carregouLinha);

        switch (c.outra) {
        case Nada:
            break;
        case MudaComOutroCarimbo:
            outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = 'u9', FLAG = 2 where CODIGO = '001'");
            break;
        case MudaComMesmoCarimbo:
            outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = ?, FLAG = 2 where CODIGO = '001'", {meuCarimbo});
            break;
        case Exclui:
            // Only FLAG changes, so the stamp still equals the loaded one. The deletion shows
            // because the select no longer returns the row.
            outra().executa("update COR set FLAG = 3 where CODIGO = '001'");
            break;
        case IncluiNova:
            outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('009', 'DA OUTRA', 'u9', 1)");
            break;
        }

        const bool r = InsModDel(cor, "CODIGO", c.codigo, c.modo, usada);
        EXPECT_EQ(r, c.resultado);
        // After M or A the dataset is left open for writing and the form fills and posts it. After
        // D there is nothing more to post.
        if (r && c.modo != "D") {
            // Needed for the new row 009, which starts without a code. On an edit it writes back
            // the same value.
            cor->campo("CODIGO").setAsString(c.codigo);
            cor->campo("TIPO").setAsString("MINHA");
            cor->post();
        }
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        else
            EXPECT_EQ(msgs.unica(), c.mensagem);
        // With no live row the value reads as an empty text, which is what the deleted cases
        // expect.
        EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = ? and FLAG <> 3", {c.codigo}).toString(),
                  c.tipoNoBanco);
        // Holds after refusals too: a refused call must not leave an edit open that a later post
        // could write.
        EXPECT_FALSE(cor->emEdicao());
    }
}

// The row is compared when it is read again for the save; a station that commits after that
// read and before the post makes the guarded update find nothing to change.
TEST_F(ModulosBanco, InsModDelComLinhaCarregadaCobreOIntervaloAteAGravacao)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('001', 'VERMELHO', 'u1', 1)");
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3");
    cor->open();
    ASSERT_TRUE(cor->locate("CODIGO", {"001"}));
    const LinhaCarregada carregada = LinhaCarregada::de(*cor);
    bool mudou = false;
    // Set after the first opening, so it fires when InsModDel reopens the dataset, just after the
    // row has been read with its old values.
    cor->afterOpen = [&](DataSet &) {
        if (!mudou)
            outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = 'u9', FLAG = 2 where CODIGO = '001'");
        mudou = true;
    };
    // Succeeds although the database has already changed: the row as read still equals the loaded
    // one. The conflict is left for the post to find.
    ASSERT_TRUE(InsModDel(cor, "CODIGO", "001", "M", carregada));
    // Taken off before the post, whose refusal makes the dataset read the database again.
    cor->afterOpen = nullptr;
    cor->campo("TIPO").setAsString("MINHA");
    cor->post();
    EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
    EXPECT_EQ(valorNoBanco("select TIPO from COR where CODIGO = '001'").toString(), "DA OUTRA");
}
