// The login dialog and the first user, driven offscreen as a user would, on a fresh database.

#include "core/acesso/tfsenhaacesso.h"
#include "core/acesso/tfsobre.h"
#include "core/menus/menus_modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "test_acesso_comum.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <memory>

using namespace vx;
using vx::teste::DialogosTeste;
using vx::teste::Digita;
using vx::teste::TeclaEnter;

namespace {

// Drives the login dialog, and the first-user dialog that comes before it when no user is
// registered. A test registers its users, queues a step for each expected dialog and runs the
// login modally; the step types name and password, and Ok is enabled only once both are accepted.
// An accepted login sets Administrador and UsuarioAtual, which are global, so tests give them
// known values before checking them. Leaving in another way, or a clock that disagrees with the
// server, calls EncerraPrograma, which here only counts.
const QString Primeiro = QStringLiteral("Primeiro usuário não cadastrado\r\rAcesso ao sistema negado");

class Login : public vx::teste::AcessoBanco
{
protected:
    void SetUp() override
    {
        AcessoBanco::SetUp();
        form = std::make_unique<TFSenhaAcesso>();
        // Replaced by a counter, so that a refused login does not end the test program and the
        // tests can check how often it was asked to.
        form->EncerraPrograma = [this] { ++encerrou; };
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is torn down, the reverse of SetUp.
        form.reset();
        AcessoBanco::TearDown();
    }

    // Shows the login; passo drives it (the dialog is already shown and active).
    int entra(std::function<void(TFSenhaAcesso &)> passo)
    {
        // The queue lasts for one call, but the form belongs to the fixture: a second entra in the
        // same test shows the same dialog again, with the state the first one left.
        DialogosTeste d;
        d.espera<TFSenhaAcesso>(passo);
        return ExecutaModal(*form);
    }
    // Name, Enter, password, Enter: the focus ends on "Ok" when both are accepted.
    static void preenche(TFSenhaAcesso &f, const QString &nome, const QString &senha)
    {
        Digita(f.Edit1(), nome);
        // TeclaEnter names no widget, so the key goes to whichever field has the focus. A refused
        // name keeps the focus there.
        TeclaEnter();
        Digita(f.MaskEdit1(), senha);
        TeclaEnter();
    }
    static void confirma(TFSenhaAcesso &f)
    {
        // A failure here returns from this helper only, and the calling step goes on. It also
        // keeps a click on a disabled button, which does nothing, from passing unnoticed.
        ASSERT_TRUE(f.BotaoOk()->isEnabled());
        f.BotaoOk()->click();
    }

    std::unique_ptr<TFSenhaAcesso> form;
    // Counts over the whole test; a test with several logins sets it back to zero itself.
    int encerrou = 0;
};


TEST(LoginMarcas, MarcasDeAcessoNuncaCoincidemEOCodigoDeManutencaoEDoDia)
{
    // Holds the marks of all earlier codes, so each new one is compared with both kinds: 3006
    // codes, from -5 to 3000, give 6012 different marks.
    QSet<QString> vistas;
    for (qint64 c = -5; c <= 3000; ++c) {
        const QString total = MarcaAcessoTotal(c), comum = MarcaAcessoComum(c);
        ASSERT_NE(total, comum) << c;
        ASSERT_FALSE(vistas.contains(total)) << c;
        ASSERT_FALSE(vistas.contains(comum)) << c;
        vistas << total << comum;
    }
    // The mark must be repeatable, because a stored mark is recognised by working it out again
    // from the row's code.
    EXPECT_EQ(MarcaAcessoTotal(1), MarcaAcessoTotal(1));

    // Ten hexadecimal digits, the same all day, different every day of a leap year.
    const QRegularExpression hex(QStringLiteral("^[0-9A-F]{10}$"));
    QSet<QString> codigos;
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
        const QString c = CodigoManutencao(d);
        ASSERT_TRUE(hex.match(c).hasMatch()) << c.toStdString();
        codigos << c;
    }
    // 2024 is a leap year, and a set drops duplicates, so 366 entries mean that no two days share
    // a code.
    EXPECT_EQ(codigos.size(), 366);
    EXPECT_EQ(CodigoManutencao(QDate(2024, 5, 17)), CodigoManutencao(QDate(2024, 5, 17)));
    // The year counts too: the same day and month a year later give another code.
    EXPECT_NE(CodigoManutencao(QDate(2024, 5, 17)), CodigoManutencao(QDate(2025, 5, 17)));
}

