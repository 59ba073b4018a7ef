#pragma once
// The program's own pictures, drawn when first asked for: the banner of the login dialog
// and the product picture of the about box.

#include <QPixmap>

namespace vx {

// A wide banner (400 x 120): the product name over a gradient.
QPixmap FiguraLogin();
// A square product mark (64 x 64).
QPixmap FiguraProduto();

} // namespace vx
