#pragma once
// Registers, under the class names the menus use, the forms of the text-printer tools and
// of the table export: "TFPRNLPT" (ruler print), "TFArqPRNLPT" (layout transfer file) and
// "TFTableExport".  Called once by the program entry before the menus are configured.

namespace vx {

void RegistraFormulariosImpressao();

} // namespace vx
