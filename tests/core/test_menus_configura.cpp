// What a user sees in the main menus after login: the rights first, then the settings row
// (grid mode, NF-e, commission type, lots, production orders).

#include "core/menus/menus_principais.h"
#include "core/usecundaria.h"
#include "support/qt_impressao.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// A case names the arguments up to the setting it is about and leaves the rest at their defaults,
// so the production-order cases have to spell out config("Não", "Não", "Não", "000", "Sim") to
// reach pcp. The parameters share one type, so a swapped pair still compiles and merely tests
// another setting.
ConfigMenu config(const char *grade, const char *lote = "Não", const char *nfe = "Não",
                  const char *comiss = "000", const char *pcp = "Não", const char *baixaEst = "Não")
{
    ConfigMenu c;
    // Read as UTF-8 because of the ã in "Não"; as Latin-1 it would become two characters and no
    // longer match.
    c.Grade = QString::fromUtf8(grade);
    c.Lote = QString::fromUtf8(lote);
    c.NFe_Use = QString::fromUtf8(nfe);
    c.TipoComiss = QString::fromUtf8(comiss);
    c.PAPedPCP = QString::fromUtf8(pcp);
    c.PAPedBaixaEst = QString::fromUtf8(baixaEst);
    return c;
}

QStringList lista(std::initializer_list<const char *> nomes)
{
    QStringList l;
    for (const char *n : nomes)
        l << QString::fromLatin1(n);
    return l;
}

// The submenus an ordinary user needs to reach the finished-product order items, the
// NF-e items and the commission items.
const QStringList caminhosPA = lista({
    "MenuPAPedido", "MenuPAPedidoConf", "MenuPAOutros", "MenuPAOutrosEscritFiscal",
    "MenuPAOutrosConfig", "MenuPARel", "MenuRelCl", "MenuRelFunc",
});

// One row of the table, filled by position, so the order of the fields matters. A row lists the
// items that tell its setting apart and not the whole menu: an item in neither list is not
// checked.
struct Caso {
    const char *titulo;
    ConfigMenu config;
    // When true, direitos is not read, and the rows with full access leave it as {}.
    bool todos;            // full access
    QStringList direitos;  // ordinary user: the items granted
    QStringList veem;      // reachable: visible with every submenu above
    QStringList naoVeem;   // not reachable
};

} // namespace

