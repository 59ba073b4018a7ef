/*
 * Grants a form when full access holds or when some menu item opening it is permitted, with the
 * refusal message shown in one place before anything is opened.
 */
#include "core/loc/acesso_loc.h"

#include "core/mensagens.h"
#include "core/menus/itens_menu.h"
#include "core/menus/menus_modulos.h"
#include "core/menus/menus_principais.h"
#include "core/usecundaria_dados.h"

namespace vx {

bool AcessoAoForm(const AcessoMenu &acesso, bool acessoTotal, const QString &classe)
{
    if (acessoTotal || acesso.todos())
        return true;
    const DefinicaoMenu *menus = DefinicoesMenus();
    for (int m = 0; m < QuantidadeMenus; ++m) {
        for (int i = 0; i < menus[m].quantidade; ++i) {
            const ItemMenu &item = menus[m].itens[i];
            if (classe.compare(QLatin1String(item.classe), Qt::CaseInsensitive) != 0)
                continue;
            // Skipped rather than refused at once: a later item without this mark may open the
            // same form and still grant it.
            if (item.marcas & SoAdministrador)
                continue;
            if (acesso.permite(QString::fromLatin1(item.nome)))
                return true;
        }
    }
    return false;
}

bool ConfereAcessoForm(const QString &classe)
{
    if (AcessoAoForm(Administrador ? AcessoMenu::total() : LeAcessoMenu(), Administrador, classe))
        return true;
    MsgInformacao(QStringLiteral("Usuário atual não tem acesso a essa rotina."));
    return false;
}

bool AbreFormDeOutro(const QString &classe, const std::function<void()> &abre)
{
    if (!ConfereAcessoForm(classe))
        return false;
    // Calling an empty std::function would throw, so an empty `abre` is passed over and the answer
    // is still true.
    if (abre)
        abre();
    return true;
}

} // namespace vx
