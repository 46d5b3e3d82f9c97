/*
 * Holds only through eva1, by comparing names; eva2 is false for any loop.
 */
#include "Conditions/CND_ONLOOPFAST.h"

#include "RunLoop/CRun.h"
#include "Services/CServices.h"

bool CND_ONLOOPFAST::eva1(CRun* rhPtr, CObject*) {
    return CServices::compareStringsIgnoreCase(name, rhPtr->rh4CurrentFastLoop);
}

bool CND_ONLOOPFAST::eva2(CRun*) {
    return false;
}
