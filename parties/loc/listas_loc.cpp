/*
 * Each global is tested before construction, so a repeated call builds no second list.
 */
#include "parties/loc/listas_loc.h"

#include "parties/loc/tfcidadeloc.h"
#include "parties/loc/tfclloc.h"

namespace vx {

void CriaListasLoc(QWidget *pai)
{
    if (!FClLoc)
        FClLoc = new TFClLoc(pai);
    if (!FCidadeLoc)
        FCidadeLoc = new TFCidadeLoc(pai);
}

} // namespace vx
