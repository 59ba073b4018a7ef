#include "core/principal/programa.h"

#include "core/acesso/formularios_acesso.h"
#include "core/backup/tfbackup.h"
#include "core/configbd/tfconfigbd.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/principal/tfprincipal.h"
#include "core/ui/estilo.h"
#include "core/ui/teclado_adiante.h"

#include <QApplication>
#include <QLocale>
#include <QThreadPool>

namespace vx {

void IniciaAplicacao()
{
    QCoreApplication::setApplicationName(TituloAplicacao());
    // Portuguese (Brazil): "." thousands, "," decimals; the program writes its short
    // dates as dd/MM/yy itself.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The look: the control with the focus always marked (core/ui/estilo.h).
    InstalaEstiloPrograma();
    // Keys typed ahead of a list or a question are not lost at the window system.
    InstalaDesvioTeclas();
    // The program paints on its one thread.  Qt hands each large fill (a scroll bar's groove,
    // a dialog's frame) to the shared thread pool in slices, waking a thread per slice and
    // waiting for them all: with a thread per processor that cost more than the fills.
    // Nothing else of the program runs on that pool; one thread is kept.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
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
