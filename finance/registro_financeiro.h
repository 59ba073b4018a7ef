#pragma once
// The finance services that earlier subsystems reach through core's services registry.

namespace vx {

void RegistraFormulariosFinanceiro();

} // namespace vx
