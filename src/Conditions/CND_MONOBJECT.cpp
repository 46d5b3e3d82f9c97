/*
 * Tests the pointer against the objects of parameter 0; the negation is passed down to
 * getMouseOnObjectsEDX, not applied to its result.
 */
#include "Conditions/CND_MONOBJECT.h"

#include "Params/PARAM_OBJECT.h"
#include "RunLoop/CRun.h"

bool CND_MONOBJECT::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_MONOBJECT::eva2(CRun* rhPtr) {
    const auto& objects = static_cast<const PARAM_OBJECT&>(*evtParams[0]);
    return rhPtr->getMouseOnObjectsEDX(objects.oiList, (evtFlags2 & EVFLAG2_NOT) != 0);
}

bool CND_MONOBJECT::specialise() {
    // The static_cast in eva2 relies on this.
    return !evtParams.empty() && dynamic_cast<PARAM_OBJECT*>(evtParams[0].get()) != nullptr;
}
