/*
 * Subtracts the preloaded constant from the global value in place.
 */
#include "Actions/ACT_SUBVARGDBL.h"

#include "Application/CRunApp.h"
#include "RunLoop/CRun.h"

void ACT_SUBVARGDBL::execute(CRun* rhPtr) {
    rhPtr->rhApp->getGlobalValueAt(num).subDouble(value);
}
