// The four main menus as built: their items, names, captions, shortcuts and hints, the
// items disabled until their form is registered, and the item list of the users form.

#include "core/menus/menus_principais.h"
#include "core/menus/onde_cadastrar.h"
#include "core/menus/registro_formularios.h"
#include "support/qt_impressao.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vx;

namespace {

// Every action under a menu bar, parent before children, in order; with its level.
void percorre(const QList<QAction *> &acoes, int nivel, QList<QPair<QAction *, int>> &saida)
{
    // Depth first: an action is appended before the ones under it, so the list has the order a
    // reader sees going down the menus. The tests that compare whole lists of names rely on that
    // order.
    for (QAction *a : acoes) {
        saida.append({a, nivel});
        // Only an action that opens a submenu has a menu; plain items and separators give null
        // here and end the descent.
        if (QMenu *m = a->menu())
            percorre(m->actions(), nivel + 1, saida);
    }
}

// The entries on the bar itself are level 1 and each submenu adds one. Separators are in the list
// too, so a caller that wants only real items has to skip them.
QList<QPair<QAction *, int>> itensDe(QMenuBar *barra)
{
    QList<QPair<QAction *, int>> r;
    percorre(barra->actions(), 1, r);
    return r;
}

// Builds the path from the objects' parents instead of from the menus' action lists, for example
// "MenuPrincipal>MenuArquivo>MenuCallPA". It therefore also checks that each action belongs to the
// menu it is shown in.
QString caminho(QAction *a)
{
    // The names of the submenus above the item, outermost first, and the item's own.
    QStringList nomes{a->objectName()};
    // An action that opens a submenu starts from that submenu's parent, a plain one from its own
    // parent. Starting at the submenu itself would put it in the path as well as the action that
    // opens it.
    for (QObject *o = a->menu() ? a->menu()->parent() : a->parent(); o; o = o->parent()) {
        if (auto *m = qobject_cast<QMenu *>(o))
            nomes.prepend(m->objectName());
        // The bar is the outermost name of the path, so the climb ends here and the widgets that
        // hold the bar are not looked at.
        if (qobject_cast<QMenuBar *>(o)) {
            nomes.prepend(o->objectName());
            break;
        }
    }
    return nomes.join(QLatin1Char('>'));
}

} // namespace

// Walks each bar whole and compares it with fixed totals, so an item added, dropped or moved to
// another bar shows up even when no other test names it. The same totals are used by the test of
// the item list, and the two have to be changed together.
TEST(MenuArvore, QuantidadeDeItensEEntradasDeCadaBarra)
{
    MenusPrincipais menus;
    struct Caso {
        QMenuBar *barra;
        const char *nome;
        // Counts every action at every level, separators included: the 71 of the general menu hold
        // its 11 separators.
        int itens;
        int separadores;
        QStringList entradas;
    };
    const Caso casos[] = {
        {menus.MenuPrincipal(), "MenuPrincipal", 71, 11,
         {"&Arquivo", "&Outros", "Aj&uda"}},
        {menus.MenuPA(), "MenuPA", 201, 23,
         {"&Pedido", "&Documento", "&Estoque", "&Cliente", "&Funcionário", "&Relatório", "&Outros",
          "Aj&uda"}},
        {menus.MenuMP(), "MenuMP", 97, 8,
         {"&Pedido", "&Documento", "&Estoque", "&Fornecedor", "&Relatório", "&Outros", "Aj&uda"}},
        {menus.MenuMD(), "MenuMD", 55, 6,
         {"Estoque", "&Documento", "&Fornecedor", "Relatório", "&Outros", "Aj&uda"}},
    };
    // Kept outside the loop so that a name repeated in two different bars is caught too. The
    // lookup by name takes no bar, so it needs names that are unique over the four.
    QSet<QString> todos;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.barra->objectName(), QString::fromLatin1(c.nome));
        const auto itens = itensDe(c.barra);
        EXPECT_EQ(itens.size(), c.itens);
        int separadores = 0, maisFundo = 0;
        for (const auto &[a, nivel] : itens) {
            separadores += a->isSeparator();
            // The bar's entries count as 1. MenuRelEFLvApura is at 5: MenuOutros,
            // MenuOutrosEscritFiscal, MenuRelEscritFiscal, MenuRelEF, then the item.
            maisFundo = std::max(maisFundo, nivel);
            EXPECT_FALSE(a->objectName().isEmpty());
            EXPECT_FALSE(todos.contains(a->objectName())) << "repeated " << a->objectName().toStdString();
            todos.insert(a->objectName());
            // Compares pointers: the lookup must give the very action that is in the bar, not
            // another one with the same name.
            EXPECT_EQ(menus.item(a->objectName()), a);
        }
        EXPECT_EQ(separadores, c.separadores);
        EXPECT_LE(maisFundo, 5);
        QStringList entradas;
        for (QAction *a : c.barra->actions())
            entradas << a->text();
        EXPECT_EQ(entradas, c.entradas);
    }
}