// Builds the menus anew for each row, applies settings and rights in one ConfiguraMenu call, then
// asks alcancavel() about the listed items. Ordinary users need the submenus granted along with
// the item: with NF-e in use, MenuPAOutrosCancNFe is seen when caminhosPA is granted and stays out
// of reach when it is the sole right.
TEST(MenuConfigura, TabelaDeConfiguracoesEDireitos)
{
    // Settings can go against the rights in both directions: with NF-e in use, MenuPAOutrosCancNFe
    // is seen without being granted, while MenuOutrosAIDF is granted and not seen. Commission 000
    // leaves the rights in force, so MenuOutrosConfigComissMet stays hidden from a user without
    // it. The separator MenuRelClN2 comes with MenuRelClMetaMes although no row grants it. The
    // items inside an area do not depend on the item that opens it: MenuLogoffMP is reachable in a
    // row where MenuCallMP is not.
    const Caso casos[] = {
        {"Grade Two: twin submenus, no plain items", config("Two"), true, {},
         lista({"MenuPAPedidoCG", "MenuPAPedidoCGInc", "MenuPAPedidoSG", "MenuPAPedidoSGExc",
                "MenuPAEstEntCGI", "MenuPAEstComposEntSNSG", "MenuPARelPedSGLP",
                "MenuPAOutrosPAEstCopiaCG", "MenuMPPedCGInc", "MenuMPEstEntSGI",
                "MenuMPOutrosMPEstExcCG", "MenuPAClienteConv", "MenuOutrosGrade", "MenuOutrosTam",
                "MenuMPOutrosTam", "MenuPAPedidoCGCD"}),
         lista({"MenuPAPedidoInc", "MenuPAPedidoExc", "MenuPAPedidoConfParc", "MenuPAPedidoLote",
                "MenuPAEstEntInc", "MenuPAEstComposEnt", "MenuPARelPedLP", "MenuPAOutrosPAEstExc1",
                "MenuMPPedidoInc", "MenuMPPedidoConfTot", "MenuMPEstEntInc",
                "MenuMPOutrosMPEstExc1", "MenuPAPedidoCGLote", "MenuOutrosCorGrade"})},
        {"Grade Sim: plain finished product, raw material only as twins", config("Sim"), true, {},
         lista({"MenuPAPedidoInc", "MenuPAPedidoConfCanc", "MenuPAEstSaidaInc", "MenuPAEstComposEnt",
                "MenuPAOutrosPAEstExc1", "MenuMPPedCG", "MenuMPPedSGConfParc", "MenuMPEstEntSGI",
                "MenuMPEstSaidaCGE", "MenuMPOutrosMPEstExcSG", "MenuOutrosGrade", "MenuOutrosTam",
                "MenuMPOutrosTam"}),
         lista({"MenuPAPedidoCG", "MenuPAPedidoSGInc", "MenuPAEstEntCG", "MenuPAEstComposEntSN",
                "MenuPARelPedCG", "MenuPAOutrosPAEstExc2", "MenuPAOutrosPedidoPCP2",
                "MenuMPPedidoInc", "MenuMPPedidoExc", "MenuMPPedidoConfParc", "MenuMPEstSaidaInc",
                "MenuMPEstEntExc", "MenuMPOutrosMPEstExc1", "MenuPAClienteConv",
                "MenuOutrosCorGrade"})},
        {"Grade Não: plain items everywhere, no grid items", config("Não"), true, {},
         lista({"MenuPAPedidoInc", "MenuPAEstEntExc", "MenuMPPedidoInc", "MenuMPEstEntInc",
                "MenuMPOutrosMPEstExc1", "MenuPAClienteConv", "MenuPAClienteConvUntoKg"}),
         lista({"MenuPAPedidoCG", "MenuPAPedidoSG", "MenuMPPedCG", "MenuMPPedSG", "MenuMPEstEntSG",
                "MenuMPOutrosMPEstExc2", "MenuOutrosGrade", "MenuOutrosTam", "MenuMPOutrosTam",
                "MenuOutrosCorGrade", "MenuPAPedidoLote"})},
        {"Grade empty counts as no grid", config(""), true, {},
         lista({"MenuPAPedidoInc", "MenuMPPedidoInc"}),
         lista({"MenuPAPedidoCG", "MenuMPPedCG", "MenuOutrosGrade"})},

        {"NF-e in use: NF-e items against the rights, AIDF items gone despite them",
         config("Não", "Não", "Sim"), false,
         lista({"MenuArquivo", "MenuOutros", "MenuOutrosEscritFiscal", "MenuOutrosAIDF",
                "MenuPAOutrosAIDF", "MenuOutrosDFEPrintConf", "MenuOutrosDFEPrint"}) + caminhosPA,
         lista({"MenuPAOutrosCancNFe", "MenuPAOutrosNFe_eMail", "MenuPAOutrosInutNFe",
                "MenuOutrosDFEPrint"}),
         lista({"MenuOutrosAIDF", "MenuPAOutrosAIDF", "MenuOutrosDFEPrintConf", "MenuPAOutrosCFOP"})},
        {"No NF-e: NF-e items gone despite the rights, AIDF items against them",
         config("Não", "Não", "Não"), false,
         lista({"MenuOutros", "MenuOutrosEscritFiscal", "MenuPAOutrosCancNFe",
                "MenuPAOutrosNFe_eMail", "MenuPAOutrosInutNFe"}) + caminhosPA,
         lista({"MenuOutrosAIDF", "MenuPAOutrosAIDF", "MenuOutrosDFEPrintConf"}),
         lista({"MenuPAOutrosCancNFe", "MenuPAOutrosNFe_eMail", "MenuPAOutrosInutNFe",
                "MenuOutrosDFEPrint"})},
        {"NF-e items need the submenus above them", config("Não", "Não", "Sim"), false,
         lista({"MenuPAOutrosCancNFe"}), {},
         lista({"MenuPAOutrosCancNFe", "MenuPAOutrosNFe_eMail"})},

        {"Commission 000: the rights alone", config("Não", "Não", "Não", "000"), false,
         caminhosPA + lista({"MenuRelClMetaMes", "MenuRelFuncComiss", "MenuRelFuncComiss2",
                             "MenuOutrosConfigComissCli", "MenuOutrosConfigComissVen"}),
         lista({"MenuRelClMetaMes", "MenuRelClN2", "MenuRelFuncComiss", "MenuRelFuncComiss2",
                "MenuOutrosConfigComissCli", "MenuOutrosConfigComissVen"}),
         lista({"MenuOutrosConfigComissMet", "MenuOutrosConfigComissVen2", "MenuRelClN1"})},
        {"Commission 000, full access: all five", config("Não", "Não", "Não", "000"), true, {},
         lista({"MenuRelClMetaMes", "MenuRelClN2", "MenuRelFuncComiss", "MenuOutrosConfigComissCli",
                "MenuOutrosConfigComissMet", "MenuOutrosConfigComissVen",
                "MenuOutrosConfigComissVen2"}),
         {}},
        {"Commission 002", config("Não", "Não", "Não", "002"), true, {},
         lista({"MenuRelClMetaMes", "MenuRelClN2", "MenuRelFuncComiss", "MenuOutrosConfigComissCli"}),
         lista({"MenuOutrosConfigComissMet", "MenuOutrosConfigComissVen",
                "MenuOutrosConfigComissVen2"})},
        {"Commission 102: no receipt commission, no month goal", config("Não", "Não", "Não", "102"),
         true, {}, lista({"MenuRelFuncComiss2", "MenuRelClMDir"}),
         lista({"MenuRelFuncComiss", "MenuRelClMetaMes", "MenuRelClN2", "MenuOutrosConfigComissCli",
                "MenuOutrosConfigComissMet", "MenuOutrosConfigComissVen",
                "MenuOutrosConfigComissVen2"})},
        {"Commission 104 and 105 hide the receipt commission", config("Não", "Não", "Não", "105"),
         true, {}, lista({"MenuRelFuncComiss2"}), lista({"MenuRelFuncComiss"})},
        {"Commission 201", config("Não", "Não", "Não", "201"), true, {},
         lista({"MenuOutrosConfigComissMet", "MenuRelFuncComiss"}),
         lista({"MenuOutrosConfigComissCli", "MenuOutrosConfigComissVen",
                "MenuOutrosConfigComissVen2", "MenuRelClMetaMes"})},
        {"Commission 401", config("Não", "Não", "Não", "401"), true, {},
         lista({"MenuOutrosConfigComissVen"}),
         lista({"MenuOutrosConfigComissMet", "MenuOutrosConfigComissVen2"})},
        {"Commission 402", config("Não", "Não", "Não", "402"), true, {},
         lista({"MenuOutrosConfigComissVen2"}),
         lista({"MenuOutrosConfigComissVen", "MenuOutrosConfigComissCli"})},
        {"Commission separator follows the month goal item, not the rights",
         config("Não", "Não", "Não", "002"), false, caminhosPA + lista({"MenuRelClMetaMes"}),
         lista({"MenuRelClMetaMes", "MenuRelClN2"}), lista({"MenuRelClN1"})},

        {"Lots on, grid Two", config("Two", "Sim"), true, {},
         lista({"MenuPAPedidoCGLote", "MenuPAPedidoSGLote", "MenuPAOutrosLoteCanc",
                "MenuOutrosCorGrade"}),
         lista({"MenuPAPedidoLote", "MenuPAOutrosPedidoPCP1", "MenuPAOutrosPedidoPCP2"})},
        {"Lots on, no grid", config("Não", "Sim"), true, {},
         lista({"MenuPAPedidoLote", "MenuPAOutrosLoteCanc"}),
         lista({"MenuOutrosCorGrade", "MenuPAPedidoCGLote"})},
        {"Lots off", config("Sim", "Não"), true, {}, {},
         lista({"MenuPAPedidoLote", "MenuPAOutrosLoteCanc", "MenuOutrosCorGrade"})},
        {"Confirmation taking the stock: no plain return", config("Two", "Não", "Não", "000", "Não", "Sim"),
         true, {}, lista({"MenuPAPedidoCGCD", "MenuPAPedidoSGCD"}), lista({"MenuPAPedidoConfDev"})},
        {"Confirmation taking the stock, plain menu", config("Não", "Não", "Não", "000", "Não", "Sim"),
         true, {}, lista({"MenuPAPedidoConfCanc"}), lista({"MenuPAPedidoConfDev"})},

        {"Production orders without lots", config("Não", "Não", "Não", "000", "Sim"), true, {},
         lista({"MenuPAOutrosPedidoPCP1"}), lista({"MenuPAOutrosPedidoPCP2"})},
        {"Production orders without lots, grid Two", config("Two", "Não", "Não", "000", "Sim"), true, {},
         lista({"MenuPAOutrosPedidoPCPCG", "MenuPAOutrosPedidoPCPSG"}), lista({"MenuPAOutrosPedidoPCP1"})},
        {"Production orders with lots: none", config("Não", "Sim", "Não", "000", "Sim"), true, {}, {},
         lista({"MenuPAOutrosPedidoPCP1", "MenuPAOutrosPedidoPCP2"})},
        {"Production orders not used", config("Não", "Não", "Não", "000", "Não"), true, {}, {},
         lista({"MenuPAOutrosPedidoPCP1"})},

        {"Only the order entry item: help, logoff and exit", config("Não"), false,
         lista({"MenuPAPedidoInc"}),
         lista({"MenuAjuda", "MenuAjudaTopicos", "MenuAjudaSobre", "MenuArquivo", "MenuLogoff", "Sair1"}),
         lista({"MenuCallPA", "MenuCallMP", "MenuArquivoN1", "MenuPAPedidoInc", "MenuPAAjudaSobre"})},
        {"One area granted without its order menu: the way out of every menu is there", config("Não"), false,
         lista({"MenuArquivo", "MenuCallPA", "MenuPACliente", "MenuPAClientePJ", "MenuPAClientePJInc"}),
         lista({"MenuArquivo", "MenuLogoff", "Sair1", "MenuCallPA", "MenuPAClientePJInc", "MenuPAPedido",
                "MenuLogoffPA", "MenuClosePA", "MenuLogoffMP", "MenuCloseMP", "MenuLogoffMD",
                "MenuCloseMD"}),
         lista({"MenuCallMP", "MenuCallMD", "MenuPAPedidoInc", "MenuPAPedidoN1", "MenuPAClientePF",
                "MenuOutros"})},
        {"Order entry with every level above it", config("Não"), false,
         lista({"MenuArquivo", "MenuCallPA", "MenuPAPedido", "MenuPAPedidoInc"}),
         lista({"MenuCallPA", "MenuPAPedidoInc", "MenuLogoff", "Sair1", "MenuAjudaSobre", "MenuLogoffPA",
                "MenuClosePA"}),
         lista({"MenuArquivoN1", "MenuCallMP", "MenuPAPedidoExc", "MenuPAPedidoN1"})},
        {"Full access: every item, separators too", config("Não", "Sim"), true, {},
         lista({"MenuArquivoN1", "MenuPAPedidoN1", "MenuMDRelEstN1", "MenuOutrosUsuario",
                "MenuMDSobre", "MenuRelEFLvApura"}),
         {}},
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        // A new object per row keeps the visibility left by one configuration out of the next.
        // Going from one login to another on the same object is covered by
        // CadaLoginRefazOsDireitos.
        MenusPrincipais menus;
        menus.ConfiguraMenu(c.config, c.todos ? AcessoMenu::total() : AcessoMenu::deNomes(c.direitos));
        // The mode is kept as given: the row with an empty Grade expects an empty mode back,
        // although it shows the plain items just as "Não" does.
        EXPECT_EQ(menus.ModoGrade(), c.config.Grade);
        for (const QString &n : c.veem) {
            // ASSERT ends the whole test at a name the menus do not have, while the EXPECT after
            // it lets the remaining items of the row be checked.
            ASSERT_NE(menus.item(n), nullptr) << n.toStdString();
            EXPECT_TRUE(menus.alcancavel(n)) << n.toStdString() << " should be seen";
        }
        for (const QString &n : c.naoVeem) {
            // Without this lookup a misspelled name in naoVeem could pass as a hidden item.
            ASSERT_NE(menus.item(n), nullptr) << n.toStdString();
            EXPECT_FALSE(menus.alcancavel(n)) << n.toStdString() << " should not be seen";
        }
    }
}

