// What choosing a menu item does: the form it opens and the settings the form gets (grid
// flag, height, commission type, print mode), full-access items, questions asked first,
// the transactions closed afterwards, the area switch, logoff, exit and help topics.

#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"
#include "support/qt_impressao.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace vx;
using vx::teste::GravadorMensagens;

namespace {

// Stands for every form the menus open; the raw-material stock entry has its
// production-line group box.
class FormFalso : public QDialog {
    Q_OBJECT
public:
    // Keeps the registered class name, because the meta-object would give the same name for every
    // FormFalso and executa could not tell which form was opened.
    FormFalso(QWidget *pai, const QString &classe) : QDialog(pai), classe(classe)
    {
        // 123 is none of the heights the menus set for stock forms, so a recorded height of 123
        // means that nobody resized the form.
        resize(300, 123);
        // Only this class gets the group box, so every other form is recorded with grupoLP -1. The
        // object name must stay the same as the one executa searches for.
        if (classe == QLatin1String("TFMPEntInc")) {
            auto *g = new QGroupBox(QStringLiteral(" Relatório - Linha de Produção "), this);
            g->setObjectName(QStringLiteral("GBoxRelLP"));
        }
    }
    QString classe;
};

// One showing of a form, as the modal seam saw it.
struct Aberto {
    QString classe;
    // Taken from the latest factory call. Run-long instances receive no settings, so after limpa()
    // their openings carry a default AjustesAbertura.
    AjustesAbertura ajustes;
    // Compared by address only; it should be the window that the janela hook returns.
    QWidget *pai = nullptr;
    int altura = 0;
    int grupoLP = -1;         // GBoxRelLP: -1 absent, 0 hidden, 1 shown
    int fechamentosAntes = 0; // transactions closed before the form was shown
};

// Every form class of the menus registered as a FormFalso (the forms that live for the
// whole run as one instance each), the hooks counted, the modal seam recording.
class Bancada : public ManipuladorModal {
public:
    Bancada()
    {
        anterior_ = InstalaManipuladorModal(this);
        const DefinicaoMenu *defs = DefinicoesMenus();
        // A set, because twin items share a class: TFPAPedInc is opened by MenuPAPedidoInc,
        // MenuPAPedidoCGInc and MenuPAPedidoSGInc but must be registered once.
        QSet<QString> classes;
        for (int m = 0; m < QuantidadeMenus; ++m)
            for (int i = 0; i < defs[m].quantidade; ++i) {
                const ItemMenu &it = defs[m].itens[i];
                // An item can name a second class for lot mode; an empty name means there is none
                // and is skipped.
                for (const char *c : {it.classe, it.classeLote})
                    if (*c)
                        classes.insert(QString::fromLatin1(c));
                // Must be complete for all menus before the registration loop below, which uses it
                // to choose between a shared instance and a factory.
                if (it.acao == AcaoMenu::Unico)
                    unicos.insert(QString::fromLatin1(it.classe));
            }
        for (const QString &c : classes) {
            substituidos_.push_back(std::make_unique<SubstituiRegistroForm>(c));
            if (unicos.contains(c)) {
                // The map owns the instance and the factory hands out a plain pointer to it.
                // Nothing is logged in feitos or apagados, so both stay at 0 when such a form is
                // opened.
                instancias_[c] = std::make_unique<FormFalso>(nullptr, c);
                RegistraFormUnico(c, [this, c] { return instancias_[c].get(); });
            } else {
                RegistraForm(c, [this, c](QWidget *pai, const AjustesAbertura &a) -> QDialog * {
                    // Logged when the form is made, not when it is shown. A form that is made and
                    // then dropped therefore appears in feitos but not in abertos.
                    feitos << c;
                    ajustesFeitos << a;
                    auto *f = new FormFalso(pai, c);
                    // Counts real deletions. The form is a child of the window passed in, so one
                    // that the menus forgot to delete would live until that window dies, and
                    // apagados would still be 0 when the test looks.
                    QObject::connect(f, &QObject::destroyed, [this] { ++apagados; });
                    return f;
                });
            }
        }

        // The hooks for rights and settings read the bench's members at the moment of the call, so
        // a test can change administrador or controle after the menus have been built and see the
        // effect on the next choice.
        g.janela = [this] { return &principal; };
        g.fechaTransacoes = [this] { ++fechamentos; };
        g.administrador = [this] { return administrador; };
        g.controle = [this] { return controle; };
        // Prefix and trade name frame the area name in the window title: "Vorelix 4.0 Summit - " +
        // "Matéria Prima - " + "CALÇADOS ÁGUIA". On the general menu the middle part is missing.
        g.prefixoTitulo = [] { return QStringLiteral("Vorelix 4.0 Summit - "); };
        g.nomeFantasia = [] { return QStringLiteral("CALÇADOS ÁGUIA"); };
        g.defineTitulo = [this](const QString &t) { titulo = t; };
        g.efetuaLogoff = [this] { ++logoffs; };
        g.sair = [this] { ++saidas; };
    }
    // Puts the earlier handler back before the members are destroyed, so no modal call can reach a
    // half-destroyed bench.
    ~Bancada() override { InstalaManipuladorModal(anterior_); }

