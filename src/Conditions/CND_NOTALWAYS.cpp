#include "Conditions/CND_NOTALWAYS.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

bool CND_NOTALWAYS::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_NOTALWAYS::eva2(CRun* rhPtr) {
    CEventGroup* line = rhPtr->rhEvtProg->rhEventGroup;
    if (line == nullptr) return true;
    if ((line->evgFlags & CEventGroup::EVGFLAGS_NOTALWAYS) != 0) return true;
    if ((line->evgFlags & CEventGroup::EVGFLAGS_NOMORE) != 0) return false;
    // -2 lets the frame's first attempt through: its loop count is 1 or more.
    line->evgInhibit = -2;
    line->evgFlags |= CEventGroup::EVGFLAGS_NOTALWAYS;
    return true;
}