// MenuOutrosCorGrade needs three things together: the user's right, a Grade of Sim or Two, and
// Lote Sim. The table above tries the settings with full access; here the rights are those of an
// ordinary user, so the right itself can be varied.
TEST(MenuConfigura, CorCompostaSoComDireitoGradeELote)
{
    struct Linha {
        bool direito;
        const char *grade;
        const char *lote;
        bool visivel;
    };
    // The first two rows are the ones that show the item. Each later row takes exactly one
    // condition away from them, first the grid, then the lots, then the right, so a failing row
    // points at the condition that was ignored.
    const Linha linhas[] = {
        {true, "Sim", "Sim", true},   {true, "Two", "Sim", true},   {true, "Não", "Sim", false},
        {true, "Sim", "Não", false},  {true, "Two", "Não", false},  {false, "Sim", "Sim", false},
        {false, "Two", "Sim", false},
    };
    // Both submenus are granted in each row, so a hidden item cannot be put down to a closed
    // parent. MenuCallPA is not among them, and the item is still expected to be reachable.
    const QStringList caminho = lista({"MenuPAOutros", "MenuPAOutrosConfig"});
    for (const Linha &l : linhas) {
        // The std::string has to come first: the conditional gives a const char pointer, and two
        // of those cannot be joined with +.
        SCOPED_TRACE(std::string(l.direito ? "with" : "without") + " right, Grade " + l.grade
                     + ", Lote " + l.lote);
        MenusPrincipais menus;
        QStringList direitos = caminho;
        if (l.direito)
            direitos << QStringLiteral("MenuOutrosCorGrade");
        menus.ConfiguraMenu(config(l.grade, l.lote), AcessoMenu::deNomes(direitos));
        EXPECT_EQ(menus.alcancavel(QStringLiteral("MenuOutrosCorGrade")), l.visivel);
    }
}

