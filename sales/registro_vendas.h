#pragma once
// The sales forms on the menus and the order layouts in the report registry.

namespace vx {

void RegistraFormulariosVendas();

} // namespace vx
