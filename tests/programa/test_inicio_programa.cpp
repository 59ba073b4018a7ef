// The program as it starts: until the login only what the login needs; the login typed as a
// user types it; then the rest of the program, made once.

#include "app/main_programa.h"
#include "catalogue/tabelaloc.h"
#include "core/acesso/acesso.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/acesso/tfusuario.h"
#include "core/arquivoini.h"
#include "core/configbd/tfconfigbd.h"
#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/principal/aplicacao.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "parties/loc/tfclloc.h"
#include "parties/historico_modulorel.h"
#include "support/banco_teste.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"

#include <QApplication>
#include <QMenuBar>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vx::teste {

namespace {

const QDate Dia(2024, 5, 17);

class InicioPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        InstalaRelogio([] { return QDateTime(Dia, QTime(10, 30, 15)); });
        InstalaDataHoraServidor([] { return QDateTime(Dia, QTime(10, 30, 15)); });
        tratadorAnterior = InstalaTratadorExcecao({});
        // A backup made yesterday (no reminder) and a user of the company.
        banco.conexao().executa(QStringLiteral("update CONTROLE set DTBACKUP = ?, ATIVOBACKUP = 1"), {Dia.addDays(-1)});
        banco.conexao().executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                                {1, CifraNomeUsuario(QStringLiteral("MARIA")), CifraSenhaUsuario(QStringLiteral("abc")),
                                 MarcaAcessoTotal(1)});
        ASSERT_TRUE(ArquivoIni(QDir(pasta.path()).filePath(QStringLiteral("DatabaseName.INI")))
                        .gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), banco.caminho()));
    }
    void TearDown() override
    {
        DestroiFormulariosSubsistemas();
        DestroiModuloRel();
        DestroiFormulariosNucleo();
        DestroiModulos();
        InstalaTratadorExcecao(tratadorAnterior);
        InstalaRelogio({});
        InstalaDataHoraServidor({});
        UsuarioAtual.clear();
        Administrador = false;
        PrefixoTitulo.clear();
        ModoGrade.clear();
    }

    // The program's own start until its event loop, with nothing of it replaced but the news
    // address and the end of the program.
    TFPrincipal *monta()
    {
        TFPrincipal *p = MontaAteLogin(pasta.path());
        InstalaTratadorExcecao({});
        p->EnderecoNoticias.clear();
        p->encerra = [this] { ++encerrou; };
        return p;
    }

    QTemporaryDir pasta;
    BancoTeste banco;
    GravadorMensagens msgs;
    TratadorExcecao tratadorAnterior;
    int encerrou = 0;
};

void entraComo(TFSenhaAcesso &f, const QString &usuario, const QString &senha)
{
    // Each field left by Enter, as the login's user does.
    DigitaNoCampo(f.Edit1(), usuario);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    DigitaNoCampo(f.MaskEdit1(), senha);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(f.BotaoOk()->isEnabled());
    f.BotaoOk()->click();
}

TEST_F(InicioPrograma, AteOLoginSoOQueEleUsaDepoisORestoUmaVez)
{
    TFPrincipal *p = monta();
    // Until the login: the main data module, the login and the location dialog; the menus
    // already know every form.
    EXPECT_NE(FModule, nullptr);
    EXPECT_NE(FSenhaAcesso, nullptr);
    EXPECT_NE(FConfigBD, nullptr);
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFUsuario")));
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFPAPedInc")));
    EXPECT_EQ(FModulePA, nullptr);
    EXPECT_EQ(FModulePA2, nullptr);
    EXPECT_EQ(FUsuario, nullptr);
    EXPECT_EQ(FPATabelaLoc, nullptr);
    EXPECT_EQ(FClLoc, nullptr);

    {
        DialogosTeste d;
        d.espera<TFSenhaAcesso>([p](TFSenhaAcesso &f) {
            // While the login shows: the users read, not the company nor the settings row; the
            // general menu on the main form, the area menus not yet made.
            EXPECT_TRUE(FModule->IBDSSenha->active());
            EXPECT_FALSE(FModule->IBDSEmpresa->active());
            EXPECT_FALSE(FModule->IBDSControle->active());
            EXPECT_EQ(p->Menus->painel()->findChildren<QMenuBar *>().size(), 1);
            entraComo(f, QStringLiteral("maria"), QStringLiteral("abc"));
        });
        p->FormShow();
    }
    EXPECT_EQ(encerrou, 0);
    EXPECT_EQ(p->textoPainel(1), QStringLiteral(" MARIA"));
    // The login accepted: the company and settings rows read, every menu made with the
    // user's rights, and the caption with the company's trade name.
    EXPECT_TRUE(FModule->IBDSEmpresa->active());
    EXPECT_TRUE(FModule->IBDSControle->active());
    EXPECT_EQ(p->Menus->painel()->findChildren<QMenuBar *>().size(), 4);
    EXPECT_EQ(p->Menus->menuAtual(), p->Menus->MenuPrincipal());
    ASSERT_NE(FModulePA, nullptr);
    EXPECT_NE(FModuleDoc, nullptr);
    EXPECT_NE(FModuleSif, nullptr);
    EXPECT_NE(FModuleMP, nullptr);
    EXPECT_NE(FModuleMD, nullptr);
    EXPECT_NE(FModulePA2, nullptr);
    EXPECT_NE(FUsuario, nullptr);
    EXPECT_NE(FPATabelaLoc, nullptr);
    EXPECT_NE(FClLoc, nullptr);
    EXPECT_TRUE(msgs.vazio());

    // A logoff and the login again: the same modules and lists.
    const TFModulePA *modulo = FModulePA;
    const TFPATabelaLoc *lista = FPATabelaLoc;
    msgs.responde(BotaoMsg::Sim);
    {
        DialogosTeste d;
        d.espera<TFSenhaAcesso>([](TFSenhaAcesso &f) { entraComo(f, QStringLiteral("maria"), QStringLiteral("abc")); });
        p->Menus->escolhe(QStringLiteral("MenuLogoff"));
    }
    EXPECT_EQ(encerrou, 0);
    EXPECT_EQ(FModulePA, modulo);
    EXPECT_EQ(FPATabelaLoc, lista);
}

// A login abandoned ends the program and makes nothing more.
TEST_F(InicioPrograma, LoginAbandonadoNaoFazORestoEEncerra)
{
    TFPrincipal *p = monta();
    {
        DialogosTeste d;
        d.espera<TFSenhaAcesso>([](TFSenhaAcesso &f) { f.BotaoAbandonar()->click(); });
        p->FormShow();
    }
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(FModulePA, nullptr);
    EXPECT_EQ(FUsuario, nullptr);
    EXPECT_EQ(FPATabelaLoc, nullptr);
}

} // namespace

} // namespace vx::teste
