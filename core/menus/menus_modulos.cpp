/*
 * Binds the main menus to the process-wide data modules. The hooks let the menus reach
 * transactions, settings, the company name and the stock datasets while items are being opened;
 * the login path reads settings and rights and applies both to the bars. Rights come from the user
 * whose row the login left current, so ConfiguraMenu has to run after the login.
 */
#include "core/menus/menus_modulos.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria_dados.h"

namespace vx {

GanchosMenu GanchosDosModulos()
{
    // The module pointers are read when a hook is called, not here, and the hooks that use them
    // check for null at that moment. The window, title, logoff and exit hooks stay empty for the
    // main form to fill.
    GanchosMenu g;
    g.fechaTransacoes = [] {
        if (FModule)
            FModule->FechaTransacoes();
    };
    g.administrador = [] { return Administrador; };
    g.controle = [] { return LeConfigMenu(); };
    g.prefixoTitulo = [] { return PrefixoTitulo; };
    g.nomeFantasia = []() -> QString {
        if (!FModule || !FModule->IBDSEmpresa)
            return QString();
        db::DataSet *ds = FModule->IBDSEmpresa;
        if (!ds->active())
            ds->open();
        return ds->campo(QStringLiteral("NOMEFANT")).asString();
    };
    g.estoque = [](char area) -> db::DataSet * {
        switch (area) {
        case 'A':
            return FModulePA ? FModulePA->IBDSPAEstoque : nullptr;
        case 'M':
            return FModuleMP ? FModuleMP->IBDSMPEstoque : nullptr;
        case 'D':
            return FModuleMD ? FModuleMD->IBDSMDEstoque : nullptr;
        default:
            return nullptr;
        }
    };
    return g;
}

ConfigMenu LeConfigMenu()
{
    ConfigMenu c;
    c.Grade = Controle::TextoDoControle(QStringLiteral("GRADE"));
    c.NFe_Use = Controle::TextoDoControle(QStringLiteral("NFE_USE"));
    c.TipoComiss = Controle::TextoDoControle(QStringLiteral("TIPOCOMISS"));
    c.Lote = Controle::TextoDoControle(QStringLiteral("LOTE"));
    c.PAPedBaixaEst = Controle::TextoDoControle(QStringLiteral("PAPEDBAIXAEST"));
    c.PAPedPCP = Controle::TextoDoControle(QStringLiteral("PAPEDPCP"));
    return c;
}

AcessoMenu LeAcessoMenu()
{
    if (Administrador)
        return AcessoMenu::total();
    // Without the login's row no rights are given; an empty AcessoMenu still permits the items of
    // ItensSempreLiberados.
    if (!FModule || !FModule->IBDSAcesso || !FModule->IBDSSenha || !FModule->IBDSSenha->active())
        return AcessoMenu();

    // The users row is the one the login stands on; its USUARIO is already enciphered.
    const QString usuario = FModule->IBDSSenha->campo(QStringLiteral("USUARIO")).asString();
    db::DataSet *ds = FModule->IBDSAcesso;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Acesso"),
                           QStringLiteral("where Usuario = :USUARIO")});
    ds->setParametro(QStringLiteral("USUARIO"), usuario);
    ds->open();
    QStringList menus;
    for (ds->first(); !ds->eof(); ds->next())
        menus << ds->campo(QStringLiteral("MENU")).asString();
    // The dataset stays open, so it is left on its first row rather than past the end.
    ds->first();
    return AcessoMenu::deCifrados(menus);
}

void ConfiguraMenu(MenusPrincipais &menus)
{
    menus.ConfiguraMenu(LeConfigMenu(), LeAcessoMenu());
    ModoGrade = menus.ModoGrade();
}

} // namespace vx
