#pragma once
// The four main menus of the program and what their items do.
//
// `MenuPrincipal` is the general menu; `MenuPA`, `MenuMP` and `MenuMD` are the menus of
// the finished-product, raw-material and miscellaneous-material areas.  Exactly one is on
// the main form at a time: the four bars live in one panel (painel()) that the main form
// takes once as its menu widget (QMainWindow::setMenuWidget); colocaMenu() chooses the
// bar shown, and only the shown bar's shortcuts work.
//
// Every item is a QAction whose object name is the item's name (a submenu is a QMenu of
// that name and its menuAction()), with the caption, shortcut and status hint of the
// item table (core/menus/itens_menu.h).  Choosing an item runs its opener:
//   - standard: make the registered form (core/menus/registro_formularios.h) with the main
//     form as parent, show it modally through vx::ExecutaModal, delete it, then close the
//     data modules' transactions (the hook fechaTransacoes) so that the next form reads
//     fresh data; the transactions are closed even when the form fails;
//   - grid twins: the same, with the form's grid flag from ModoGrade and the twin chosen
//     (and the height of the stock-entry, stock-exit and composition forms);
//   - full access only: "Usuário atual não tem acesso a essa rotina." for other users;
//   - the special items (backup, lots, commission reports, NF-e listing, minimum stock,
//     help topics, area switch, logoff and exit).
// An item whose form is not registered is disabled.  An item runs only while it and every
// submenu above it are visible and it is enabled, however it was reached (click or
// shortcut): a right withheld from a submenu withholds its whole subtree.
//
// After every login the startup calls ConfiguraMenu with the user's rights and the
// settings row: rights first (AplicaAcessoMenu), then the settings.  Nothing else changes
// the items' visibility.

#include "core/menus/itens_menu.h"
#include "core/menus/registro_formularios.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDialog;
class QMenuBar;
class QWidget;

namespace vx {

namespace db {
class DataSet;
}

// The values of the settings row (CONTROLE) that shape the menus and their openers.
struct ConfigMenu {
    QString Grade;          // "Sim": forms with the size grid; "Two": both, as twin items
    QString NFe_Use;        // "Sim": electronic invoices
    QString TipoComiss;     // commission type ("000", "002", "102", ...)
    QString Lote;           // "Sim": orders grouped in lots
    QString PAPedBaixaEst;  // "Sim": order confirmation takes the stock down
    QString PAPedPCP;       // "Sim": production orders
};

// A user's menu rights: every item (full access), or the items of the rights table as it
// stores them: the upper-case item name enciphered with the user key
// (Cripto("C", NOME, ChaveUsuario)).  Compared without regard to letter case.
class AcessoMenu {
public:
    AcessoMenu() = default;
    static AcessoMenu total();
    // From plain item names (any letter case).
    static AcessoMenu deNomes(const QStringList &nomes);
    // From the MENU column of the rights table.
    static AcessoMenu deCifrados(const QStringList &menus);

    bool todos() const { return todos_; }
    bool permite(const QString &nomeItem) const;

    // The MENU value of an item: its upper-case name enciphered with the user key.
    static QString cifraItem(const QString &nomeItem);

private:
    bool todos_ = false;
    QSet<QString> cifrados_;  // upper case
};

// Items every ordinary user keeps (logoff, exit and help of the general menu): the users
// form stores them with every save and never deletes them, and the rights count them as
// granted even when their rows are missing, so that nobody is left without a way out.
QStringList ItensSempreLiberados();

// The item list of the users form: one line per item of the four menus in order, parent
// before children, separators left out.  An entry of a menu bar is its caption without
// "&"; an item of level n >= 2 is 2 x (n - 1) blanks, ":  " and its caption without "&".
// nomes[i] is the name of the item of linhas[i].
struct ListaItensMenu {
    QStringList linhas;
    QStringList nomes;
};
ListaItensMenu LeListaItensMenu();

// The items whose registered form does not take a setting the item gives it (the grid
// flag of a twin, the commission type, the print mode), as "item: class" texts; a
// subsystem's tests check their registrations with it.  Forms registered as an execution
// take every setting; the run's single forms take none and are given none.
QStringList RegistrosIncompletos();

// What the menus need from the rest of the program.  Every hook may stay empty in tests.
struct GanchosMenu {
    // Parent of the forms the items open (the main form).
    std::function<QWidget *()> janela;
    // TFModule::FechaTransacoes: run after a form opened from a menu closes.
    std::function<void()> fechaTransacoes;
    // The logged-in user has full access (process-wide Administrador).
    std::function<bool()> administrador;
    // The settings row as it stands now (commission type and lots are read when an item is
    // chosen); without it the values given to the last ConfiguraMenu are used.
    std::function<ConfigMenu()> controle;
    // Caption of the main form: PrefixoTitulo, the area, EMPRESA.NOMEFANT.
    std::function<QString()> prefixoTitulo;
    std::function<QString()> nomeFantasia;
    // Sets the main form's caption (without it: janela()->setWindowTitle).
    std::function<void(const QString &)> defineTitulo;
    // Runs the logoff once the user confirmed it.
    std::function<void()> efetuaLogoff;
    // Ends the program (without it: QCoreApplication::quit()).
    std::function<void()> sair;
    // The stock dataset of an area ('A' IBDSPAEstoque, 'M' IBDSMPEstoque, 'D'
    // IBDSMDEstoque) for the minimum-stock reports.
    std::function<db::DataSet *(char area)> estoque;
};

class MenusPrincipais : public QObject {
    Q_OBJECT
public:
    explicit MenusPrincipais(GanchosMenu ganchos = {}, QObject *parent = nullptr);
    ~MenusPrincipais() override;

