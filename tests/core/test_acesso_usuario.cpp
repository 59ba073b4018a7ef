// The users form (users, their rights item by item, applied at the next login) and the
// release users form, driven offscreen on a fresh database.

#include "core/acesso/formularios_acesso.h"
#include "core/acesso/tfempresa.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/acesso/tfsobre.h"
#include "core/acesso/tfusuario.h"
#include "core/acesso/tfusuariolib.h"
#include "core/menus/menus_modulos.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "test_acesso_comum.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <memory>

using namespace vx;
using vx::teste::AtivaJanela;
using vx::teste::DialogosTeste;
using vx::teste::Digita;
using vx::teste::TeclaEnter;

namespace {

// Puts item names in the form direitos() returns them: capitals, sorted. A saved "MenuCallPA"
// comes back as "MENUCALLPA", so a test's list must pass through here before the two can be
// compared whole. The list is taken by value, so the caller's own stays as it was.
QStringList maiusculas(QStringList nomes)
{
    for (QString &n : nomes)
        n = n.toUpper();
    // Sorted after the change of case, because small letters and capitals order differently and
    // direitos() sorts names already in capitals.
    nomes.sort();
    return nomes;
}

// Items a save writes for an ordinary user even when they are not ticked. Tests add this list to
// the ticked items to get the expected rows. The comparison counts duplicates, so an item must not
// be in both lists.
const QStringList Sempre = {QStringLiteral("MenuLogoff"), QStringLiteral("Sair1"), QStringLiteral("MenuAjuda"),
                            QStringLiteral("MenuAjudaTopicos"), QStringLiteral("MenuAjudaSobre")};

// The full-access user JOSE (code 1) is logged in; the users form is open.
class Usuario : public vx::teste::AcessoBanco
{
protected:
    // The order matters: JOSE's row must exist before entraComoJose() looks for it, and the login
    // state must be set before the form is built and shown.
    void SetUp() override
    {
        AcessoBanco::SetUp();
        registraUsuario(1, QStringLiteral("JOSE"), QStringLiteral("abc"), true);
        entraComoJose();
        form = std::make_unique<TFUsuario>();
        form->show();
        ASSERT_TRUE(AtivaJanela(form.get()));
    }
    // Undoes SetUp in reverse: the form goes first, while what the base class set up is still
    // there. A test may already have emptied the pointer; resetting it again does nothing.
    void TearDown() override
    {
        form.reset();
        AcessoBanco::TearDown();
    }

