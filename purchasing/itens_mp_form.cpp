/*
 * Finds size slots by their index and runs FormShow only on the first showing.
 */
#include "purchasing/itens_mp_form.h"

namespace vx {

QLineEdit *FormItensMP::slot(int i) const
{
    return pedidomp::SlotQt(this, i);
}

void FormItensMP::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

} // namespace vx
