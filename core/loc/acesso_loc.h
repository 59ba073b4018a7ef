#pragma once
// Rights of a form opened from another form.  A register reached from another form (the
// lookup lists' "&Incluir" opening the client, supplier, colour or stock entry form; a
// cheque form opening the bank register after "Deseja incluir novo banco ?") is reached
// with the same rights as through the menus: some menu item that opens that form must be
// granted to the user (the rights table the menus read).  A form that no menu item opens
// can be granted to nobody in that table, so only full access reaches it.  Items the menus
// reserve for full access stay so here.
//
// Every such opening goes through AbreFormDeOutro (the lists through their
// confereInclusao, on the same rule).  Dialogs that are a step of the form that opens
// them (a payment dialog, a picker, the sale release with its own password) are not
// registers and ask for nothing more than their opener's right.

#include "core/ui/modal.h"

#include <QString>

#include <functional>
#include <utility>

namespace vx {

class AcessoMenu;

// Whether `acesso` (with full access or not) reaches the form registered as `classe`.
bool AcessoAoForm(const AcessoMenu &acesso, bool acessoTotal, const QString &classe);

// The logged-in user: true when the form can be opened; otherwise shows the menus'
// refusal ("Usuário atual não tem acesso a essa rotina.") and returns false.
bool ConfereAcessoForm(const QString &classe);

// The name the menus give a form class: its meta-object's name without the namespace.
template <class F>
QString ClasseDoForm()
{
    return QString::fromLatin1(F::staticMetaObject.className()).section(QStringLiteral("::"), -1);
}

// Runs `abre` (which makes the form `classe`, shows it modally and frees it) when the
// logged-in user may open that form; otherwise the refusal above.  Whether it ran.
bool AbreFormDeOutro(const QString &classe, const std::function<void()> &abre);

// The form F made with `args` (its parent last, as its constructor takes it), shown
// modally and freed, when the logged-in user may open it: its result, or
// QDialog::Rejected (0) after the refusal.
template <class F, class... Args>
int AbreFormDeOutro(Args &&...args)
{
    int resultado = 0;
    AbreFormDeOutro(ClasseDoForm<F>(), [&] {
        F form(std::forward<Args>(args)...);
        resultado = ExecutaModal(form);
    });
    return resultado;
}

} // namespace vx
