/*
 * Hands the preloaded number and constant to the application's global values.
 */
#include "Actions/ACT_SETVARGINT.h"

#include "Application/CRunApp.h"
#include "RunLoop/CRun.h"

void ACT_SETVARGINT::execute(CRun* rhPtr) {
    rhPtr->rhApp->setGlobalValueIntAt(num, value);
}
