/*
 * Binds the document-type register to CadastroNomes, handing it the dataset, texts and protected
 * codes; FModuleDoc must exist by then, and setupUi must run before the edit is passed to
 * configura.
 */
#include "parties/tipdoc.h"

#include "ui_TFTipDoc.h"

#include "core/modulos/modulos.h"

namespace vx {

TFTipDoc::TFTipDoc(QWidget *pai)
    : CadastroNomes(pai, FModuleDoc->IBDSTipDoc,
                    {QStringLiteral("TipDoc"), QStringLiteral("TIPO"), QStringLiteral("Descrição"), {1, 2, 3},
                     QStringLiteral("Tipo : "), QStringLiteral("Tipo de documento padrão.  Exclusão cancelada."),
                     QStringLiteral("Tipo do Documento : ")}),
      ui(new Ui::TFTipDoc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("TIPDOC")});
    configura(ui->EdTipo);
    EdTipo = ui->EdTipo;
}

TFTipDoc::~TFTipDoc()
{
    delete ui;
}

} // namespace vx
