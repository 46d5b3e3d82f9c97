#include "Conditions/CND_EXTHIDDEN.h"

#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

bool CND_EXTHIDDEN::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_EXTHIDDEN::eva2(CRun* rhPtr) {
    return evaObject(rhPtr, *this);
}

bool CND_EXTHIDDEN::evaObjectRoutine(CObject* object) {
    // An object without a sprite is neither hidden nor shown.
    return object->ros && (object->ros->rsFlags & CRSpr::RSFLAG_HIDDEN) != 0;
}