// Follows a right from its stored text to permite(). cifraItem() gives the text a row must hold,
// deCifrados() builds the rights from such texts, and deNomes() builds them from plain names that
// it enciphers first. The last part covers the items that need no row.
TEST(MenuConfigura, DireitosComparadosCifradosSemCaixa)
{
    // The rights table holds the enciphered upper-case name; the comparison ignores the
    // letter case of the stored text.
    const QString cifrado = Cripto(QStringLiteral("C"), QStringLiteral("MENUPAPEDIDO"), ChaveUsuario);
    // Without this, the equality below would also hold if both calls gave back nothing.
    ASSERT_FALSE(cifrado.isEmpty());
    EXPECT_EQ(AcessoMenu::cifraItem(QStringLiteral("MenuPAPedido")), cifrado);

    // The lower-case copy stands for a stored text whose letter case differs, and "lixo" for a row
    // that matches no item; such a row must not disturb the others.
    const AcessoMenu a = AcessoMenu::deCifrados({cifrado.toLower(), QStringLiteral("lixo")});
    EXPECT_TRUE(a.permite(QStringLiteral("MenuPAPedido")));
    // MenuPAPedido is the beginning of this name, so the check also shows that a right counts for
    // the whole name and does not extend to the items below a submenu.
    EXPECT_FALSE(a.permite(QStringLiteral("MenuPAPedidoInc")));
    // A row holding the plain name is no right.
    EXPECT_FALSE(AcessoMenu::deCifrados({QStringLiteral("MENUPAPEDIDOINC")})
                     .permite(QStringLiteral("MenuPAPedidoInc")));
    // Names given in any case are enciphered in upper case.
    EXPECT_TRUE(AcessoMenu::deNomes({QStringLiteral("menupapedidoinc")}).permite(QStringLiteral("MenuPAPedidoInc")));

    // Logoff, exit and help of the general menu hold even without their rows.
    const AcessoMenu nenhum;
    for (const QString &n : ItensSempreLiberados())
        EXPECT_TRUE(nenhum.permite(n)) << n.toStdString();
    // MenuArquivo has no free pass here, yet the table above expects it to be seen when
    // MenuPAPedidoInc is the sole right. A submenu can therefore be shown without a right of its
    // own, and permite() alone does not tell what is visible.
    EXPECT_FALSE(nenhum.permite(QStringLiteral("MenuArquivo")));
    // Compared as a complete list, so an item added to those free of rights, or a changed order,
    // fails here.
    EXPECT_EQ(ItensSempreLiberados(), lista({"MenuLogoff", "Sair1", "MenuAjuda", "MenuAjudaTopicos",
                                             "MenuAjudaSobre"}));
}

