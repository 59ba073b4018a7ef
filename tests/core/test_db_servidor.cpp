// The data layer against a real server: connection failures told by their cause, a row
// locked by another station, a server that dies under a session, and readers that must not
// hold back garbage collection.

#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa.h"
#include "core/principal/aplicacao.h"
#include "core/principal/tfprincipal.h"
#include "core/schema/catalogo.h"
#include "support/banco_teste.h"
#include "test_db_servidor_comum.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosServidor;
using vx::teste::ServidorTeste;

namespace {

using Causa = ErroBanco::CausaConexao;

// The cause an attach fails with (Outra with a failure message when it does not fail).
ErroBanco falhaAoConectar(const QString &caminho, const QString &usuario, const QString &senha)
{
    Conexao c;
    try {
        c.conecta(caminho, usuario, senha);
    } catch (const ErroBanco &e) {
        EXPECT_FALSE(c.conectado());
        return e;
    }
    ADD_FAILURE() << "conectou: " << caminho.toStdString();
    return ErroBanco(QString());
}

int portaSemServidor()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();   // free again once s goes
}

// The oldest transaction the engine still counts as active, and the next number.
std::pair<qint64, qint64> transacoes(Conexao &c)
{
    const auto l = c.linhas(QStringLiteral("select MON$OLDEST_ACTIVE, MON$NEXT_TRANSACTION from MON$DATABASE"));
    return {l.at(0).at(0).toLongLong(), l.at(0).at(1).toLongLong()};
}

void muitosCommits(Conexao &c, int n)
{
    for (int i = 0; i < n; ++i)
        c.executa(QStringLiteral("update CONTROLE set GRADE = ?"), {QStringLiteral("G%1").arg(i % 10)});
}

