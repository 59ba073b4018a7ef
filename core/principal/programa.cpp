#include "core/principal/programa.h"

#include "core/acesso/formularios_acesso.h"
#include "core/backup/tfbackup.h"
#include "core/configbd/tfconfigbd.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/principal/tfprincipal.h"
#include "core/ui/teclado_adiante.h"

#include <QApplication>
#include <QLocale>

namespace vx {

void IniciaAplicacao()
{
    QCoreApplication::setApplicationName(TituloAplicacao());
    // Portuguese (Brazil): "." thousands, "," decimals; the program writes its short
    // dates as dd/MM/yy itself.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Keys typed ahead of a list or a question are not lost at the window system.
    InstalaDesvioTeclas();
}

TFPrincipal *CriaFormulariosInicio()
{
    if (!FPrincipal)
        FPrincipal = new TFPrincipal;
    CriaFormulariosLogin(FPrincipal);
    if (!FConfigBD)
        FConfigBD = new TFConfigBD(FPrincipal);
    return FPrincipal;
}

TFPrincipal *CriaFormulariosNucleo()
{
    CriaFormulariosInicio();
    CriaFormulariosAcesso(FPrincipal);
    return FPrincipal;
}

void RegistraFormulariosNucleo()
{
    RegistraFormulariosAcesso();
    RegistraFormularioBackup();
    RegistraConfigBD();
}

void RegistraConfigBD()
{
    RegistraFormUnico(QStringLiteral("TFConfigBD"), []() -> QDialog * {
        if (!FConfigBD)
            return nullptr;
        // From the menu a save does not close the dialog.
        FConfigBD->ResultadoGravar = 0;
        return FConfigBD;
    });
}

int ExecutaPrograma(QApplication &app)
{
    if (FPrincipal)
        FPrincipal->showMaximized();
    return app.exec();
}

void DestroiFormulariosNucleo()
{
    DestroiFormulariosAcesso();
    delete FPrincipal;
    delete FConfigBD;
    DestroiModulos();
}

} // namespace vx
