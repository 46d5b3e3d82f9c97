/*
 * Gives rhCurParam0 of the event program as an int, or 0 when the run has none.
 */
#include "Expressions/EXP_EVENTAFTER.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"

void EXP_EVENTAFTER::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceInt(rhPtr->rhEvtProg ? rhPtr->rhEvtProg->rhCurParam0 : 0);
}
