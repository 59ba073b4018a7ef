#pragma once
// Rights of "&Incluir" in the lookup lists.  A list's "&Incluir" opens a register form
// (the client, supplier, colour or stock entry form); a user reaches it there with the
// same rights as through the menus: some menu item that opens that form must be granted
// to the user (the rights table the menus read).  A form that no menu item opens can be
// granted to nobody in that table, so only full access reaches it.  Items the menus
// reserve for full access stay so here.

#include <QString>

namespace vx {

class AcessoMenu;

// Whether `acesso` (with full access or not) reaches the form registered as `classe`.
bool acessoAoForm(const AcessoMenu &acesso, bool acessoTotal, const QString &classe);

// The logged-in user: true when the form can be opened; otherwise shows the menus'
// refusal ("Usuário atual não tem acesso a essa rotina.") and returns false.
bool confereAcessoForm(const QString &classe);

} // namespace vx