// Colour '020' (stamp 's0') inserted by the other station, and this station's colour dataset
// on it (nullptr when it is not there).
DataSet *corLidaPorEstaEstacao(Conexao &outra)
{
    outra.executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
    cor->open();
    return cor->locate("CODIGO", {"020"}) ? cor : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Connection failures

TEST(DbServidorConexao, PeloServidorETelaDeFalhaComCausaETextoDoMotor)
{
    EXIGE_SERVIDOR_TESTE();
    ServidorTeste &s = ServidorTeste::instancia();
    const QString banco = s.copiaBancoModelo(QStringLiteral("conexao.fdb"));
    ASSERT_FALSE(banco.isEmpty());
    const QString inexistente = QDir(s.pastaDados()).filePath(QStringLiteral("nao-existe.fdb"));

    // Through the server: the network protocol, not the embedded engine.
    {
        EXPECT_FALSE(Conexao::caminhoLocal(s.endereco(banco)));
        Conexao c;
        c.conecta(s.endereco(banco), s.usuario(), s.senha());
        EXPECT_EQ(c.usuario(), s.usuario());
        EXPECT_EQ(c.valor(QStringLiteral("select trim(MON$REMOTE_PROTOCOL) from MON$ATTACHMENTS "
                                         "where MON$ATTACHMENT_ID = current_connection"))
                      .toString(),
                  QStringLiteral("TCPv4"));
    }

    const struct Caso {
        const char *nome;
        QString caminho, senha;
        Causa causa;
        const char *doMotor;   // a piece of the engine's own text, shown beside
    } casos[] = {
        {"arquivo inexistente no servidor", s.endereco(inexistente), s.senha(), Causa::ArquivoInexistente,
         "No such file"},
        {"senha recusada", s.endereco(banco), QStringLiteral("errada"), Causa::LoginRecusado, "password"},
        {"porta sem servidor", QStringLiteral("localhost/%1:%2").arg(portaSemServidor()).arg(banco), s.senha(),
         Causa::ServidorInacessivel, "network request"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ErroBanco e = falhaAoConectar(c.caminho, s.usuario(), c.senha);
        EXPECT_EQ(int(e.causaConexao()), int(c.causa)) << e.mensagem().toStdString();
        const QString tela = MensagemFalhaConexao(c.caminho, e);
        EXPECT_TRUE(tela.startsWith(c.caminho + QStringLiteral("\r\r") + TextoCausa(c.causa))) << tela.toStdString();
        EXPECT_TRUE(tela.contains(e.textoMotor())) << tela.toStdString();
        EXPECT_TRUE(e.textoMotor().contains(QLatin1String(c.doMotor), Qt::CaseInsensitive)) << e.textoMotor().toStdString();
    }

    // The file is kept open by the server: this program's own engine may not open it too.
    {
        Conexao peloServidor;
        peloServidor.conecta(s.endereco(banco), s.usuario(), s.senha());
        const ErroBanco e = falhaAoConectar(banco, s.usuario(), s.senha());
        EXPECT_EQ(int(e.causaConexao()), int(Causa::ArquivoEmUso)) << e.mensagem().toStdString();
    }

    // A file the server's account may not open for writing.
    if (s.outraConta()) {
        QTemporaryDir soDoCliente;   // 0700, this program's account
        const QString alheio = soDoCliente.filePath(QStringLiteral("alheio.fdb"));
        ASSERT_TRUE(QFile::copy(banco, alheio));
        const ErroBanco e = falhaAoConectar(s.endereco(alheio), s.usuario(), s.senha());
        EXPECT_EQ(int(e.causaConexao()), int(Causa::SemPermissao)) << e.mensagem().toStdString();
    }
    QFile::remove(banco);
}

// ---------------------------------------------------------------------------------------
// A row locked by another station

TEST_F(ModulosServidor, LinhaTravadaPorOutraEstacaoDesisteLogoENadaGrava)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");

    // The other station changed the row and has not committed yet.
    Transacao dela(&outra(), QStringLiteral("dela"));
    dela.inicia();
    DataSet travando(&outra(), &dela, QStringLiteral("travando"));
    travando.setSql("select CODIGO, TIPO, UDHUM, FLAG from COR where CODIGO = '020'");
    travando.setModifySql("update COR set TIPO = :TIPO, UDHUM = :UDHUM where CODIGO = :OLD_CODIGO");
    travando.open();
    travando.edit();
    travando.campo("TIPO").setAsString("DA OUTRA");
    travando.campo("UDHUM").setAsString("s-outra");
    travando.post();
    ASSERT_EQ(travando.linhasAfetadas(), 1);

    struct Caso
    {
        const char *nome;
        bool excluir;
    };
    for (const Caso &c : {Caso{"altera", false}, Caso{"exclui", true}}) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        DataSet *cor = FModulePA->IBDSCor;
        cor->setSql("select * from Cor where Flag <> 3 order by Codigo");
        cor->close();
        cor->open();
        ASSERT_TRUE(cor->locate("CODIGO", {"020"}));
        if (c.excluir) {
            cor->deleteRecord();
        } else {
            cor->edit();
            cor->campo("TIPO").setAsString("DESTA");
            cor->post();
        }
        // Told that the row is in use; the dataset shows the row as stored.
        EXPECT_EQ(msgs.unica(), c.excluir ? MsgRegistroEmUsoExclusao() : MsgRegistroEmUso());
        EXPECT_TRUE(FModulePA->gravacaoRecusada(cor));
        EXPECT_EQ(cor->estado(), Estado::Navegacao);
        ASSERT_TRUE(cor->locate("CODIGO", {"020"}));
        EXPECT_EQ(cor->campo("TIPO").asString(), "ORIGINAL");
    }

    // A statement of its own gives up the same way, with the reason first.
    try {
        FModule->IBDbMaster->executa("update COR set TIPO = 'AVULSO' where CODIGO = '020'");
        ADD_FAILURE() << "gravou uma linha travada";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.registroEmUso()) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().startsWith(MsgRegistroEmUsoNoBanco())) << e.mensagem().toStdString();
    }

    // The other station gives up its change: this station wrote nothing meanwhile.
    dela.rollback();
    EXPECT_EQ(outra().valor("select TIPO || '/' || UDHUM || '/' || FLAG from COR where CODIGO = '020'").toString(),
              "ORIGINAL/s0/1");
    // And the row can be saved now.
    msgs.limpa();
    DataSet *cor = FModulePA->IBDSCor;
    ASSERT_TRUE(cor->locate("CODIGO", {"020"}));
    cor->edit();
    cor->campo("TIPO").setAsString("DESTA");
    cor->post();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
    EXPECT_EQ(outra().valor("select TIPO from COR where CODIGO = '020'").toString(), "DESTA");
}

