#pragma once
// The keys the form base gives the memos and combos of a form (formbase_teclado.cpp), set up
// by FormBase::configuraCampos.

#include <functional>

class QWidget;

namespace vx {

// Tab leaves each memo of form, and Enter on its empty last line too (sai: the form's move to
// the next control); Down on each combo opens its list.  Once per widget.
void PreparaTeclasDoForm(QWidget *form, const std::function<void()> &sai);

// Places the window inside its screen's free area (taskbars and panels left out), frame and
// title bar included: made no larger than the area (its layout's minimum kept), then moved back
// over every edge it passes, the top edge last, so the title bar is always on the screen.
// Before the window system has framed the window, a title bar's height is allowed for.
void ColocaNaTela(QWidget &janela);
// Has the window placed so (ColocaNaTela) each time it is shown, after its own showing.
void InstalaColocacaoNaTela(QWidget *janela);

} // namespace vx
