// A server killed in the middle of an action: the action ends with the lost-connection
// message through the program's error handler (never a terminated program), the database
// keeps all of it or none of it, and after a reconnection the next action works.  The
// server is killed at a chosen statement of the action (the data layer's hook before each
// statement and commit), not after a pause.

#include "core/acesso/errolog.h"
#include "core/backup/tfbackup.h"
#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/db/gravacao_conjunta.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa.h"
#include "core/principal/aplicacao.h"
#include "core/principal/tfprincipal.h"
#include "support/log_erros.h"
#include "support/servidor_caido.h"
#include "test_db_servidor_comum.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosServidor;

using vx::teste::MataNoComando;

class ServidorPerdido : public ModulosServidor
{
protected:
    void SetUp() override
    {
        ModulosServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        anterior = InstalaTratadorExcecao({});   // the default: the message in a box (recorded)
    }
    void TearDown() override
    {
        InstalaTratadorExcecao(anterior);
        if (!servidor().rodando())
            servidor().reinicia();
        ModulosServidor::TearDown();
    }

    // Ten colours written through a unit of work on the data modules' connection, as an
    // action of a form does (run as the event loop runs a form's handler).
    bool gravaDezCores(const QString &prefixo)
    {
        return ExecutaProtegido([&] {
            GravacaoConjunta g;
            DataSet *cor = g.conjunto(FModulePA->IBDSCor);
            cor->setSql(QStringLiteral("select * from Cor where 1 = 0"));
            cor->open();
            for (int i = 0; i < 10; ++i) {
                cor->append();
                cor->campo(QStringLiteral("CODIGO")).setAsString(prefixo + QString::number(i));
                cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("COR %1").arg(i));
                g.grava(cor);
            }
            g.confirma();
            return true;
        });
    }
    // The commands a whole save of ten colours sends (written with the prefix "A"); 0 when
    // it failed.
    int comandosDeUmaGravacao()
    {
        MataNoComando conta(0);
        return gravaDezCores(QStringLiteral("A")) ? conta.contados() : 0;
    }
    int coresNoBanco(const QString &prefixo)
    {
        return outra().valor(QStringLiteral("select count(*) from COR where CODIGO starting with ?"), {prefixo}).toInt();
    }
    void reconectaTudo()
    {
        ASSERT_TRUE(servidor().reinicia()) << servidor().motivo().toStdString();
        FModule->IBDbMaster->reconecta();
        outra().reconecta();
    }

    TratadorExcecao anterior;
};

TEST_F(ServidorPerdido, NoMeioDeUmaGravacaoConjuntaOProgramaSegueENadaFica)
{
    // How many statements the action sends, on a healthy server.
    const int total = comandosDeUmaGravacao();
    ASSERT_EQ(coresNoBanco(QStringLiteral("A")), 10);
    ASSERT_GT(total, 10);

    const struct Momento {
        const char *nome;
        int comando;
    } momentos[] = {
        {"no primeiro comando", 1},
        {"no meio das inclusões", total / 2},
        {"na confirmação", total},
    };
    int rodada = 0;
    for (const Momento &m : momentos) {
        SCOPED_TRACE(m.nome);
        const QString prefixo = QStringLiteral("B%1").arg(rodada++);
        msgs.limpa();
        bool feito = true;
        {
            MataNoComando mata(m.comando);
            feito = gravaDezCores(prefixo);
            EXPECT_TRUE(mata.matou());
        }
        // Still here, with the reason, and nothing half-written.
        EXPECT_FALSE(feito);
        ASSERT_EQ(msgs.mensagens().size(), 1) << msgs.textos().join('|').toStdString();
        EXPECT_TRUE(msgs.unica().startsWith(MsgConexaoPerdida())) << msgs.unica().toStdString();
        EXPECT_TRUE(FModule->IBDbMaster->perdida());
        reconectaTudo();
        EXPECT_EQ(coresNoBanco(prefixo), 0);
        // The next action works.
        msgs.limpa();
        EXPECT_TRUE(gravaDezCores(prefixo + QStringLiteral("X")));
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(coresNoBanco(prefixo + QStringLiteral("X")), 10);
    }
}

// The data modules' own writes (a register form's post, committed at once), the close of
// their datasets and the end of the session meet the lost server quietly or with the message:
// never an exception out of a close, a destructor or the end of the modules.
TEST_F(ServidorPerdido, CadastroFechamentoEFimDaSessaoComOServidorCaido)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql(QStringLiteral("select * from Cor where Flag <> 3 order by Codigo"));
    cor->open();
    ASSERT_TRUE(cor->locate(QStringLiteral("CODIGO"), {QStringLiteral("020")}));
    // A unit of work with a write pending when the server goes, ended without confirming it
    // (its rollback meets the lost connection inside its destructor).
    auto pendente = std::make_unique<GravacaoConjunta>();
    DataSet *nova = pendente->conjunto(FModulePA->IBDSCor);
    nova->setSql(QStringLiteral("select * from Cor where 1 = 0"));
    nova->open();
    nova->append();
    nova->campo(QStringLiteral("CODIGO")).setAsString(QStringLiteral("030"));
    nova->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("PENDENTE"));
    pendente->grava(nova);
    msgs.limpa();
    {
        MataNoComando mata(1);
        EXPECT_FALSE(ExecutaProtegido([&] {
            cor->edit();
            cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("NOVA"));
            cor->post();
            return true;
        }));
        EXPECT_TRUE(mata.matou());
    }
    ASSERT_EQ(msgs.mensagens().size(), 1) << msgs.textos().join('|').toStdString();
    EXPECT_TRUE(msgs.unica().startsWith(MsgConexaoPerdida())) << msgs.unica().toStdString();
    // Closing what the form had open, and the modules' end of the form, say nothing more.
    msgs.limpa();
    EXPECT_NO_THROW(cor->cancel());
    EXPECT_NO_THROW(cor->close());
    EXPECT_NO_THROW(FModule->FechaTransacoes());
    EXPECT_NO_THROW(pendente.reset());
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    reconectaTudo();
    EXPECT_EQ(outra().valor("select TIPO from COR where CODIGO = '020'").toString(), QStringLiteral("ORIGINAL"));
    EXPECT_EQ(outra().valor("select count(*) from COR where CODIGO = '030'").toInt(), 0);
    cor->open();
    ASSERT_TRUE(cor->locate(QStringLiteral("CODIGO"), {QStringLiteral("020")}));
    cor->edit();
    cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("NOVA"));
    cor->post();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(outra().valor("select TIPO from COR where CODIGO = '020'").toString(), QStringLiteral("NOVA"));
}

