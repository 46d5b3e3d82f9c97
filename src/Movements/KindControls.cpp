/*
 * Reads a player's control bits and stores coordinates for the movement kinds, raising the redraw
 * and collision flags only on a real change.
 */
#include "Movements/KindControls.h"

#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

namespace kinds {

int playerControls(const CObject& object) {
    const int p = object.roc ? object.roc->rcPlayer : 0;
    // rcPlayer counts from 1, so player 1 reads slot 0; an object without roc gets no bits.
    if (p < 1 || p > CRun::MAX_PLAYERS) return 0;
    return object.hoAdRunHeader->playerInput.rhPlayer[static_cast<size_t>(p - 1)];
}

void setXPosition(CObject& object, int x) {
    // An equal coordinate leaves flags already raised as they are.
    if (object.hoX == x) return;
    object.hoX = x;
    object.rom->rmMoveFlag = true;
    object.roc->rcChanged = true;
    object.roc->rcCheckCollides = true;
}

void setYPosition(CObject& object, int y) {
    if (object.hoY == y) return;
    object.hoY = y;
    object.rom->rmMoveFlag = true;
    object.roc->rcChanged = true;
    object.roc->rcCheckCollides = true;
}

} // namespace kinds
