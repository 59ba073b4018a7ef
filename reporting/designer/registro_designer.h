#pragma once

namespace vx::rel {

// Registers the layout designer (TFRPadraoNewLayout) as the form of its menu item; called
// by the program entry with the other registrations, before the menus are configured.
void RegistraFormulariosLayout();

} // namespace vx::rel