TEST_F(ModulosServidor, OutraEstacaoConfirmaDuranteAEsperaAvisaAlteradoNaoEmUso)
{
    DataSet *cor = corLidaPorEstaEstacao(outra());
    ASSERT_TRUE(cor);
    // Changed and committed by the other station after this one read the row.
    outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = 's-outra', FLAG = 2 where CODIGO = '020'");
    cor->edit();
    cor->campo("TIPO").setAsString("DESTA");
    cor->post();
    EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
    EXPECT_EQ(outra().valor("select TIPO from COR where CODIGO = '020'").toString(), "DA OUTRA");
}

// Runs this station's write while the other station holds the row with a change it has not
// committed (in its transaction dela); the other station commits once the write waits for the
// row.  False when the write never waited.
bool gravaEnquantoAOutraConfirma(const QString &endereco, Transacao &dela, const std::function<void()> &grava)
{
    const qint64 anexo = FModule->IBDbMaster->valor("select current_connection from RDB$DATABASE").toLongLong();
    std::atomic<bool> esperava{false};
    Transacao::setEsperaTrava(30);
    std::thread estacao([&] {
        Conexao monitor;
        monitor.conecta(endereco, ServidorTeste::instancia().usuario(), ServidorTeste::instancia().senha());
        QElapsedTimer relogio;
        relogio.start();
        while (!esperava && relogio.elapsed() < 30000) {
            esperava = monitor.valor("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = ? and MON$STATE = 1 "
                                     "and MON$SQL_TEXT containing 'update'",
                                     {anexo})
                           .toInt()
                       > 0;
            if (!esperava)
                QThread::msleep(5);
        }
        dela.commit();
    });
    grava();
    estacao.join();
    Transacao::setEsperaTrava(1);
    return esperava;
}

// Another station changed the row and committed while this station waited for it, leaving
// the stamp as it was (the same user within the same minute stamps alike): only the row's
// version tells that it changed, and the user is told it was changed, not that it is in use.
TEST_F(ModulosServidor, MesmoCarimboConfirmadoDuranteAEsperaAvisaAlterado)
{
    DataSet *cor = corLidaPorEstaEstacao(outra());
    ASSERT_TRUE(cor);
    ASSERT_FALSE(schema::ColunaVersaoLinha().isEmpty());
    const QVariant versaoLida = cor->campo(schema::ColunaVersaoLinha()).valor();

    // The other station's change, its stamp untouched, not committed yet.
    Transacao dela(&outra(), QStringLiteral("dela"));
    dela.inicia();
    ASSERT_EQ(outra().executa(dela, "update COR set TIPO = 'DA OUTRA' where CODIGO = '020'"), 1);
    const bool esperava = gravaEnquantoAOutraConfirma(endereco, dela, [cor] {
        cor->edit();
        cor->campo("TIPO").setAsString("DESTA");
        cor->post();
    });

    EXPECT_TRUE(esperava) << "this station's write never waited for the row";
    EXPECT_EQ(outra().valor("select UDHUM from COR where CODIGO = '020'").toString(), "s0");
    EXPECT_NE(outra().valor(QStringLiteral("select %1 from COR where CODIGO = '020'").arg(schema::ColunaVersaoLinha())),
              versaoLida);
    EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
    EXPECT_TRUE(FModulePA->gravacaoRecusada(cor));
    EXPECT_EQ(outra().valor("select TIPO from COR where CODIGO = '020'").toString(), "DA OUTRA");
}