// What the user reads of a lost connection is what happened and what to do, in Portuguese
// only; what the program was doing and the engine's own words go to the error log (the main
// form's handler).
TEST_F(ServidorPerdido, MensagemEmPortuguesEOTextoDoMotorSoNoLog)
{
    // The commands of a whole save ("A"), so that a kill lands in the middle of the next one.
    const int total = comandosDeUmaGravacao();
    ASSERT_GT(total, 0);
    QTemporaryDir pasta;
    const QString log = pasta.filePath(QStringLiteral("ErroSystem.GES"));
    DefineArquivoErroLog(log);
    InstalaTratadorExcecao([](const QString &mensagem, const QString &detalhe) { GravaErro(mensagem, detalhe); });
    msgs.limpa();
    {
        MataNoComando mata(total / 2);
        EXPECT_FALSE(gravaDezCores(QStringLiteral("B")));
        EXPECT_TRUE(mata.matou());
    }
    DefineArquivoErroLog(QString());
    EXPECT_EQ(msgs.textos(), QStringList{MsgConexaoPerdida()});
    const QStringList erros = vx::teste::ErrosNoLog(log);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(MsgConexaoPerdida() + QStringLiteral("\r\r"))) << erros[0].toStdString();
    EXPECT_TRUE(erros[0].contains(QLatin1String("connection"), Qt::CaseInsensitive)) << erros[0].toStdString();
    reconectaTudo();
}

// A lost connection met by an action while the main window follows the connection: the
// window asks to reconnect (the server is back by the answer), says the connection is back,
// and no box of the failed action comes after that; the failure is in the error log.
TEST_F(ServidorPerdido, ReconexaoSemAvisoVelhoDaAcaoQueFalhou)
{
    // The commands of a whole save ("A"), so that a kill lands in the middle of the next one.
    const int total = comandosDeUmaGravacao();
    ASSERT_GT(total, 0);
    QTemporaryDir pasta;
    const QString log = pasta.filePath(QStringLiteral("ErroSystem.GES"));
    DefineArquivoErroLog(log);
    TFPrincipal p;   // the program's handler of uncaught exceptions
    int encerrou = 0;
    p.encerra = [&] { ++encerrou; };
    p.acompanhaConexao();
    msgs.limpa();
    {
        MataNoComando mata(total / 2);
        EXPECT_FALSE(gravaDezCores(QStringLiteral("B")));
        EXPECT_TRUE(mata.matou());
    }
    ASSERT_TRUE(servidor().reinicia()) << servidor().motivo().toStdString();
    msgs.responde(BotaoMsg::Sim);
    QCoreApplication::processEvents();
    DefineArquivoErroLog(QString());
    const QStringList textos = msgs.textos();
    ASSERT_EQ(textos.size(), 2) << textos.join('|').toStdString();
    EXPECT_TRUE(textos[0].startsWith(MsgConexaoPerdida())) << textos[0].toStdString();
    EXPECT_EQ(textos[1], QStringLiteral("Conexão com o banco de dados restabelecida."));
    EXPECT_EQ(vx::teste::ErrosNoLog(log).size(), 1);
    EXPECT_EQ(encerrou, 0);
    outra().reconecta();
    EXPECT_EQ(coresNoBanco(QStringLiteral("B")), 0);
}

// A station's backup with the server down: the server did not answer, which the user is
// told in Portuguese; never that a connection was lost (there was none to lose).
TEST_F(ServidorPerdido, BackupComOServidorForaDoArNaoEConexaoPerdida)
{
    QTemporaryDir pasta;
    TFBackup f(nullptr, programaDaEstacao(pasta.path(), QStringLiteral("localhost"), endereco));
    f.show();
    f.findChild<QLineEdit *>(QStringLiteral("EdPath"))->setText(pasta.filePath(QStringLiteral("X.zip")));

    servidor().derruba();
    msgs.limpa();
    f.findChild<QPushButton *>(QStringLiteral("BtnGerar"))->click();

    ASSERT_EQ(msgs.mensagens().size(), 1) << msgs.textos().join('|').toStdString();
    const QString texto = msgs.unica();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("O backup não foi feito"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(TextoCausa(ErroBanco::CausaConexao::ServidorInacessivel))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(MsgConexaoPerdida())) << texto.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("X.zip"))));
    reconectaTudo();
}
