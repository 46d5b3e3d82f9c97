/*
 * Tells whether a given animation has run out, in two ways. eva1 compares parameter 0 with
 * rhCurParam0, while eva2 looks at the animation state of the selected objects through test. The
 * number to look for comes from a 16-bit parameter or from an expression.
 */
#include "Conditions/CND_EXTANIMENDOF.h"

#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "Params/PARAM_SHORT.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

namespace {
constexpr int PARAM_ANIMATION = 10;
} // namespace

bool CND_EXTANIMENDOF::eva1(CRun* rhPtr, CObject* object) {
    if (paramvalue::shortOrExpression(rhPtr, *this, 0) != rhPtr->rhEvtProg->rhCurParam0) return false;
    rhPtr->rhEvtProg->evt_AddCurrentObject(object);
    return true;
}

bool CND_EXTANIMENDOF::eva2(CRun* rhPtr) {
    if (evtParams[0]->code == PARAM_ANIMATION) {
        // Kept in a member because evaObjectRoutine receives nothing but the object.
        animation_ = static_cast<const PARAM_SHORT&>(*evtParams[0]).value;
        return evaObject(rhPtr, *this);
    }
    return evaExpObject(rhPtr, *this);
}

bool CND_EXTANIMENDOF::test(CObject* object, int animation) const {
    // An object with a null roa fails the test.
    return object->roa && object->roa->raAnimOn == animation && object->roa->raAnimNumberOfFrame == 0;
}

bool CND_EXTANIMENDOF::evaObjectRoutine(CObject* object) {
    return test(object, animation_);
}

bool CND_EXTANIMENDOF::evaExpRoutine(CObject* object, int value, int) {
    return test(object, value);
}

bool CND_EXTANIMENDOF::specialise() {
    return paramvalue::hasShortOrExpression(*this, 0);
}
