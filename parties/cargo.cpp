/*
 * Sets up the role register by giving CadastroNomes the Cargo table, its NOME column and protected
 * code 1; setupUi runs before configura, which finds the widgets by name.
 */
#include "parties/cargo.h"

#include "ui_TFCargo.h"

#include "core/modulos/modulos.h"

namespace vx {

TFCargo::TFCargo(QWidget *pai)
    : CadastroNomes(pai, FModulePA->IBDSCargo,
                    {QStringLiteral("Cargo"), QStringLiteral("NOME"), QStringLiteral("Cargo"), {1},
                     QStringLiteral("Cargo : "), QStringLiteral("Cargo padrão.  Exclusão cancelada."),
                     QStringLiteral("Cargo : ")}),
      ui(new Ui::TFCargo)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("CARGO")});
    configura(ui->EdNome);
}

TFCargo::~TFCargo()
{
    delete ui;
}

} // namespace vx
