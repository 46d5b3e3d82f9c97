/*
 * Keeps an object in place while its animation runs, and tests its collisions only on request:
 * init() and the position setters raise rcCheckCollides, and the next move() that gets past the
 * animation consumes it.
 */
#include "Movements/CMoveStatic.h"

#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void CMoveStatic::init(CObject* object, CMoveDef* /*def*/) {
    hoPtr = object;
    hoPtr->roc->rcSpeed = 0;
    hoPtr->roc->rcCheckCollides = true;
    hoPtr->roc->rcChanged = true;
}

void CMoveStatic::move() {
    // Lines of the object's end-of-animation event ran: nothing more now.
    if (hoPtr->roa && hoPtr->roa->animate()) return;
    CRCom& rc = *hoPtr->roc;
    if (!rc.rcCheckCollides) return;
    // Cleared before the call, so that a position set during collision handling can request
    // another test.
    rc.rcCheckCollides = false;
    hoPtr->hoAdRunHeader->newHandle_Collisions(hoPtr);
}

void CMoveStatic::setXPosition(int x) {
    if (hoPtr->hoX != x) {
        hoPtr->hoX = x;
        hoPtr->rom->rmMoveFlag = true;
        hoPtr->roc->rcChanged = true;
    }
    hoPtr->roc->rcCheckCollides = true;
}

void CMoveStatic::setYPosition(int y) {
    if (hoPtr->hoY != y) {
        hoPtr->hoY = y;
        hoPtr->rom->rmMoveFlag = true;
        hoPtr->roc->rcChanged = true;
    }
    hoPtr->roc->rcCheckCollides = true;
}
