/*
 * Builds the alteration widgets first, since configura() then finds them by name.
 */
#include "parties/funcalt.h"

#include "ui_TFFuncAlt.h"

namespace vx {

TFFuncAlt::TFFuncAlt(QWidget *pai)
    : FormFunc(pai, true), ui(new Ui::TFFuncAlt)
{
    ui->setupUi(this);
    configura();
}

TFFuncAlt::~TFFuncAlt()
{
    delete ui;
}

} // namespace vx
