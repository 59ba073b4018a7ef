#pragma once

namespace vx {

// Registers the stock forms and lookup lists in the form registry. Called by the program
// entry with the other subsystems' registration functions.
void RegistraFormulariosEstoque();

} // namespace vx
