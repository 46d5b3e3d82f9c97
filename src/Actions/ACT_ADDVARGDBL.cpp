/*
 * Finds the global value by num through the application and lets that value add the constant.
 */
#include "Actions/ACT_ADDVARGDBL.h"

#include "Application/CRunApp.h"
#include "RunLoop/CRun.h"

void ACT_ADDVARGDBL::execute(CRun* rhPtr) {
    rhPtr->rhApp->getGlobalValueAt(num).addDouble(value);
}
