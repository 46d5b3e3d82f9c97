/*
 * Passes while the loop count is at most 2; 3 fails.
 */
#include "Conditions/CND_START.h"

#include "RunLoop/CRun.h"

bool CND_START::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_START::eva2(CRun* rhPtr) {
    return rhPtr->rhLoopCount <= 2;
}
