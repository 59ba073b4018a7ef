#pragma once
// The four main menus as data: every item in order, with its name, caption, shortcut,
// status hint and what choosing it does.
//
// The item name is the item's stable identifier: the rights table stores it, so a name
// never changes.  Levels start at 1 (the entries of the menu bar); an item is a child of
// the nearest item above it with a smaller level.

#include <QString>

namespace vx {

enum class AcaoMenu : unsigned char {
    Submenu,        // opens its children, does nothing itself
    Separador,
    Padrao,         // make the form, show it modally, delete it, close the transactions
    Gemeo,          // the same, giving the form its grid flag (and height) by the twin
    Unico,          // show a form that lives for the whole run
    ChamaArea,      // put the area's menu on the main form
    SaiArea,        // back to the general menu
    Logoff,
    Sair,
    Topicos,        // help topics: not written yet
    Lote,           // grid twin; asks whether somebody is entering orders first
    LinhaProducao,  // grid twin; the report class depends on the lot setting
    ComissaoRel,    // commission report dialogs: shown only with a commission type
    ImpressaoDF,    // issued-document listing with its print mode
    EstoqueMinimo,  // minimum-stock report of an area
};

enum MarcaItem : unsigned {
    SoAdministrador = 1u,     // full access only
    SemFechaTransacoes = 2u,  // the transactions stay as they are afterwards
    PassaTipoComiss = 4u,     // the form gets the commission type
};

// Areas: 'A' finished product, 'M' raw material, 'D' miscellaneous material.
struct ItemMenu {
    int nivel;
    const char *nome;
    const char *titulo;      // "&" marks the accelerator
    const char *atalho;      // portable key sequence text ("Ctrl+P"), "" when none
    AcaoMenu acao;
    const char *classe;      // form class opened ("" when none)
    const char *dica;        // status hint
    unsigned marcas = 0;
    char area = 0;           // grid twins: 'A' or 'M'; area switch and minimum stock: 'A', 'M', 'D'
    char gemeo = 0;          // grid twins: 'P' plain, 'C' with grid, 'S' without grid
    int modo = 0;            // print mode of the issued-document listing
    const char *classeLote = "";  // production-line report when lots are in use
};

struct DefinicaoMenu {
    const char *nome;        // "MenuPrincipal", "MenuPA", "MenuMP", "MenuMD"
    const ItemMenu *itens;
    int quantidade;
};

// The four menus in their order: MenuPrincipal, MenuPA, MenuMP, MenuMD.
const DefinicaoMenu *DefinicoesMenus();
inline constexpr int QuantidadeMenus = 4;

// The item of that name in any of the four menus, or nullptr.
const ItemMenu *ItemMenuDe(const QString &nome);

} // namespace vx