    // Takes the place of running the dialog: notes how the form looks at this moment and returns
    // at once, so no test waits for a user. Whatever the menus set on the form must be set before
    // this call to be recorded.
    int executa(QDialog &d) override
    {
        Aberto a;
        // A dialog that is not a FormFalso is recorded under its real class name, so an unexpected
        // window fails the class comparison instead of passing unnoticed.
        auto *f = dynamic_cast<FormFalso *>(&d);
        a.classe = f ? f->classe : QString::fromLatin1(d.metaObject()->className());
        // Relies on the form having been made just before it is shown. If a run-long form followed
        // a factory-made one without limpa() between them, it would be recorded with the earlier
        // form's settings.
        a.ajustes = ajustesFeitos.isEmpty() ? AjustesAbertura() : ajustesFeitos.last();
        a.pai = d.parentWidget();
        a.altura = d.height();
        // isVisible() also depends on the ancestors, so 1 requires the dialog itself to be shown
        // already; a group box that is merely not hidden would not be enough.
        if (auto *gb = d.findChild<QWidget *>(QStringLiteral("GBoxRelLP")))
            a.grupoLP = gb->isVisible() ? 1 : 0;
        // A copy of the counter at showing time. Together with the final counter it gives the
        // order: 0 here and 1 afterwards means that the transactions were closed after the form,
        // not before.
        a.fechamentosAntes = fechamentos;
        abertos.append(a);
        // Thrown after the opening has been recorded, so a failing form still counts as shown.
        if (falha)
            throw std::runtime_error("falha no formulário");
        return QDialog::Rejected;
    }
    // No test here expects a choice dialog; a null string is given back without showing anything.
    QString escolhe(const PedidoEscolha &) override { return QString(); }

    // The menus as after a login of a user with full access and these settings; then the
    // rights are given back in full, so that every twin item can be chosen whatever the
    // grid mode hides.
    std::unique_ptr<MenusPrincipais> menus(const ConfigMenu &cfg, bool todosVisiveis = false)
    {
        // The configuration goes two ways: ConfiguraMenu lays the menus out with it, while the
        // controle hook returns this copy when an item is chosen later.
        controle = cfg;
        auto m = std::make_unique<MenusPrincipais>(g);
        m->ConfiguraMenu(cfg, AcessoMenu::total());
        if (todosVisiveis)
            m->AplicaAcessoMenu(AcessoMenu::total());
        return m;
    }

    // Forgets the openings and the form counters between choices. logoffs, saidas, titulo,
    // administrador and controle are kept, so tests on logoff or exit must count from the previous
    // value or over the whole test.
    void limpa()
    {
        abertos.clear();
        feitos.clear();
        ajustesFeitos.clear();
        fechamentos = apagados = 0;
    }

    GanchosMenu g;
    // Parent of the forms made by the factories; tests compare its address with the recorded
    // parent.
    QWidget principal;
    bool administrador = true;
    ConfigMenu controle;
    // When true, the next showing throws, as a form would that fails while it is open.
    bool falha = false;

    QList<Aberto> abertos;
    QStringList feitos;
    // Filled in step with feitos: entry i holds the settings given to the form named in feitos[i].
    QList<AjustesAbertura> ajustesFeitos;
    QSet<QString> unicos;
    int fechamentos = 0, apagados = 0, logoffs = 0, saidas = 0;
    QString titulo;

private:
    ManipuladorModal *anterior_;
    std::vector<std::unique_ptr<SubstituiRegistroForm>> substituidos_;
    // Owns the run-long forms, which have no parent and live as long as the bench.
    std::map<QString, std::unique_ptr<FormFalso>> instancias_;
};

// Builds a configuration from the grid mode, the lot setting and the commission type. The texts
// are read as UTF-8 because "Não" is not ASCII; read as Latin-1, the "ã" would become two
// characters and no longer match.
ConfigMenu grade(const char *g, const char *lote = "Não", const char *comiss = "000")
{
    ConfigMenu c;
    c.Grade = QString::fromUtf8(g);
    c.Lote = QString::fromUtf8(lote);
    c.TipoComiss = QString::fromUtf8(comiss);
    c.NFe_Use = QStringLiteral("Sim");
    return c;
}

} // namespace

