/*
 * Builds the two alteration forms in a fixed order: setupUi creates the widgets that configura()
 * then looks up, and each destructor frees the Designer object its constructor made.
 */
#include "parties/fornecalt.h"

#include "ui_TFFornecAlt.h"
#include "ui_TFFornecFAlt.h"

namespace vx {

TFFornecAlt::TFFornecAlt(QWidget *pai)
    : FormFornec(pai, true, true), ui(new Ui::TFFornecAlt)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("FORNEC")});
    configura();
}

TFFornecAlt::~TFFornecAlt()
{
    delete ui;
}

TFFornecFAlt::TFFornecFAlt(QWidget *pai)
    : FormFornec(pai, false, true), ui(new Ui::TFFornecFAlt)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("FORNEC")});
    configura();
}

TFFornecFAlt::~TFFornecFAlt()
{
    delete ui;
}

} // namespace vx
