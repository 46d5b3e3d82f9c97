/*
 * Moves a ball along its course and chooses a new direction when it hits something. The speed is
 * held twice: MB_Speed in 1/256 units, so that slow deceleration adds up between loops, and
 * rcSpeed as its whole part, which newMake_Move receives. bounce() only changes rcDir and the
 * flags; the next move() carries the ball along the new course. stop() parks the speed in
 * rmStopSpeed, and while that is non-zero bounce() and reverse() do nothing, until start() or
 * setSpeed() clears it.
 */
#include "Movements/CMoveBall.h"

#include <algorithm>
#include <cstdint>

#include "Animations/CAnim.h"
#include "Movements/CMoveDefBall.h"
#include "Movements/KindControls.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"

// clang-format off
const std::array<int, 512> CMoveBall::rebond_List{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    30, 31, 0, 1, 4, 3, 2, 1, 0, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 24, 25, 26, 27, 27, 28, 28, 28, 28, 29, 29,
    24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 16, 17, 18, 19, 19, 20, 20, 20, 20, 21, 21, 22, 23, 24, 25, 28, 27, 26, 25,
    0, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 20, 21, 22, 22, 23, 24, 24, 24, 24, 25, 26, 27, 28, 29, 30,
    8, 7, 6, 5, 4, 8, 9, 10, 11, 11, 12, 12, 12, 12, 13, 13, 14, 15, 16, 17, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    16, 15, 14, 13, 12, 11, 10, 9, 8, 12, 13, 14, 15, 15, 16, 16, 16, 16, 17, 17, 18, 19, 20, 21, 24, 23, 22, 21, 20, 19, 18, 17,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 23, 22, 21, 20, 19, 18, 17, 16, 17, 18, 19, 20, 21, 22, 23, 24, 23, 22, 21, 20, 19, 18, 17,
    3, 3, 4, 4, 4, 4, 5, 5, 6, 7, 8, 9, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 31, 30, 29, 28, 0, 1, 2,
    0, 0, 1, 1, 2, 3, 4, 5, 8, 7, 6, 5, 4, 3, 2, 1, 0, 31, 30, 29, 28, 27, 26, 25, 24, 28, 29, 30, 31, 31, 0, 0,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    0, 31, 30, 29, 28, 27, 26, 25, 24, 25, 26, 27, 28, 29, 30, 31, 0, 31, 30, 29, 28, 27, 25, 25, 24, 25, 26, 27, 28, 29, 30, 31,
    0, 4, 5, 6, 7, 7, 8, 8, 8, 8, 9, 9, 10, 11, 12, 13, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1,
    16, 15, 14, 13, 12, 11, 10, 9, 8, 9, 10, 11, 12, 13, 14, 15, 16, 15, 14, 13, 12, 11, 10, 9, 8, 9, 10, 11, 12, 13, 14, 15,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
};
// clang-format on

void CMoveBall::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    auto* d = static_cast<CMoveDefBall*>(def);
    CRCom& rc = *hoPtr->roc;
    hoPtr->hoCalculX = 0;
    hoPtr->hoCalculY = 0;
    rc.rcSpeed = rc.rcMaxSpeed = rc.rcMinSpeed = d->mbSpeed;
    // Eight fraction bits: a speed of 50 is held as 12800.
    MB_Speed = d->mbSpeed << 8;
    if (d->mbDecelerate != 0) {
        rmDecValue = getAccelerator(d->mbDecelerate);
        // Only a decelerating ball may fall below its set speed; otherwise minimum, maximum and
        // current speed stay equal here.
        rc.rcMinSpeed = 0;
    } else {
        rmDecValue = 0;
    }
    MB_Bounce = d->mbBounce;
    // The tables have three resolutions; a higher setting takes the finest.
    MB_Angles = std::clamp(d->mbAngles, 0, 2);
    // The mask clears low direction bits: -4 leaves multiples of 4, which gives 8 directions, and
    // -1 leaves all 32.
    MB_MaskBounce = MaskBounce[static_cast<size_t>(MB_Angles)];
    MB_Blocked = false;
    MB_LastBounce = -1;
    // Number of level or upright rebounds let through before a nudge: a setting of 50 gives 6, 100
    // gives 0, and 0 gives 12, the value that bounce() takes as off.
    MB_Securite = (100 - d->mbSecurity) / 8;
    MB_SecuCpt = MB_Securite;
    moveAtStart(def);
    rc.rcChanged = true;
}

