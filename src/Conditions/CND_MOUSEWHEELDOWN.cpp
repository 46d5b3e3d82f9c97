/*
 * True at once through eva1; eva2 compares the wheel's count with the event count.
 */
#include "Conditions/CND_MOUSEWHEELDOWN.h"

#include "RunLoop/CRun.h"

bool CND_MOUSEWHEELDOWN::eva1(CRun*, CObject*) {
    return true;
}

bool CND_MOUSEWHEELDOWN::eva2(CRun* rhPtr) {
    return rhPtr->playerInput.rhWheelCount == rhPtr->rh4EventCount;
}
