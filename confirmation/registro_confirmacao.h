#pragma once
// The confirmation services that order entry reaches through core's services registry
// (the payment guard, the payment form, the client target discount).

namespace vx {

void RegistraFormulariosConfirmacao();

} // namespace vx