TEST_F(Login, PrimeiroUsuarioRecebeCodigo1EAcessoTotalEDepoisEntraNormalmente)
{
    DialogosTeste d;
    // SENHA has no rows yet, so the login brings up this dialog first, although it is the login
    // that is executed below.
    d.espera<TFFirstLogin>([this](TFFirstLogin &f) {
        // Each refusal keeps the dialog open with its message; nothing is written.
        struct Caso {
            const char *nome, *senha, *confirmacao, *mensagem;
        } casos[] = {
            {"", "abc", "abc", "Usuário não informado."},
            {"   ", "abc", "abc", "Usuário não informado."},
            {"jose", "", "", "Senha não informado."},
            {"jose", "abc", "abC", "Confirmação da senha incorreta."},
        };
        // The blank name shows that spaces do not count as a name, and "abC" against "abc" that
        // the confirmation is compared with case.
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.mensagem);
            // Cleared for each case, because unica expects a single message.
            msgs.limpa();
            f.Edit1()->setText(QString::fromUtf8(c.nome));
            f.MaskEdit1()->setText(QString::fromUtf8(c.senha));
            f.MaskEdit2()->setText(QString::fromUtf8(c.confirmacao));
            f.BtnGravar()->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from SENHA")).toInt(), 0);

        msgs.limpa();
        Digita(f.Edit1(), QStringLiteral("jose"));
        // The name turns to capitals as it is typed; the password keeps its case.
        EXPECT_EQ(f.Edit1()->text(), QStringLiteral("JOSE"));
        Digita(f.MaskEdit1(), QStringLiteral("Segredo"));
        Digita(f.MaskEdit2(), QStringLiteral("Segredo"));
        f.BtnGravar()->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    d.espera<TFSenhaAcesso>([](TFSenhaAcesso &f) {
        // The new user still has to log in: registering alone does not give access. The name can
        // be typed in small letters again.
        preenche(f, QStringLiteral("jose"), QStringLiteral("Segredo"));
        confirma(f);
    });
    EXPECT_EQ(ExecutaModal(*form), QDialog::Accepted);
    EXPECT_EQ(d.vistos(), (QStringList{QStringLiteral("vx::TFFirstLogin"), QStringLiteral("vx::TFSenhaAcesso")}));

    const auto linhas = outra().linhas(QStringLiteral("select CODIGO, USUARIO, SENHA, ACESSO from SENHA"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].value(0).toInt(), 1);
    // The name is stored enciphered in its capital form, the password enciphered exactly as typed.
    EXPECT_EQ(linhas[0].value(1).toString(), Cripto(QStringLiteral("C"), QStringLiteral("JOSE"), ChaveUsuario));
    EXPECT_EQ(linhas[0].value(2).toString(), Cripto(QStringLiteral("C"), QStringLiteral("Segredo"), ChaveUsuario));
    // The mark is made from the row's own code, here 1, so it fits no other row.
    EXPECT_EQ(linhas[0].value(3).toString(), MarcaAcessoTotal(1));
    EXPECT_TRUE(Administrador);
    EXPECT_EQ(UsuarioAtual, QStringLiteral("JOSE"));
    EXPECT_EQ(encerrou, 0);
    EXPECT_TRUE(msgs.vazio());
    // The company and settings rows stay open for the run.
    EXPECT_TRUE(FModule->IBDSEmpresa->active());
    EXPECT_TRUE(FModule->IBDSControle->active());
}

TEST_F(Login, PrimeiroUsuarioAbandonadoNegaOAcessoEEncerra)
{
    DialogosTeste d;
    d.espera<TFFirstLogin>([](TFFirstLogin &f) {
        Digita(f.Edit1(), QStringLiteral("jose"));
        f.BtnAband()->click();
        // A result of its own, neither Accepted nor Rejected, tells the login that the
        // registration was given up.
        EXPECT_EQ(f.result(), TFFirstLogin::ResultadoAbortar);
    });
    // The login is still shown, but the program end has already been asked for when this step
    // runs, so it types nothing.
    d.espera<TFSenhaAcesso>([](TFSenhaAcesso &f) { EXPECT_TRUE(f.programaEncerrado()); });
    EXPECT_EQ(ExecutaModal(*form), QDialog::Rejected);
    EXPECT_EQ(encerrou, 1);
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Cuidado);
    EXPECT_EQ(msgs.mensagens()[0].texto, Primeiro);
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from SENHA")).toInt(), 0);
    // Nobody logged in, so the current user is not changed to the name typed.
    EXPECT_TRUE(UsuarioAtual == QStringLiteral("TESTE"));
}

