#pragma once

namespace vx {

// Registers the receivable and received-cheque forms and reports (menu items enabled).
void RegistraFormulariosRecebimento();

} // namespace vx