    // As the login leaves things: the users dataset read afresh and on JOSE's row.
    void entraComoJose()
    {
        // The login itself is not run here; its results are set by hand. AcessoBanco puts
        // Administrador back to false at both ends of a test.
        Administrador = true;
        UsuarioAtual = QStringLiteral("JOSE");
        db::DataSet *s = FModule->IBDSSenha;
        // The rows were inserted through outra(), not through this dataset, so it is closed and
        // opened again to read them. Otherwise locate() below could miss a user just written.
        s->close();
        s->open();
        ASSERT_TRUE(s->locate(QStringLiteral("USUARIO"), {CifraNomeUsuario(QStringLiteral("JOSE"))}));
    }
    // A user with rights, written before JOSE logged in.
    void registraComDireitos(int codigo, const QString &nome, const QString &senha, const QStringList &itens)
    {
        // Written with the ordinary access mark; the rights are separate rows that tie the
        // enciphered user name to the enciphered item name.
        registraUsuario(codigo, nome, senha, false);
        for (const QString &i : itens)
            outra().executa(QStringLiteral("insert into ACESSO (USUARIO, MENU) values (?, ?)"),
                            {CifraNomeUsuario(nome), AcessoMenu::cifraItem(i)});
        // Reads the users again so that the form can find the new row, and goes back to JOSE's.
        // This makes the helper usable several times in one test.
        entraComoJose();
    }
    // The user's ticks as a user makes them (each click unticks general access).
    void marcaItens(const QStringList &itens, bool sim = true)
    {
        for (const QString &i : itens) {
            // A name that is not in the list gives -1, as separators do, and the helper stops
            // there instead of using a row that does not exist.
            const int linha = form->linhaDoItem(i);
            ASSERT_GE(linha, 0) << i.toStdString();
            // The state is changed on the item, without a mouse, yet the form still reacts to it:
            // general access goes off, as the general access test checks.
            form->CheckListBox1()->item(linha)->setCheckState(sim ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The two lists run in parallel: row i of CheckListBox1 holds the tick, row i of CheckListBox2
    // the item's name. Names come in menu order, so a test sorts them before comparing with a list
    // in another order.
    QStringList marcados() const
    {
        QStringList r;
        for (int i = 0; i < form->CheckListBox1()->count(); ++i)
            if (form->marcado(i))
                r << form->CheckListBox2()->item(i)->text();
        return r;
    }
    // Enter leaves the name field, and that exit looks the user up. An unregistered name brings up
    // a question at once, so its answer must be queued in msgs before this call.
    void carrega(const QString &nome)
    {
        Digita(form->Edit1(), nome);
        TeclaEnter();
    }
    // The password has to be typed first: the form sends the focus back from the confirmation
    // while the password is empty.
    void senhas(const QString &senha, const QString &confirmacao)
    {
        Digita(form->MaskEdit1(), senha);
        Digita(form->MaskEdit2(), confirmacao);
    }
    // Reads the stored mark from the database, not from the form. The mark depends on the user's
    // code as well as on the kind of access, so tests compare it with the mark made for that code.
    QString acessoDe(const QString &nome)
    {
        return valorNoBanco(QStringLiteral("select ACESSO from SENHA where USUARIO = ?"), {CifraNomeUsuario(nome)}).toString();
    }

    // Held by pointer so that a test can destroy the form before its end, as the menus test does.
    std::unique_ptr<TFUsuario> form;
};


// Checks the form's two lists against the menu item list they are filled from, then that a second
// showing of the same form object starts empty.
TEST_F(Usuario, ListaTodosOsItensDosQuatroMenusSemSeparadoresEComecaLimpo)
{
    const ListaItensMenu lista = LeListaItensMenu();
    // Fatal checks, because the lines below use rows by index and would follow a null item if a
    // list were shorter.
    ASSERT_EQ(form->CheckListBox1()->count(), lista.linhas.size());
    ASSERT_EQ(form->CheckListBox2()->count(), lista.nomes.size());
    EXPECT_FALSE(form->CheckListBox2()->isVisible());
    EXPECT_EQ(form->CheckListBox1()->item(0)->text(), QStringLiteral("Arquivo"));
    // An item below a menu's top level is told apart by the "  :  " before its caption; "Arquivo"
    // above has none.
    EXPECT_EQ(form->CheckListBox1()->item(1)->text(), QStringLiteral("  :  Produto Acabado..."));
    EXPECT_EQ(form->CheckListBox2()->item(0)->text(), QStringLiteral("MenuArquivo"));
    EXPECT_EQ(form->CheckListBox2()->item(1)->text(), QStringLiteral("MenuCallPA"));
    EXPECT_EQ(form->linhaDoItem(QStringLiteral("MenuArquivoN1")), -1);  // a separator
    for (int i = 0; i < lista.nomes.size(); ++i)
        ASSERT_EQ(form->CheckListBox2()->item(i)->text(), lista.nomes[i]);
    EXPECT_TRUE(marcados().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1());

    // Every showing clears what the last one left.
    msgs.responde(BotaoMsg::Sim);
    carrega(QStringLiteral("maria"));
    // Leaves a name and a tick behind, so that the second showing has something to clear.
    marcaItens({QStringLiteral("MenuArquivo")});
    // Abandoning hides the form but does not destroy it, so what was typed would still be there if
    // showing it did not clear it.
    form->BotaoAbandonar()->click();
    EXPECT_FALSE(form->isVisible());
    // Shown again as its menu item shows it.
    DialogosTeste d;
    // The handler is registered before ExecutaModal(), which does not return until the form
    // closes. It must therefore end by clicking BotaoAbandonar.
    d.espera<TFUsuario>([this](TFUsuario &f) {
        EXPECT_TRUE(f.Edit1()->text().isEmpty());
        EXPECT_TRUE(marcados().isEmpty());
        EXPECT_FALSE(f.CheckBox1()->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), f.Edit1());
        f.BotaoAbandonar()->click();
    });
    ExecutaModal(*form);
}

// Follows rights from the form to the database and then, through two real logins, to the menus.
TEST_F(Usuario, DireitosGravadosPorItemValemNoProximoLogin)
{
    // MARIA reaches the order entry through every level above it; PEDRO ticks only the
    // order entry and so sees nothing of it.
    struct Novo {
        const char *nome;
        QStringList itens;
    } novos[] = {
        {"maria", {"MenuArquivo", "MenuCallPA", "MenuPAPedido", "MenuPAPedidoInc"}},
        {"pedro", {"MenuPAPedidoInc"}},
    };
    // Both users are saved through the same open form, so the second round also shows that a save
    // leaves nothing over from the first.
    for (const Novo &n : novos) {
        SCOPED_TRACE(n.nome);
        msgs.limpa();
        // Queued before the name is typed, since leaving the field asks the question. The clearing
        // above lets unica() see this round's message alone.
        msgs.responde(BotaoMsg::Sim);
        carrega(QString::fromLatin1(n.nome));
        EXPECT_EQ(msgs.unica(), QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?"));
        // A new name starts with nothing ticked, whoever is logged in.
        EXPECT_FALSE(form->CheckBox1()->isChecked());
        EXPECT_TRUE(marcados().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), form->MaskEdit1());
        senhas(QStringLiteral("Pw1"), QStringLiteral("Pw1"));
        marcaItens(n.itens);
        form->BotaoGravar()->click();
        // MARIA should have nine rows, her four ticked items plus the five of Sempre; PEDRO six.
        // The name is passed in small letters here and in capitals below, and both must lead to
        // the same user.
        EXPECT_EQ(direitos(QString::fromLatin1(n.nome)), maiusculas(n.itens + Sempre));
        EXPECT_TRUE(form->Edit1()->text().isEmpty());
        EXPECT_TRUE(marcados().isEmpty());
    }
    // New codes follow on from JOSE's 1: MARIA gets 2 and PEDRO 3, which gives each a different
    // ordinary mark.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select CODIGO from SENHA where USUARIO = ?"), {CifraNomeUsuario(QStringLiteral("MARIA"))}).toInt(), 2);
    EXPECT_EQ(acessoDe(QStringLiteral("MARIA")), MarcaAcessoComum(2));
    EXPECT_EQ(acessoDe(QStringLiteral("PEDRO")), MarcaAcessoComum(3));
    EXPECT_EQ(valorNoBanco(QStringLiteral("select SENHA from SENHA where USUARIO = ?"), {CifraNomeUsuario(QStringLiteral("PEDRO"))}).toString(),
              CifraSenhaUsuario(QStringLiteral("Pw1")));
    // JOSE's own row and rights are untouched.
    EXPECT_EQ(acessoDe(QStringLiteral("JOSE")), MarcaAcessoTotal(1));
    EXPECT_TRUE(direitos(QStringLiteral("JOSE")).isEmpty());
    // The users form is hidden before the login dialog takes the keyboard.
    form->hide();

    // The next logins apply them.
    TFSenhaAcesso login;
    // Counts requests to end the program; it must still be 0 after both logins, since neither was
    // given up.
    int encerrou = 0;
    login.EncerraPrograma = [&] { ++encerrou; };
    MenusPrincipais menus(GanchosDosModulos());
    // One whole login: the handler types while ExecutaModal() waits, and the menus are set up
    // after acceptance because they depend on who has just entered. Both users were saved with
    // "Pw1", so the name is the one thing that varies.
    auto entra = [&](const QString &nome) {
        DialogosTeste d;
        d.espera<TFSenhaAcesso>([&](TFSenhaAcesso &f) {
            Digita(f.Edit1(), nome);
            TeclaEnter();
            Digita(f.MaskEdit1(), QStringLiteral("Pw1"));
            TeclaEnter();
            f.BotaoOk()->click();
        });
        ASSERT_EQ(ExecutaModal(login), QDialog::Accepted);
        vx::ConfiguraMenu(menus);
    };
    entra(QStringLiteral("maria"));
    EXPECT_FALSE(Administrador);
    // MenuPAPedidoInc can be reached because MenuArquivo, MenuCallPA and MenuPAPedido, the levels
    // above it, were ticked too.
    for (const char *n : {"MenuArquivo", "MenuCallPA", "MenuLogoff", "Sair1", "MenuAjudaSobre", "MenuPAPedidoInc"})
        EXPECT_TRUE(menus.alcancavel(QString::fromLatin1(n))) << n;
    // MenuPAPedidoExc was not ticked although MenuPAPedido was: a right to a level does not open
    // the items under it. MenuArquivoN1 is a separator and cannot be reached by anyone.
    for (const char *n : {"MenuOutros", "MenuOutrosUsuario", "MenuCallMP", "MenuPAPedidoExc", "MenuArquivoN1"})
        EXPECT_FALSE(menus.alcancavel(QString::fromLatin1(n))) << n;

    // The same menus object is configured again, so this also shows that MARIA's wider rights do
    // not stay behind. PEDRO reaches MenuArquivo without having a row for it.
    entra(QStringLiteral("pedro"));
    // Help, logoff and exit whatever the rights; nothing the rights do not reach.
    for (const char *n : {"MenuAjudaSobre", "MenuArquivo", "MenuLogoff", "Sair1"})
        EXPECT_TRUE(menus.alcancavel(QString::fromLatin1(n))) << n;
    // PEDRO does have a row for MenuPAPedidoInc, but MenuCallPA above it is closed to him, so the
    // item stays out of reach.
    for (const char *n : {"MenuCallPA", "MenuPAPedidoInc"})
        EXPECT_FALSE(menus.alcancavel(QString::fromLatin1(n))) << n;
    EXPECT_EQ(encerrou, 0);
}

// Saving over an existing user replaces the set of rights: unticked items lose their rows, except
// those in Sempre.
TEST_F(Usuario, DesmarcarApagaODireitoMenosOsSempreLiberados)
{
    registraComDireitos(2, QStringLiteral("MARIA"), QStringLiteral("velha"),
                        {QStringLiteral("MenuArquivo"), QStringLiteral("MenuCallPA"), QStringLiteral("MenuCallMP"),
                         QStringLiteral("MenuLogoff"), QStringLiteral("MenuAjuda")});
    // A second user with a right of his own, so that a deletion not limited to MARIA would show.
    registraComDireitos(3, QStringLiteral("PEDRO"), QStringLiteral("p"), {QStringLiteral("MenuCallPA")});
    carrega(QStringLiteral("maria"));
    EXPECT_TRUE(msgs.vazio());  // registered: no question
    EXPECT_FALSE(form->CheckBox1()->isChecked());
    QStringList esperado = {QStringLiteral("MenuArquivo"), QStringLiteral("MenuCallPA"), QStringLiteral("MenuCallMP"),
                            QStringLiteral("MenuLogoff"), QStringLiteral("MenuAjuda")};
    // marcados() follows the menu order and the expected list does not, so both are sorted first.
    QStringList vistos = marcados();
    vistos.sort();
    esperado.sort();
    EXPECT_EQ(vistos, esperado);

    // Of the five rights, three are unticked and MenuOutros is added, leaving MenuArquivo,
    // MenuCallPA and MenuOutros. MenuLogoff and MenuAjuda come back through Sempre, so eight rows
    // are expected.
    marcaItens({QStringLiteral("MenuCallMP"), QStringLiteral("MenuLogoff"), QStringLiteral("MenuAjuda")}, false);
    marcaItens({QStringLiteral("MenuOutros")});
    senhas(QStringLiteral("Nova"), QStringLiteral("Nova"));
    form->BotaoGravar()->click();
    EXPECT_EQ(direitos(QStringLiteral("MARIA")),
              maiusculas(QStringList{QStringLiteral("MenuArquivo"), QStringLiteral("MenuCallPA"), QStringLiteral("MenuOutros")} + Sempre));
    // Looked up by code 2: the existing row got the new password. The count below shows that no
    // second MARIA was added.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select SENHA from SENHA where CODIGO = 2")).toString(), CifraSenhaUsuario(QStringLiteral("Nova")));
    EXPECT_EQ(contaUsuarios(QStringLiteral("MARIA")), 1);
    EXPECT_EQ(direitos(QStringLiteral("PEDRO")), QStringList{QStringLiteral("MENUCALLPA")});
    EXPECT_TRUE(msgs.vazio());
}

// General access is kept in the user's mark alone, so saving it removes the rows of single rights.
TEST_F(Usuario, AcessoGeralApagaOsDireitosEDaAMarcaTotal)
{
    registraComDireitos(2, QStringLiteral("MARIA"), QStringLiteral("m"), {QStringLiteral("MenuArquivo"), QStringLiteral("MenuLogoff")});
    registraComDireitos(3, QStringLiteral("PEDRO"), QStringLiteral("p"), {QStringLiteral("MenuCallPA")});
    carrega(QStringLiteral("maria"));
    form->CheckBox1()->click();
    EXPECT_EQ(marcados().size(), form->CheckListBox1()->count());
    // Only the access changes, but a save refuses an empty password, so the old one is typed
    // again.
    senhas(QStringLiteral("m"), QStringLiteral("m"));
    form->BotaoGravar()->click();
    EXPECT_TRUE(direitos(QStringLiteral("MARIA")).isEmpty());
    EXPECT_EQ(acessoDe(QStringLiteral("MARIA")), MarcaAcessoTotal(2));
    EXPECT_EQ(direitos(QStringLiteral("PEDRO")), QStringList{QStringLiteral("MENUCALLPA")});

    // Loaded again: general access, everything ticked; a click on the list takes it off.
    carrega(QStringLiteral("maria"));
    EXPECT_TRUE(form->CheckBox1()->isChecked());
    EXPECT_EQ(marcados().size(), form->CheckListBox1()->count());
    // One item less than everything is no longer general access, so the box must go off by itself.
    marcaItens({QStringLiteral("MenuCallMP")}, false);
    EXPECT_FALSE(form->CheckBox1()->isChecked());
    // Unticking the box unticks every item.
    form->CheckBox1()->click();
    // The box is off here: the click above ticks it and every item with it, and this one unticks
    // both.
    form->CheckBox1()->click();
    EXPECT_TRUE(marcados().isEmpty());
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Usuario, ExclusaoLevaOsDireitosDoUsuario)
{
    registraComDireitos(2, QStringLiteral("MARIA"), QStringLiteral("m"), {QStringLiteral("MenuArquivo"), QStringLiteral("MenuLogoff")});
    registraComDireitos(3, QStringLiteral("PEDRO"), QStringLiteral("p"), {QStringLiteral("MenuCallPA")});
    // For each name typed: the answer to give, the message expected and whether MARIA is gone
    // afterwards. Ok stands for a case that asks nothing, so no answer is queued. The deleting
    // case must come last, as the earlier ones expect MARIA and her two rights to be there.
    struct Caso {
        const char *nome;
        BotaoMsg resposta;
        QStringList mensagens;
        bool apagado;
    } casos[] = {
        {"", BotaoMsg::Ok, {QStringLiteral("Usuário não informado.")}, false},
        {"paulo", BotaoMsg::Ok, {QStringLiteral("Usuário não cadastrado.  Exclusão cancelada.")}, false},
        {"maria", BotaoMsg::Nao, {QStringLiteral("Confirma Exclusão do usuário \"MARIA\" ?")}, false},
        {"maria", BotaoMsg::Sim, {QStringLiteral("Confirma Exclusão do usuário \"MARIA\" ?")}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (c.resposta == BotaoMsg::Sim ? " sim" : ""));
        msgs.limpa();
        if (c.resposta != BotaoMsg::Ok)
            msgs.responde(c.resposta);
        // Typed without leaving the field: the name's exit rule plays no part here.
        form->Edit1()->setText(QString::fromLatin1(c.nome));
        form->BotaoExcluir()->click();
        EXPECT_EQ(msgs.textos(), c.mensagens);
        EXPECT_EQ(contaUsuarios(QStringLiteral("MARIA")), c.apagado ? 0 : 1);
        EXPECT_EQ(direitos(QStringLiteral("MARIA")).size(), c.apagado ? 0 : 2);
    }
    EXPECT_EQ(contaUsuarios(QStringLiteral("PEDRO")), 1);
    EXPECT_EQ(direitos(QStringLiteral("PEDRO")), QStringList{QStringLiteral("MENUCALLPA")});
    EXPECT_EQ(contaUsuarios(QStringLiteral("JOSE")), 1);
}

// Each refusal must give its own message, put the focus where the user has to correct, and write
// nothing.
TEST_F(Usuario, GravarSoComOsTresCamposValidos)
{
    // The checks run in the order name, password, confirmation. An empty password is reported as
    // missing even though it equals its empty confirmation, and "abc" against "ABC" fails because
    // case counts. A wrong confirmation sends the focus to the password, not to the confirmation.
    struct Caso {
        const char *nome, *senha, *confirmacao, *mensagem;
        bool focoNoNome;
    } casos[] = {
        {"", "a", "a", "Usuário não informado.", true},
        // A registered name: leaving it asks nothing.
        {"JOSE", "", "", "Senha não informado.", false},
        {"JOSE", "abc", "ABC", "Confirmação da senha incorreta.", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        msgs.limpa();
        form->Edit1()->setText(QString::fromLatin1(c.nome));
        form->MaskEdit1()->setText(QString::fromLatin1(c.senha));
        form->MaskEdit2()->setText(QString::fromLatin1(c.confirmacao));
        // click() does not move the focus by itself, so where it ends up is the form's doing.
        form->BotaoGravar()->click();
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(QApplication::focusWidget(), c.focoNoNome ? form->Edit1() : form->MaskEdit1());
    }
    // JOSE's is the single row of SENHA in this test, so no condition is needed to read his
    // password.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select SENHA from SENHA")).toString(), CifraSenhaUsuario(QStringLiteral("abc")));
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from ACESSO")).toInt(), 0);
}

TEST_F(Usuario, NomeAparadoAoDigitarRecusadoOuVazio)
{
    // The field corrects itself while keys arrive: " ze " is already "ZE" before it is left.
    QTest::keyClicks(form->Edit1(), QStringLiteral(" ze "));
    EXPECT_EQ(form->Edit1()->text(), QStringLiteral("ZE"));

    // A new name refused: back to the name, nothing loaded.
    msgs.responde(BotaoMsg::Nao);
    // ZE is not registered, so leaving the field asks the question that the queued No answers.
    TeclaEnter();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1());
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?")});

    // The confirmation is not entered before the password.
    msgs.limpa();
    carrega(QStringLiteral("jose"));
    EXPECT_EQ(QApplication::focusWidget(), form->MaskEdit1());
    // JOSE is loaded but the password is still empty, so the jump to the confirmation must come
    // back without a message.
    form->MaskEdit2()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form->MaskEdit1());
    EXPECT_TRUE(msgs.vazio());

    // Leaving the name empty closes the form; leaving it for "&Abandonar" runs nothing.
    Digita(form->Edit1(), QStringLiteral("paulo"));
    // PAULO is not registered and would bring up the question on any ordinary exit; going to the
    // abandon button must skip it, or giving up would first demand an answer.
    form->BotaoAbandonar()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(msgs.vazio());
    Digita(form->Edit1(), QString());
    TeclaEnter();
    EXPECT_FALSE(form->isVisible());
}

// ---------------------------------------------------------------------------------------
// Release users


class Liberacao : public vx::teste::AcessoBanco
{
protected:
    // No row in SENHA is needed: this form keeps its users in VUSUARIO, and full access is set
    // directly.
    void SetUp() override
    {
        AcessoBanco::SetUp();
        Administrador = true;
        form = std::make_unique<TFUsuarioLib>();
        form->show();
        ASSERT_TRUE(AtivaJanela(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        AcessoBanco::TearDown();
    }
    // Enciphers as the form is expected to: the key is ChaveUsuario for a name and the user's own
    // name for a password.
    static QString cifra(const QString &texto, const QString &chave) { return Cripto(QStringLiteral("C"), texto, chave); }
    // Tests use the columns by position: 0 code, 1 name, 2 password, 3 FLAG, 4 UDHUM. Ordering by
    // code puts the user saved first in row 0.
    std::vector<QVariantList> linhas()
    {
        return outra().linhas(QStringLiteral("select CODIGO, USUARIO, SENHA, FLAG, UDHUM from VUSUARIO order by CODIGO"));
    }
    // Saves a user through the form from start to end. Pass novo as true when the name has no live
    // row, so that the answer to the question is queued before Enter asks it.
    void grava(const QString &nome, const QString &senha, bool novo)
    {
        if (novo)
            msgs.responde(BotaoMsg::Sim);
        Digita(form->Edit1(), nome);
        TeclaEnter();
        Digita(form->MaskEdit1(), senha);
        Digita(form->MaskEdit2(), senha);
        form->BotaoGravar()->click();
    }

    std::unique_ptr<TFUsuarioLib> form;
};


// Names are enciphered under the shared ChaveUsuario, which keeps apart two names that would look
// the same under their own keys.
TEST_F(Liberacao, NomesDiferentesNuncaSeConfundem)
{
    // Under the name itself as key these two names encipher alike.
    ASSERT_EQ(cifra(QStringLiteral("ANA"), QStringLiteral("ANA")), cifra(QStringLiteral("BIA"), QStringLiteral("BIA")));
    grava(QStringLiteral("bia"), QStringLiteral("b1"), true);
    msgs.limpa();
    // The question must be asked for ANA although BIA is already stored; without it, ANA would
    // have been taken for BIA and her row overwritten.
    grava(QStringLiteral("ana"), QStringLiteral("a1"), true);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?")});
    const auto l = linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].value(2).toString(), cifra(QStringLiteral("b1"), QStringLiteral("BIA")));
    EXPECT_EQ(l[1].value(2).toString(), cifra(QStringLiteral("a1"), QStringLiteral("ANA")));
    EXPECT_EQ(l[0].value(3).toInt(), 1);
}

// FLAG tells what last happened to a row: 1 when inserted, 2 when changed.
TEST_F(Liberacao, GravaCifradoEAlteraAMesmaLinha)
{
    grava(QStringLiteral("ana"), QStringLiteral("abc "), true);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?")});
    auto l = linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_FALSE(l[0].value(0).isNull());  // the database gives the code
    EXPECT_EQ(l[0].value(1).toString(), cifra(QStringLiteral("ANA"), ChaveUsuario));
    EXPECT_EQ(l[0].value(2).toString(), cifra(QStringLiteral("abc"), QStringLiteral("ANA")));  // blank dropped
    EXPECT_EQ(l[0].value(3).toInt(), 1);
    EXPECT_FALSE(l[0].value(4).toString().isEmpty());
    // Cleared for the next one.
    EXPECT_TRUE(form->Edit1()->text().isEmpty());
    EXPECT_TRUE(form->MaskEdit1()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1());

    msgs.limpa();
    grava(QStringLiteral("ana"), QStringLiteral("nova"), false);
    EXPECT_TRUE(msgs.vazio());
    const auto depois = linhas();
    ASSERT_EQ(depois.size(), 1u);
    // The same code before and after shows that the row was updated, not deleted and inserted
    // again.
    EXPECT_EQ(depois[0].value(0), l[0].value(0));
    EXPECT_EQ(depois[0].value(2).toString(), cifra(QStringLiteral("nova"), QStringLiteral("ANA")));
    EXPECT_EQ(depois[0].value(3).toInt(), 2);
}

// Deleting keeps the row and sets its FLAG to 3; lookups by name then pass over it.
TEST_F(Liberacao, ExcluidoFicaComFlag3ENaoEhMaisEncontrado)
{
    grava(QStringLiteral("ana"), QStringLiteral("abc"), true);
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    form->Edit1()->setText(QStringLiteral("ANA"));
    form->BotaoExcluir()->click();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Confirma Exclusão do usuário \"ANA\" ?")});
    auto l = linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].value(3).toInt(), 3);

    // Registered again: a new row.
    msgs.limpa();
    // The name is asked about as new although its old row is still stored. The result is two rows
    // for ANA with different codes, the deleted one untouched.
    grava(QStringLiteral("ana"), QStringLiteral("xyz"), true);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?")});
    l = linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].value(3).toInt(), 3);
    EXPECT_EQ(l[1].value(3).toInt(), 1);
    EXPECT_EQ(l[1].value(2).toString(), cifra(QStringLiteral("xyz"), QStringLiteral("ANA")));
    EXPECT_NE(l[0].value(0), l[1].value(0));
}

