/*
 * Compares the frame's timer with a time parameter; at exactly that time it is still false.
 */
#include "Conditions/CND_TIMERSUP.h"

#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

bool CND_TIMERSUP::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_TIMERSUP::eva2(CRun* rhPtr) {
    return rhPtr->rhTimer > paramvalue::time(rhPtr, *this, 0);
}

bool CND_TIMERSUP::specialise() {
    return paramvalue::hasTime(*this, 0);
}
