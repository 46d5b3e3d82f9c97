/*
 * Narrows the selection to objects in a zone by handing parameter 0 to select_ZoneTypeObjects.
 */
#include "Conditions/CND_CHOOSEALLINZONE_OLD.h"

#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Params/PARAM_ZONE.h"
#include "RunLoop/CRun.h"

bool CND_CHOOSEALLINZONE_OLD::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_CHOOSEALLINZONE_OLD::eva2(CRun* rhPtr) {
    // The cast is unchecked because specialise admits a record only with a PARAM_ZONE first.
    const auto& zone = static_cast<const PARAM_ZONE&>(*evtParams[0]);
    return rhPtr->rhEvtProg->select_ZoneTypeObjects(zone, COI::OBJ_SPR) != 0;
}

bool CND_CHOOSEALLINZONE_OLD::specialise() {
    return !evtParams.empty() && dynamic_cast<PARAM_ZONE*>(evtParams[0].get()) != nullptr;
}