TEST_F(Login, AcessoTotalEComumReconhecidosPelaMarcaDaLinha)
{
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), true);
    registraUsuario(2, QStringLiteral("MARIA"), QStringLiteral("Xyz9"), false);
    struct Caso {
        const char *nome, *senha, *usuario;
        bool total;
    } casos[] = {
        {"maria", "Xyz9", "MARIA", false},
        {"jose", "abc", "JOSE", true},
        {" maria", "Xyz9", "MARIA", false},  // blanks around the name do not count
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts at the opposite of the expected value, so the final check passes only if the
        // login itself set the flag.
        Administrador = !c.total;
        EXPECT_EQ(entra([&](TFSenhaAcesso &f) {
                      EXPECT_FALSE(Administrador);  // until a password is accepted
                      preenche(f, QString::fromUtf8(c.nome), QString::fromUtf8(c.senha));
                      // Focus on Ok means that both the name and the password were accepted.
                      EXPECT_EQ(QApplication::focusWidget(), f.BotaoOk());
                      confirma(f);
                  }),
                  QDialog::Accepted);
        EXPECT_EQ(Administrador, c.total);
        EXPECT_EQ(UsuarioAtual, QString::fromUtf8(c.usuario));
        // The users dataset stands on the user's row: the menu rights are read from it.
        EXPECT_EQ(FModule->IBDSSenha->campo(QStringLiteral("USUARIO")).asString(), CifraNomeUsuario(QString::fromUtf8(c.usuario)));
    }
    EXPECT_EQ(encerrou, 0);
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Login, NomeOuSenhaRecusadosMantemOFocoNoCampo)
{
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), true);
    // "123" is neither the full nor the common mark for code 2, so the row is refused as badly
    // registered.
    registraLinha(2, QStringLiteral("PEDRO"), QStringLiteral("abc"), QStringLiteral("123"));
    // Access marker of another code: not this row's.
    registraLinha(3, QStringLiteral("ANA"), QStringLiteral("abc"), MarcaAcessoTotal(1));
    // Unknown names and bad marks are refused on Enter in the name, before a password is asked
    // for. Wrong passwords are refused in the password field, where "ABC" and "abcd" show that
    // case and length both count.
    struct Caso {
        const char *nome, *senha;
        const char *mensagem;  // "" for none
        bool noNome;           // the focus stays in the name; else in the password
    } casos[] = {
        {"paulo", "", "O Usuário não está cadastrado.", true},
        {"pedro", "", "Usuário cadastrado de maneira incorreta.", true},
        {"ana", "", "Usuário cadastrado de maneira incorreta.", true},
        {"jose", "ABC", "Senha incorreta, tente novamente.", false},
        {"jose", "abcd", "Senha incorreta, tente novamente.", false},
        {"supervisor", "0123456789", "", false},
    };
    // The tests run with the date fixed at 17/05/2024, so the 16th is yesterday.
    const QString ontem = CodigoManutencao(QDate(2024, 5, 16));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        entra([&](TFSenhaAcesso &f) {
            Digita(f.Edit1(), QString::fromUtf8(c.nome));
            TeclaEnter();
            if (c.noNome) {
                EXPECT_EQ(QApplication::focusWidget(), f.Edit1());
            } else {
                Digita(f.MaskEdit1(), QString::fromUtf8(c.senha));
                TeclaEnter();
                EXPECT_EQ(QApplication::focusWidget(), f.MaskEdit1());
            }
            // Whichever field refused, Ok stays disabled and the program is not ended: the user
            // may try again.
            EXPECT_FALSE(f.BotaoOk()->isEnabled());
            EXPECT_FALSE(Administrador);
            EXPECT_FALSE(f.programaEncerrado());
            // Yesterday's maintenance code is refused the same way, without a message.
            if (QString::fromUtf8(c.nome) == QLatin1String("supervisor")) {
                Digita(f.MaskEdit1(), ontem);
                TeclaEnter();
                EXPECT_FALSE(f.BotaoOk()->isEnabled());
                EXPECT_EQ(QApplication::focusWidget(), f.MaskEdit1());
            }
            // The only way out of the dialog here, as no case is accepted.
            f.BotaoAbandonar()->click();
        });
        const QString esperado = QString::fromUtf8(c.mensagem);
        if (esperado.isEmpty())
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        else
            EXPECT_EQ(msgs.unica(), esperado);
    }
}

