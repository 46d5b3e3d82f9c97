#include "Conditions/CND_EXTSHOWN.h"

#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

bool CND_EXTSHOWN::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_EXTSHOWN::eva2(CRun* rhPtr) {
    return evaObject(rhPtr, *this);
}

bool CND_EXTSHOWN::evaObjectRoutine(CObject* object) {
    // An object without a sprite is neither hidden nor shown.
    return object->ros && (object->ros->rsFlags & CRSpr::RSFLAG_HIDDEN) == 0;
}
