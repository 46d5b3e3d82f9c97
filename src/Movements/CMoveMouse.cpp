/*
 * Drives an object by the mouse: move() works out the target position first, then the speed and
 * heading it implies, animates with these, and only afterwards writes the new position and handles
 * collisions. The two collision counters are made equal just before that handling, which is how
 * stop() recognises a call made from inside it and corrects the position with mv_Approach().
 */
#include "Movements/CMoveMouse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Movements/CMoveDefMouse.h"
#include "Movements/CRMvt.h"
#include "Movements/KindControls.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

void CMoveMouse::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    auto* d = static_cast<CMoveDefMouse*>(def);
    CRCom& rc = *hoPtr->roc;
    rc.rcPlayer = d->mvControl;
    // With hoX at 100, mmDx at -50 and mmFx at 200 the box spans 50 to 300; the sums are made in
    // 64 bits and saturated.
    MM_DXMouse = int32::saturate(int64_t{hoPtr->hoX} + d->mmDx);
    MM_FXMouse = int32::saturate(int64_t{hoPtr->hoX} + d->mmFx);
    MM_DYMouse = int32::saturate(int64_t{hoPtr->hoY} + d->mmDy);
    MM_FYMouse = int32::saturate(int64_t{hoPtr->hoY} + d->mmFy);
    rc.rcSpeed = 0;
    MM_OldSpeed = 0;
    MM_Stopped = 0;
    rc.rcMinSpeed = 0;
    rc.rcMaxSpeed = 100;
    rmOpt = d->mvOpt;
    moveAtStart(def);
    rc.rcChanged = true;
}

void CMoveMouse::move() {
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    int x = hoPtr->hoX, y = hoPtr->hoY;

    const int p = rc.rcPlayer;
    // A player number outside 1..4 has no mask and follows the pointer.
    const int mask =
        p >= 1 && p <= CRun::MAX_PLAYERS ? run.playerInput.rh2InputMask[static_cast<size_t>(p - 1)] : 1;
    if (mask != 0) {
        // Raised to the low bound, then lowered to the high one.
        x = std::max(run.playerInput.rh2MouseX, MM_DXMouse);
        if (x > MM_FXMouse) x = MM_FXMouse;
        y = std::max(run.playerInput.rh2MouseY, MM_DYMouse);
        if (y > MM_FYMouse) y = MM_FYMouse;
        const int64_t dx = int64_t{x} - hoPtr->hoX, dy = int64_t{y} - hoPtr->hoY;
        // 10 pixels right and 5 up give (10 + 5) * 4 = 60; from 63 pixels on the result is held at
        // 250.
        rc.rcSpeed = static_cast<int>(std::min<int64_t>((std::llabs(dx) + std::llabs(dy)) * 4, 250));
        if (rc.rcSpeed != 0) {
            // A level move is looked up as one pixel of fall.
            rc.rcDir = CRun::get_DirFromPente(int32::saturate(dx), dy == 0 ? 1 : int32::saturate(dy));
        }
    }

    if (rc.rcSpeed != 0) {
        MM_Stopped = 0;
        MM_OldSpeed = rc.rcSpeed;
    }
    // Held at 11: counting further changes nothing.
    MM_Stopped = std::min(MM_Stopped + 1, 11);
    // A loop with movement leaves the count at 1, so nine still loops keep the old speed and the
    // tenth shows 0.
    if (MM_Stopped > 10) MM_OldSpeed = 0;
    rc.rcSpeed = MM_OldSpeed;

    if (hoPtr->roa) hoPtr->roa->animate();
    hoPtr->hoX = x;
    hoPtr->hoY = y;
    rc.rcChanged = true;

    // Counted through unsigned so that the highest value wraps instead of overflowing a signed
    // int.
    run.rh3CollisionCount = static_cast<int>(static_cast<uint32_t>(run.rh3CollisionCount) + 1u);
    rmCollisionCount = run.rh3CollisionCount;
    run.newHandle_Collisions(hoPtr);
}

void CMoveMouse::stop() {
    if (rmCollisionCount == hoPtr->hoAdRunHeader->rh3CollisionCount)
        mv_Approach((rmOpt & MVTOPT_8DIR_STICK) != 0);
    hoPtr->roc->rcSpeed = 0;
}

void CMoveMouse::start() {
    rmStopSpeed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveMouse::setXPosition(int x) {
    kinds::setXPosition(*hoPtr, x);
}

void CMoveMouse::setYPosition(int y) {
    kinds::setYPosition(*hoPtr, y);
}
