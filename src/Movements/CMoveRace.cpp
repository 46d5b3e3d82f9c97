/*
 * Drives one object from its player's controls: a pass of move() turns the heading, changes the
 * speed, runs the animation, then makes the move. MR_Speed counts 256ths of a unit, and its whole
 * part goes to rcSpeed. While MR_Bounce is nonzero the controls are not read, and the remaining
 * speed is spent moving opposite to rcDir. stop(), bounce() and the setters change the same fields
 * between or during passes.
 */
#include "Movements/CMoveRace.h"

#include <algorithm>

#include "Animations/CAnim.h"
#include "Movements/CMoveDefRace.h"
#include "Movements/KindControls.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"

void CMoveRace::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    auto* d = static_cast<CMoveDefRace*>(def);
    CRCom& rc = *hoPtr->roc;
    MR_Speed = 0;
    rc.rcSpeed = 0;
    MR_Bounce = 0;
    MR_LastBounce = -1;
    rc.rcPlayer = d->mvControl;
    rmAcc = d->mrAcc;
    rmAccValue = getAccelerator(d->mrAcc);
    rmDec = d->mrDec;
    rmDecValue = getAccelerator(d->mrDec);
    rc.rcMaxSpeed = d->mrSpeed;
    rc.rcMinSpeed = 0;
    MR_OkReverse = d->mrOkReverse;
    hoPtr->rom->rmReverse = 0;
    rmOpt = d->mvOpt;
    MR_OldJoy = 0;
    // An angle setting beyond the table always faces direction 0.
    MR_RotMask = d->mrAngles >= 0 && d->mrAngles < 4 ? static_cast<int>(RaceMask[static_cast<size_t>(d->mrAngles)]) : 0;
    MR_RotSpeed = d->mrRot;
    MR_RotCpt = 0;
    MR_RotPos = rc.rcDir;
    hoPtr->hoCalculX = 0;
    hoPtr->hoCalculY = 0;
    moveAtStart(def);
    rc.rcChanged = true;
}

void CMoveRace::accelerate() {
    // The sum is 64-bit so that it cannot overflow before the limit applies. The limit compares
    // whole units: at 100, a sum of 25700 stays, while 25856 (101 units) becomes 25600.
    const int64_t s = int64_t{MR_Speed} + movementTimer::timedChange(*hoPtr->hoAdRunHeader, rmAccValue);
    const int max = hoPtr->roc->rcMaxSpeed;
    MR_Speed = (s >> 8) > max ? max * 256 : static_cast<int>(s);
}

