/*
 * Builds the four menu bars from the item tables, decides what the user sees and can choose, and
 * opens what an item stands for. A login goes through ConfiguraMenu, which sets visibility from
 * the rights, adjusts it by the settings and then settles the enabled flags. A click goes to
 * escolhe, which checks the item, and on to abre, which picks an opener by AcaoMenu; the form
 * openers end in executaForm. All of them share nos_, which ties an item name to its table row,
 * action and parent name. Bars after the first are built on demand by completa.
 */
#include "core/menus/menus_principais.h"

#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStackedLayout>
#include <QWidget>

namespace vx {

namespace {

// Settings are compared with these texts exactly, case included, so an empty or unknown value
// counts as off. Two is a further value of the grid setting, under which the items with and
// without grid are offered side by side.
const QString Sim = QStringLiteral("Sim");
const QString Two = QStringLiteral("Two");

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

// Deletes the form made for one showing, however the showing ends; a form that deleted
// itself meanwhile is left alone.
struct FormTemporario {
    QPointer<QDialog> form;
    ~FormTemporario() { delete form.data(); }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Rights

AcessoMenu AcessoMenu::total()
{
    AcessoMenu a;
    a.todos_ = true;
    return a;
}

// Enciphers the plain names, so the set holds the same form as with deCifrados and permite need
// not know which of the two made it.
AcessoMenu AcessoMenu::deNomes(const QStringList &nomes)
{
    AcessoMenu a;
    for (const QString &n : nomes)
        a.cifrados_.insert(cifraItem(n).toUpper());
    return a;
}

// The values are already enciphered; trimming and upper case keep padding or letter case in the
// column from spoiling the match.
AcessoMenu AcessoMenu::deCifrados(const QStringList &menus)
{
    AcessoMenu a;
    for (const QString &m : menus)
        a.cifrados_.insert(m.trimmed().toUpper());
    return a;
}

// The name is upper-cased before ciphering, so the case used in the item table does not matter.
// Any change to this call or its key would stop the stored rights from matching.
QString AcessoMenu::cifraItem(const QString &nomeItem)
{
    return Cripto(QStringLiteral("C"), nomeItem.toUpper(), ChaveUsuario);
}

// Rights are never deciphered: the name asked for is enciphered and looked up. The items open to
// everybody are tried last, by plain name, so even an empty set allows logoff, exit and help.
bool AcessoMenu::permite(const QString &nomeItem) const
{
    if (todos_)
        return true;
    if (cifrados_.contains(cifraItem(nomeItem).toUpper()))
        return true;
    return ItensSempreLiberados().contains(nomeItem, Qt::CaseInsensitive);
}

QStringList ItensSempreLiberados()
{
    static const QStringList itens = {
        QStringLiteral("MenuLogoff"),       QStringLiteral("Sair1"),
        QStringLiteral("MenuAjuda"),        QStringLiteral("MenuAjudaTopicos"),
        QStringLiteral("MenuAjudaSobre"),
    };
    return itens;
}

// The two lists run in step, nomes[i] naming linhas[i], which is why a separator is skipped in
// both. A level 1 title stands alone; a level 3 one gets 2 * (3 - 1) = 4 spaces, then the colon
// and the title without its accelerator mark.
ListaItensMenu LeListaItensMenu()
{
    ListaItensMenu lista;
    const DefinicaoMenu *defs = DefinicoesMenus();
    for (int m = 0; m < QuantidadeMenus; ++m) {
        for (int i = 0; i < defs[m].quantidade; ++i) {
            const ItemMenu &it = defs[m].itens[i];
            if (it.acao == AcaoMenu::Separador)
                continue;
            const QString titulo = RemoveCaracter(texto(it.titulo), QStringLiteral("&"));
            if (it.nivel <= 1)
                lista.linhas.append(titulo);
            else
                lista.linhas.append(QString(2 * (it.nivel - 1), QLatin1Char(' '))
                                    + QStringLiteral(":  ") + titulo);
            lista.nomes.append(texto(it.nome));
        }
    }
    return lista;
}

// Lists the items whose form class does not accept a value the item has to hand it, such as the
// grid flag of a twin. A class not registered as a Form is passed over.
QStringList RegistrosIncompletos()
{
    QStringList r;
    const DefinicaoMenu *defs = DefinicoesMenus();
    for (int m = 0; m < QuantidadeMenus; ++m) {
        for (int i = 0; i < defs[m].quantidade; ++i) {
            const ItemMenu &it = defs[m].itens[i];
            unsigned pede = 0;
            switch (it.acao) {
            case AcaoMenu::Gemeo:
            case AcaoMenu::Lote:
            case AcaoMenu::LinhaProducao:
                pede |= AceitaGrade;
                break;
            case AcaoMenu::ImpressaoDF:
                pede |= AceitaModoImpressao;
                break;
            default:
                break;
            }
            if (it.marcas & PassaTipoComiss)
                pede |= AceitaTipoComiss;
            if (!pede)
                continue;
            for (const char *c : {it.classe, it.classeLote}) {
                const QString classe = texto(c);
                if (classe.isEmpty() || TipoRegistroDoForm(classe) != TipoRegistro::Form)
                    continue;
                // Every bit asked for must be accepted: an item that needs both grid and
                // commission type is listed when its class takes only the grid.
                if ((AjustesAceitos(classe) & pede) != pede)
                    r << texto(it.nome) + QStringLiteral(": ") + classe;
            }
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// The menus

MenusPrincipais::MenusPrincipais(GanchosMenu ganchos, QObject *parent)
    : QObject(parent), ganchos_(std::move(ganchos))
{
    constroi();
    atualizaHabilitados();
}

// The panel is made without a parent, and a window that takes it becomes its owner. painel_ turns
// null if that window has already deleted it, so the panel is never deleted twice.
MenusPrincipais::~MenusPrincipais()
{
    // A panel taken by the main form goes with it.
    if (painel_ && !painel_->parent())
        delete painel_.data();
}

void MenusPrincipais::constroi()
{
    painel_ = new QWidget;
    painel_->setObjectName(QStringLiteral("PainelMenus"));
    auto *pilha = new QStackedLayout(painel_);
    pilha->setContentsMargins(0, 0, 0, 0);
    // The general menu now; the area menus when first asked for (completa()).
    constroiMenu(0);
    pilha->setCurrentWidget(barras_[0]);
}

void MenusPrincipais::completa() const
{
    if (completos_ || !painel_)
        return;
    // Building a bar changes no state a caller can see through this object but the bars
    // and items it adds: what every const accessor already answers as if they were there.
    auto *eu = const_cast<MenusPrincipais *>(this);
    // Set before building, because atualizaHabilitados looks items up through item(), which would
    // come back here for a name it does not find.
    eu->completos_ = true;
    for (int m = 1; m < QuantidadeMenus; ++m)
        if (!barras_[m])
            eu->constroiMenu(m);
    eu->atualizaHabilitados();
}

// Walks one table in order and hangs each row on the submenu above it. menus[n - 1] and nomes[n -
// 1] hold the latest submenu of level n: with levels 1, 2, 3, 2 the fourth row reads menus[0] and
// lands beside the second.
void MenusPrincipais::constroiMenu(int m)
{
    const DefinicaoMenu *defs = DefinicoesMenus();
    auto *barra = new QMenuBar(painel_);
    barra->setObjectName(texto(defs[m].nome));
    // A native bar would leave the panel for the desktop's own menu area, and the stacked layout
    // could no longer switch between the four.
    barra->setNativeMenuBar(false);
    connect(barra, &QMenuBar::hovered, this, [this](QAction *a) { emit dica(a->statusTip()); });
    static_cast<QStackedLayout *>(painel_->layout())->addWidget(barra);
    barras_[m] = barra;

    // The submenu open at each level while walking the table.
    QList<QMenu *> menus;
    QStringList nomes;
    for (int i = 0; i < defs[m].quantidade; ++i) {
        const ItemMenu &it = defs[m].itens[i];
        const int n = it.nivel;
        const QString nome = texto(it.nome);
        // value() gives null when no submenu is open at that level, and the row then goes on the
        // bar itself.
        QMenu *acima = n >= 2 ? menus.value(n - 2) : nullptr;
        QWidget *dono = acima ? static_cast<QWidget *>(acima) : static_cast<QWidget *>(barra);

        QAction *a;
        if (it.acao == AcaoMenu::Submenu) {
            auto *menu = new QMenu(texto(it.titulo), dono);
            menu->setObjectName(nome);
            connect(menu, &QMenu::aboutToShow, this, &MenusPrincipais::confereRegistro);
            connect(menu, &QMenu::hovered, this, [this](QAction *h) { emit dica(h->statusTip()); });
            connect(menu, &QMenu::aboutToHide, this, [this] { emit dica(QString()); });
            // A submenu is stored through its menuAction, so showing and enabling work alike for
            // submenus and plain items.
            a = menu->menuAction();
            if (menus.size() < n)
                menus.resize(n);
            menus[n - 1] = menu;
            if (nomes.size() < n)
                nomes.resize(n);
            nomes[n - 1] = nome;
        } else {
            a = new QAction(dono);
            if (it.acao == AcaoMenu::Separador)
                a->setSeparator(true);
            else
                a->setText(texto(it.titulo));
            // Only the name is captured; escolhe looks the item up again and judges it by its
            // state at the time of the click.
            connect(a, &QAction::triggered, this, [this, nome] { escolhe(nome); });
        }
        a->setObjectName(nome);
        if (*it.atalho)
            a->setShortcut(QKeySequence(QString::fromLatin1(it.atalho)));
        a->setStatusTip(texto(it.dica));
        if (acima)
            acima->addAction(a);
        else
            barra->addAction(a);
        // Names are the keys for all four bars and must differ: a second row of the same name
        // would replace the first. The node keeps a pointer into the table, which therefore has to
        // outlive this object.
        nos_.insert(nome, No{&it, a, n >= 2 ? nomes.value(n - 2) : QString()});
    }
}

QWidget *MenusPrincipais::painel() const
{
    return painel_;
}

QMenuBar *MenusPrincipais::MenuPA() const
{
    completa();
    return barras_[1];
}

QMenuBar *MenusPrincipais::MenuMP() const
{
    completa();
    return barras_[2];
}

QMenuBar *MenusPrincipais::MenuMD() const
{
    completa();
    return barras_[3];
}

QList<QMenuBar *> MenusPrincipais::menus() const
{
    completa();
    return {barras_[0], barras_[1], barras_[2], barras_[3]};
}

// A bar that is not a child of the panel is refused, since the layout cannot bring it to the
// front. The signal is emitted even when the bar was already the current one.
void MenusPrincipais::colocaMenu(QMenuBar *menu)
{
    if (!painel_ || !menu || menu->parentWidget() != painel_)
        return;
    static_cast<QStackedLayout *>(painel_->layout())->setCurrentWidget(menu);
    emit menuTrocado(menu);
}

QMenuBar *MenusPrincipais::menuAtual() const
{
    if (!painel_)
        return nullptr;
    return qobject_cast<QMenuBar *>(static_cast<QStackedLayout *>(painel_->layout())->currentWidget());
}

// Looks before building, so asking for an item of the general menu does not bring the area bars
// into being. An unknown name builds them once and then gives null.
QAction *MenusPrincipais::item(const QString &nome) const
{
    auto it = nos_.constFind(nome);
    if (it == nos_.constEnd() && !completos_) {
        completa();
        it = nos_.constFind(nome);
    }
    return it == nos_.constEnd() ? nullptr : it->acao;
}

// An action's isVisible speaks for that action alone, so the parents are climbed by name up to the
// bar, where the parent name is empty. One hidden level makes the item unreachable; an empty or
// unknown name gives false.
bool MenusPrincipais::alcancavel(const QString &nome) const
{
    completa();
    QString n = nome;
    while (!n.isEmpty()) {
        auto it = nos_.constFind(n);
        if (it == nos_.constEnd() || !it->acao->isVisible())
            return false;
        n = it->pai;
    }
    return !nome.isEmpty();
}

void MenusPrincipais::escolhe(const QString &nome)
{
    // The bars must all exist before the iterator is taken, as building one later would insert
    // into nos_ while it is held.
    completa();
    auto it = nos_.constFind(nome);
    if (it == nos_.constEnd())
        return;
    // A keyboard shortcut arrives without any submenu having been opened, so aboutToShow has not
    // refreshed the enabled flags.
    confereRegistro();
    if (!alcancavel(nome) || !it->acao->isEnabled())
        return;
    abre(*it->item);
}

// ---------------------------------------------------------------------------------------
// Visibility

void MenusPrincipais::visivel(const char *nome, bool sim)
{
    // Sets the flag outright, even where the rights had hidden the item; use seVisivel to respect
    // them. A name missing from the tables is only warned about.
    if (QAction *a = item(texto(nome)))
        a->setVisible(sim);
    else
        qWarning("Item de menu desconhecido: %s", nome);
}

bool MenusPrincipais::visivel(const char *nome) const
{
    QAction *a = item(texto(nome));
    return a && a->isVisible();
}

void MenusPrincipais::seVisivel(const char *nome, bool condicao)
{
    // Settings only take away what the rights gave.
    if (visivel(nome))
        visivel(nome, condicao);
}

namespace {

// The way out of each of the four menus (logoff and exit of the general menu, logoff and
// back-to-general of each area menu) with the submenus holding them: shown to every user
// whatever the rights, so that a user granted one area is never trapped in it.
QStringList itensDeSaida()
{
    static const QStringList itens = {
        QStringLiteral("MenuArquivo"),  QStringLiteral("MenuLogoff"),    QStringLiteral("Sair1"),
        QStringLiteral("MenuPAPedido"), QStringLiteral("MenuLogoffPA"),  QStringLiteral("MenuClosePA"),
        QStringLiteral("MenuMPPedido"), QStringLiteral("MenuLogoffMP"),  QStringLiteral("MenuCloseMP"),
        QStringLiteral("MenuMDEst"),    QStringLiteral("MenuLogoffMD"),  QStringLiteral("MenuCloseMD"),
    };
    return itens;
}

} // namespace

void MenusPrincipais::AplicaAcessoMenu(const AcessoMenu &acesso)
{
    // The area bars are built first so that their items receive the rights too. Each call starts
    // afresh, which also brings back what the settings hid for an earlier login.
    completa();
    for (auto it = nos_.constBegin(); it != nos_.constEnd(); ++it)
        it->acao->setVisible(acesso.permite(it.key()));
    // Whatever the rights, nobody is trapped in a menu: the way out stays in sight.  A
    // submenu shown only for it shows nothing else (an item still needs every level above
    // it granted).
    const QStringList saidas = itensDeSaida();
    for (const QString &n : saidas) {
        QAction *a = item(n);
        if (!a || a->isVisible())
            continue;
        a->setVisible(true);
        for (auto it = nos_.constBegin(); it != nos_.constEnd(); ++it) {
            // Items that are themselves a way out, or hold one, are never hidden again here.
            if (saidas.contains(it.key()))
                continue;
            // Climbing to the bar catches items at any depth: one granted at level 3 is hidden
            // when the level 1 submenu above it is in sight only for its exit.
            for (QString acima = it->pai; !acima.isEmpty(); acima = nos_.value(acima).pai)
                if (acima == n) {
                    it->acao->setVisible(false);
                    break;
                }
        }
    }
    atualizaHabilitados();
}

void MenusPrincipais::ConfiguraMenu(const ConfigMenu &config, const AcessoMenu &acesso)
{
    // The rights reset the visibility of every item, so they come first; run later, they would
    // undo what the settings took away.
    AplicaAcessoMenu(acesso);
    // Kept for habilitado, which chooses the production-line class by the lot setting, and for
    // controleAtual when no hook is given.
    config_ = config;

    // Commission type: the set-up and report items of the other commission schemes go.
    const QString &T = config.TipoComiss;
    // Of the four set-up items below, type 002 leaves only the Cli one, 000 leaves all four and an
    // empty type none, each still subject to the rights.
    auto tipo = [&T](const char *a, const char *b) {
        return T == QLatin1String(a) || T == QLatin1String(b);
    };
    seVisivel("MenuRelClMetaMes", tipo("002", "000"));
    // Copies the outcome of the line above, so this item follows that one and not its own right.
    visivel("MenuRelClN2", visivel("MenuRelClMetaMes"));
    seVisivel("MenuRelFuncComiss", !tipo("102", "104") && T != QLatin1String("105"));
    seVisivel("MenuOutrosConfigComissCli", tipo("002", "000"));
    seVisivel("MenuOutrosConfigComissMet", tipo("201", "000"));
    seVisivel("MenuOutrosConfigComissVen", tipo("401", "000"));
    seVisivel("MenuOutrosConfigComissVen2", tipo("402", "000"));

    // Electronic invoices replace the printed-form items, whatever the rights.
    const bool nfe = config.NFe_Use == Sim;
    visivel("MenuOutrosAIDF", !nfe);
    visivel("MenuPAOutrosAIDF", !nfe);
    visivel("MenuOutrosDFEPrintConf", !nfe);
    visivel("MenuPAOutrosCancNFe", nfe);
    visivel("MenuPAOutrosNFe_eMail", nfe);
    visivel("MenuPAOutrosInutNFe", nfe);

    // Size grid.
    static const char *const gemeosPA[] = {
        "MenuPAPedidoCG", "MenuPAPedidoSG", "MenuPAEstSaidaCG", "MenuPAEstSaidaSG",
        "MenuPAEstEntCG", "MenuPAEstEntSG", "MenuPAEstComposEntSN", "MenuPARelPedCG",
        "MenuPARelPedSG", "MenuPAOutrosPAEstExc2", "MenuPAOutrosPAPedCopia2",
        "MenuPAOutrosPAEstCopia2", "MenuPAOutrosPedidoPCP2",
    };
    static const char *const gemeosMP[] = {
        "MenuMPPedCG", "MenuMPPedSG", "MenuMPEstSaidaCG", "MenuMPEstSaidaSG",
        "MenuMPEstEntCG", "MenuMPEstEntSG", "MenuMPOutrosMPEstExc2",
    };
    static const char *const simplesPA[] = {
        "MenuPAPedidoInc", "MenuPAPedidoExc", "MenuPAPedidoConf", "MenuPAPedidoLote",
        "MenuPAEstSaidaInc", "MenuPAEstSaidaExc", "MenuPAEstEntInc", "MenuPAEstEntExc",
        "MenuPAEstComposEnt", "MenuPARelPedPed", "MenuPARelPedLP", "MenuPARelPedConf",
        "MenuPARelPedD", "MenuPAOutrosPAEstExc1", "MenuPAOutrosPAPedCopia1",
        "MenuPAOutrosPAEstCopia1", "MenuPAOutrosPedidoPCP1",
    };
    static const char *const simplesMP[] = {
        "MenuMPPedidoInc", "MenuMPPedidoExc", "MenuMPPedidoConf", "MenuMPEstSaidaInc",
        "MenuMPEstSaidaExc", "MenuMPEstEntInc", "MenuMPEstEntExc", "MenuMPOutrosMPEstExc1",
    };
    // Sim hides the PA twins, whose plain items then open with the grid, and the MP plain items,
    // whose twins remain. Two hides the plain items of both areas. Any other value hides the twins
    // of both. These lists are only ever hidden, so the grid mode grants nothing the rights
    // refused.
    modoGrade_ = config.Grade;
    if (modoGrade_ != Two) {
        const bool grade = modoGrade_ == Sim;
        seVisivel("MenuPAClienteConv", !grade);
        seVisivel("MenuOutrosCorGrade", grade);
        seVisivel("MenuOutrosGrade", grade);
        seVisivel("MenuOutrosTam", grade);
        seVisivel("MenuMPOutrosTam", grade);
        for (const char *n : gemeosPA)
            visivel(n, false);
        if (!grade) {
            for (const char *n : gemeosMP)
                visivel(n, false);
        } else {
            for (const char *n : simplesMP)
                visivel(n, false);
        }
    } else {
        for (const char *n : simplesPA)
            visivel(n, false);
        for (const char *n : simplesMP)
            visivel(n, false);
    }

    // Lots.
    const bool lote = config.Lote == Sim;
    seVisivel("MenuPAPedidoLote", lote);
    seVisivel("MenuPAPedidoConfDev", config.PAPedBaixaEst != Sim);
    seVisivel("MenuPAPedidoCGLote", lote);
    seVisivel("MenuPAPedidoSGLote", lote);
    seVisivel("MenuPAOutrosLoteCanc", lote);
    seVisivel("MenuOutrosCorGrade", lote);

    // Production orders: only without lots.
    const bool pcp = !lote && config.PAPedPCP == Sim;
    // The grid mode has already hidden one of these two, so at most one of them stays in sight.
    seVisivel("MenuPAOutrosPedidoPCP1", pcp);
    seVisivel("MenuPAOutrosPedidoPCP2", pcp);

    // Needed again after the settings: a submenu whose last usable item was just hidden must be
    // disabled, and the production-line items depend on the new config_.
    atualizaHabilitados();
}

// ---------------------------------------------------------------------------------------
// Enabled items

bool MenusPrincipais::habilitado(const ItemMenu &item) const
{
    switch (item.acao) {
    case AcaoMenu::Submenu:
    case AcaoMenu::Separador:
    case AcaoMenu::ChamaArea:
    case AcaoMenu::SaiArea:
    case AcaoMenu::Logoff:
    case AcaoMenu::Sair:
    case AcaoMenu::Topicos:
        return true;
    // Tests the class abreGemeo would open, so a registered plain report does not enable the item
    // while lots are in use.
    case AcaoMenu::LinhaProducao:
        return FormRegistrado(texto(config_.Lote == Sim ? item.classeLote : item.classe));
    // The stock hook is required besides the form, because the select runs on the dataset it
    // gives.
    case AcaoMenu::EstoqueMinimo:
        return FormRegistrado(texto(item.classe)) && bool(ganchos_.estoque);
    default:
        return FormRegistrado(texto(item.classe));
    }
}

void MenusPrincipais::atualizaHabilitados()
{
    // Records which state of the registry the flags answer to, for confereRegistro to compare.
    versaoVista_ = VersaoRegistro();
    for (auto it = nos_.constBegin(); it != nos_.constEnd(); ++it)
        it->acao->setEnabled(habilitado(*it->item));
    // A submenu is enabled only when something under it can be chosen: children are
    // settled before their parent by walking each menu from its last item up.
    const DefinicaoMenu *defs = DefinicoesMenus();
    for (int m = 0; m < QuantidadeMenus; ++m) {
        if (!barras_[m])
            continue;   // built later, and settled then
        for (int i = defs[m].quantidade - 1; i >= 0; --i) {
            const ItemMenu &it = defs[m].itens[i];
            if (it.acao != AcaoMenu::Submenu)
                continue;
            bool algum = false;
            // The rows of a submenu are those after it with a deeper level; the first one at its
            // own level or above ends them. Only direct children are examined, as a nested submenu
            // already carries the verdict on its own rows.
            for (int j = i + 1; j < defs[m].quantidade && defs[m].itens[j].nivel > it.nivel; ++j) {
                const ItemMenu &f = defs[m].itens[j];
                if (f.nivel != it.nivel + 1 || f.acao == AcaoMenu::Separador)
                    continue;
                QAction *a = item(texto(f.nome));
                if (a && a->isVisible() && a->isEnabled()) {
                    algum = true;
                    break;
                }
            }
            // With levels 1, 2, 3 and the level 3 form not registered, the level 2 submenu is
            // disabled first, and the level 1 one then finds nothing to offer.
            if (QAction *a = item(texto(it.nome)))
                a->setEnabled(algum);
        }
    }
}

// Called whenever a submenu is about to show; comparing version numbers avoids walking the tables
// when nothing was registered since.
void MenusPrincipais::confereRegistro()
{
    if (versaoVista_ != VersaoRegistro())
        atualizaHabilitados();
}

// ---------------------------------------------------------------------------------------
// Openers

ConfigMenu MenusPrincipais::controleAtual() const
{
    // The hook is asked at each opening, while config_ dates from the last ConfiguraMenu. The grid
    // mode is not taken from here: modoGrade_ stays in step with the items on show.
    return ganchos_.controle ? ganchos_.controle() : config_;
}

QWidget *MenusPrincipais::janela() const
{
    return ganchos_.janela ? ganchos_.janela() : nullptr;
}

void MenusPrincipais::fechaTransacoes()
{
    if (ganchos_.fechaTransacoes)
        ganchos_.fechaTransacoes();
}

void MenusPrincipais::comFechamento(bool fecha, const std::function<void()> &corpo)
{
    // The next form must read fresh data even when this one failed.
    try {
        corpo();
    } catch (...) {
        if (fecha) {
            // A failure to close is dropped here so that the caller receives the error of the form
            // itself; after a normal run it does reach the caller.
            try {
                fechaTransacoes();
            } catch (...) {
            }
        }
        throw;
    }
    if (fecha)
        fechaTransacoes();
}

bool MenusPrincipais::confereAdministrador() const
{
    // With no hook installed the answer is no.
    if (ganchos_.administrador && ganchos_.administrador())
        return true;
    MsgInformacao(QStringLiteral("Usuário atual não tem acesso a essa rotina."));
    return false;
}

// The registry, not the menu row, decides how a class is run. A Form is made, shown and deleted
// here; a Unico is borrowed and kept; an Execucao does its own showing; an unregistered class does
// nothing. prepara is applied to a Form alone.
void MenusPrincipais::executaForm(const QString &classe, const AjustesAbertura &ajustes,
                                  const std::function<void(QDialog &)> &prepara, bool mostrar)
{
    switch (TipoRegistroDoForm(classe)) {
    case TipoRegistro::Form: {
        const FabricaForm fabrica = FabricaDoForm(classe);
        // Deleted when this block ends, even if prepara or the dialog throws. With mostrar false
        // the form is still made and deleted, so its constructor runs.
        FormTemporario f{fabrica(janela(), ajustes)};
        if (!f.form)
            return;
        if (prepara)
            prepara(*f.form);
        if (mostrar)
            ExecutaModal(*f.form);
        break;
    }
    case TipoRegistro::Unico: {
        const InstanciaForm instancia = InstanciaDoForm(classe);
        QDialog *f = instancia();
        if (f && mostrar)
            ExecutaModal(*f);
        break;
    }
    case TipoRegistro::Execucao:
        if (mostrar) {
            const ExecucaoForm executa = ExecucaoDoForm(classe);
            executa(janela(), ajustes);
        }
        break;
    case TipoRegistro::Nenhum:
        break;
    }
}

// Expects an item already passed by escolhe: neither visibility nor the enabled flag is looked at
// here.
void MenusPrincipais::abre(const ItemMenu &item)
{
    switch (item.acao) {
    case AcaoMenu::Submenu:
    case AcaoMenu::Separador:
        return;
    case AcaoMenu::Padrao: {
        if ((item.marcas & SoAdministrador) && !confereAdministrador())
            return;
        AjustesAbertura a;
        if (item.marcas & PassaTipoComiss)
            a.TipoComiss = controleAtual().TipoComiss;
        abrePadrao(item, a);
        return;
    }
    case AcaoMenu::Gemeo:
    case AcaoMenu::Lote:
    case AcaoMenu::LinhaProducao:
        abreGemeo(item);
        return;
    case AcaoMenu::Unico:
        mostraUnico(item);
        return;
    case AcaoMenu::ChamaArea:
        MenuCallPAClick(item.area);
        return;
    case AcaoMenu::SaiArea:
        MenuClosePAClick();
        return;
    case AcaoMenu::Logoff:
        MenuLogoffClick();
        return;
    case AcaoMenu::Sair:
        MenuSairClick();
        return;
    case AcaoMenu::Topicos:
        MenuAjudaTopicosClick();
        return;
    case AcaoMenu::ComissaoRel:
        MenuRelFuncComissClick(item);
        return;
    case AcaoMenu::ImpressaoDF:
        MenuOutrosDFEPrintClick(item);
        return;
    case AcaoMenu::EstoqueMinimo:
        MenuRelEstEstMinClick(item);
        return;
    }
}

void MenusPrincipais::abrePadrao(const ItemMenu &item, const AjustesAbertura &ajustes)
{
    const QString classe = texto(item.classe);
    // The transactions are closed after the form unless the row carries SemFechaTransacoes, and a
    // form that throws follows the same rule.
    comFechamento(!(item.marcas & SemFechaTransacoes),
                  [&] { executaForm(classe, ajustes, {}, true); });
}

bool MenusPrincipais::gradeDoGemeo(const ItemMenu &item) const
{
    // In area A the twin letter counts only under Two; otherwise the setting decides for every
    // item. In the other areas the letter C is needed as well as grids in use, so a P or S item
    // there never gets the grid.
    if (item.area == 'A') {
        if (modoGrade_ == Two)
            return item.gemeo == 'C';
        return modoGrade_ == Sim;
    }
    return (modoGrade_ == Two || modoGrade_ == Sim) && item.gemeo == 'C';
}

void MenusPrincipais::ajustaAltura(QDialog &form, const QString &classe, bool grade) const
{
    // The width is kept, and a class not named below keeps the height it was made with.
    auto altura = [&form](int h) { form.resize(form.width(), h); };
    if (classe == QLatin1String("TFPAEntInc") || classe == QLatin1String("TFPASaidaInc")) {
        altura(grade ? 505 : 425);
    } else if (classe == QLatin1String("TFPAComposEntInc")) {
        altura(grade ? 240 : 160);
    } else if (classe == QLatin1String("TFMPSaidaInc")) {
        altura(grade ? 400 : 320);
    } else if (classe == QLatin1String("TFMPEntInc")) {
        // Without the grid the production-line report choice is offered when the
        // installation works with grids at all.
        const bool relatorioLP = !grade && (modoGrade_ == Two || modoGrade_ == Sim);
        // Under Two, an S item shows this box at height 402 and a C item hides it at 442; where
        // grids are not in use it is hidden and the height is 362.
        if (QWidget *gb = form.findChild<QWidget *>(QStringLiteral("GBoxRelLP")))
            gb->setVisible(relatorioLP);
        altura(grade ? 442 : (relatorioLP ? 402 : 362));
    }
}

void MenusPrincipais::abreGemeo(const ItemMenu &item)
{
    // Checked before anything is asked or opened, because gradeDoGemeo would accept a wrong letter
    // without notice.
    if (item.gemeo != 'P' && item.gemeo != 'C' && item.gemeo != 'S') {
        MsgErro(QStringLiteral("Falha na configuração para abertura da janela"));
        return;
    }
    if ((item.marcas & SoAdministrador) && !confereAdministrador())
        return;

    AjustesAbertura a;
    a.Grade = gradeDoGemeo(item);
    QString classe = texto(item.classe);
    const ConfigMenu controle = controleAtual();
    if (item.acao == AcaoMenu::Lote) {
        // Yes means that somebody is entering orders, so it is the answer that gives up.
        if (MsgSimNao(QStringLiteral(
                "Atenção!!!\r\rÉ recomendado executar essa rotina apenas se não houver nenhum "
                "usuário lançando pedido.\r\rExiste algum usuário lançando pedido ?")))
            return;
    } else if (item.acao == AcaoMenu::LinhaProducao && controle.Lote == Sim) {
        // Replaced before the lambda below runs, so the form opened and its height adjustment both
        // go by the lot class.
        classe = texto(item.classeLote);
    }
    if (item.marcas & PassaTipoComiss)
        a.TipoComiss = controle.TipoComiss;

    const bool grade = a.Grade;
    // Twins close the transactions every time; SemFechaTransacoes is not consulted on this path.
    comFechamento(true, [&] {
        executaForm(classe, a, [&](QDialog &f) { ajustaAltura(f, classe, grade); }, true);
    });
}

void MenusPrincipais::mostraUnico(const ItemMenu &item)
{
    if ((item.marcas & SoAdministrador) && !confereAdministrador())
        return;
    // Nothing here keeps the form alive: that rests on its class being registered as Unico, which
    // makes executaForm borrow it instead of deleting it.
    abrePadrao(item, {});
}

// Joins prefix, area and trade name. An area outside the three, such as the 0 of the general menu,
// adds nothing between them, and a hook not given leaves its part empty.
QString MenusPrincipais::tituloArea(char area) const
{
    QString t = ganchos_.prefixoTitulo ? ganchos_.prefixoTitulo() : QString();
    switch (area) {
    case 'A':
        t += QStringLiteral("Produto Acabado - ");
        break;
    case 'M':
        t += QStringLiteral("Matéria Prima - ");
        break;
    case 'D':
        t += QStringLiteral("Material Diverso - ");
        break;
    default:
        break;
    }
    return t + (ganchos_.nomeFantasia ? ganchos_.nomeFantasia() : QString());
}

void MenusPrincipais::MenuCallPAClick(char area)
{
    // Any letter but A and M leads to the MD bar, so a new area needs a case here and in
    // tituloArea.
    QMenuBar *barra = area == 'A' ? MenuPA() : area == 'M' ? MenuMP() : MenuMD();
    colocaMenu(barra);
    const QString t = tituloArea(area);
    // The hook replaces writing on the window, so the title is set in one place only.
    if (ganchos_.defineTitulo)
        ganchos_.defineTitulo(t);
    else if (QWidget *j = janela())
        j->setWindowTitle(t);
}

void MenusPrincipais::MenuClosePAClick()
{
    colocaMenu(MenuPrincipal());
    const QString t = tituloArea(0);
    if (ganchos_.defineTitulo)
        ganchos_.defineTitulo(t);
    else if (QWidget *j = janela())
        j->setWindowTitle(t);
}

void MenusPrincipais::MenuLogoffClick()
{
    if (!MsgSimNao(QStringLiteral("Tem certeza de que deseja efetuar\rlogoff?")))
        return;
    // The login sequence belongs to the hook; the menus themselves change nothing until
    // ConfiguraMenu is called again.
    if (ganchos_.efetuaLogoff)
        ganchos_.efetuaLogoff();
}

void MenusPrincipais::MenuSairClick()
{
    // A given hook takes over the whole exit; without one the event loop is told to end.
    if (ganchos_.sair)
        ganchos_.sair();
    else
        QCoreApplication::quit();
}

void MenusPrincipais::MenuAjudaTopicosClick()
{
    ShowMessage(QStringLiteral("Rotina em desenvolvimento"));
}

void MenusPrincipais::MenuRelFuncComissClick(const ItemMenu &item)
{
    // An empty type reaches executaForm as mostrar false: a Form is made and deleted unseen, and
    // the transactions are closed all the same.
    AjustesAbertura a;
    a.TipoComiss = controleAtual().TipoComiss;
    const QString classe = texto(item.classe);
    // Without a commission type there is no report to ask for.
    comFechamento(true, [&] { executaForm(classe, a, {}, !a.TipoComiss.isEmpty()); });
}

void MenusPrincipais::MenuOutrosDFEPrintClick(const ItemMenu &item)
{
    AjustesAbertura a;
    // The mode travels with the adjustments to the form's factory; RegistrosIncompletos lists the
    // item if its class does not accept it.
    a.ModoImpressao = item.modo;
    abrePadrao(item, a);
}

QStringList MenusPrincipais::sqlEstoqueMinimo(char area)
{
    switch (area) {
    case 'A':
        // The Flag test on colour and type sits in the joins, not in the where, so a product whose
        // colour or type row has Flag 3 still comes out, with that column null.
        return {
            QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from PAEstoque a"),
            QStringLiteral("left outer join Cor b on(b.Codigo = a.CodCor and b.Flag <> 3)"),
            QStringLiteral("left outer join TipCalc c on(c.Codigo = a.CodTipo and c.Flag <> 3)"),
            QStringLiteral("where a.Flag <> 3"),
            QStringLiteral("and a.EstMin > 0"),
            QStringLiteral("order by a.Prod"),
        };
    case 'M':
        return {
            QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPEstoque a"),
            QStringLiteral("left outer join MPCor b on(b.Codigo = a.CodCor and b.Flag <> 3)"),
            QStringLiteral("left outer join MPTipo c on(C.Codigo = a.CodTipo and c.Flag <> 3)"),
            QStringLiteral("where a.Flag <> 3"),
            QStringLiteral("and a.EstMin > 0"),
            QStringLiteral("order by a.Prod"),
        };
    case 'D':
        return {
            QStringLiteral("select * from MDEstoque"),
            QStringLiteral("where Flag <> 3"),
            QStringLiteral("and Quant <= EstMin"),
            QStringLiteral("and EstMin > 0"),
            QStringLiteral("order by Prod"),
        };
    // The estoque hook of the modules gives no dataset for other letters, so MenuRelEstEstMinClick
    // returns before asking for this empty select.
    default:
        return {};
    }
}

void MenusPrincipais::MenuRelEstEstMinClick(const ItemMenu &item)
{
    db::DataSet *ds = ganchos_.estoque ? ganchos_.estoque(item.area) : nullptr;
    if (!ds)
        return;
    // The dataset belongs to the area's module and is shared, so whatever it was showing is closed
    // before its select is replaced.
    ds->close();
    ds->setSql(sqlEstoqueMinimo(item.area));
    ds->open();
    try {
        // The rows are fetched before the form is made, so an empty result ends in a message and
        // no form. Otherwise the dataset stays open for as long as the form is up.
        if (ds->isEmpty())
            MsgInformacao(QStringLiteral("Não localizado produto no estoque mínimo !"));
        else
            executaForm(texto(item.classe), {}, {}, true);
    } catch (...) {
        // Closed on the failing path as well, so the module's dataset is not left open, and the
        // error then goes on to the caller. This opener does not close the transactions.
        ds->close();
        throw;
    }
    ds->close();
}

} // namespace vx
