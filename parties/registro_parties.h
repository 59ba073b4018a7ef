#pragma once
// The parties' forms on the menus: clients and their types, the client lists, histories
// and mailing labels, and (through registraFormulariosFornecFunc) suppliers, employees,
// roles, banks and document types.

namespace vx {

// Registers every form of the parties by the class names the menu items give, and their
// report forms by class name (for the layout designer).  Called once by the program entry.
void RegistraFormulariosParties();

} // namespace vx
