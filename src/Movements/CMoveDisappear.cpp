/*
 * Advances the disappear animation on each move and asks the run to destroy the object once that
 * animation is no longer forced.
 */
#include "Movements/CMoveDisappear.h"

#include "Animations/CAnim.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void CMoveDisappear::init(CObject* object, CMoveDef* /*def*/) {
    hoPtr = object;
}

void CMoveDisappear::move() {
    // While the fade-out flag is set nothing advances here, and an object without animations is
    // not destroyed from here.
    if ((hoPtr->hoFlags & CObject::HOF_FADEOUT) != 0 || !hoPtr->roa) return;
    hoPtr->roa->animate();
    // The forcing ends with the animation's one play.
    if (hoPtr->roa->raAnimForced != CAnim::ANIMID_DISAPPEAR + 1)
        hoPtr->hoAdRunHeader->destroy_Add(hoPtr->hoNumber);
}

void CMoveDisappear::setXPosition(int x) {
    // An unchanged position leaves the move and change flags alone.
    if (hoPtr->hoX == x) return;
    hoPtr->hoX = x;
    hoPtr->rom->rmMoveFlag = true;
    hoPtr->roc->rcChanged = true;
}

void CMoveDisappear::setYPosition(int y) {
    if (hoPtr->hoY == y) return;
    hoPtr->hoY = y;
    hoPtr->rom->rmMoveFlag = true;
    hoPtr->roc->rcChanged = true;
}
