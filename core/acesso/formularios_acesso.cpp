#include "core/acesso/formularios_acesso.h"

#include "core/acesso/tfempresa.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/acesso/tfsobre.h"
#include "core/acesso/tfusuario.h"
#include "core/acesso/tfusuariolib.h"
#include "core/menus/registro_formularios.h"

#include <QObject>

namespace vx {

namespace {

// The pointer is cleared when its form goes with the main form.
template <class F>
void cria(F *&instancia, QWidget *principal)
{
    if (instancia)
        return;
    instancia = new F(principal);
    QObject::connect(instancia, &QObject::destroyed, [&instancia] { instancia = nullptr; });
}

template <class F>
void destroi(F *&instancia)
{
    delete instancia;  // the destroyed signal clears the pointer
    instancia = nullptr;
}

} // namespace

void CriaFormulariosLogin(QWidget *principal)
{
    cria(FImagem, principal);
    cria(FSenhaAcesso, principal);
}

void CriaFormulariosAcesso(QWidget *principal)
{
    CriaFormulariosLogin(principal);
    cria(FUsuario, principal);
    cria(FEmpresa, principal);
    cria(FSobre, principal);
}

void DestroiFormulariosAcesso()
{
    destroi(FSobre);
    destroi(FEmpresa);
    destroi(FUsuario);
    destroi(FSenhaAcesso);
    destroi(FImagem);
}

void RegistraFormulariosAcesso()
{
    // By the name the menu items give (the meta-object's name carries the namespace).
    RegistraForm(QStringLiteral("TFUsuarioLib"),
                 [](QWidget *pai, const AjustesAbertura &) -> QDialog * { return new TFUsuarioLib(pai); });
    RegistraFormUnico(QStringLiteral("TFUsuario"), []() -> QDialog * { return FUsuario; });
    RegistraFormUnico(QStringLiteral("TFEmpresa"), []() -> QDialog * { return FEmpresa; });
    RegistraFormUnico(QStringLiteral("TFSobre"), []() -> QDialog * { return FSobre; });
}

} // namespace vx