TEST_F(Login, SupervisorEntraComOCodigoDoDia)
{
    // Needs no row of its own, but the first user comes first; and the maintenance access
    // switched on.
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), false);
    outra().executa(QStringLiteral("update CONTROLE set MANUTENCAO = 'Sim'"));
    EXPECT_EQ(entra([](TFSenhaAcesso &f) {
                  // The code must be that of the fixed day, 17/05/2024; the registered user JOSE
                  // plays no part beyond keeping the first-user dialog away.
                  preenche(f, QStringLiteral("supervisor"), CodigoManutencao(QDate(2024, 5, 17)));
                  confirma(f);
              }),
              QDialog::Accepted);
    // The maintenance login gives full access, although the only registered user has the common
    // one.
    EXPECT_TRUE(Administrador);
    EXPECT_EQ(UsuarioAtual, QStringLiteral("SUPERVISOR"));
    EXPECT_TRUE(msgs.vazio());
}

// The day's code admits only while the maintenance access is on: off (as a new database
// has it, or anything but "Sim") it is refused as a wrong code is, and the switch counts
// at the next login without restarting the program.
TEST_F(Login, CodigoDoDiaSoEntraComOAcessoDeManutencaoLigado)
{
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), false);
    EXPECT_EQ(outra().valor(QStringLiteral("select MANUTENCAO from CONTROLE")).toString(), QStringLiteral("Não"));
    // A null and a bare "S" count as off. The last case follows an accepted login, so it would
    // fail if the switch were read once and remembered.
    const struct {
        QVariant valor;   // CONTROLE.MANUTENCAO
        bool entra;
    } casos[] = {
        {QStringLiteral("Não"), false},
        {QVariant(), false},
        {QStringLiteral("S"), false},
        {QStringLiteral("Sim"), true},
        {QStringLiteral("Não"), false},   // switched off again
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        msgs.limpa();
        // An accepted case leaves it true, and the next one must start without access.
        Administrador = false;
        outra().executa(QStringLiteral("update CONTROLE set MANUTENCAO = ?"), {c.valor});
        const int r = entra([&](TFSenhaAcesso &f) {
            Digita(f.Edit1(), QStringLiteral("supervisor"));
            TeclaEnter();
            Digita(f.MaskEdit1(), CodigoManutencao(QDate(2024, 5, 17)));
            TeclaEnter();
            // The code typed is right in every case, so only the switch can make the difference.
            EXPECT_EQ(f.BotaoOk()->isEnabled(), c.entra);
            if (c.entra) {
                confirma(f);
            } else {
                EXPECT_EQ(QApplication::focusWidget(), f.MaskEdit1());
                f.BotaoAbandonar()->click();
            }
        });
        EXPECT_EQ(r == QDialog::Accepted, c.entra);
        EXPECT_EQ(Administrador, c.entra);
        // Refusal is silent here too, unlike a wrong password of a registered user.
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Login, CadaFalhaEncerraOPrograma)
{
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), true);
    // The server is at 10:41:15 and the local clock at 10:30:15: eleven minutes apart, one more
    // than is tolerated.
    const QString horaFora = QStringLiteral(
        "Hora do servidor : 10:41:15\rHora local : 10:30:15\r\r"
        "Hora do servidor difere da hora local em mais de dez minutos.\r\rFavor corrija a hora!");
    // Same time of day but the next date, and the message is the one about the date, not the hour.
    const QString dataFora = QStringLiteral(
        "Data do servidor : 18/05/24\rData local : 17/05/24\r\r"
        "Data do servidor difere da data local.\r\rFavor corrija a data!");
    // An invalid servidor stands for a server that agrees with the local clock, and an empty
    // mensagem for a failure without a message.
    struct Caso {
        const char *nome;
        std::function<void(TFSenhaAcesso &)> passo;
        QDateTime servidor;
        QString mensagem;
    } casos[] = {
        {"nome vazio", [](TFSenhaAcesso &f) { Digita(f.Edit1(), QString()); TeclaEnter(); }, {}, {}},
        {"abandonar", [](TFSenhaAcesso &f) { Digita(f.Edit1(), QStringLiteral("jose")); f.BotaoAbandonar()->click(); }, {}, {}},
        {"Esc depois da senha aceita",
         [](TFSenhaAcesso &f) {
             preenche(f, QStringLiteral("jose"), QStringLiteral("abc"));
             ASSERT_TRUE(f.BotaoOk()->isEnabled());
             // Ok is enabled but was not pressed, so Esc still counts as giving up, as does
             // closing the window in the next case.
             QTest::keyClick(f.BotaoOk(), Qt::Key_Escape);
         },
         {}, {}},
        {"fechar sem Ok",
         [](TFSenhaAcesso &f) {
             preenche(f, QStringLiteral("jose"), QStringLiteral("abc"));
             ASSERT_TRUE(f.BotaoOk()->isEnabled());
             f.close();
         },
         {}, {}},
        {"relógio 11 minutos atrás",
         [](TFSenhaAcesso &f) {
             // Name and password are right in both clock cases; the login fails only once Ok is
             // pressed.
             preenche(f, QStringLiteral("jose"), QStringLiteral("abc"));
             confirma(f);
         },
         QDateTime(QDate(2024, 5, 17), QTime(10, 41, 15)), horaFora},
        {"outra data no servidor",
         [](TFSenhaAcesso &f) {
             preenche(f, QStringLiteral("jose"), QStringLiteral("abc"));
             confirma(f);
         },
         QDateTime(QDate(2024, 5, 18), QTime(10, 30, 15)), dataFora},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        // One form and one counter serve all the cases, so the count starts again for each.
        encerrou = 0;
        // A value that no case types, to show that a failed login leaves the current user as it
        // was.
        UsuarioAtual = QStringLiteral("ANTERIOR");
        const QDateTime servidor = c.servidor.isValid() ? c.servidor : agoraFixo();
        // Captured by value, because the installed function outlives this turn of the loop and its
        // local variable.
        InstalaDataHoraServidor([servidor] { return servidor; });
        EXPECT_EQ(entra(c.passo), QDialog::Rejected);
        EXPECT_EQ(encerrou, 1);
        EXPECT_TRUE(form->programaEncerrado());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(UsuarioAtual, QStringLiteral("ANTERIOR"));
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        else
            EXPECT_EQ(msgs.unica(), c.mensagem);
    }
}

