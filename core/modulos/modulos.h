#pragma once
// The seven data modules and their process-wide instances FModule, FModulePA, FModulePA2,
// FModuleDoc, FModuleSif, FModuleMP and FModuleMD.

#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulemd.h"
#include "core/modulos/tfmodulemp.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/modulos/tfmodulesif.h"

namespace vx {

// Creates the seven data modules (FModule first: it holds the connection, still closed) and
// sets the instance pointers.  Those that exist already are kept.
void CriaModulos();
// FModule alone (the connection, the company, users and settings the login reads); the
// program makes the other six once the login has been accepted.
void CriaModuloPrincipal();
// Destroys them (FModule last, closing the connection) and clears the instance pointers.
void DestroiModulos();

} // namespace vx
