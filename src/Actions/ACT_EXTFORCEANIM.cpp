/*
 * Passes the animation number from parameter 0 to the object's animation part; objects without one
 * are skipped before the parameter is read.
 */
#include "Actions/ACT_EXTFORCEANIM.h"

#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

void ACT_EXTFORCEANIM::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr || !object->roa) return;
    object->roa->animation_Force(paramvalue::shortOrExpression(rhPtr, *this, 0));
    if (object->roc) object->roc->rcChanged = true;
}

// Accepts just the two parameter forms that execute can read.
bool ACT_EXTFORCEANIM::specialise() {
    return paramvalue::hasShortOrExpression(*this, 0);
}
