/*
 * Sets up the insertion widgets before configura(), which finds them by name.
 */
#include "parties/funcinc.h"

#include "ui_TFFuncInc.h"

namespace vx {

TFFuncInc::TFFuncInc(QWidget *pai)
    : FormFunc(pai, false), ui(new Ui::TFFuncInc)
{
    ui->setupUi(this);
    configura();
}

TFFuncInc::~TFFuncInc()
{
    delete ui;
}

} // namespace vx
