// The main menus on the data modules: the settings row and the rights table read at
// login, the transactions closed after a form, the captions, the minimum-stock reports.

#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/menus/menus_modulos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "test_modulos_comum.h"

#include <QAction>
#include <QDialog>

#include <memory>
#include <vector>

using namespace vx;

namespace {

// Drives the menus from the database. Rows are written through outra() and read by the modules
// under test. Users have to be stored with registraUsuario() before entra() can place the users
// dataset on one of them and set Administrador, and both must be done before vx::ConfiguraMenu()
// is called.
class MenuModulos : public vx::teste::ModulosBanco {
protected:
    // These three are globals, so a value set by one test would still be there in the next. They
    // are reset before the base class takes down its own part.
    void TearDown() override
    {
        Administrador = false;
        PrefixoTitulo.clear();
        ModoGrade.clear();
        ModulosBanco::TearDown();
    }

    // The name is stored enciphered, and the same cipher text is the key of the ACESSO rows, so
    // the two tables match on it. An empty itens gives a user without rights.
    void registraUsuario(int codigo, const QString &nome, const QStringList &itens)
    {
        const QString usuario = Cripto(QStringLiteral("C"), nome, ChaveUsuario);
        outra().executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                        {codigo, usuario, Cripto(QStringLiteral("C"), QStringLiteral("123"), ChaveUsuario),
                         QStringLiteral("comum")});
        for (const QString &i : itens)
            outra().executa(QStringLiteral("insert into ACESSO (USUARIO, MENU) values (?, ?)"),
                            {usuario, AcessoMenu::cifraItem(i)});
    }

    // The login leaves the users dataset on the user's row.
    void entra(const QString &nome, bool administrador)
    {
        Administrador = administrador;
        db::DataSet *s = FModule->IBDSSenha;
        if (!s->active())
            s->open();
        // USUARIO holds cipher text, so the name is enciphered before the search. A failed ASSERT
        // leaves this helper but does not stop the test that called it.
        ASSERT_TRUE(s->locate(QStringLiteral("USUARIO"), {Cripto(QStringLiteral("C"), nome, ChaveUsuario)}));
    }
};


// Three logins on one menus object against the same settings row: a user with six rights, a second
// user with full access, then that second user with ordinary rights. The settings stay put, so the
// differences between the logins come from the rights.
TEST_F(MenuModulos, ConfiguraMenuLeControleEDireitosDoUsuario)
{
    outra().executa(QStringLiteral(
        "update CONTROLE set GRADE = 'Two', LOTE = 'Sim', NFE_USE = 'Sim', TIPOCOMISS = '002', "
        "PAPEDPCP = 'Não', PAPEDBAIXAEST = 'Sim'"));
    registraUsuario(2, QStringLiteral("MARIA"),
                    {QStringLiteral("MenuArquivo"), QStringLiteral("MenuCallPA"), QStringLiteral("MenuPAPedido"),
                     QStringLiteral("MenuPAPedidoCG"), QStringLiteral("MenuPAPedidoCGInc"),
                     QStringLiteral("MenuPAPedidoCGLote")});
    registraUsuario(3, QStringLiteral("JOSE"), {QStringLiteral("MenuOutros"), QStringLiteral("MenuOutrosEmpresa")});

    const ConfigMenu c = LeConfigMenu();
    EXPECT_EQ(c.Grade, QStringLiteral("Two"));
    EXPECT_EQ(c.Lote, QStringLiteral("Sim"));
    EXPECT_EQ(c.NFe_Use, QStringLiteral("Sim"));
    EXPECT_EQ(c.TipoComiss, QStringLiteral("002"));
    EXPECT_EQ(c.PAPedPCP, QStringLiteral("Não"));
    EXPECT_EQ(c.PAPedBaixaEst, QStringLiteral("Sim"));

    MenusPrincipais menus(GanchosDosModulos());
    entra(QStringLiteral("MARIA"), false);
    vx::ConfiguraMenu(menus);
    EXPECT_EQ(ModoGrade, QStringLiteral("Two"));
    EXPECT_EQ(menus.ModoGrade(), QStringLiteral("Two"));
    for (const char *n : {"MenuCallPA", "MenuPAPedidoCGInc", "MenuPAPedidoCGLote", "MenuLogoff", "Sair1"})
        EXPECT_TRUE(menus.alcancavel(QString::fromLatin1(n))) << n;
    // MenuPAPedidoInc is kept out by the grid mode as well as by the rights, whereas
    // MenuPAPedidoSGInc fits the grid mode and is hidden because it was not granted.
    for (const char *n : {"MenuOutros", "MenuOutrosEmpresa", "MenuPAPedidoInc", "MenuPAPedidoSGInc", "MenuCallMP"})
        EXPECT_FALSE(menus.alcancavel(QString::fromLatin1(n))) << n;
    // The rights dataset stays on the user's rows.
    EXPECT_TRUE(FModule->IBDSAcesso->active());
    // The first user's six rows; the two of the second user are filtered out.
    EXPECT_EQ(FModule->IBDSAcesso->recordCount(), 6);

    // The next login, with full access.
    entra(QStringLiteral("JOSE"), true);
    vx::ConfiguraMenu(menus);
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuOutrosUsuario")));
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuPAPedidoSGInc")));
    // Full access does not override the grid mode: with Two, the plain order item gives way to the
    // twins.
    EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuPAPedidoInc")));

    // An ordinary user: the other user's rights are not his.
    entra(QStringLiteral("JOSE"), false);
    vx::ConfiguraMenu(menus);
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuOutrosEmpresa")));
    EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuCallPA")));
    EXPECT_TRUE(msgs.vazio());
}