    GanchosMenu &ganchos() { return ganchos_; }

    // The general menu is built with this object; the three area menus the first time
    // anything asks for them or for one of their items (the rights and settings applied at
    // every login do), so that the start shows its login without them.
    QMenuBar *MenuPrincipal() const { return barras_[0]; }
    QMenuBar *MenuPA() const;
    QMenuBar *MenuMP() const;
    QMenuBar *MenuMD() const;
    QList<QMenuBar *> menus() const;

    // The widget holding the four bars, to be the main form's menu widget.  Whoever takes
    // it owns it; otherwise it goes with this object.
    QWidget *painel() const;
    // Shows one of the four bars (the others and their shortcuts are out of reach).
    void colocaMenu(QMenuBar *menu);
    QMenuBar *menuAtual() const;

    // The item of that name (a submenu's menuAction()), or nullptr.
    QAction *item(const QString &nome) const;
    // The item is visible and so is every submenu above it.
    bool alcancavel(const QString &nome) const;

    // Runs the item as choosing it does (nothing when it is out of reach or disabled).
    void escolhe(const QString &nome);

    // Rights then settings, after every login; sets ModoGrade.
    void ConfiguraMenu(const ConfigMenu &config, const AcessoMenu &acesso);
    // Every item of the four menus visible or hidden by the user's rights.
    void AplicaAcessoMenu(const AcessoMenu &acesso);
    // Grid mode of the forms, copied from the settings by ConfiguraMenu.
    QString ModoGrade() const { return modoGrade_; }

    // Enables exactly the items whose form is registered, and the submenus holding at
    // least one visible enabled item (done by itself when the registrations changed,
    // before a menu opens, by AplicaAcessoMenu and by ConfiguraMenu).
    void atualizaHabilitados();

    // The captions of the main form: PrefixoTitulo + area + trade name.
    QString tituloArea(char area) const;

    // The select text of an area's minimum-stock report.
    static QStringList sqlEstoqueMinimo(char area);

signals:
    // The status hint of the item under the mouse (empty when it leaves the items).
    void dica(const QString &texto);
    // Another bar was put on the main form.
    void menuTrocado(QMenuBar *menu);

private:
    struct No {
        const ItemMenu *item = nullptr;
        QAction *acao = nullptr;
        QString pai;  // name of the submenu above ("" for an entry of a bar)
    };

    void constroi();
    void constroiMenu(int m);
    // Builds the area menus not built yet.
    void completa() const;
    void visivel(const char *nome, bool sim);
    bool visivel(const char *nome) const;
    void seVisivel(const char *nome, bool condicao);
    void confereRegistro();
    bool habilitado(const ItemMenu &item) const;
    ConfigMenu controleAtual() const;
    QWidget *janela() const;

    // Openers.
    void abre(const ItemMenu &item);
    void abrePadrao(const ItemMenu &item, const AjustesAbertura &ajustes);
    void abreGemeo(const ItemMenu &item);
    void mostraUnico(const ItemMenu &item);
    bool confereAdministrador() const;
    bool gradeDoGemeo(const ItemMenu &item) const;
    void ajustaAltura(QDialog &form, const QString &classe, bool grade) const;
    void executaForm(const QString &classe, const AjustesAbertura &ajustes,
                     const std::function<void(QDialog &)> &prepara, bool mostrar);
    void fechaTransacoes();
    void comFechamento(bool fecha, const std::function<void()> &corpo);

    // Handlers with behaviour of their own.
    void MenuCallPAClick(char area);
    void MenuClosePAClick();
    void MenuLogoffClick();
    void MenuSairClick();
    void MenuAjudaTopicosClick();
    void MenuRelFuncComissClick(const ItemMenu &item);
    void MenuOutrosDFEPrintClick(const ItemMenu &item);
    void MenuRelEstEstMinClick(const ItemMenu &item);

    GanchosMenu ganchos_;
    QPointer<QWidget> painel_;
    QMenuBar *barras_[QuantidadeMenus] = {};
    QHash<QString, No> nos_;
    bool completos_ = false;
    ConfigMenu config_;
    QString modoGrade_;
    int versaoVista_ = -1;
};

} // namespace vx
