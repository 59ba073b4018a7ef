#pragma once
// The main menus joined to the data modules: the settings row, the rights table, the
// process-wide values and the stock datasets, for the program (tests of the menus give
// their own values to MenusPrincipais directly).
//
// At start-up, after the data modules exist:
//
//     GanchosMenu g = vx::GanchosDosModulos();
//     g.janela = [this] { return this; };                // the main form
//     g.defineTitulo = [this](const QString &t) { setWindowTitle(t); };
//     g.efetuaLogoff = [this] { ... };                   // the start-up sequence again
//     Menus = new MenusPrincipais(g, this);
//     setMenuWidget(Menus->painel());
//
// and after every login: Menus->colocaMenu(Menus->MenuPrincipal()) (step of the start-up
// sequence) and vx::ConfiguraMenu(*Menus).

#include "core/menus/menus_principais.h"

namespace vx {

// fechaTransacoes (FModule->FechaTransacoes), administrador (Administrador), controle
// (the settings row), prefixoTitulo (PrefixoTitulo), nomeFantasia (EMPRESA.NOMEFANT) and
// estoque (the areas' stock datasets).
GanchosMenu GanchosDosModulos();

// The values of the settings row that shape the menus.
ConfigMenu LeConfigMenu();

// The logged-in user's rights: every item for full access, else the rows of the rights
// table of the users row the login left current (FModule->IBDSAcesso is reopened on that
// user's rows and stays open).
AcessoMenu LeAcessoMenu();

// After every login: the user's rights then the settings; copies the grid mode into the
// process-wide ModoGrade.
void ConfiguraMenu(MenusPrincipais &menus);

} // namespace vx
