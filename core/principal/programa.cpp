#include "core/principal/programa.h"

#include "core/acesso/formularios_acesso.h"
#include "core/backup/tfbackup.h"
#include "core/configbd/tfconfigbd.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/principal/tfprincipal.h"

#include <QApplication>
#include <QLocale>

namespace vx {

void iniciaAplicacao()
{
    QCoreApplication::setApplicationName(TituloAplicacao());
    // Portuguese (Brazil): "." thousands, "," decimals; the program writes its short
    // dates as dd/MM/yy itself.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TFPrincipal *criaFormulariosInicio()
{
    if (!FPrincipal)
        FPrincipal = new TFPrincipal;
    criaFormulariosLogin(FPrincipal);
    if (!FConfigBD)
        FConfigBD = new TFConfigBD(FPrincipal);
    return FPrincipal;
}

TFPrincipal *criaFormulariosNucleo()
{
    criaFormulariosInicio();
    criaFormulariosAcesso(FPrincipal);
    return FPrincipal;
}

void registraFormulariosNucleo()
{
    registraFormulariosAcesso();
    registraFormularioBackup();
    registraConfigBD();
}

void registraConfigBD()
{
    registraFormUnico(QStringLiteral("TFConfigBD"), []() -> QDialog * {
        if (!FConfigBD)
            return nullptr;
        // From the menu a save does not close the dialog.
        FConfigBD->ResultadoGravar = 0;
        return FConfigBD;
    });
}

int executaPrograma(QApplication &app)
{
    if (FPrincipal)
        FPrincipal->showMaximized();
    return app.exec();
}

void destroiFormulariosNucleo()
{
    destroiFormulariosAcesso();
    delete FPrincipal;
    delete FConfigBD;
    destroiModulos();
}

} // namespace vx
