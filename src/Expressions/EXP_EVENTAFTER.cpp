#include "Expressions/EXP_EVENTAFTER.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

void EXP_EVENTAFTER::evaluate(CRun* rhPtr) {
    rhPtr->getCurrentResult().forceInt(rhPtr->rhEvtProg ? rhPtr->rhEvtProg->rhCurParam0 : 0);
}
