/*
 * Turns the held direction keys into a heading and a speed in 1/256 units, then passes the whole
 * units to newMake_Move() for the displacement itself. While MG_Bounce is 0, move() lets the keys
 * accelerate or slow the object; once bounce() raises it, move() slides the object opposite to its
 * facing until the speed is spent. stop() ends both modes. MG_Speed is the master value and
 * rcSpeed is derived from it, so code that sets a speed has to set both.
 */
#include "Movements/CMoveGeneric.h"

#include <algorithm>
#include <cstdint>

#include "Animations/CAnim.h"
#include "Movements/CMoveDefGeneric.h"
#include "Movements/KindControls.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"

void CMoveGeneric::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    auto* d = static_cast<CMoveDefGeneric*>(def);
    CRCom& rc = *hoPtr->roc;
    hoPtr->hoCalculX = 0;
    hoPtr->hoCalculY = 0;
    MG_Speed = 0;
    rc.rcSpeed = 0;
    MG_Bounce = 0;
    MG_LastBounce = -1;
    rc.rcPlayer = d->mvControl;
    rmAcc = d->mgAcc;
    rmAccValue = getAccelerator(d->mgAcc);
    rmDec = d->mgDec;
    rmDecValue = getAccelerator(d->mgDec);
    rc.rcMaxSpeed = d->mgSpeed;
    rc.rcMinSpeed = 0;
    MG_OkDirs = d->mgDir;
    rmOpt = d->mvOpt;
    rc.rcChanged = true;
}

void CMoveGeneric::move() {
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    run.rhVBLObjet = 1;
    rc.rcOldDir = rc.rcDir;

    if (MG_Bounce == 0) {
        hoPtr->rom->rmBouncing = false;
        // Only the four low bits index the table, so other control bits cannot reach past entry
        // 15; a negative entry means no direction.
        const int k = Joy2Dir[static_cast<size_t>(kinds::playerControls(*hoPtr) & 15)];
        // A direction the definition does not allow counts as no key.
        const bool driven = k >= 0 && ((static_cast<uint32_t>(MG_OkDirs) >> k) & 1) != 0;
        int64_t s = MG_Speed;
        if (driven) {
            // With a maximum of 50, 12700 + 500 gives 13200, which is 51 whole units and is cut to
            // 12800. A speed already at the maximum is left alone.
            if ((s >> 8) < rc.rcMaxSpeed) {
                s += movementTimer::timedChange(run, rmAccValue);
                if ((s >> 8) > rc.rcMaxSpeed) s = int64_t{rc.rcMaxSpeed} * 256;
            }
        } else if (s != 0) {
            s -= movementTimer::timedChange(run, rmDecValue);
            if (s <= 0) s = 0;
        }
        MG_Speed = static_cast<int>(s);
        rc.rcSpeed = s >> 8;
        if (driven) rc.rcDir = k;
        rc.rcAnim = CAnim::ANIMID_WALK;
        if (hoPtr->roa) {
            run.bMoveChanged = false;
            hoPtr->roa->animate();
            if (run.bMoveChanged) return;
        }
        if (!newMake_Move(rc.rcSpeed, rc.rcDir) || run.bMoveChanged) return;
        // Interrupted by the events of the move.
        if (rc.rcSpeed == 0) {
            // Reached with rcSpeed at zero after the move. If MG_Speed survives and the heading
            // has just changed, the remaining speed is tried once more along the previous heading;
            // after stop() both speeds are zero and nothing is left to try.
            if (MG_Speed == 0 || rc.rcOldDir == rc.rcDir) return;
            rc.rcSpeed = MG_Speed >> 8;
            rc.rcDir = rc.rcOldDir;
            if (!newMake_Move(rc.rcSpeed, rc.rcDir) || run.bMoveChanged) return;
        }
    }

    while (MG_Bounce != 0 && run.rhVBLObjet == 1) {
        const int s = MG_Speed - rmDecValue;
        if (s <= 0) {
            MG_Speed = 0;
            rc.rcSpeed = 0;
            MG_Bounce = 0;
            return;
        }
        MG_Speed = s;
        rc.rcSpeed = s >> 8;
        // Heading 8 is travelled as 24 and 24 as 8; rcDir itself keeps the facing.
        if (!newMake_Move(rc.rcSpeed, (rc.rcDir + 16) & 31) || run.bMoveChanged) return;
    }
}

void CMoveGeneric::stop() {
    CRCom& rc = *hoPtr->roc;
    rc.rcSpeed = 0;
    MG_Speed = 0;
    MG_Bounce = 0;
    hoPtr->rom->rmMoveFlag = true;
    if (rmCollisionCount == hoPtr->hoAdRunHeader->rh3CollisionCount)
        mv_Approach((rmOpt & MVTOPT_8DIR_STICK) != 0);
}

void CMoveGeneric::bounce() {
    CRun& run = *hoPtr->hoAdRunHeader;
    if (rmCollisionCount == run.rh3CollisionCount) mv_Approach((rmOpt & MVTOPT_8DIR_STICK) != 0);
    // One bounce counts per loop.
    if (MG_LastBounce == run.rhLoopCount) return;
    MG_LastBounce = run.rhLoopCount;
    // Eleven bounces in a row pass; the twelfth stops the object, which also resets the count.
    if (++MG_Bounce >= 12) {
        stop();
        return;
    }
    hoPtr->rom->rmBouncing = true;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveGeneric::start() {
    hoPtr->rom->rmMoveFlag = true;
    rmStopSpeed = 0;
}

void CMoveGeneric::setSpeed(int speed) {
    CRCom& rc = *hoPtr->roc;
    speed = std::min(std::clamp(speed, 0, 250), rc.rcMaxSpeed);
    rc.rcSpeed = speed;
    MG_Speed = speed * 256;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveGeneric::setMaxSpeed(int speed) {
    CRCom& rc = *hoPtr->roc;
    speed = std::clamp(speed, 0, 250);
    rc.rcMaxSpeed = speed;
    if (rc.rcSpeed > speed) {
        rc.rcSpeed = speed;
        MG_Speed = speed * 256;
    }
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveGeneric::set8DirsGeneric(int mask) {
    MG_OkDirs = mask;
}

void CMoveGeneric::setXPosition(int x) {
    kinds::setXPosition(*hoPtr, x);
}

void CMoveGeneric::setYPosition(int y) {
    kinds::setYPosition(*hoPtr, y);
}