void CMoveBall::move() {
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    hoPtr->rom->rmBouncing = false;
    run.rhVBLObjet = 1;
    rc.rcAnim = CAnim::ANIMID_WALK;
    // The ball moves on even when its animation replaced its movement.
    if (hoPtr->roa) hoPtr->roa->animate();
    if (rmDecValue != 0 && MB_Speed > 0) {
        // Subtracted in 64 bits and held at 0, so a large step can't wrap or turn the speed
        // negative. For example, 12800 less 300 is 12500, and rcSpeed becomes 48.
        MB_Speed = static_cast<int>(std::max<int64_t>(0, int64_t{MB_Speed} - movementTimer::timedChange(run, rmDecValue)));
        rc.rcSpeed = MB_Speed >> 8;
    }
    newMake_Move(rc.rcSpeed, rc.rcDir & 31);
}

bool CMoveBall::mvb_Test(int d) {
    d &= 31;
    // Position in 16.16 fixed point, the pixel in the high half and the fraction in the low half.
    // Unsigned arithmetic wraps where signed addition would be undefined; the cast back to int32_t
    // restores the sign before the shift down. A table value of 256 shifted by 11 is 524288, or 8
    // pixels.
    const uint32_t fx = (static_cast<uint32_t>(hoPtr->hoX) << 16) | (static_cast<uint32_t>(hoPtr->hoCalculX) & 0xFFFFu);
    const uint32_t fy = (static_cast<uint32_t>(hoPtr->hoY) << 16) | (static_cast<uint32_t>(hoPtr->hoCalculY) & 0xFFFFu);
    const uint32_t x = fx + (static_cast<uint32_t>(Cosinus32[static_cast<size_t>(d)]) << 11);
    const uint32_t y = fy + (static_cast<uint32_t>(Sinus32[static_cast<size_t>(d)]) << 11);
    return tst_Position(static_cast<int32_t>(x) >> 16, static_cast<int32_t>(y) >> 16, false);
}

