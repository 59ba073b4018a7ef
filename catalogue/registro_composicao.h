#pragma once

class QWidget;

namespace vx {

// Registers the bill of raw materials, production entry, product copy and product label
// forms in the form registry and the printed composition in the report registry. Called
// by RegistraFormulariosCatalogo().
void RegistraFormulariosComposicao();

// Makes the composition lookup list FPAComposLoc (child of pai) after the data modules;
// kept when it exists.  (The forms that need it make it on first use otherwise.)
void CriaListasComposicao(QWidget *pai);
// Destroys it (before the data modules go).
void DestroiListasComposicao();

} // namespace vx