// Opens each item in each of the three grid modes and checks the flag the form receives, along
// with its parent, its deletion and the closing of the transactions.
TEST(MenuAbertura, FlagDeGradeDeCadaGemeo)
{
    GravadorMensagens msgs;
    Bancada b;
    struct Caso {
        const char *item;
        const char *classe;
        bool sim, two, nao;  // the grid flag with Grade "Sim", "Two" and "Não"
    };
    // MenuPAPedidoSGInc shows the finished-product rule: it is the twin without grid, yet under
    // "Sim" it still gets the flag, and only "Two" makes it differ from MenuPAPedidoCGInc. In raw
    // material MenuMPPedSGConfTot stays without the flag in every mode.
    const Caso casos[] = {
        // finished product: "Two" tells the twins apart, otherwise the mode decides
        {"MenuPAPedidoInc", "TFPAPedInc", true, false, false},
        {"MenuPAPedidoCGInc", "TFPAPedInc", true, true, false},
        {"MenuPAPedidoSGInc", "TFPAPedInc", true, false, false},
        {"MenuPAPedidoCGCD", "TFPAPedDev", true, true, false},
        {"MenuPAPedidoConfTot", "TFPAConfT", true, false, false},
        {"MenuPAEstComposEntSNCG", "TFPAComposEntInc", true, true, false},
        {"MenuPAEstComposEntSNSG", "TFPAComposEntInc", true, false, false},
        {"MenuPARelPedSGP", "TFRelPAPed", true, false, false},
        {"MenuPARelPedCGLP", "TFRelPALP2", true, true, false},
        {"MenuPAOutrosPAPedCopia1", "TFPAPedCopia", true, false, false},
        {"MenuPAOutrosPedidoPCPCG", "TFPAPedPCPInc", true, true, false},
        {"MenuPAEstSaidaSGE", "TFPASaidaExc", true, false, false},
        // raw material: only the "&Com Grade" twin, and only with a grid mode
        {"MenuMPPedidoInc", "TFMPPedInc", false, false, false},
        {"MenuMPPedCGInc", "TFMPPedInc", true, true, false},
        {"MenuMPPedSGConfTot", "TFMPConfT", false, false, false},
        {"MenuMPPedCGConfParc", "TFMPConfP", true, true, false},
        {"MenuMPEstEntCGE", "TFMPEntExc", true, true, false},
        {"MenuMPOutrosMPEstExcCG", "TFMPEstExc", true, true, false},
        {"MenuMPOutrosMPEstExc1", "TFMPEstExc", false, false, false},
    };
    for (const char *modo : {"Sim", "Two", "Não"}) {
        // Everything is made visible because the table includes items that a mode hides, such as
        // MenuPAPedidoInc under "Two". The 19 rows in 3 modes give 57 openings.
        auto menus = b.menus(grade(modo), true);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.item) + " with Grade " + modo);
            b.limpa();
            menus->escolhe(QString::fromLatin1(c.item));
            // Must be an ASSERT: with no opening recorded, the abertos[0] below would read outside
            // the list.
            ASSERT_EQ(b.abertos.size(), 1);
            // Only "Sim" and "Two" are compared; "Não" falls through to the last column.
            const bool esperado = QLatin1String(modo) == QLatin1String("Sim") ? c.sim
                                  : QLatin1String(modo) == QLatin1String("Two") ? c.two
                                                                               : c.nao;
            EXPECT_EQ(b.abertos[0].classe, QString::fromLatin1(c.classe));
            EXPECT_EQ(b.abertos[0].ajustes.Grade, esperado);
            EXPECT_EQ(b.abertos[0].pai, &b.principal);
            // Made, shown and deleted once, and the transactions closed once, with none closed yet
            // while the form was showing.
            EXPECT_EQ(b.apagados, 1);
            EXPECT_EQ(b.fechamentos, 1);
            EXPECT_EQ(b.abertos[0].fechamentosAntes, 0);
        }
    }
    EXPECT_TRUE(msgs.vazio());
}