// Calls ConfiguraMenu three times on one object, as successive logins do. The outcome must depend
// on the latest settings and rights and not on what an earlier call showed or hid.
TEST(MenuConfigura, CadaLoginRefazOsDireitos)
{
    MenusPrincipais menus;
    menus.ConfiguraMenu(config("Sim"), AcessoMenu::total());
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuOutrosUsuario")));
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuPAPedidoInc")));

    // Another user logs in: what the first one saw goes.
    menus.ConfiguraMenu(config("Two"), AcessoMenu::deNomes(lista({"MenuOutros", "MenuOutrosEmpresa"})));
    EXPECT_EQ(menus.ModoGrade(), QStringLiteral("Two"));
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuOutrosEmpresa")));
    EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuOutrosUsuario")));
    EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuCallPA")));
    // Grade Two shows this twin to a user with full access; here it stays hidden because neither
    // the item nor its submenus are granted.
    EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuPAPedidoCGInc")));
    // The way out stays, whatever the rights.
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("Sair1")));

    // And back to full access: the twin submenus the settings show, nothing hidden by the
    // previous user.
    menus.ConfiguraMenu(config("Two"), AcessoMenu::total());
    // Grade is Two both in this call and in the one before, so the rights are the sole change.
    // Code that hid items for one user and did not show them again for the next would fail here.
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuPAPedidoCGInc")));
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuOutrosUsuario")));
}
