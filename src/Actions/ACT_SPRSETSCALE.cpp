/*
 * Applies a scale and a smoothing choice to the object the event program picks for this pass. Both
 * expressions are evaluated after that choice, and not at all when no object remains.
 */
#include "Actions/ACT_SPRSETSCALE.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

void ACT_SPRSETSCALE::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr) return;
    double scale = rhPtr->evaluator->get_EventExpressionDouble(paramvalue::expression(*this, 0));
    // Also NaN: no scale below nothing.
    if (!(scale >= 0)) scale = 0;
    const bool smooth = rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 1)) != 0;
    if (object->ros) {
        // Cleared first, so that a smoothing value of 0 also switches off what an earlier action
        // set.
        object->ros->rsFlags &= ~CRSpr::RSFLAG_ROTATE_ANTIA;
        if (smooth) object->ros->rsFlags |= CRSpr::RSFLAG_ROTATE_ANTIA;
    }
    object->setScale(scale, scale);
}

bool ACT_SPRSETSCALE::specialise() {
    return paramvalue::expression(*this, 0) != nullptr && paramvalue::expression(*this, 1) != nullptr;
}