// Unlike the table test above, the menus keep what each grid mode hides, so this also checks that
// choosing a hidden item by name has no effect.
TEST(MenuAbertura, GemeosComoOsMenusOsMostram)
{
    GravadorMensagens msgs;
    Bancada b;
    {
        // "Two": order entry from "&Com Grade" with the grid, from "&Sem Grade" without.
        auto menus = b.menus(grade("Two", "Não", "002"));
        menus->escolhe(QStringLiteral("MenuPAPedidoCGInc"));
        menus->escolhe(QStringLiteral("MenuPAPedidoSGInc"));
        menus->escolhe(QStringLiteral("MenuPAPedidoInc"));  // hidden in this mode: nothing
        // Three choices but two openings: the hidden item must not have added one. The same count
        // is used in the two blocks below.
        ASSERT_EQ(b.abertos.size(), 2);
        EXPECT_TRUE(b.abertos[0].ajustes.Grade);
        EXPECT_FALSE(b.abertos[1].ajustes.Grade);
        EXPECT_EQ(b.abertos[0].ajustes.TipoComiss, QStringLiteral("002"));
    }
    b.limpa();
    {
        // "Sim": plain finished-product items with the grid; raw-material stock entry from
        // "&Sem Grade" offers the production-line report.
        auto menus = b.menus(grade("Sim"));
        menus->escolhe(QStringLiteral("MenuPAEstEntInc"));
        menus->escolhe(QStringLiteral("MenuMPEstEntSGI"));
        menus->escolhe(QStringLiteral("MenuMPEstEntInc"));  // hidden: nothing
        ASSERT_EQ(b.abertos.size(), 2);
        EXPECT_TRUE(b.abertos[0].ajustes.Grade);
        EXPECT_EQ(b.abertos[1].classe, QStringLiteral("TFMPEntInc"));
        EXPECT_FALSE(b.abertos[1].ajustes.Grade);
        EXPECT_EQ(b.abertos[1].grupoLP, 1);
        EXPECT_EQ(b.abertos[1].altura, 402);
    }
    b.limpa();
    {
        // "Não": plain items everywhere, no grid.
        auto menus = b.menus(grade("Não"));
        menus->escolhe(QStringLiteral("MenuPAPedidoExc"));
        menus->escolhe(QStringLiteral("MenuMPEstSaidaInc"));
        menus->escolhe(QStringLiteral("MenuPAPedidoCGExc"));  // hidden: nothing
        ASSERT_EQ(b.abertos.size(), 2);
        EXPECT_FALSE(b.abertos[0].ajustes.Grade);
        EXPECT_FALSE(b.abertos[1].ajustes.Grade);
    }
    EXPECT_TRUE(msgs.vazio());
}

// Checks the height that the menus give the stock forms before showing them, and whether the
// production-line group box is visible.
TEST(MenuAbertura, AlturaDosFormulariosDeEstoque)
{
    GravadorMensagens msgs;
    Bancada b;
    struct Caso {
        const char *modo;
        const char *item;
        int altura;
        int grupoLP;
    };
    // The grid adds 80 to the finished-product and composition forms and to the raw-material
    // issue: 425 to 505, 160 to 240, 320 to 400. Raw-material entry moves in steps of 40: 362 for
    // the plain form, 402 with the production-line group instead of the grid, 442 with the grid
    // and the group hidden.
    const Caso casos[] = {
        {"Sim", "MenuPAEstEntInc", 505, -1},      {"Não", "MenuPAEstEntInc", 425, -1},
        {"Two", "MenuPAEstSaidaCGI", 505, -1},    {"Two", "MenuPAEstSaidaSGI", 425, -1},
        {"Sim", "MenuPAEstComposEnt", 240, -1},   {"Não", "MenuPAEstComposEnt", 160, -1},
        {"Two", "MenuPAEstComposEntSNCG", 240, -1},
        {"Two", "MenuMPEstSaidaCGI", 400, -1},    {"Two", "MenuMPEstSaidaSGI", 320, -1},
        {"Não", "MenuMPEstSaidaInc", 320, -1},
        {"Sim", "MenuMPEstEntCGI", 442, 0},       {"Sim", "MenuMPEstEntSGI", 402, 1},
        {"Two", "MenuMPEstEntSGI", 402, 1},       {"Não", "MenuMPEstEntInc", 362, 0},
        // the deletions and other forms keep their own height
        {"Sim", "MenuPAEstEntExc", 123, -1},      {"Two", "MenuMPEstEntCGE", 123, -1},
        {"Two", "MenuPAPedidoCGInc", 123, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.item) + " with Grade " + c.modo);
        // Built anew for each row because the mode differs, and without making everything visible,
        // so each row must name an item that its mode really shows.
        auto menus = b.menus(grade(c.modo));
        b.limpa();
        menus->escolhe(QString::fromLatin1(c.item));
        ASSERT_EQ(b.abertos.size(), 1);
        EXPECT_EQ(b.abertos[0].altura, c.altura);
        EXPECT_EQ(b.abertos[0].grupoLP, c.grupoLP);
    }
}