// Chooses an item whose form is replaced by an empty dialog and looks at the stock transaction
// twice, while the form is being created and after it has closed. It then enters and leaves an
// area and reads the caption each time.
TEST_F(MenuModulos, FormDoMenuFechaAsTransacoesEAreaMudaOTitulo)
{
    outra().executa(QStringLiteral("update EMPRESA set NOMEFANT = ?"), {QStringLiteral("CALÇADOS ÁGUIA")});
    PrefixoTitulo = QStringLiteral("Vorelix 4.0 Summit - ");
    Administrador = true;

    SubstituiRegistroForm s(QStringLiteral("TFBancoInc"));
    bool transacaoAbertaNoForm = false;
    // The factory runs when the menu opens the form, so it can record that the transaction is
    // still active at that point. Without this, the closed state found later could have come from
    // a step before the form.
    RegistraForm(QStringLiteral("TFBancoInc"), [&](QWidget *pai, const AjustesAbertura &) -> QDialog * {
        transacaoAbertaNoForm = FModulePA->IBDSPAEstoque->transacao()->ativa();
        return new QDialog(pai);
    });
    struct Fecha : ManipuladorModal {
        int executa(QDialog &) override { return QDialog::Rejected; }
        QString escolhe(const PedidoEscolha &) override { return QString(); }
    } fecha;
    // The handler is a local object, so the previous one is kept and put back once the item has
    // run.
    ManipuladorModal *anterior = InstalaManipuladorModal(&fecha);

    GanchosMenu g = GanchosDosModulos();
    QString titulo;
    g.defineTitulo = [&titulo](const QString &t) { titulo = t; };
    MenusPrincipais menus(g);
    menus.ConfiguraMenu(LeConfigMenu(), AcessoMenu::total());

    FModulePA->IBDSPAEstoque->open();
    ASSERT_TRUE(FModule->IBDSControle->active());
    menus.escolhe(QStringLiteral("MenuMDDocBanco"));
    InstalaManipuladorModal(anterior);
    EXPECT_TRUE(transacaoAbertaNoForm);
    EXPECT_FALSE(FModulePA->IBDSPAEstoque->active());
    EXPECT_FALSE(FModulePA->IBDSPAEstoque->transacao()->ativa());
    // The settings stay open for the whole run.
    EXPECT_TRUE(FModule->IBDSControle->active());

    // The area's name goes between PrefixoTitulo and the company's NOMEFANT, and MenuCloseMP takes
    // it out again.
    menus.escolhe(QStringLiteral("MenuCallMP"));
    EXPECT_EQ(titulo, QStringLiteral("Vorelix 4.0 Summit - Matéria Prima - CALÇADOS ÁGUIA"));
    menus.escolhe(QStringLiteral("MenuCloseMP"));
    EXPECT_EQ(titulo, QStringLiteral("Vorelix 4.0 Summit - CALÇADOS ÁGUIA"));
    EXPECT_TRUE(msgs.vazio());
}

