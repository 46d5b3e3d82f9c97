/*
 * Evaluates its argument as an index and copies that alterable value, type included, into the
 * current result.
 */
#include "Expressions/EXP_EXTVARBYINDEX.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void EXP_EXTVARBYINDEX::evaluate(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg ? rhPtr->rhEvtProg->get_ExpressionObjects(oiList) : nullptr;
    // Steps from this token to the first token of the argument, where the nested evaluation
    // starts.
    rhPtr->evaluator->rh4CurToken++;
    const int index = rhPtr->evaluator->get_ExpressionInt();
    if (object == nullptr || !object->rov || index < 0 || index >= object->rov->rvNumberOfValues) {
        rhPtr->evaluator->getCurrentResult().forceInt(0);
        return;
    }
    rhPtr->evaluator->getCurrentResult().forceValue(object->rov->getValue(index));
}