// These items are refused when chosen, on the answer of the administrador hook, and not by hiding
// them.
TEST(MenuAbertura, ItensSoDeAcessoTotal)
{
    GravadorMensagens msgs;
    Bancada b;
    // The menu rights are full, so a refusal below can only come from the check made at the
    // choice.
    auto menus = b.menus(grade("Two"), true);
    const char *const itens[] = {
        "MenuOutrosUsuario", "MenuOutrosConfigUsuarioLib", "MenuPAOutrosPAEstExc1",
        "MenuPAOutrosPAEstExcCG", "MenuPAOutrosPAEstExcSG", "MenuMPOutrosMPEstExc1",
        "MenuMPOutrosMPEstExcCG", "MenuMPOutrosMPEstExcSG",
    };
    b.administrador = false;
    for (const char *item : itens) {
        SCOPED_TRACE(item);
        // Both records are emptied for each item, so the single message and the absence of forms
        // belong to this item alone.
        msgs.limpa();
        b.limpa();
        menus->escolhe(QString::fromLatin1(item));
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Informacao);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Usuário atual não tem acesso a essa rotina."));
        EXPECT_TRUE(b.abertos.isEmpty());
        // feitos is checked as well as abertos: the refusal must come before the form is even
        // made, not just before it is shown.
        EXPECT_TRUE(b.feitos.isEmpty());
        EXPECT_EQ(b.fechamentos, 0);
    }
    // The miscellaneous-material stock deletion is open to everybody.
    msgs.limpa();
    // administrador is still false here, so the opening shows that this deletion skips the check.
    // The count of 1 relies on the loop's last limpa() and refusal having left abertos empty.
    menus->escolhe(QStringLiteral("MenuOutrosMDEstExc"));
    EXPECT_TRUE(msgs.vazio());
    ASSERT_EQ(b.abertos.size(), 1);
    EXPECT_EQ(b.abertos[0].classe, QStringLiteral("TFMDEstExc"));

    // With full access they open.
    b.administrador = true;
    for (const char *item : itens) {
        SCOPED_TRACE(item);
        b.limpa();
        menus->escolhe(QString::fromLatin1(item));
        EXPECT_EQ(b.abertos.size(), 1);
    }
    EXPECT_TRUE(msgs.vazio());
}

// Follows a form from making to deletion for both kinds of registration, and checks which forms
// close the transactions afterwards.
TEST(MenuAbertura, FormularioFeitoMostradoApagadoETransacoesFechadas)
{
    GravadorMensagens msgs;
    Bancada b;
    auto menus = b.menus(grade("Não"));
    struct Caso {
        const char *item;
        const char *classe;
        bool unico;       // the run's instance, only shown
        int fechamentos;  // transactions closed afterwards
    };
    // The two columns are independent: TFPRNLPT and TFRPadraoNewLayout are made for each opening,
    // yet close nothing. The class cannot be read off the item name either; MenuMDDocBanco, for
    // example, opens TFBancoInc.
    const Caso casos[] = {
        {"MenuPAClientePJInc", "TFCLPJInc", false, 1},
        {"MenuMPFornecJAlt", "TFFornecFAlt", false, 1},
        {"MenuMDDocBanco", "TFBancoInc", false, 1},
        {"MenuOutrosTableExport", "TFTableExport", false, 1},
        // Whether the database is on this machine is the backup's to know, not the user's.
        {"MenuOutrosBackup", "TFBackup", false, 1},
        {"MenuOutrosListagem", "TFPRNLPT", false, 0},
        {"MenuOutrosNovoLayout", "TFRPadraoNewLayout", false, 0},
        {"MenuOutrosEmpresa", "TFEmpresa", true, 0},
        {"MenuOutrosUsuario", "TFUsuario", true, 0},
        {"MenuOutrosConfigBD", "TFConfigBD", true, 0},
        // The about box leaves the data modules' transactions as they are.
        {"MenuAjudaSobre", "TFSobre", true, 0},
        {"MenuPAAjudaSobre", "TFSobre", true, 0},
        {"MenuMPAjudaSobre", "TFSobre", true, 0},
        {"MenuMDSobre", "TFSobre", true, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item);
        b.limpa();
        menus->escolhe(QString::fromLatin1(c.item));
        ASSERT_EQ(b.abertos.size(), 1);
        EXPECT_EQ(b.abertos[0].classe, QString::fromLatin1(c.classe));
        EXPECT_EQ(b.abertos[0].fechamentosAntes, 0);
        EXPECT_EQ(b.fechamentos, c.fechamentos);
        // A run-long form must be neither made nor deleted by the choice; the others must be both,
        // exactly once.
        EXPECT_EQ(b.feitos.size(), c.unico ? 0 : 1);
        EXPECT_EQ(b.apagados, c.unico ? 0 : 1);
    }
    EXPECT_TRUE(msgs.vazio());
}

// The exception has to reach the caller of escolhe, but deleting the form and closing the
// transactions must still happen on the way out.
TEST(MenuAbertura, FormularioQueFalhaAindaFechaAsTransacoes)
{
    GravadorMensagens msgs;
    Bancada b;
    auto menus = b.menus(grade("Não"));
    b.falha = true;
    EXPECT_THROW(menus->escolhe(QStringLiteral("MenuPADocRec")), std::runtime_error);
    EXPECT_EQ(b.abertos.size(), 1);
    EXPECT_EQ(b.apagados, 1);
    EXPECT_EQ(b.fechamentos, 1);
}