TEST_F(Login, MudarONomeDepoisDaSenhaPedeASenhaDeNovo)
{
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), true);
    registraUsuario(2, QStringLiteral("MARIA"), QStringLiteral("xyz"), false);
    EXPECT_EQ(entra([](TFSenhaAcesso &f) {
                  preenche(f, QStringLiteral("jose"), QStringLiteral("abc"));
                  ASSERT_TRUE(f.BotaoOk()->isEnabled());
                  // Typing another name after the password was accepted withdraws that acceptance:
                  // Ok is disabled and the password emptied.
                  Digita(f.Edit1(), QStringLiteral("maria"));
                  EXPECT_FALSE(f.BotaoOk()->isEnabled());
                  EXPECT_TRUE(f.MaskEdit1()->text().isEmpty());
                  // José's password does not open Maria's account.
                  TeclaEnter();
                  Digita(f.MaskEdit1(), QStringLiteral("abc"));
                  TeclaEnter();
                  EXPECT_FALSE(f.BotaoOk()->isEnabled());
                  // The refused password did not end the login, so Maria's own can be typed over
                  // it.
                  Digita(f.MaskEdit1(), QStringLiteral("xyz"));
                  TeclaEnter();
                  confirma(f);
              }),
              QDialog::Accepted);
    EXPECT_EQ(UsuarioAtual, QStringLiteral("MARIA"));
    EXPECT_FALSE(Administrador);
    // Exactly one message, from José's password tried on Maria's account; changing the name gives
    // none.
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Senha incorreta, tente novamente.")});
}

