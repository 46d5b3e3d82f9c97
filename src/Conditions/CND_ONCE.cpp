/*
 * Lets a line through once by marking the line itself.
 */
#include "Conditions/CND_ONCE.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

bool CND_ONCE::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_ONCE::eva2(CRun* rhPtr) {
    CEventGroup* line = rhPtr->rhEvtProg->rhEventGroup;
    // With no current line there is nowhere to keep the mark.
    if (line == nullptr) return false;
    if ((line->evgFlags & CEventGroup::EVGFLAGS_ONCE) != 0) return false;
    line->evgFlags |= CEventGroup::EVGFLAGS_ONCE;
    return true;
}
