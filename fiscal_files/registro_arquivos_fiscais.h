#pragma once

namespace vx {

// The fiscal registers, files and books on the menus.
void RegistraFormulariosArquivosFiscais();

} // namespace vx
