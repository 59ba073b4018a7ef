#pragma once
// The issued fiscal documents' forms reach the menus (CFOP, AIDF, the configured listing)
// and their services the registry ("OfereceDFConf"); the fiscal data module gets the
// calculated fields of the documents.  Called once by the program entry.

namespace vx {

void RegistraFormulariosFiscalEmitido();
// A numbering held past the wait by another station, which may have stopped answering: a
// user with full access is asked whether to end that station's connection (installed by
// RegistraFormulariosFiscalEmitido).
void InstalaEncerramentoNaNumeracao();

} // namespace vx
