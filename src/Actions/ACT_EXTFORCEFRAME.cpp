/*
 * Evaluates parameter 0 for the object at hand and forces that frame; an object without animations
 * returns first, so its expression is not evaluated.
 */
#include "Actions/ACT_EXTFORCEFRAME.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

void ACT_EXTFORCEFRAME::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr || !object->roa) return;
    object->roa->animFrame_Force(rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 0)));
    if (object->roc) object->roc->rcChanged = true;
}

// execute passes the expression on without a null check, so it relies on this test.
bool ACT_EXTFORCEFRAME::specialise() {
    return paramvalue::expression(*this, 0) != nullptr;
}
