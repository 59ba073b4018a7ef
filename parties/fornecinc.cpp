/*
 * Builds the two insertion forms; the constructors differ in the first flag, true for legal
 * persons, and call configura() last because it looks up what setupUi has just created.
 */
#include "parties/fornecinc.h"

#include "ui_TFFornecFInc.h"
#include "ui_TFFornecInc.h"

namespace vx {

TFFornecInc::TFFornecInc(QWidget *pai)
    : FormFornec(pai, true, false), ui(new Ui::TFFornecInc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("FORNEC")});
    configura();
}

TFFornecInc::~TFFornecInc()
{
    delete ui;
}

TFFornecFInc::TFFornecFInc(QWidget *pai)
    : FormFornec(pai, false, false), ui(new Ui::TFFornecFInc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("FORNEC")});
    configura();
}

TFFornecFInc::~TFFornecFInc()
{
    delete ui;
}

} // namespace vx
