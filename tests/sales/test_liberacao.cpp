// The sale release: the warning, the full-access user without a dialog, release users and
// program users in the dialog, a wrong password that leaves the dialog open, cancelling.

#include "core/acesso/acesso.h"
#include "sales/tfpaliberar.h"
#include "test_vendas_comum.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Checks who may release a sale whose price differs from the registered one, and which name
// LiberaVenda gives back. The fixture stores release users and program users, and each test then
// calls LiberaVenda, which does not return while its dialog is open; what to do in the dialog is
// therefore queued in DialogosTeste beforehand. The global Administrador decides whether a dialog
// appears at all, so it is reset around each test.
const QString Aviso = QStringLiteral("Valor de venda informado está diferente do valor cadastrado\r\rVenda necessita de liberação !!!");

class Liberacao : public vx::teste::Vendas {
protected:
    // CifraSenhaLiberacao takes the user's name as well as the password, so a row has to be built
    // with the name it is stored under.
    void SetUp() override
    {
        Vendas::SetUp();
        // Release users ANA and BIA (same length: their names must not be taken for each
        // other), a full-access program user CHEFE and an ordinary one JOSE.
        for (const char *n : {"ANA", "BIA"})
            insere("VUSUARIO", {"USUARIO", "SENHA", "FLAG"},
                   {CifraNomeLiberacao(QLatin1String(n)), CifraSenhaLiberacao(QLatin1String(n) + QStringLiteral("123"), QLatin1String(n)), 1});
        // The password typed for this user in the refusal table is the right one, so the refusal
        // there can only come from FLAG 3.
        insere("VUSUARIO", {"USUARIO", "SENHA", "FLAG"}, {CifraNomeLiberacao("VELHO"), CifraSenhaLiberacao("x", "VELHO"), 3});
        // The access mark is made from the row's own CODIGO, so both numbers change together.
        insere("SENHA", {"CODIGO", "USUARIO", "SENHA", "ACESSO"},
               {4, CifraNomeUsuario("CHEFE"), CifraSenhaUsuario("Chefe1"), MarcaAcessoTotal(4)});
        // JOSE's password is also typed correctly in the refusal table; what he lacks is the
        // full-access mark.
        insere("SENHA", {"CODIGO", "USUARIO", "SENHA", "ACESSO"},
               {5, CifraNomeUsuario("JOSE"), CifraSenhaUsuario("jose"), MarcaAcessoComum(5)});
        Administrador = false;
    }
    void TearDown() override
    {
        // The global outlives the fixture: left true by one test, it would make LiberaVenda skip
        // the dialog in the next.
        Administrador = false;
        Vendas::TearDown();
    }

    // Types a user and password and confirms.
    static void confirma(TFPALiberar &f, const QString &usuario, const QString &senha)
    {
        // The dialog is reused from one attempt to the next, so the old name is cleared first; an
        // empty usuario then really leaves the field empty.
        f.EdUsuario->setFocus();
        f.EdUsuario->clear();
        QTest::keyClicks(f.EdUsuario, usuario);
        f.MEdSenha->setText(senha);
        f.BtnConfirmar->click();
    }
};


TEST_F(Liberacao, UsuarioComAcessoTotalLiberaSemDialogo)
{
    Administrador = true;
    DialogosTeste d;   // no dialog expected
    EXPECT_EQ(LiberaVenda(), QStringLiteral("TESTE"));
    EXPECT_TRUE(d.vistos().isEmpty());
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Cuidado);
    EXPECT_EQ(msgs.unica(), Aviso);
}

TEST_F(Liberacao, RecusasNoDialogoEDepoisLiberado)
{
    // One refused attempt: what is typed, the message it must give and the object name of the
    // field that must hold the focus afterwards.
    struct Tentativa {
        const char *usuario, *senha;
        QString msg;
        const char *foco;
    } const tentativas[] = {
        {"", "x", QStringLiteral("Tem que ser informado o usuário"), "EdUsuario"},
        {"ana", "", QStringLiteral("Tem que ser informado a senha"), "MEdSenha"},
        {"ninguem", "x", QStringLiteral("O Usuário não está cadastrado."), "EdUsuario"},
        {"velho", "x", QStringLiteral("O Usuário não está cadastrado."), "EdUsuario"},   // deleted release user
        {"jose", "jose", QStringLiteral("O Usuário não tem permissão para liberar venda."), "EdUsuario"},
        {"ana", "BIA123", QStringLiteral("Senha incorreta, tente novamente."), "MEdSenha"},
        {"bia", "ANA123", QStringLiteral("Senha incorreta, tente novamente."), "MEdSenha"},
        {"chefe", "chefe1", QStringLiteral("Senha incorreta, tente novamente."), "MEdSenha"},
    };
    DialogosTeste d;
    d.espera<TFPALiberar>([&](TFPALiberar &f) {
        EXPECT_EQ(msgs.textos(), QStringList{Aviso});   // the warning comes before the dialog
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Liberar Venda - Item"));
        EXPECT_TRUE(f.EdUsuario->hasFocus());
        for (const Tentativa &t : tentativas) {
            SCOPED_TRACE(t.usuario);
            // Drops the earlier messages, on the first round the opening warning, so that unica()
            // sees this attempt's alone.
            msgs.limpa();
            confirma(f, QString::fromLatin1(t.usuario), QString::fromLatin1(t.senha));
            EXPECT_TRUE(f.isVisible());   // the dialog stays open for another try
            EXPECT_EQ(msgs.unica(), t.msg);
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(t.foco));
        }
        msgs.limpa();
        confirma(f, QStringLiteral("bia"), QStringLiteral("BIA123"));
    });
    // The name was typed as "bia" but comes back in capitals, as it was stored.
    EXPECT_EQ(LiberaVenda(), QStringLiteral("BIA"));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Liberacao, UsuarioDoProgramaComAcessoTotalNoDialogo)
{
    DialogosTeste d;
    d.espera<TFPALiberar>([&](TFPALiberar &f) { confirma(f, QStringLiteral("chefe"), QStringLiteral("Chefe1")); });
    EXPECT_EQ(LiberaVenda(), QStringLiteral("CHEFE"));
}

TEST_F(Liberacao, CancelarDevolveVendaCancelada)
{
    DialogosTeste d;
    d.espera<TFPALiberar>([&](TFPALiberar &f) {
        QTest::keyClicks(f.EdUsuario, QStringLiteral("ana"));
        f.BtnCancelar->click();
    });
    // Cancelling gives a fixed text in place of a user name, even with a name already typed.
    EXPECT_EQ(LiberaVenda(), QStringLiteral("*** Venda Cancelada ***"));
    // Escape must end the same way as the cancel button; the second call needs its own handler.
    d.espera<TFPALiberar>([&](TFPALiberar &f) { QTest::keyClick(&f, Qt::Key_Escape); });
    EXPECT_EQ(LiberaVenda(), QStringLiteral("*** Venda Cancelada ***"));
}

} // namespace
