#pragma once
// The issued fiscal documents' forms reach the menus (CFOP, AIDF, the configured listing)
// and their services the registry ("OfereceDFConf"); the fiscal data module gets the
// calculated fields of the documents.  Called once by the program entry.

namespace vx {

void RegistraFormulariosFiscalEmitido();

} // namespace vx
