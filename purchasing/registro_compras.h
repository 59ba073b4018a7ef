#pragma once

namespace vx {

// The purchasing forms on the menus.
void registraFormulariosCompras();

} // namespace vx
