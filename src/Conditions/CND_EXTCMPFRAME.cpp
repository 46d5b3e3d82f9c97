/*
 * Filters objects by animation frame: both entry points go through evaExpObject, and evaExpRoutine
 * then judges each object against the value worked out for it.
 */
#include "Conditions/CND_EXTCMPFRAME.h"

#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

bool CND_EXTCMPFRAME::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_EXTCMPFRAME::eva2(CRun* rhPtr) {
    return evaExpObject(rhPtr, *this);
}

bool CND_EXTCMPFRAME::evaExpRoutine(CObject* object, int value, int comparaison) {
    // An object without animations shows no frame to compare.
    if (!object->roa) return false;
    return CExpressionEvaluator::compareTer(object->roa->raAnimFrame, value, comparaison);
}

bool CND_EXTCMPFRAME::specialise() {
    // Refuses a record whose parameter 0 is not an expression.
    return paramvalue::expression(*this, 0) != nullptr;
}