// The answer to the question decides whether a form is made at all.
TEST(MenuAbertura, PerguntasAntesDeAbrir)
{
    Bancada b;
    auto menus = b.menus(grade("Two", "Sim"));
    const QString perguntaLote = QStringLiteral(
        "Atenção!!!\r\rÉ recomendado executar essa rotina apenas se não houver nenhum usuário "
        "lançando pedido.\r\rExiste algum usuário lançando pedido ?");
    const QString perguntaLogoff = QStringLiteral("Tem certeza de que deseja efetuar\rlogoff?");
    struct Caso {
        const char *item;
        // A reference to one of the two texts above, which must therefore outlive the table.
        const QString &pergunta;
        BotaoMsg resposta;
        const char *abre;  // form shown, "" none
    };
    // The two questions are put in opposite senses. For the lot, "Sim" means that someone is
    // entering orders and stops the routine, while "Não" lets it go on; for the logoff, "Não" is
    // the answer that stops it.
    const Caso casos[] = {
        {"MenuPAPedidoCGLote", perguntaLote, BotaoMsg::Sim, ""},
        {"MenuPAPedidoSGLote", perguntaLote, BotaoMsg::Nao, "TFPALotGerar"},
        {"MenuLogoff", perguntaLogoff, BotaoMsg::Nao, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.item) + (c.resposta == BotaoMsg::Sim ? " Sim" : " Não"));
        // A fresh recorder for each row, so the prepared answer and the message count do not carry
        // over to the next one.
        GravadorMensagens msgs;
        msgs.responde(c.resposta);
        b.limpa();
        menus->escolhe(QString::fromLatin1(c.item));
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Confirmacao);
        EXPECT_EQ(msgs.mensagens()[0].botoes, (QList<BotaoMsg>{BotaoMsg::Sim, BotaoMsg::Nao}));
        EXPECT_EQ(msgs.unica(), c.pergunta);
        if (*c.abre) {
            ASSERT_EQ(b.abertos.size(), 1);
            EXPECT_EQ(b.abertos[0].classe, QString::fromLatin1(c.abre));
            EXPECT_EQ(b.fechamentos, 1);
        } else {
            EXPECT_TRUE(b.abertos.isEmpty());
            EXPECT_TRUE(b.feitos.isEmpty());
        }
    }
    // The lot form takes the grid flag of its twin.
    GravadorMensagens msgs;
    msgs.responde(BotaoMsg::Nao);
    b.limpa();
    menus->escolhe(QStringLiteral("MenuPAPedidoCGLote"));
    ASSERT_EQ(b.abertos.size(), 1);
    EXPECT_TRUE(b.abertos[0].ajustes.Grade);
    // limpa() does not reset logoffs, so this covers the whole test, including the logoff that was
    // answered "Não" in the loop.
    EXPECT_EQ(b.logoffs, 0);
}

// Checks the settings that depend on more than the grid: the commission type, which only some
// forms receive, and the print mode.
TEST(MenuAbertura, TipoDeComissaoEModoDeImpressao)
{
    GravadorMensagens msgs;
    Bancada b;
    // The menus are built with "000" and the control record then changes to "401". A value kept
    // from the building would show up below as "000".
    auto menus = b.menus(grade("Não", "Não", "000"));

    // The commission type is read when the item is chosen.
    b.controle.TipoComiss = QStringLiteral("401");
    menus->escolhe(QStringLiteral("MenuPAPedidoInc"));
    menus->escolhe(QStringLiteral("MenuRelFuncComiss2"));
    ASSERT_EQ(b.abertos.size(), 2);
    EXPECT_EQ(b.abertos[0].ajustes.TipoComiss, QStringLiteral("401"));
    EXPECT_EQ(b.abertos[1].classe, QStringLiteral("TFRelFuncComiss2"));
    EXPECT_EQ(b.abertos[1].ajustes.TipoComiss, QStringLiteral("401"));

    // Without a commission type the report dialog is made but not shown.
    b.limpa();
    b.controle.TipoComiss.clear();
    menus->escolhe(QStringLiteral("MenuRelFuncComiss"));
    EXPECT_EQ(b.feitos, QStringList{QStringLiteral("TFRelFuncComiss")});
    EXPECT_TRUE(b.abertos.isEmpty());
    // The form that was made but not shown must still be deleted, and the transactions still
    // closed.
    EXPECT_EQ(b.apagados, 1);
    EXPECT_EQ(b.fechamentos, 1);

    // Other forms get no commission type.
    b.limpa();
    b.controle.TipoComiss = QStringLiteral("002");
    menus->escolhe(QStringLiteral("MenuPAPedidoExc"));
    ASSERT_EQ(b.abertos.size(), 1);
    // The control record holds "002" at this point, so an empty setting shows that the type was
    // withheld from this form and not merely missing.
    EXPECT_TRUE(b.abertos[0].ajustes.TipoComiss.isEmpty());

    // The issued-document listing in its three modes.
    struct Modo {
        const char *item;
        int modo;
    };
    // The three items open the same class, so ModoImpressao is the only setting here that tells
    // them apart.
    for (const Modo &m : {Modo{"MenuOutrosDFEPrint", 0}, Modo{"MenuPAOutrosCancNFe", 1},
                          Modo{"MenuPAOutrosNFe_eMail", 2}}) {
        SCOPED_TRACE(m.item);
        b.limpa();
        menus->escolhe(QString::fromLatin1(m.item));
        ASSERT_EQ(b.abertos.size(), 1);
        EXPECT_EQ(b.abertos[0].classe, QStringLiteral("TFPADFPrint"));
        EXPECT_EQ(b.abertos[0].ajustes.ModoImpressao, m.modo);
        EXPECT_EQ(b.fechamentos, 1);
    }
    EXPECT_TRUE(msgs.vazio());
}