void CMoveBall::bounce() {
    if (rmStopSpeed != 0) return;
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    CRMvt& rom = *hoPtr->rom;
    // One rebound per loop: a second call in the same loop would turn the ball again from the
    // direction just chosen.
    if (run.rhLoopCount == MB_LastBounce) return;
    MB_LastBounce = run.rhLoopCount;
    if (rmCollisionCount == run.rh3CollisionCount) mb_Approach(MB_Blocked);

    const int x = hoPtr->hoX, y = hoPtr->hoY;
    int pattern = 0;
    // Each blocked corner, 8 pixels out on both axes, sets one bit: 1 for (-8,-8), 2 for (+8,-8),
    // 4 for (+8,+8), 8 for (-8,+8). The order must match the rows of rebond_List.
    if (!tst_Position(x - 8, y - 8, MB_Blocked)) pattern |= 1;
    if (!tst_Position(x + 8, y - 8, MB_Blocked)) pattern |= 2;
    if (!tst_Position(x + 8, y + 8, MB_Blocked)) pattern |= 4;
    if (!tst_Position(x - 8, y + 8, MB_Blocked)) pattern |= 8;

    // With both corners at y - 8 blocked the pattern is 3; direction 8 then reads entry 3 * 32 + 8
    // = 104, which is 24, straight back.
    int d = rebond_List[static_cast<size_t>(pattern * 32 + (rc.rcDir & 31))] & MB_MaskBounce;
    if (!mvb_Test(d)) {
        bool found = false;
        // Fans out from the table's direction in steps of 4, trying the lower side first: from 24
        // it tests 20, 28, 16, 0, 12, 4 and 8. Steps of 4 keep the result within every MaskBounce
        // resolution.
        for (int s = PlusAnglesTry[static_cast<size_t>(MB_Angles * 2 + 1)]; s <= 16 && !found; s += 4) {
            for (const int t : {(d - s) & 31, (d + s) & 31}) {
                if (mvb_Test(t)) {
                    d = t;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            // Nothing is free, so a random direction is taken untested. MB_Blocked is passed to
            // the approach and the corner tests of the next rebound, and stays set until a free
            // direction is found.
            MB_Blocked = true;
            rc.rcDir = run.random(32) & MB_MaskBounce;
            rom.rmBouncing = true;
            rom.rmMoveFlag = true;
            return;
        }
    }
    MB_Blocked = false;
    rc.rcDir = d;

    const int r = run.random(100);
    if (r < MB_Bounce) {
        // The deflection is a direction in its own right, not an offset from d: r = 10 gives 2 -
        // 12 = -10, which is 22 in 0 to 31, and 20 under the mask -4. If it isn't free, the
        // direction already found stands.
        const int e = ((r >> 2) - 12) & 31 & MB_MaskBounce;
        if (mvb_Test(e)) {
            rc.rcDir = e;
            rom.rmBouncing = true;
            rom.rmMoveFlag = true;
            return;
        }
    }

    // 12 switches the nudge off.
    if (MB_SecuCpt != 12) {
        // Multiples of 8 are the level and upright directions. With a count of 6, the seventh such
        // rebound in a row goes below 0 and is nudged; any other direction restarts the count.
        if ((rc.rcDir & 7) == 0) {
            --MB_SecuCpt;
            if (MB_SecuCpt < 0) {
                // Picks one step down or up at the ball's resolution: 4, 2 or 1.
                const int n = (rc.rcDir + PlusAngles[static_cast<size_t>(run.random(2) + MB_Angles * 2)]) & 31;
                if (mvb_Test(n)) {
                    rc.rcDir = n;
                    MB_SecuCpt = MB_Securite;
                } else {
                    // Held below 0 so the next level rebound tries again.
                    MB_SecuCpt = -1;
                }
            }
        } else {
            MB_SecuCpt = MB_Securite;
        }
    }
    rom.rmBouncing = true;
    rom.rmMoveFlag = true;
}

void CMoveBall::stop() {
    if (rmStopSpeed != 0) return;
    CRCom& rc = *hoPtr->roc;
    // The marker bit keeps the value non-zero even for a ball stopped at speed 0; a speed of 50 is
    // stored as 0x8032, and start() masks the bit off.
    rmStopSpeed = rc.rcSpeed | 0x8000;
    rc.rcSpeed = 0;
    // Left above 0, this would let a decelerating move() write rcSpeed again and set the stopped
    // ball going.
    MB_Speed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveBall::start() {
    if (rmStopSpeed == 0) return;
    CRCom& rc = *hoPtr->roc;
    rc.rcSpeed = rmStopSpeed & 0x7FFF;
    MB_Speed = rc.rcSpeed * 256;
    rmStopSpeed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveBall::reverse() {
    if (rmStopSpeed != 0) return;
    hoPtr->roc->rcDir = (hoPtr->roc->rcDir + 16) & 31;
    hoPtr->rom->rmMoveFlag = true;
}

void CMoveBall::setSpeed(int speed) {
    CRCom& rc = *hoPtr->roc;
    speed = std::clamp(speed, 0, 250);
    rc.rcSpeed = speed;
    MB_Speed = speed * 256;
    // Setting a speed also ends a stop, so a later start() finds nothing to restore.
    rmStopSpeed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

// Changes the current speed itself; rcMaxSpeed is left as it was.
void CMoveBall::setMaxSpeed(int speed) {
    setSpeed(speed);
}

void CMoveBall::setXPosition(int x) {
    kinds::setXPosition(*hoPtr, x);
}

void CMoveBall::setYPosition(int y) {
    kinds::setYPosition(*hoPtr, y);
}