// A select of chosen columns reads no row version: the stamp and the state are all that tell
// a change.  A change of the state alone committed before this station saves, and a new stamp
// committed while this station waited for the row, are each told as a change, not as a row in
// use.
TEST_F(ModulosServidor, SemAVersaoNaSelecaoCarimboEEstadoAvisamAlterado)
{
    struct Caso {
        const char *nome, *mudanca;
        bool duranteAEspera;
    } const casos[] = {
        {"estado, antes de gravar", "update COR set TIPO = 'DA OUTRA', FLAG = 2 where CODIGO = '020'", false},
        {"carimbo, durante a espera", "update COR set TIPO = 'DA OUTRA', UDHUM = 's-outra' where CODIGO = '020'", true},
    };
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        outra().executa("update COR set TIPO = 'ORIGINAL', UDHUM = 's0', FLAG = 1 where CODIGO = '020'");
        msgs.limpa();
        DataSet *cor = FModulePA->IBDSCor;
        cor->close();
        cor->setSql("select CODIGO, TIPO, UDHUM, FLAG from Cor where Flag <> 3 order by Codigo");
        cor->open();
        ASSERT_TRUE(cor->locate("CODIGO", {"020"}));
        ASSERT_EQ(cor->procuraCampo(schema::ColunaVersaoLinha()), nullptr);
        auto grava = [cor] {
            cor->edit();
            cor->campo("TIPO").setAsString("DESTA");
            cor->post();
        };
        if (c.duranteAEspera) {
            Transacao dela(&outra(), QStringLiteral("dela"));
            dela.inicia();
            ASSERT_EQ(outra().executa(dela, QString::fromLatin1(c.mudanca)), 1);
            EXPECT_TRUE(gravaEnquantoAOutraConfirma(endereco, dela, grava)) << "this station's write never waited";
        } else {
            outra().executa(QString::fromLatin1(c.mudanca));
            grava();
        }
        EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
        EXPECT_TRUE(FModulePA->gravacaoRecusada(cor));
        EXPECT_EQ(outra().valor("select TIPO from COR where CODIGO = '020'").toString(), "DA OUTRA");
    }
}

// ---------------------------------------------------------------------------------------
// The server goes away during the session

TEST_F(ModulosServidor, ServidorDerrubadoConexaoSabeQueCaiuEReconecta)
{
    Conexao *c = FModule->IBDbMaster;
    int avisos = 0;
    c->aoPerder = [&] { ++avisos; };
    DataSet *cor = FModulePA->IBDSCor;
    cor->open();
    ASSERT_TRUE(FModulePA->IBTrCor->ativa());

    servidor().derruba();

    // The first statement fails with the plain reason; from then on the connection knows.
    try {
        c->valor("select count(*) from COR");
        ADD_FAILURE() << "consulta sem servidor";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.conexaoPerdida()) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().startsWith(MsgConexaoPerdida())) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(c->conectado());
    EXPECT_TRUE(c->perdida());
    EXPECT_EQ(avisos, 1);
    // Everything on it refuses with the same words, without reaching for the network.
    for (auto acao : std::initializer_list<std::function<void()>>{
             [&] { c->executa("update CONTROLE set GRADE = 'X'"); },
             [&] {
                 FModulePA->IBTrCor->rollback();
                 FModulePA->IBTrCor->inicia();
             },
             [&] {
                 cor->close();
                 cor->open();
             },
         }) {
        try {
            acao();
            ADD_FAILURE() << "aceito sem conexão";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.mensagem().contains(MsgConexaoPerdida())) << e.mensagem().toStdString();
        }
    }
    EXPECT_EQ(avisos, 1);

    // Reconnecting while the server is still down fails with the reason, and stays lost.
    try {
        c->reconecta();
        ADD_FAILURE() << "reconectou sem servidor";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(int(e.causaConexao()), int(ErroBanco::CausaConexao::ServidorInacessivel)) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(c->conectado());

    ASSERT_TRUE(servidor().reinicia()) << servidor().motivo().toStdString();
    c->reconecta();
    EXPECT_TRUE(c->conectado());
    EXPECT_FALSE(c->perdida());
    EXPECT_EQ(c->valor("select count(*) from COR").toInt(), 0);
    cor->open();
    cor->append();
    cor->campo("CODIGO").setAsString("030");
    cor->campo("TIPO").setAsString("NOVA");
    cor->post();
    Conexao terceira;
    terceira.conecta(endereco, servidor().usuario(), servidor().senha());
    EXPECT_EQ(terceira.valor("select TIPO from COR where CODIGO = '030'").toString(), "NOVA");
}

