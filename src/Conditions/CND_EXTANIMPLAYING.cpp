/*
 * Keeps objects by whether an animation still runs on them, with the trigger and the following
 * form evaluated alike. Both kinds of parameter end in test, which applies the negation bit
 * itself, so the selection loops need no knowledge of it.
 */
#include "Conditions/CND_EXTANIMPLAYING.h"

#include "Objects/CObject.h"
#include "Params/PARAM_SHORT.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

namespace {
constexpr int PARAM_ANIMATION = 10;
} // namespace

bool CND_EXTANIMPLAYING::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_EXTANIMPLAYING::eva2(CRun* rhPtr) {
    if (evtParams[0]->code == PARAM_ANIMATION) {
        animation_ = static_cast<const PARAM_SHORT&>(*evtParams[0]).value;
        return evaObject(rhPtr, *this);
    }
    return evaExpObject(rhPtr, *this);
}

bool CND_EXTANIMPLAYING::test(CObject* object, int animation) const {
    // An object without animations plays none.
    if (!object->roa || animation != object->roa->raAnimOn) return negaFALSE();
    // With the negation bit set the two answers swap, so an object whose animation N has 0 frames
    // left is then kept.
    return object->roa->raAnimNumberOfFrame != 0 ? negaTRUE() : negaFALSE();
}

bool CND_EXTANIMPLAYING::evaObjectRoutine(CObject* object) {
    return test(object, animation_);
}

// The expression's comparison code is ignored, as the match is by equality.
bool CND_EXTANIMPLAYING::evaExpRoutine(CObject* object, int value, int) {
    return test(object, value);
}

bool CND_EXTANIMPLAYING::specialise() {
    return paramvalue::hasShortOrExpression(*this, 0);
}