TEST_F(Login, AparecePorTransparenciaEOLogoffMostraOUltimoNome)
{
    registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), true);
    // The login copies its picture from this window. It is a plain pointer owned by the test,
    // which also deletes it.
    auto *figura = new TFImagem();
    FImagem = figura;
    EXPECT_EQ(entra([&](TFSenhaAcesso &f) {
                  // The dialog opens transparent and fades in by ticks of 10 ms; on a busy
                  // machine some ticks may come before this step runs, so it takes over
                  // from wherever the fade stands.
                  const bool ativo = f.TimerAlphaBV->isActive();
                  f.TimerAlphaBV->stop();  // the ticks are given by hand from here
                  const int visto = f.AlphaBlendValue();
                  EXPECT_EQ(visto % TFSenhaAcesso::PassoAlpha, 0);
                  // Either the fade is still running, or it has already reached 255 and stopped
                  // its timer.
                  EXPECT_TRUE(ativo || visto == 255);
                  EXPECT_EQ(f.TimerAlphaBV->interval(), 10);
                  EXPECT_EQ(f.Imagem()->pixmap().toImage(), figura->Imagem()->pixmap().toImage());
                  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
                  // +5 a tick from transparent to opaque: 51 ticks.
                  EXPECT_EQ(TFSenhaAcesso::PassoAlpha, 5);
                  // Stops short of 255, with 250 as the last value checked; the tick that reaches
                  // opaque is given apart, below.
                  for (int v = visto + TFSenhaAcesso::PassoAlpha; v < 255; v += TFSenhaAcesso::PassoAlpha) {
                      f.TimerAlphaBVTimer();
                      EXPECT_EQ(f.AlphaBlendValue(), v);
                  }
                  // Running again, so that the last tick can be seen to stop it. This also holds
                  // when the fade had already ended and the loop above did not run.
                  f.TimerAlphaBV->start();
                  f.TimerAlphaBVTimer();
                  EXPECT_EQ(f.AlphaBlendValue(), 255);
                  EXPECT_FALSE(f.TimerAlphaBV->isActive());
                  f.TimerAlphaBVTimer();  // a late tick never goes past opaque
                  EXPECT_EQ(f.AlphaBlendValue(), 255);
                  preenche(f, QStringLiteral("jose"), QStringLiteral("abc"));
                  confirma(f);
              }),
              QDialog::Accepted);
    EXPECT_EQ(form->AlphaBlendValue(), 0);  // faded out when closed
    // Cleared before the delete, so that the next login in this test does not reach a destroyed
    // window.
    FImagem = nullptr;
    delete figura;

    // The next login (after a logoff) starts with the last name and an empty password.
    Administrador = true;
    EXPECT_EQ(entra([](TFSenhaAcesso &f) {
                  // The name comes from the earlier login on this same form; only the password is
                  // emptied, and Ok waits for it again.
                  EXPECT_EQ(f.Edit1()->text(), QStringLiteral("JOSE"));
                  EXPECT_TRUE(f.MaskEdit1()->text().isEmpty());
                  EXPECT_FALSE(f.BotaoOk()->isEnabled());
                  EXPECT_FALSE(Administrador);
                  EXPECT_EQ(QApplication::focusWidget(), f.Edit1());
                  f.BotaoAbandonar()->click();
              }),
              QDialog::Rejected);
}

} // namespace
