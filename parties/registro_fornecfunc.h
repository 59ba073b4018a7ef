#pragma once
// Suppliers, employees and roles, banks and document types, and the party list reports.

class QWidget;

namespace vx {

// Registers the supplier, employee, role, bank and document type forms and the party list
// report dialogs (by the class names the menu items give) and the report forms (for the
// layout designer).  Called by RegistraFormulariosParties().
void RegistraFormulariosFornecFunc();

// Makes the lookup lists that live for the whole run, FFornecLoc, FFuncLoc, FCargoLoc and
// FBancoLoc, children of pai (after the data modules).  A list that exists already is kept.
void CriaListasFornecFunc(QWidget *pai);

} // namespace vx
