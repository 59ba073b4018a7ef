#pragma once

namespace vx {

// The purchasing forms on the menus.
void RegistraFormulariosCompras();

} // namespace vx
