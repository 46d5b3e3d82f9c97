/*
 * Hands the preloaded number and constant to the application's global values.
 */
#include "Actions/ACT_SETVARGDBL.h"

#include "Application/CRunApp.h"
#include "RunLoop/CRun.h"

void ACT_SETVARGDBL::execute(CRun* rhPtr) {
    rhPtr->rhApp->setGlobalValueDoubleAt(num, value);
}
