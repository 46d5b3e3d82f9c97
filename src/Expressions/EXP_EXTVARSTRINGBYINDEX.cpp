/*
 * Evaluates its argument as an index and copies that alterable string into the current result.
 */
#include "Expressions/EXP_EXTVARSTRINGBYINDEX.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void EXP_EXTVARSTRINGBYINDEX::evaluate(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg ? rhPtr->rhEvtProg->get_ExpressionObjects(oiList) : nullptr;
    // Moves on to the argument before the object is tested, so the token position is the same on
    // both paths.
    rhPtr->evaluator->rh4CurToken++;
    const int index = rhPtr->evaluator->get_ExpressionInt();
    if (object == nullptr || !object->rov || index < 0 || index >= CRVal::STRINGS_NUMBEROF_ALTERABLE) {
        rhPtr->evaluator->getCurrentResult().forceString(u"");
        return;
    }
    rhPtr->evaluator->getCurrentResult().forceString(object->rov->getString(index));
}