void CMoveRace::move() {
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    CRMvt& rom = *hoPtr->rom;
    run.rhVBLObjet = 1;

    if (MR_Bounce == 0) {
        rom.rmBouncing = false;
        const int j = kinds::playerControls(*hoPtr) & 15;

        // Left wins over right.
        const int turn = (j & 4) != 0 ? 1 : (j & 8) != 0 ? -1 : 0;
        if (turn != 0) {
            const int64_t cpt = int64_t{MR_RotCpt} + movementTimer::timedChange(run, MR_RotSpeed);
            if (cpt > 100) {
                // The whole hundreds above 100, at once.
                const int64_t steps = (cpt - 1) / 100;
                // A count of 250 gives 2 steps and leaves 50; 200 gives 1 step and leaves 100.
                MR_RotCpt = static_cast<int>(cpt - steps * 100);
                // 32 steps make a full circle, and the mask also wraps below zero: heading 0
                // turned right is -1, which becomes 31.
                MR_RotPos = (MR_RotPos + turn * static_cast<int>(steps % 32)) & 31;
                rc.rcDir = MR_RotPos & MR_RotMask;
            } else {
                MR_RotCpt = static_cast<int>(cpt);
            }
            rc.rcChanged = true;
        }

        const bool up = (j & 1) != 0, down = (j & 2) != 0;
        const bool forward = rom.rmReverse == 0;
        // With both pedals, down's meaning wins.
        const bool brake = forward ? down : (up && !down);
        const bool accel = forward ? (up && !down) : down;
        if (brake) {
            if (MR_Speed == 0) {
                // The gear flips only if neither pedal was down in the last driving pass, so
                // braking to rest with the pedal held does not run on into reverse.
                if (MR_OkReverse != 0 && (MR_OldJoy & 3) == 0) {
                    rom.rmReverse ^= 1;
                    accelerate();
                }
            } else {
                MR_Speed = static_cast<int>(std::max<int64_t>(0, int64_t{MR_Speed} - movementTimer::timedChange(run, rmDecValue)));
            }
        } else if (accel) {
            accelerate();
        }

        MR_OldJoy = j;
        rc.rcSpeed = MR_Speed >> 8;
        rc.rcAnim = CAnim::ANIMID_WALK;
        if (hoPtr->roa) {
            // Cleared first, so that finding it set afterwards means the movement was changed
            // during the animation and this pass must end.
            run.bMoveChanged = false;
            hoPtr->roa->animate();
            if (run.bMoveChanged) return;
        }
        const int dir = rom.rmReverse != 0 ? (rc.rcDir + 16) & 31 : rc.rcDir;
        if (!newMake_Move(rc.rcSpeed, dir) || run.bMoveChanged) return;
    }

    // A bounce() raised during the move above continues here in the same call if that move
    // returned true. Each round takes one whole rmDecValue off the speed, without timedChange().
    while (MR_Bounce != 0 && run.rhVBLObjet == 1) {
        const int s = MR_Speed - rmDecValue;
        if (s <= 0) {
            MR_Speed = 0;
            MR_Bounce = 0;
            return;
        }
        MR_Speed = s;
        if (!newMake_Move(s >> 8, (rc.rcDir + 16) & 31) || run.bMoveChanged) return;
    }
}

void CMoveRace::stop() {
    MR_Bounce = 0;
    MR_Speed = 0;
    hoPtr->rom->rmReverse = 0;
    if (rmCollisionCount == hoPtr->hoAdRunHeader->rh3CollisionCount) {
        mv_Approach((rmOpt & MVTOPT_8DIR_STICK) != 0);
        hoPtr->rom->rmMoveFlag = true;
    }
}

void CMoveRace::bounce() {
    CRun& run = *hoPtr->hoAdRunHeader;
    if (rmCollisionCount == run.rh3CollisionCount) mv_Approach((rmOpt & MVTOPT_8DIR_STICK) != 0);
    // A second bounce in the same loop would find rmReverse already cleared and overwrite the
    // stored gear.
    if (MR_LastBounce == run.rhLoopCount) return;
    MR_LastBounce = run.rhLoopCount;
    MR_Bounce = hoPtr->rom->rmReverse + 1;
    hoPtr->rom->rmReverse = 0;
    hoPtr->rom->rmBouncing = true;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveRace::start() {
    rmStopSpeed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveRace::setSpeed(int speed) {
    speed = std::min(std::clamp(speed, 0, 250), hoPtr->roc->rcMaxSpeed);
    MR_Speed = speed * 256;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveRace::setMaxSpeed(int speed) {
    speed = std::clamp(speed, 0, 250);
    hoPtr->roc->rcMaxSpeed = speed;
    MR_Speed = std::min(MR_Speed, speed * 256);
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveRace::setDir(int dir) {
    MR_RotPos = dir;
    // The unmasked heading stays in MR_RotPos for later turns: in the 4-direction setting, 13
    // shows as 8 but turns on from 13.
    hoPtr->roc->rcDir = dir & MR_RotMask;
}

void CMoveRace::setRotSpeed(int speed) {
    MR_RotSpeed = speed;
}

void CMoveRace::setXPosition(int x) {
    kinds::setXPosition(*hoPtr, x);
}

void CMoveRace::setYPosition(int y) {
    kinds::setYPosition(*hoPtr, y);
}
