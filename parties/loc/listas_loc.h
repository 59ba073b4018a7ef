#pragma once
// The lookup lists of the parties' registers that live for the whole run.

class QWidget;

namespace vx {

// Makes FClLoc and FCidadeLoc (after the data modules), children of pai.  Nothing happens
// for a list that exists already.
void CriaListasLoc(QWidget *pai);

} // namespace vx