// One item opens two different classes according to the lot setting, while the grid flag stays off
// in both cases because it is the "&Sem Grade" twin under "Two".
TEST(MenuAbertura, RelatorioDeLinhaDeProducaoPeloLote)
{
    GravadorMensagens msgs;
    Bancada b;
    for (const char *lote : {"Sim", "Não"}) {
        SCOPED_TRACE(lote);
        auto menus = b.menus(grade("Two", lote));
        b.limpa();
        menus->escolhe(QStringLiteral("MenuPARelPedSGLP"));
        ASSERT_EQ(b.abertos.size(), 1);
        EXPECT_EQ(b.abertos[0].classe,
                  QLatin1String(lote) == QLatin1String("Sim") ? QStringLiteral("TFRelPALP")
                                                              : QStringLiteral("TFRelPALP2"));
        EXPECT_FALSE(b.abertos[0].ajustes.Grade);
    }
}

// Covers the choices that open no form: the help topics, the logoff of each area and the exit.
TEST(MenuAbertura, TopicosLogoffESair)
{
    Bancada b;
    auto menus = b.menus(grade("Não"));
    for (const char *item : {"MenuAjudaTopicos", "MenuPAAjudaTopicos", "MenuMPAjudaTop", "MenuMDTop"}) {
        SCOPED_TRACE(item);
        GravadorMensagens msgs;
        menus->escolhe(QString::fromLatin1(item));
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Simples);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Rotina em desenvolvimento"));
    }
    for (const char *item : {"MenuLogoff", "MenuLogoffPA", "MenuLogoffMP", "MenuLogoffMD"}) {
        SCOPED_TRACE(item);
        GravadorMensagens msgs;
        msgs.responde(BotaoMsg::Sim);
        // Compared with the previous value because the counter goes on rising over the four items.
        const int antes = b.logoffs;
        menus->escolhe(QString::fromLatin1(item));
        EXPECT_EQ(b.logoffs, antes + 1);
    }
    // No answer is prepared for this recorder, and it must stay empty: leaving the program asks
    // nothing.
    GravadorMensagens msgs;
    menus->escolhe(QStringLiteral("Sair1"));
    EXPECT_EQ(b.saidas, 1);
    EXPECT_TRUE(msgs.vazio());
    EXPECT_TRUE(b.abertos.isEmpty());
    // limpa() is never called in this test, so the zero holds for the help topics, the logoffs and
    // the exit together.
    EXPECT_EQ(b.fechamentos, 0);
}