TEST_F(Liberacao, RecusasNadaGravam)
{
    // Leaves one row with FLAG 1. A refusal that wrote something would turn it into 2 or 3 or add
    // a row, which the checks at the end would show.
    grava(QStringLiteral("bia"), QStringLiteral("b"), true);
    struct Caso {
        const char *nome, *senha, *confirmacao;
        bool excluir;
        const char *mensagem;
    } casos[] = {
        {"", "a", "a", false, "Usuário não informado."},
        // A registered name: leaving it asks nothing.
        {"BIA", "   ", "   ", false, "Senha não informado."},
        {"BIA", "abc", "abd", false, "Confirmação da senha incorreta."},
        {"", "", "", true, "Usuário não informado."},
        {"ZECA", "", "", true, "Usuário não cadastrado.  Exclusão cancelada."},
    };
    // A password of three blanks counts as missing, in line with the dropping of blanks when
    // saving.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        msgs.limpa();
        form->Edit1()->setText(QString::fromLatin1(c.nome));
        form->MaskEdit1()->setText(QString::fromLatin1(c.senha));
        form->MaskEdit2()->setText(QString::fromLatin1(c.confirmacao));
        (c.excluir ? form->BotaoExcluir() : form->BotaoGravar())->click();
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
    }
    // Refusing the question keeps the focus in the name; the answer No deletes nothing.
    msgs.limpa();
    // Answers are used in order: the first refuses to register CAIO, the second refuses to delete
    // BIA.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Nao});
    Digita(form->Edit1(), QStringLiteral("caio"));
    TeclaEnter();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1());
    form->Edit1()->setText(QStringLiteral("BIA"));
    form->BotaoExcluir()->click();
    const auto l = linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].value(3).toInt(), 1);

    // Leaving the name empty closes the form.
    Digita(form->Edit1(), QString());
    TeclaEnter();
    EXPECT_FALSE(form->isVisible());
}