// A sample of items from the four bars, some nested deep, each checked for place, caption,
// shortcut and hint. The path in the table is both the key to find the item and the expected
// place.
TEST(MenuArvore, ItensConferidosUmAUm)
{
    MenusPrincipais menus;
    struct Caso {
        const char *caminho;  // bar > submenus > item
        const char *titulo;
        const char *atalho;
        const char *dica;
    };
    const Caso casos[] = {
        {"MenuPrincipal>MenuArquivo>MenuCallPA", "&Produto Acabado...", "Ctrl+P",
         "Acessa menu de produto acabado"},
        {"MenuPrincipal>MenuArquivo>MenuCallMD", "Material &Diverso...", "Ctrl+D",
         "Acessa menu de material diverso"},
        {"MenuPrincipal>MenuArquivo>Sair1", "Sai&r", "Alt+X", "Fecha o Programa"},
        {"MenuPrincipal>MenuOutros>MenuOutrosEscritFiscal>MenuOutrosEscritFiscalSISIF",
         "Criar Arquivo do \"&SISIF.TXT\"...", "", "Gera o arquivo magnético para validação"},
        {"MenuPrincipal>MenuOutros>MenuOutrosEscritFiscal>MenuRelEscritFiscal>MenuRelEF>MenuRelEFLvApura",
         "Livro de &Apuração...", "", "Livro de registro da apuração"},
        {"MenuPrincipal>MenuOutros>MenuOutrosBackup", "&Backup...", "",
         "Cria uma copia de segurança dos dados armazenados"},
        {"MenuPrincipal>MenuAjuda>MenuAjudaSobre", "&Sobre...", "", "Informações sobre o sistema"},
        {"MenuPA>MenuPAPedido>MenuClosePA", "Sai&r do Produto Acabado", "Alt+X",
         "Volta ao menu principal"},
        {"MenuPA>MenuPAPedido>MenuPAPedidoCG>MenuPAPedidoCGC>MenuPAPedidoCGCD",
         "&Devolver Confirmado...", "", "Devolve item do pedido confirmado"},
        {"MenuPA>MenuPACliente>MenuPAClienteConv>MenuPAClienteConvM2toKg", "&M² para Kg...", "",
         "Converte metro quadrado em quilograma"},
        {"MenuPA>MenuPARel>MenuRelFunc", "&Funcionário", "", "Relatório dos Funcionários ( Tela )"},
        {"MenuPA>MenuPAOutros>MenuPAOutrosPedidoPCP2>MenuPAOutrosPedidoPCPSG", "&Sem Grade...", "",
         "Inclui/Altera pedido para PCP sem grade"},
        {"MenuMP>MenuMPPedido>MenuCloseMP", "Sai&r da Matéria Prima", "Alt+X",
         "Volta ao menu principal"},
        {"MenuMP>MenuMPEstFornec>MenuMPFornecF>MenuMPFornecJAlt", "&Alterar...", "",
         "Altera/Exclui dados do fornecedor pessoa física"},
        {"MenuMP>MenuMPAjuda>MenuMPAjudaTop", "&Tópicos...", "", "Ajuda ao Usuário"},
        {"MenuMD>MenuMDEst>MenuCloseMD", "Sai&r do Material Diversos", "Alt+X",
         "Volta ao menu principal"},
        {"MenuMD>MenuOutrosMD>MenuOutrosMDPrintECh", "Listar C&heque Emitido...", "",
         "Lista cheques emitidos já cadastrado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caminho);
        // The last piece of the path is the item's own name: "MenuPrincipal>MenuArquivo>Sair1"
        // gives "Sair1".
        const QString nome = QString::fromUtf8(c.caminho).section(QLatin1Char('>'), -1);
        QAction *a = menus.item(nome);
        // Stops the test here, since the checks that follow use the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(caminho(a), QString::fromUtf8(c.caminho));
        EXPECT_EQ(a->text(), QString::fromUtf8(c.titulo));
        // An empty text in the table makes an empty key sequence, which is what an action without
        // a shortcut has, so those cases also check that none was set.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.atalho)));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.dica));
    }

    // Separators are named items too.
    QAction *sep = menus.item(QStringLiteral("MenuArquivoN1"));
    ASSERT_NE(sep, nullptr);
    EXPECT_TRUE(sep->isSeparator());
    EXPECT_EQ(caminho(sep), QStringLiteral("MenuPrincipal>MenuArquivo>MenuArquivoN1"));

    // Only the area switches and the exits have shortcuts.
    QStringList comAtalho;
    for (QMenuBar *b : menus.menus())
        for (const auto &p : itensDe(b))
            if (!p.first->shortcut().isEmpty())
                comAtalho << p.first->objectName();
    // The order matters: it is the order of the bars and, inside each, of the walk from top to
    // bottom. The three area switches come before Sair1 because they stand above it in
    // MenuArquivo.
    EXPECT_EQ(comAtalho, (QStringList{"MenuCallPA", "MenuCallMP", "MenuCallMD", "Sair1", "MenuClosePA",
                                      "MenuCloseMP", "MenuCloseMD"}));
}

TEST(MenuArvore, ItemSemFormRegistradoFicaDesabilitado)
{
    // Takes the form out of the registry for the length of the test and puts back what was there
    // at the end. It has to come before the menus are made, so that they are built with the form
    // missing. It also keeps the functions registered below, which refer to local variables, from
    // staying registered after the test.
    SubstituiRegistroForm semCliente(QStringLiteral("TFCLPJInc"));
    SubstituiRegistroForm semSobre(QStringLiteral("TFSobre"));
    int feitos = 0;
    MenusPrincipais menus;
    QAction *inc = menus.item(QStringLiteral("MenuPAClientePJInc"));
    QAction *sobre = menus.item(QStringLiteral("MenuMDSobre"));
    EXPECT_FALSE(inc->isEnabled());
    EXPECT_FALSE(sobre->isEnabled());
    // Items that open no form are always enabled, and so are the submenus holding them.
    for (const char *n : {"MenuCallPA", "MenuLogoff", "Sair1", "MenuAjudaTopicos", "MenuClosePA", "MenuArquivo",
                          "MenuPAPedido", "MenuAjuda"})
        EXPECT_TRUE(menus.item(QString::fromLatin1(n))->isEnabled()) << n;

    // A disabled item does nothing when chosen.
    menus.escolhe(QStringLiteral("MenuPAClientePJInc"));
    EXPECT_EQ(feitos, 0);

    // Registering the form enables the item, without rebuilding the menus.
    RegistraForm(QStringLiteral("TFCLPJInc"), [&feitos](QWidget *, const AjustesAbertura &) -> QDialog * {
        // Counts the calls and returns no dialog, so the test can see that the item reached its
        // form without a window opening.
        ++feitos;
        return nullptr;
    });
    menus.escolhe(QStringLiteral("MenuPAClientePJInc"));
    // The item was last seen disabled and nothing refreshed it in between, so a count of 1 means
    // that choosing an item looks at the registry again before deciding whether it may run.
    EXPECT_EQ(feitos, 1);
    EXPECT_TRUE(inc->isEnabled());

    QDialog unico;
    RegistraFormUnico(QStringLiteral("TFSobre"), [&unico] { return &unico; });
    // Nothing is chosen here, so the refresh is asked for by hand; registering a form does not by
    // itself call the menus.
    menus.atualizaHabilitados();
    EXPECT_TRUE(sobre->isEnabled());

    RemoveRegistroForm(QStringLiteral("TFCLPJInc"));
    menus.escolhe(QStringLiteral("MenuPAClientePJInc"));
    // Still 1: the item was enabled until the removal, and choosing it must notice that the form
    // has gone instead of going by the old state.
    EXPECT_EQ(feitos, 1);
    EXPECT_FALSE(inc->isEnabled());
}

// The general menu is made with the menus, the three area menus when something first asks
// for them: made then, they show what they would have shown made at once (forms registered
// meanwhile, the rights applied before them), and the general menu stays on.
TEST(MenuArvore, AreasFeitasAoPrimeiroPedidoComoSeFeitasJuntas)
{
    // Outside both blocks, so it covers the two sets of menus made below and restores the earlier
    // registration after both are gone.
    SubstituiRegistroForm semCliente(QStringLiteral("TFCLPJInc"));
    auto nenhum = [](QWidget *, const AjustesAbertura &) -> QDialog * { return nullptr; };
    // Counts the bars that exist under the panel without asking the menus for one, because asking
    // for an area's bar or item is what makes them.
    auto barras = [](const MenusPrincipais &m) { return m.painel()->findChildren<QMenuBar *>().size(); };
    {
        MenusPrincipais menus;
        EXPECT_EQ(barras(menus), 1);
        EXPECT_EQ(menus.menuAtual(), menus.MenuPrincipal());
        RegistraForm(QStringLiteral("TFCLPJInc"), nenhum);
        // The first request for an area's item. It makes all three area bars, not just the one
        // holding the item, which is why the count goes from 1 to 4.
        QAction *inc = menus.item(QStringLiteral("MenuPAClientePJInc"));
        ASSERT_NE(inc, nullptr);
        EXPECT_EQ(barras(menus), 4);
        EXPECT_TRUE(inc->isEnabled());
        EXPECT_TRUE(menus.item(QStringLiteral("MenuPAClientePJ"))->isEnabled());
        // Making the areas must not switch to one of them: the current menu is still the general
        // one.
        EXPECT_EQ(menus.menuAtual(), menus.MenuPrincipal());
        // The second block must start without the form, and the guard above only acts at the end
        // of the test.
        RemoveRegistroForm(QStringLiteral("TFCLPJInc"));
    }
    {
        // Rights given before any area menu was made reach their items.
        MenusPrincipais menus;
        menus.AplicaAcessoMenu(AcessoMenu::deNomes({QStringLiteral("MenuArquivo"), QStringLiteral("MenuCallPA"),
                                                    QStringLiteral("MenuPACliente"), QStringLiteral("MenuPAClientePJ"),
                                                    QStringLiteral("MenuPAClientePJAlt")}));
        // Nothing else has asked for an area, so applying the rights is itself enough to make the
        // three bars.
        EXPECT_EQ(barras(menus), 4);
        EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuPAClientePJAlt")));
        // Its submenus are both in the list of rights but the item is not: the right to a submenu
        // does not bring its items along.
        EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuPAClientePJInc")));
        EXPECT_FALSE(menus.alcancavel(QStringLiteral("MenuMPEst")));
        // The ways out of every area stay in sight.
        for (const char *n : {"MenuLogoffPA", "MenuClosePA", "MenuLogoffMP", "MenuCloseMD"})
            EXPECT_TRUE(menus.alcancavel(QString::fromLatin1(n))) << n;
    }
}

TEST(MenuArvore, SubmenuSemItemHabilitadoFicaDesabilitado)
{
    // The legal-person client submenu holds two forms; the client submenu holds it, the
    // natural-person submenu, the conversion submenu and the client-type form.
    const char *formsCliente[] = {"TFCLPJInc", "TFCLPJAlt", "TFClPFInc", "TFClPFAlt",
                                  "TFClM2toKg", "TFClUntoKg", "TFClTipo"};
    // The guards are kept in a vector so that they last until the end of the test; a guard local
    // to the loop would put its form back at the end of each pass.
    std::vector<std::unique_ptr<SubstituiRegistroForm>> semForms;
    for (const char *c : formsCliente)
        semForms.push_back(std::make_unique<SubstituiRegistroForm>(QString::fromLatin1(c)));
    auto nenhum = [](QWidget *, const AjustesAbertura &) -> QDialog * { return nullptr; };

    MenusPrincipais menus;
    // Asks only whether the action is enabled. The name has to exist, since the result of the
    // lookup is used without a check.
    auto habilitado = [&menus](const char *n) { return menus.item(QString::fromLatin1(n))->isEnabled(); };
    EXPECT_FALSE(habilitado("MenuPAClientePJ"));
    EXPECT_FALSE(habilitado("MenuPAClientePF"));
    EXPECT_FALSE(habilitado("MenuPAClienteConv"));
    // Disabled from the bottom up: the nested submenus have nothing enabled, so the one that holds
    // them has nothing either.
    EXPECT_FALSE(habilitado("MenuPACliente"));

    // One form under a nested submenu enables it and every submenu above it, nothing else.
    RegistraForm(QStringLiteral("TFCLPJAlt"), nenhum);
    // The submenus are worked out again only when the menus are refreshed, so without this call
    // the checks below would still see the state from before the registration.
    menus.atualizaHabilitados();
    EXPECT_TRUE(habilitado("MenuPAClientePJ"));
    EXPECT_TRUE(habilitado("MenuPACliente"));
    EXPECT_FALSE(habilitado("MenuPAClientePF"));
    EXPECT_FALSE(habilitado("MenuPAClienteConv"));

    // An enabled item the rights hide does not count.
    menus.ConfiguraMenu(ConfigMenu{QStringLiteral("Não"), {}, {}, {}, {}, {}},
                        AcessoMenu::deNomes({QStringLiteral("MenuCallPA"), QStringLiteral("MenuPACliente"),
                                             QStringLiteral("MenuPAClientePJ"),
                                             QStringLiteral("MenuPAClientePJInc")}));
    // The two conditions miss each other: MenuPAClientePJAlt has its form but no right,
    // MenuPAClientePJInc has the right but no form. No item is both shown and enabled, so the
    // submenu and the one above it are disabled.
    EXPECT_FALSE(habilitado("MenuPAClientePJ"));
    EXPECT_FALSE(habilitado("MenuPACliente"));

    // A form registered later enables its submenus when a menu opens, as items are.
    RegistraForm(QStringLiteral("TFCLPJInc"), nenhum);
    // Choosing an entry of another branch is enough to refresh the whole tree. MenuPAClientePJInc
    // now has both the right and the form, so its two submenus come back.
    menus.escolhe(QStringLiteral("MenuArquivo"));
    EXPECT_TRUE(habilitado("MenuPAClientePJ"));
    EXPECT_TRUE(habilitado("MenuPACliente"));
}

// Checks the guard that the other tests here lean on: inside its scope the name is free and may be
// registered as something else, and afterwards the earlier kind, accepted settings and function
// are all back.
TEST(MenuArvore, RegistroSubstituidoVoltaAoAnterior)
{
    int anterior = 0;
    RegistraForm(QStringLiteral("TFTesteRegistro"), [&anterior](QWidget *, const AjustesAbertura &) -> QDialog * {
        ++anterior;
        return nullptr;
    }, AceitaGrade);
    {
        SubstituiRegistroForm s(QStringLiteral("TFTesteRegistro"));
        EXPECT_FALSE(FormRegistrado(QStringLiteral("TFTesteRegistro")));
        // Registered as another kind on purpose, so that a restore that forgot the kind would be
        // seen after the block.
        RegistraExecucao(QStringLiteral("TFTesteRegistro"), [](QWidget *, const AjustesAbertura &) {});
        EXPECT_EQ(TipoRegistroDoForm(QStringLiteral("TFTesteRegistro")), TipoRegistro::Execucao);
    }
    EXPECT_EQ(TipoRegistroDoForm(QStringLiteral("TFTesteRegistro")), TipoRegistro::Form);
    EXPECT_EQ(AjustesAceitos(QStringLiteral("TFTesteRegistro")), unsigned(AceitaGrade));
    // Calls the restored function itself: the kind and the settings could be right with the wrong
    // function behind them, and only the first one raises the counter.
    FabricaDoForm(QStringLiteral("TFTesteRegistro"))(nullptr, {});
    EXPECT_EQ(anterior, 1);
    // No guard covers this first registration, so it is removed by hand; its function refers to a
    // local variable and must not stay in the registry.
    RemoveRegistroForm(QStringLiteral("TFTesteRegistro"));
    EXPECT_FALSE(FormRegistrado(QStringLiteral("TFTesteRegistro")));
}

// A menu item may open its form with a setting, and a form registered without accepting that
// setting is reported as "item: form". The three forms cover a combination of settings, another
// single setting, and none.
TEST(MenuArvore, RegistroQueNaoAceitaOAjusteDoItem)
{
    SubstituiRegistroForm pedido(QStringLiteral("TFPAPedInc"));
    SubstituiRegistroForm impressao(QStringLiteral("TFPADFPrint"));
    SubstituiRegistroForm cliente(QStringLiteral("TFCLPJInc"));
    auto nada = [](QWidget *, const AjustesAbertura &) -> QDialog * { return nullptr; };
    // The report covers the whole registry, so only the lines of the three forms of this test are
    // kept; other forms cannot change the result.
    auto incompletos = [] {
        QStringList r;
        for (const QString &s : RegistrosIncompletos())
            if (s.endsWith(QLatin1String("TFPAPedInc")) || s.endsWith(QLatin1String("TFPADFPrint"))
                || s.endsWith(QLatin1String("TFCLPJInc")))
                r << s;
        return r;
    };
    // Order entry is a grid twin that also takes the commission type.
    RegistraForm(QStringLiteral("TFPAPedInc"), nada, AceitaGrade);
    RegistraForm(QStringLiteral("TFPADFPrint"), nada, AceitaModoImpressao);
    // Registered with no accepted settings and absent from both results: its item passes none, so
    // there is nothing to report.
    RegistraForm(QStringLiteral("TFCLPJInc"), nada);
    EXPECT_EQ(incompletos(), (QStringList{"MenuPAPedidoInc: TFPAPedInc", "MenuPAPedidoCGInc: TFPAPedInc",
                                          "MenuPAPedidoSGInc: TFPAPedInc"}));
    // The accepted settings are bits joined with "or". With both bits the three order items are no
    // longer reported, while AceitaGrade alone was not enough.
    RegistraForm(QStringLiteral("TFPAPedInc"), nada, AceitaGrade | AceitaTipoComiss);
    // Registering again replaces what was accepted before. This form now takes one setting, but
    // not the one its items pass, so three print items appear in the report.
    RegistraForm(QStringLiteral("TFPADFPrint"), nada, AceitaGrade);
    EXPECT_EQ(incompletos(), (QStringList{"MenuOutrosDFEPrint: TFPADFPrint", "MenuPAOutrosCancNFe: TFPADFPrint",
                                          "MenuPAOutrosNFe_eMail: TFPADFPrint"}));
}

TEST(MenuListaItens, LinhasIndentadasENomesParalelos)
{
    const ListaItensMenu lista = LeListaItensMenu();
    // The two lists are read by the same index below, so a difference in length ends the test at
    // once.
    ASSERT_EQ(lista.linhas.size(), lista.nomes.size());
    // Every item but the 48 separators, the four menus in order.
    EXPECT_EQ(lista.linhas.size(), 71 + 201 + 97 + 55 - 48);

    // An entry of the bar is its bare caption. Below it come two spaces for each level under the
    // first, then a colon and two spaces: level 2 starts with two spaces, level 3 with four. The
    // accelerator marks are gone, so "&Arquivo" reads "Arquivo".
    const QStringList primeiras = {
        "Arquivo",
        "  :  Produto Acabado...",
        "  :  Matéria Prima...",
        "  :  Material Diverso...",
        "  :  Efetuar Logoff de Usuário...",
        "  :  Sair",
        "Outros",
        "  :  Escrituração Fiscal",
        "    :  Conhecimento de Transporte...",
    };
    const QStringList nomes = {
        "MenuArquivo", "MenuCallPA", "MenuCallMP", "MenuCallMD", "MenuLogoff", "Sair1",
        "MenuOutros", "MenuOutrosEscritFiscal", "MenuOutrosTransp",
    };
    EXPECT_EQ(lista.linhas.mid(0, primeiras.size()), primeiras);
    EXPECT_EQ(lista.nomes.mid(0, nomes.size()), nomes);

    // Finds the line through the parallel list of names. A name not in the list gives a marker
    // text, so the index -1 is never used and a failed check shows which case it was.
    auto linhaDe = [&lista](const char *nome) {
        const int i = lista.nomes.indexOf(QString::fromLatin1(nome));
        return i < 0 ? QStringLiteral("<ausente>") : lista.linhas.at(i);
    };
    // Eight spaces, four levels below the bar's entry: the item is at level 5.
    EXPECT_EQ(linhaDe("MenuRelEFLvSaida"), QStringLiteral("        :  Livro de Saídas..."));
    EXPECT_EQ(linhaDe("MenuOutrosEscritFiscalSISIF"), QStringLiteral("    :  Criar Arquivo do \"SISIF.TXT\"..."));
    EXPECT_EQ(linhaDe("MenuPAPedido"), QStringLiteral("Pedido"));
    EXPECT_EQ(linhaDe("MenuMDEst"), QStringLiteral("Estoque"));
    EXPECT_EQ(linhaDe("MenuMDSobre"), QStringLiteral("  :  Sobre..."));
    // Separators have names in the menus, but they are left out of this list.
    EXPECT_EQ(linhaDe("MenuArquivoN1"), QStringLiteral("<ausente>"));
    // The general menu ends with its help; the finished-product menu follows.
    const int pa = lista.nomes.indexOf(QStringLiteral("MenuPAPedido"));
    EXPECT_EQ(lista.nomes.at(pa - 1), QStringLiteral("MenuAjudaSobre"));
    EXPECT_EQ(lista.nomes.last(), QStringLiteral("MenuMDSobre"));
}

// The path a refusal names to reach an item is the one the built menus show: the captions of
// the submenus above the item and its own, without the accelerator marks.
TEST(MenuArvore, CaminhoDoItemComoOsMenusMostram)
{
    MenusPrincipais menus;
    for (QMenuBar *barra : {menus.MenuPrincipal(), menus.MenuPA(), menus.MenuMP(), menus.MenuMD()}) {
        for (const auto &[a, nivel] : itensDe(barra)) {
            // A separator has no caption to build a path from.
            if (a->isSeparator())
                continue;
            // The same climb as caminho, but with captions instead of names, and it stops before
            // the bar so that the bar is not part of the path.
            QStringList titulos{a->text()};
            for (QObject *o = a->menu() ? a->menu()->parent() : a->parent(); o && !qobject_cast<QMenuBar *>(o);
                 o = o->parent())
                if (auto *m = qobject_cast<QMenu *>(o))
                    titulos.prepend(m->menuAction()->text());
            // The marks are removed after joining, from all the captions at once: "&Arquivo" and
            // "&Produto Acabado..." give "Arquivo > Produto Acabado...".
            EXPECT_EQ(CaminhoMenu(a->objectName()), titulos.join(QStringLiteral(" > ")).remove(QLatin1Char('&')))
                << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(CaminhoMenu(QStringLiteral("MenuOutrosGrade")), QStringLiteral("Outros > Configuração > Grade..."));
    EXPECT_EQ(CaminhoMenu(QStringLiteral("MenuPAPedidoCGLote")), QStringLiteral("Pedido > Com Grade > Lote..."));
    // An unknown name gives an empty text, so a caller can tell that there is no such item.
    EXPECT_TRUE(CaminhoMenu(QStringLiteral("MenuQueNaoHa")).isEmpty());
}
