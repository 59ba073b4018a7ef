/*
 * Supplies the shared colour and type registers with the trim tables, datasets and texts; the
 * behaviour itself stays in the base classes. FModulePA2 must exist before either form is built,
 * because both constructors read it.
 */
#include "catalogue/enf.h"

#include "ui_TFEnfCorInc.h"
#include "ui_TFEnfTipo.h"

#include "core/modulos/tfmodulepa2.h"

namespace vx {

TFEnfCorInc::TFEnfCorInc(QWidget *pai) : CadastroCor(pai), ui(new Ui::TFEnfCorInc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("ENFCOR")});
    configura({FModulePA2->IBDSEnfCor, QStringLiteral("EnfCor"), true});
}

TFEnfCorInc::~TFEnfCorInc()
{
    delete ui;
}

TFEnfTipo::TFEnfTipo(QWidget *pai) : CadastroTipo(pai), ui(new Ui::TFEnfTipo)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("ENFTIPO")});
    configura({FModulePA2->IBDSEnfTipo, QStringLiteral("EnfTipo"), QStringLiteral("Tipo de Enfeite : ")});
}

TFEnfTipo::~TFEnfTipo()
{
    delete ui;
}

} // namespace vx