TEST_F(ModulosServidor, JanelaPrincipalOfereceReconectarOuEncerrar)
{
    // A sink that restarts the server when the user answers the second question.
    struct Roteiro : vx::teste::GravadorMensagens
    {
        std::function<void(int)> antes;
        int perguntas = 0;
        BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) override
        {
            if (botoes.size() > 1 && antes)
                antes(++perguntas);
            return GravadorMensagens::mostra(tipo, texto, botoes);
        }
    } roteiro;
    const TratadorExcecao anterior = InstalaTratadorExcecao({});
    TFPrincipal p;
    int encerrou = 0;
    p.encerra = [&] { ++encerrou; };
    p.acompanhaConexao();
    roteiro.antes = [&](int n) {
        if (n == 2) {
            ASSERT_TRUE(servidor().reinicia());
        }
    };
    roteiro.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    // What the session had open comes back open, on its rows.
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'A', 's0', 1)");
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('021', 'B', 's1', 1)");
    FModule->IBDSControle->open();
    FModulePA->IBDSCor->setSql("select * from Cor order by Codigo");
    FModulePA->IBDSCor->open();
    FModulePA->IBDSCor->setRecNo(2);

    servidor().derruba();
    EXPECT_THROW(FModule->IBDbMaster->valor("select 1 from RDB$DATABASE"), ErroBanco);
    // Asked once the failing call has unwound.
    EXPECT_TRUE(roteiro.vazio());
    QCoreApplication::processEvents();

    const auto m = roteiro.mensagens();
    ASSERT_EQ(m.size(), 3) << roteiro.textos().join('\n').toStdString();
    EXPECT_TRUE(m[0].texto.startsWith(MsgConexaoPerdida()));
    // The first attempt met the server still down: the reason, and the question again.
    EXPECT_TRUE(m[1].texto.contains(TextoCausa(ErroBanco::CausaConexao::ServidorInacessivel))) << m[1].texto.toStdString();
    EXPECT_EQ(m[2].texto, QStringLiteral("Conexão com o banco de dados restabelecida."));
    EXPECT_TRUE(FModule->IBDbMaster->conectado());
    EXPECT_EQ(encerrou, 0);
    EXPECT_EQ(FModule->IBDbMaster->valor("select 1 from RDB$DATABASE").toInt(), 1);
    EXPECT_TRUE(FModule->IBDSControle->active());
    ASSERT_TRUE(FModulePA->IBDSCor->active());
    EXPECT_EQ(FModulePA->IBDSCor->campo("CODIGO").asString(), "021");

    // Lost again, and this time the user leaves: the program ends.
    roteiro.limpa();
    roteiro.antes = {};
    roteiro.responde(BotaoMsg::Nao);
    servidor().derruba();
    EXPECT_THROW(FModule->IBDbMaster->executa("update CONTROLE set GRADE = 'Y'"), ErroBanco);
    QCoreApplication::processEvents();
    EXPECT_EQ(roteiro.mensagens().size(), 1);
    EXPECT_EQ(encerrou, 1);
    EXPECT_FALSE(FModule->IBDbMaster->conectado());
    InstalaTratadorExcecao(anterior);
    ASSERT_TRUE(servidor().reinicia());
}

// ---------------------------------------------------------------------------------------
// Garbage collection

TEST_F(ModulosServidor, LeitoresDaSessaoNaoSeguramATransacaoMaisAntiga)
{
    // A logged-in station: the session's datasets and a register's list open all along.
    FModule->IBDSControle->open();
    FModulePA->IBDSCor->open();
    ASSERT_TRUE(FModule->IBTrControle->ativa());
    ASSERT_TRUE(FModulePA->IBTrCor->somenteLeitura());
    const qint64 proximaAntes = transacoes(outra()).second;

    muitosCommits(outra(), 200);
    const auto [maisAntiga, proxima] = transacoes(outra());
    EXPECT_GT(maisAntiga, proximaAntes) << "próxima " << proxima;

    // A write through a register moves it on as soon as it is saved.
    FModulePA->IBDSCor->append();
    FModulePA->IBDSCor->campo("CODIGO").setAsString("040");
    FModulePA->IBDSCor->campo("TIPO").setAsString("NOVA");
    FModulePA->IBDSCor->post();
    EXPECT_TRUE(FModulePA->IBTrCor->somenteLeitura());
    EXPECT_TRUE(FModulePA->IBDSCor->active());
    EXPECT_EQ(FModulePA->IBDSCor->campo("CODIGO").asString(), "040");
    const qint64 proximaDepois = transacoes(outra()).second;
    muitosCommits(outra(), 50);
    EXPECT_GT(transacoes(outra()).first, proximaDepois);

    // The measure is sound: a snapshot transaction left open does hold it.
    Transacao presa(FModule->IBDbMaster, QStringLiteral("presa"));
    presa.inicia();
    const qint64 proximaPresa = transacoes(outra()).second;
    muitosCommits(outra(), 50);
    EXPECT_LT(transacoes(outra()).first, proximaPresa);
    presa.rollback();
}
