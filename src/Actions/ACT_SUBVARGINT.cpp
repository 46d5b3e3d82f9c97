/*
 * Subtracts the preloaded constant from the global value in place.
 */
#include "Actions/ACT_SUBVARGINT.h"

#include "Application/CRunApp.h"
#include "RunLoop/CRun.h"

void ACT_SUBVARGINT::execute(CRun* rhPtr) {
    rhPtr->rhApp->getGlobalValueAt(num).subInt(value);
}