// Runs the three minimum-stock items twice, first with no product that qualifies and then with
// rows on both sides of the limits. The reports are replaced by functions that note which products
// their dataset holds when they are called.
TEST_F(MenuModulos, EstoqueMinimoDasTresAreas)
{
    struct Visto {
        QString classe;
        QStringList produtos;
    };
    QList<Visto> vistos;
    std::vector<std::unique_ptr<SubstituiRegistroForm>> relatorios;
    const std::pair<const char *, db::DataSet *> areas[] = {
        {"TFRPAEstMin", FModulePA->IBDSPAEstoque},
        {"TFRMPEstMin", FModuleMP->IBDSMPEstoque},
        {"TFRMDEstMin", FModuleMD->IBDSMDEstoque},
    };
    for (const auto &[classe, ds] : areas) {
        const QString c = QString::fromLatin1(classe);
        relatorios.push_back(std::make_unique<SubstituiRegistroForm>(c));
        // c is copied because it ends with the turn of the loop, while vistos outlives the calls
        // and is taken by reference. The form ds = ds is needed because a structured binding
        // cannot be captured by its name before C++20.
        RegistraExecucao(c, [&vistos, c, ds = ds](QWidget *, const AjustesAbertura &) {
            Visto v{c, {}};
            // Keeps the order of the dataset, so the lists expected below check the sorting too:
            // BOTA is inserted after SAPATO and must come first.
            for (ds->first(); !ds->eof(); ds->next())
                v.produtos << ds->campo(QStringLiteral("PROD")).asString();
            vistos << v;
        });
    }
    int fechamentos = 0;
    GanchosMenu g = GanchosDosModulos();
    // Counts the calls in place of closing anything, to show at the end that a report, unlike a
    // form, does not ask for it.
    g.fechaTransacoes = [&fechamentos] { ++fechamentos; };
    MenusPrincipais menus(g);
    menus.ConfiguraMenu(ConfigMenu(), AcessoMenu::total());

    const char *const itens[] = {"MenuRelEstEstMin", "MenuMPRelEstEstMin", "MenuMDRelEstEstMin"};
    for (const char *item : itens) {
        SCOPED_TRACE(item);
        msgs.limpa();
        menus.escolhe(QString::fromLatin1(item));
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Informacao);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não localizado produto no estoque mínimo !"));
    }
    EXPECT_TRUE(vistos.isEmpty());
    for (const auto &a : areas)
        EXPECT_FALSE(a.second->active());

    // Finished product and raw material: every product with a minimum; miscellaneous
    // material: only those at or below it.  Deleted rows never.
    outra().executa(QStringLiteral("insert into Cor (Codigo, Tipo, Flag) values ('001', 'PRETO', 1)"));
    const QString insPA = QStringLiteral(
        "insert into PAEstoque (CodProd, CodCor, CodTipo, Prod, EstMin, Flag) values (?, ?, ?, ?, ?, ?)");
    outra().executa(insPA, {"P2", "001", "001", "SAPATO", 10, 1});
    outra().executa(insPA, {"P1", "001", "001", "BOTA", 5, 2});
    outra().executa(insPA, {"P3", "001", "001", "SEM MINIMO", 0, 1});
    outra().executa(insPA, {"P4", "001", "001", "EXCLUIDO", 5, 3});
    const QString insMP = QStringLiteral(
        "insert into MPEstoque (CodProd, CodCor, CodTipo, Prod, EstMin, Flag) values (?, ?, ?, ?, ?, ?)");
    outra().executa(insMP, {"M1", 1, 1, "COURO", 3, 1});
    const QString insMD = QStringLiteral(
        "insert into MDEstoque (CodProd, CodFornec, Prod, Quant, EstMin, Flag) values (?, ?, ?, ?, ?, ?)");
    outra().executa(insMD, {"D1", 1, "COLA", 2, 5, 1});
    // At the limit: 5 in stock against a minimum of 5 is reported. D3 with 9 is above it. D4 is
    // left out although 0 is not above 0, because a minimum of 0 counts as having none, and D5 is
    // left out by its Flag of 3.
    outra().executa(insMD, {"D2", 1, "LIXA", 5, 5, 1});
    outra().executa(insMD, {"D3", 1, "LINHA", 9, 5, 1});
    outra().executa(insMD, {"D4", 1, "FITA", 0, 0, 1});
    outra().executa(insMD, {"D5", 1, "PREGO", 1, 5, 3});

    msgs.limpa();
    for (const char *item : itens)
        menus.escolhe(QString::fromLatin1(item));
    EXPECT_TRUE(msgs.vazio());
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0].classe, QStringLiteral("TFRPAEstMin"));
    EXPECT_EQ(vistos[0].produtos, (QStringList{"BOTA", "SAPATO"}));
    EXPECT_EQ(vistos[1].produtos, QStringList{"COURO"});
    EXPECT_EQ(vistos[2].produtos, (QStringList{"COLA", "LIXA"}));
    for (const auto &a : areas)
        EXPECT_FALSE(a.second->active());
    // The reports leave the transactions as they are.
    EXPECT_EQ(fechamentos, 0);
}

} // namespace
