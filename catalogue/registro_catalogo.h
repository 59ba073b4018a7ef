#pragma once
// The product catalogue on the menus and its lookup lists for the whole run.

#include "core/menus/registro_formularios.h"

#include <QDialog>

#include <functional>

class QWidget;

namespace vx {

// Registers the catalogue's forms and report dialogs in the form registry and its report
// forms in the report registry (colours, types, sizes, grids, composite colours, units and
// conversions, price tables, trims, supplier size names), then those of the bill of raw
// materials, production entry, product copy and labels (registraFormulariosComposicao).
// Called by the program entry with the other subsystems' registration functions.
void RegistraFormulariosCatalogo();

// Makes the catalogue's lookup lists that live for the whole run (FCorLoc, FTipCalcLoc,
// FGradeLoc, FCorGradeLoc, FEnfCorLoc, FEnfTipoLoc, FPATabelaLoc), children of pai, after
// the data modules.  A list that exists already is kept.  (A rule that needs a list that
// was not made makes it on first use.)
void CriaListasCatalogo(QWidget *pai);
// Destroys them (before the data modules go).
void DestroiListasCatalogo();

} // namespace vx
