#pragma once
// The keys the form base gives the memos and combos of a form (formbase_teclado.cpp), set up
// by FormBase::configuraCampos.

#include <functional>

class QWidget;

namespace vx {

// Tab leaves each memo of form, and Enter on its empty last line too (sai: the form's move to
// the next control); Down on each combo opens its list.  Once per widget.
void PreparaTeclasDoForm(QWidget *form, const std::function<void()> &sai);

} // namespace vx
