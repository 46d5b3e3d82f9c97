/*
 * eva1 accepts outright; eva2 needs the wheel's count to equal the event count.
 */
#include "Conditions/CND_MOUSEWHEELUP.h"

#include "RunLoop/CRun.h"

bool CND_MOUSEWHEELUP::eva1(CRun*, CObject*) {
    return true;
}

bool CND_MOUSEWHEELUP::eva2(CRun* rhPtr) {
    return rhPtr->playerInput.rhWheelCount == rhPtr->rh4EventCount;
}