// ---------------------------------------------------------------------------------------
// The menus open the forms

TEST_F(Usuario, MenusAbremOsFormsDoAcesso)
{
    // Opens the four forms through their menu items, then checks that the access rule also holds
    // when the menu itself would let an item through.
    const QStringList classes = {QStringLiteral("TFUsuarioLib"), QStringLiteral("TFUsuario"), QStringLiteral("TFEmpresa"),
                                 QStringLiteral("TFSobre")};
    // Holds one substitution per class until the test ends, while the test registers these classes
    // itself.
    std::vector<std::unique_ptr<SubstituiRegistroForm>> guarda;
    for (const QString &c : classes)
        guarda.push_back(std::make_unique<SubstituiRegistroForm>(c));
    // The fixture's own form goes before the program's forms are created, so that two users forms
    // do not exist at once.
    form.reset();
    CriaFormulariosAcesso();
    RegistraFormulariosAcesso();
    EXPECT_EQ(TipoRegistroDoForm(QStringLiteral("TFUsuarioLib")), TipoRegistro::Form);
    EXPECT_EQ(TipoRegistroDoForm(QStringLiteral("TFUsuario")), TipoRegistro::Unico);
    // The class name is what follows the first ": " of an entry, so "x: TFSobre" gives "TFSobre".
    for (const QString &i : RegistrosIncompletos())
        EXPECT_FALSE(classes.contains(i.section(QStringLiteral(": "), 1))) << i.toStdString();

    MenusPrincipais menus(GanchosDosModulos());
    // Configured with full rights so that all four items can be chosen.
    menus.ConfiguraMenu(LeConfigMenu(), AcessoMenu::total());
    {
        // The handlers stand in the same order as the items chosen below. Each closes its form, or
        // escolhe() would not come back; none pending at the end means that all four opened.
        DialogosTeste d;
        d.espera<TFUsuarioLib>([](TFUsuarioLib &f) { f.BotaoAbandonar()->click(); })
            .espera<TFUsuario>([](TFUsuario &f) { f.BotaoAbandonar()->click(); })
            .espera<TFEmpresa>([](TFEmpresa &f) { f.BotaoAbandonar()->click(); })
            .espera<TFSobre>([](TFSobre &f) { f.FormClick(); });
        for (const char *item : {"MenuOutrosConfigUsuarioLib", "MenuOutrosUsuario", "MenuOutrosEmpresa", "MenuAjudaSobre"})
            menus.escolhe(QString::fromLatin1(item));
        EXPECT_EQ(d.pendentes(), 0);
    }
    // An ordinary user is refused the users forms.
    Administrador = false;
    // The menus still hold the full rights set above, so the refusal comes from the check on
    // Administrador when the form is asked for. One message is expected for each item.
    menus.escolhe(QStringLiteral("MenuOutrosUsuario"));
    menus.escolhe(QStringLiteral("MenuOutrosConfigUsuarioLib"));
    EXPECT_EQ(msgs.textos(), QStringList(2, QStringLiteral("Usuário atual não tem acesso a essa rotina.")));
    // Besides destroying the forms this must clear their global pointers, so that nothing can
    // reach a form that is gone.
    DestroiFormulariosAcesso();
    EXPECT_EQ(FUsuario, nullptr);
    EXPECT_EQ(FSenhaAcesso, nullptr);
}