// Needs a real window, because the shortcuts are tried with key presses and not only through
// escolhe.
TEST(MenuAbertura, TrocaDeAreaPeloMenuEPelosAtalhos)
{
    GravadorMensagens msgs;
    Bancada b;
    auto menus = b.menus(grade("Não"));
    QMainWindow janela;
    // QMainWindow takes ownership of its menu widget. janela is declared after menus and so is
    // destroyed first, taking the panel with it.
    janela.setMenuWidget(menus->painel());
    janela.resize(800, 600);
    janela.show();
    // Qt delivers shortcuts in the active window, so without activation the key presses below
    // would do nothing; the test stops here instead of failing misleadingly later.
    ASSERT_TRUE(vx::teste::AtivaJanela(&janela));

    EXPECT_EQ(menus->menuAtual(), menus->MenuPrincipal());
    QTest::keyClick(&janela, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(menus->menuAtual(), menus->MenuMP());
    EXPECT_EQ(b.titulo, QStringLiteral("Vorelix 4.0 Summit - Matéria Prima - CALÇADOS ÁGUIA"));
    EXPECT_TRUE(menus->MenuMP()->isVisible());
    EXPECT_FALSE(menus->MenuPrincipal()->isVisible());

    // Alt+X leaves the area; on the general menu it ends the program.
    QTest::keyClick(&janela, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(menus->menuAtual(), menus->MenuPrincipal());
    EXPECT_EQ(b.titulo, QStringLiteral("Vorelix 4.0 Summit - CALÇADOS ÁGUIA"));
    EXPECT_EQ(b.saidas, 0);
    // The same key has a second meaning now: the first press only went back to the general menu
    // and left saidas at 0, this one raises it to 1.
    QTest::keyClick(&janela, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(b.saidas, 1);

    menus->escolhe(QStringLiteral("MenuCallPA"));
    EXPECT_EQ(menus->menuAtual(), menus->MenuPA());
    EXPECT_EQ(b.titulo, QStringLiteral("Vorelix 4.0 Summit - Produto Acabado - CALÇADOS ÁGUIA"));
    // The general menu's shortcuts are out of reach from an area.
    QTest::keyClick(&janela, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(menus->menuAtual(), menus->MenuPA());
    menus->escolhe(QStringLiteral("MenuClosePA"));
    QTest::keyClick(&janela, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(menus->menuAtual(), menus->MenuMD());
    EXPECT_EQ(b.titulo, QStringLiteral("Vorelix 4.0 Summit - Material Diverso - CALÇADOS ÁGUIA"));
    menus->escolhe(QStringLiteral("MenuCloseMD"));
    EXPECT_EQ(menus->menuAtual(), menus->MenuPrincipal());

    // A user without "&Arquivo" cannot reach its items by their shortcuts either.
    menus->ConfiguraMenu(grade("Não"), AcessoMenu::deNomes({QStringLiteral("MenuCallPA")}));
    QTest::keyClick(&janela, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(menus->menuAtual(), menus->MenuPrincipal());
    EXPECT_TRUE(msgs.vazio());
}

// The tip leaves the menus as a signal, which the test collects in a list.
TEST(MenuAbertura, DicaDoItemSobOMouse)
{
    Bancada b;
    auto menus = b.menus(grade("Não"));
    QStringList dicas;
    QObject::connect(menus.get(), &MenusPrincipais::dica, [&dicas](const QString &t) { dicas << t; });
    QAction *sobre = menus->item(QStringLiteral("MenuAjudaSobre"));
    QMenu *ajuda = menus->item(QStringLiteral("MenuAjuda"))->menu();
    ASSERT_NE(ajuda, nullptr);
    // Emits the menu's own signal directly, so no mouse movement or open menu is needed.
    emit ajuda->hovered(sobre);
    // Comparing the whole list also checks that the tip was sent exactly once.
    EXPECT_EQ(dicas, QStringList{QStringLiteral("Informações sobre o sistema")});
}

#include "test_menus_abertura.moc"

// A user with few rights must still be able to leave an area, log off and end the program, without
// gaining any of the order items that share the menu with these commands.
TEST(MenuAbertura, UsuarioDeUmaAreaSaiDelaFazLogoffEEncerra)
{
    // Granted the finished-product area's client forms and nothing of its order menu,
    // where the area's logoff and way back live.
    Bancada b;
    auto menus = b.menus(grade("Não"));
    // Replaces the full access given by menus(). MenuLogoffPA, MenuClosePA and Sair1 are
    // deliberately absent from the names, yet must work below.
    menus->ConfiguraMenu(grade("Não"), AcessoMenu::deNomes({QStringLiteral("MenuArquivo"), QStringLiteral("MenuCallPA"),
                                                            QStringLiteral("MenuPACliente"),
                                                            QStringLiteral("MenuPAClientePJ"),
                                                            QStringLiteral("MenuPAClientePJInc")}));
    GravadorMensagens msgs;
    menus->escolhe(QStringLiteral("MenuCallPA"));
    // ASSERT, because the steps below only mean something when they start from inside the area.
    ASSERT_EQ(menus->menuAtual(), menus->MenuPA());
    // Logoff from the area's menu.
    msgs.responde(BotaoMsg::Sim);
    menus->escolhe(QStringLiteral("MenuLogoffPA"));
    EXPECT_EQ(b.logoffs, 1);
    // Back to the general menu and out of the program.
    menus->escolhe(QStringLiteral("MenuClosePA"));
    EXPECT_EQ(menus->menuAtual(), menus->MenuPrincipal());
    menus->escolhe(QStringLiteral("Sair1"));
    EXPECT_EQ(b.saidas, 1);
    // The order items themselves stay out of reach.
    EXPECT_FALSE(menus->alcancavel(QStringLiteral("MenuPAPedidoInc")));
    EXPECT_FALSE(menus->alcancavel(QStringLiteral("MenuPAPedidoN1")));
}
