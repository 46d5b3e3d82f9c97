/*
 * Finds the global value by num through the application and lets that value add the constant.
 */
#include "Actions/ACT_ADDVARGINT.h"

#include "Application/CRunApp.h"
#include "RunLoop/CRun.h"

void ACT_ADDVARGINT::execute(CRun* rhPtr) {
    rhPtr->rhApp->getGlobalValueAt(num).addInt(value);
}