// The maintenance access switch: shown as stored, written at once by a full-access user (that
// one column only), refused to anyone else.
TEST_F(Usuario, AcessoDeManutencaoSoLigadoPorUsuarioDeAcessoGeral)
{
    // Asks the database at each call, so it shows what was written and not what the box displays.
    auto guardado = [&] { return valorNoBanco(QStringLiteral("select MANUTENCAO from CONTROLE")).toString(); };
    // Changes another column of the same row after the form was opened. This station's copy is now
    // out of date, and writing the whole row back would undo the change.
    outra().executa(QStringLiteral("update CONTROLE set EMPRESA = 'OUTRA ESTACAO'"));
    QCheckBox *caixa = form->ChBoxManutencao();
    EXPECT_FALSE(caixa->isChecked());   // off in a new database
    EXPECT_TRUE(caixa->isEnabled());

    // Three clicks in all, giving "Sim", "Não" and "Sim". The last leaves the switch on, which the
    // part about the ordinary user needs.
    caixa->click();
    EXPECT_EQ(guardado(), QStringLiteral("Sim"));
    EXPECT_TRUE(AcessoManutencaoLigado());
    caixa->click();
    EXPECT_EQ(guardado(), QStringLiteral("Não"));
    caixa->click();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // The rest of the settings row is not rewritten from this station's copy.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select EMPRESA from CONTROLE")).toString(), QStringLiteral("OUTRA ESTACAO"));

    // An ordinary user: the box shows the setting but cannot change it.
    Administrador = false;
    // Called directly so that the form looks at Administrador again without being closed.
    form->FormShow();
    EXPECT_TRUE(caixa->isChecked());
    EXPECT_FALSE(caixa->isEnabled());
    // A disabled box can still be changed from code, and setChecked() does not emit clicked(), so
    // the handler is called by hand. It must refuse and put the tick back to what is stored.
    caixa->setChecked(false);
    form->ChBoxManutencaoClick();
    EXPECT_EQ(msgs.unica(),
              QStringLiteral("Somente um usuário com acesso geral pode ligar ou desligar o acesso de manutenção."));
    EXPECT_TRUE(caixa->isChecked());
    EXPECT_EQ(guardado(), QStringLiteral("Sim"));
    msgs.limpa();
    // The function refuses by itself too, returning false and writing nothing, so the rule does
    // not depend on the box being disabled.
    EXPECT_FALSE(DefineAcessoManutencao(false));
    EXPECT_EQ(guardado(), QStringLiteral("Sim"));
}

} // namespace
