// The database opened ahead of the windows: the early attachment is made only for a local
// file named by the INI, the start-up sequence connects as always and drops it, and a bad
// location is reported by the sequence exactly as without it.

#include "core/acesso/formularios_acesso.h"
#include "core/arquivoini.h"
#include "core/configbd/tfconfigbd.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/principal/aplicacao.h"
#include "core/principal/programa_anexo.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "support/relogio_teste.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;
using vx::teste::GravadorMensagens;

namespace {

using vx::teste::Hoje;

class AnexoAntecipado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Both clocks are fixed at the same instant, so the backup's age comes out the same
        // whatever day the tests run.
        instalaRelogio([] { return QDateTime(Hoje, QTime(10, 30, 15)); });
        instalaDataHoraServidor([] { return QDateTime(Hoje, QTime(10, 30, 15)); });
        // The handler in place before the test is kept here so that TearDown can put it back.
        tratadorAnterior = instalaTratadorExcecao({});
        criaModulos();
        p = std::make_unique<TFPrincipal>();
        // Cleared a second time because the form has been built since, so the test runs with no
        // handler whatever that construction installed.
        instalaTratadorExcecao({});
        // The same folder gravaIni writes to, so the sequence and the early attachment read one
        // settings file.
        p->PastaPrograma = pasta.path();
        p->EnderecoNoticias.clear();
        // Ending the program only adds to a counter, which lets a test go on and check that it was
        // asked for.
        p->encerra = [this] { ++encerrou; };
        p->executaLogin = [this] {
            ++logins;
            UsuarioAtual = QStringLiteral("JOSE");
            Administrador = true;
        };
        // A backup one day old is below the reminder's period, so no reminder disturbs the tests
        // that expect an empty message list.
        banco.conexao().executa(QStringLiteral("update CONTROLE set DTBACKUP = ?, ATIVOBACKUP = 1"), {Hoje.addDays(-1)});
    }
    // The early attachment goes first and the form before the data modules; the test's database is
    // a member and outlives them all.
    void TearDown() override
    {
        liberaAnexoAntecipado();
        destroiFormulariosAcesso();
        p.reset();
        delete FConfigBD;
        destroiModulos();
        instalaTratadorExcecao(tratadorAnterior);
        instalaRelogio({});
        instalaDataHoraServidor({});
        UsuarioAtual.clear();
        Administrador = false;
        PrefixoTitulo.clear();
    }

    void gravaIni(const QString &caminho)
    {
        ASSERT_TRUE(ArquivoIni(QDir(pasta.path()).filePath(QStringLiteral("DatabaseName.INI")))
                        .gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), caminho));
    }
    // Users' attachments to the test's database, this test's own included.
    int anexos() { return banco.conexao().valor(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0")).toInt(); }

    QTemporaryDir pasta;
    teste::BancoTeste banco;
    GravadorMensagens msgs;
    TratadorExcecao tratadorAnterior;
    std::unique_ptr<TFPrincipal> p;
    int encerrou = 0;
    int logins = 0;
};


TEST_F(AnexoAntecipado, ASequenciaConectaEDescartaOAnexoAntecipado)
{
    gravaIni(banco.caminho());
    ASSERT_EQ(anexos(), 1);
    iniciaAnexoAntecipado(pasta.path());
    iniciaAnexoAntecipado(pasta.path());   // a second call opens nothing more
    ASSERT_TRUE(anexoAntecipadoAberto());
    // Two calls but one attachment: 1 of the test plus 1 early; a second one would give 3.
    EXPECT_EQ(anexos(), 2);

    p->FormShow();
    EXPECT_TRUE(FModule->IBDbMaster->conectado());
    EXPECT_EQ(FModule->IBDbMaster->caminho(), banco.caminho());
    EXPECT_FALSE(anexoAntecipadoAberto());
    // The total stays at 2 because one attachment replaced the other; had the early one been kept,
    // it would be 3.
    EXPECT_EQ(anexos(), 2);   // this test's and the program's own
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(encerrou, 0);
    EXPECT_TRUE(msgs.vazio());

    // The program's attachment works as always.
    EXPECT_EQ(FModule->IBDbMaster->valor(QStringLiteral("select count(*) from CONTROLE")).toInt(), 1);
}

TEST_F(AnexoAntecipado, LocalInvalidoEhInformadoPelaSequenciaComoSempre)
{
    // The folder is never created, so the path is local, and therefore tried early, but cannot be
    // opened.
    const QString ruim = QDir(pasta.path()).filePath(QStringLiteral("nao-existe/BASE.FDB"));
    gravaIni(ruim);
    iniciaAnexoAntecipado(pasta.path());
    EXPECT_FALSE(anexoAntecipadoAberto());   // the worker's failure is dropped, silently
    EXPECT_TRUE(msgs.vazio());

    p->FormShow();
    // Exactly one message, so the early failure neither adds a second report nor hides the
    // sequence's own.
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens().at(0).tipo, TipoMsg::Erro);
    // The cause in words and the engine's text, as when nothing was opened early.
    EXPECT_TRUE(msgs.unica().startsWith(ruim + QStringLiteral("\r\rArquivo e/ou Path inválido(s).")))
        << msgs.unica().toStdString();
    EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("e-mail : suporte@vorelix.com.br"))) << msgs.unica().toStdString();
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(FModule->IBDbMaster->conectado());
}

TEST_F(AnexoAntecipado, NadaEAbertoSemIniSemCaminhoOuNumServidor)
{
    struct Caso
    {
        const char *nome;
        bool comIni;
        QString caminho;
    };
    const Caso casos[] = {
        {"no INI", false, QString()},
        {"empty location", true, QString()},
        {"blank location", true, QStringLiteral("   ")},
        {"a server", true, QStringLiteral("servidor:/dados/VORELIX.FDB")},
        {"a server by URL", true, QStringLiteral("inet://servidor//dados/VORELIX.FDB")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the file left by the previous case, so the case without an INI really has none.
        QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("DatabaseName.INI")));
        if (c.comIni)
            gravaIni(c.caminho);
        iniciaAnexoAntecipado(pasta.path());
        EXPECT_FALSE(anexoAntecipadoAberto());
        // Released in each round so that no state from one case reaches the next.
        liberaAnexoAntecipado();
    }
    EXPECT_EQ(anexos(), 1);
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(AnexoAntecipado, LiberarSemTerIniciadoNaoFazNada)
{
    // Neither call has anything to act on here; both must return and leave the later connection
    // unaffected.
    liberaAnexoAntecipado();
    aguardaAnexoAntecipado();
    EXPECT_FALSE(anexoAntecipadoAberto());
    // And a sequence without an early attachment connects as before.
    gravaIni(banco.caminho());
    p->FormShow();
    EXPECT_TRUE(FModule->IBDbMaster->conectado());
    EXPECT_EQ(anexos(), 2);
}

} // namespace
