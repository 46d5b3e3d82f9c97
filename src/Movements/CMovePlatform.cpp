/*
 * Simulates a walker with gravity, jumps, ladders, crouching and moving ground, as a state machine
 * held in MP_Type. move() updates the speeds from the keys and the state, combines them into one
 * heading and speed for newMake_Move(), then uses the new position to choose the next state.
 * stop() resolves a collision of the current move according to the event being handled, and
 * mpHandle_Background() raises the backdrop event. MP_XSpeed and MP_YSpeed are in 1/256 units, and
 * calcMBFoot() has to run before the foot offsets are used.
 */
#include "Movements/CMovePlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Animations/CAnim.h"
#include "Application/CRunApp.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Movements/CMoveDefPlatform.h"
#include "Movements/CRMvt.h"
#include "Movements/KindControls.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"
#include "Services/CPoint.h"
#include "Services/CRect.h"
#include "Services/Int32.h"

namespace {

// Fastest fall: speed 250.
constexpr int MAX_FALL = 64000;

// The horizontal rule, which climbing follows with up for less and down
// for more: the key toward less speed accelerates that way, the other way
// decelerates, and the key toward more speed turns it round.
int64_t keySpeed(int64_t v, bool less, bool more, int64_t acc, int64_t dec, int64_t max) {
    // Turning keeps the speed: at -2560 with the key for more, acc 200 and dec 300, the value
    // rises to -2260, flips to 2260 and then gains acc in the second block, ending at 2460.
    // Without a key it moves to 0 and halts there.
    if (v <= 0) {
        if (less) {
            v -= acc;
            if (v / 256 < -max) v = -max * 256;
        } else if (v < 0) {
            v += dec;
            if (v > 0) v = 0;
        }
        if (more) v = -v;
    }
    if (v >= 0) {
        if (more) {
            v += acc;
            if (v / 256 > max) v = max * 256;
        } else if (v > 0) {
            v -= dec;
            if (v < 0) v = 0;
        }
        if (less) v = -v;
    }
    return v;
}

} // namespace

void CMovePlatform::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    auto* d = static_cast<CMoveDefPlatform*>(def);
    CRCom& rc = *hoPtr->roc;
    hoPtr->hoCalculX = 0;
    hoPtr->hoCalculY = 0;
    MP_XSpeed = 0;
    rc.rcSpeed = 0;
    rc.rcPlayer = d->mvControl;
    rmAcc = d->mpAcc;
    rmAccValue = getAccelerator(d->mpAcc);
    rmDec = d->mpDec;
    rmDecValue = getAccelerator(d->mpDec);
    rc.rcMaxSpeed = d->mpSpeed;
    rc.rcMinSpeed = 0;
    MP_Gravity = d->mpGravity;
    MP_Jump = d->mpJump;
    MP_JumpControl = d->mpJumpControl > 3 ? MPJC_DIAGO : d->mpJumpControl;
    MP_YSpeed = 0;
    MP_JumpStopped = 0;
    MP_ObjectUnder.clear();
    moveAtStart(def);
    rc.rcChanged = true;
    MP_Type = MPTYPE_WALK;
}

void CMovePlatform::calcMBFoot() {
    CObject& o = *hoPtr;
    const CRCom& rc = *o.roc;
    int height = o.hoImgHeight, ySpot = o.hoImgYSpot;
    CRunApp* app = o.hoAdRunHeader->rhApp;
    // The image as turned and scaled gives the size to use; the object's own image sizes serve
    // when the bank has no answer.
    if (rc.rcImage >= 0 && app != nullptr && app->imageBank) {
        if (auto info = app->imageBank->getImageInfoEx(rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY)) {
            height = info->height;
            ySpot = info->ySpot;
        }
    }
    MP_XMB = 0;
    // Distance from the hot spot down to the soles. A height of 32 with the spot at 16 gives 16,
    // and a foot band of 32 * 3 / 8 = 12.
    MP_YMB = height - ySpot;
    MP_HTFOOT = static_cast<int>((static_cast<uint32_t>(height) * 3u) >> 3);
}

int CMovePlatform::check_Ladder(int layer, int x, int y) {
    const CRect* r = hoPtr->hoAdRunHeader->y_GetLadderAt(layer, x, y);
    return r != nullptr ? r->top : CRun::INTBAD;
}

bool CMovePlatform::ladderAt(int x, int y) {
    return check_Ladder(hoPtr->hoLayer, x, y) != CRun::INTBAD;
}

void CMovePlatform::mpStopIt() {
    hoPtr->roc->rcSpeed = 0;
    MP_XSpeed = 0;
    MP_YSpeed = 0;
}

void CMovePlatform::move() {
    CObject& o = *hoPtr;
    CRun& run = *o.hoAdRunHeader;
    CRCom& rc = *o.roc;
    const int j = kinds::playerControls(o);
    const bool up = (j & kinds::JOY_UP) != 0, down = (j & kinds::JOY_DOWN) != 0;
    const bool left = (j & kinds::JOY_LEFT) != 0, right = (j & kinds::JOY_RIGHT) != 0;
    calcMBFoot();

    const int64_t acc = movementTimer::timedChange(run, rmAccValue);
    const int64_t dec = movementTimer::timedChange(run, rmDecValue);
    const int64_t max = rc.rcMaxSpeed;
    // After a jump has hit something sideways the keys have no say until MP_JumpStopped is
    // cleared, for instance on a ladder.
    if (MP_JumpStopped == 0) MP_XSpeed = int32::saturate(keySpeed(MP_XSpeed, left, right, acc, dec, max));

    int64_t y = MP_YSpeed;
    const int footX = int32::saturate(int64_t{o.hoX} + MP_XMB);
    const int footY = int32::saturate(int64_t{o.hoY} + MP_YMB);
    bool climbing = false;
    switch (MP_Type) {
    case MPTYPE_JUMP:
    case MPTYPE_FALL:
        // Gravity 40 adds 1280, or 5 whole units, for a full loop.
        y += movementTimer::timedChange(run, int32::saturate(int64_t{MP_Gravity} * 32));
        if (y > MAX_FALL) y = MAX_FALL;
        break;
    case MPTYPE_WALK:
        // The probes sit 4 pixels above and below the soles, so up needs a ladder that continues
        // upwards, while down also works from on top of one.
        if ((up && ladderAt(footX, int32::saturate(int64_t{footY} - 4))) ||
            (!up && down && ladderAt(footX, int32::saturate(int64_t{footY} + 4)))) {
            MP_Type = MPTYPE_CLIMB;
            // The climbing rule runs at once, as just entered.
            climbing = true;
        }
        break;
    case MPTYPE_CLIMB:
        MP_JumpStopped = 0;
        climbing = ladderAt(footX, footY) || ladderAt(footX, int32::saturate(int64_t{footY} - 4));
        break;
    default:
        break;
    }
    if (climbing) y = keySpeed(y, up, down, acc, dec, max);
    MP_YSpeed = int32::saturate(y);

    const int x = MP_XSpeed;
    const int vy = MP_YSpeed;
    // A level move gets its heading here, since vy at 0 leaves only left or right.
    const int d = vy == 0 ? (x < 0 ? 16 : 0) : CRun::get_DirFromPente(x, vy);
    const int c = std::abs(Cosinus32[static_cast<size_t>(d)]);
    const int s = std::abs(Sinus32[static_cast<size_t>(d)]);
    // Undoes the product formed in setSpeed(). Dividing by the larger of the two factors keeps the
    // divisor away from 0.
    const int64_t speed = c >= s ? std::llabs(int64_t{x}) / c : std::llabs(int64_t{vy}) / s;
    rc.rcSpeed = static_cast<int>(std::min<int64_t>(speed, 250));

    // A climber faces 8 or 24, a fall faces its true heading and the other states just 16 or 0. A
    // climber or walker without speed keeps its last facing.
    switch (MP_Type) {
    case MPTYPE_CLIMB:
        if (vy < 0) rc.rcDir = 8;
        if (vy > 0) rc.rcDir = 24;
        break;
    case MPTYPE_FALL:
        rc.rcDir = d;
        break;
    default:
        if (x < 0) rc.rcDir = 16;
        if (x > 0) rc.rcDir = 0;
        break;
    }

    // Indexed by MP_Type, so the order has to follow the MPTYPE_ values.
    static constexpr int anims[] = {CAnim::ANIMID_WALK, CAnim::ANIMID_CLIMB,  CAnim::ANIMID_JUMP,
                                    CAnim::ANIMID_FALL, CAnim::ANIMID_CROUCH, CAnim::ANIMID_UNCROUCH};
    rc.rcAnim = anims[static_cast<size_t>(MP_Type)];
    if (o.roa) {
        run.bMoveChanged = false;
        o.roa->animate();
        if (run.bMoveChanged) return;
    }

    // The animation may have changed the image and with it the soles.
    calcMBFoot();
    // Travels along d rather than rcDir, which may hold just the facing.
    newMake_Move(rc.rcSpeed, d);
    if (run.bMoveChanged) return;

    if ((MP_Type == MPTYPE_WALK || MP_Type == MPTYPE_CLIMB) && !MP_NoJump) {
        bool jump = false;
        switch (MP_JumpControl) {
        case MPJC_DIAGO:
            jump = up && (left || right);
            break;
        case MPJC_BUTTON1:
            jump = (j & kinds::JOY_FIRE1) != 0;
            break;
        case MPJC_BUTTON2:
            jump = (j & kinds::JOY_FIRE2) != 0;
            break;
        default:
            break;
        }
        if (jump) {
            // A jump of 40 starts at -10240, negative being upwards. With gravity 20 each full
            // loop gives back 640, so the rise ends after 16 loops.
            MP_YSpeed = int32::saturate(-int64_t{MP_Jump} * 256);
            MP_Type = MPTYPE_JUMP;
        }
    }

    const int fx = int32::saturate(int64_t{o.hoX} + MP_XMB);
    const int fy = int32::saturate(int64_t{o.hoY} + MP_YMB);
    switch (MP_Type) {
    case MPTYPE_JUMP:
        if (MP_YSpeed >= 0) MP_Type = MPTYPE_FALL;
        break;
    case MPTYPE_FALL:
        if (ladderAt(fx, fy)) {
            MP_YSpeed = 0;
            MP_Type = MPTYPE_CLIMB;
            rc.rcDir = 8;
        }
        break;
    case MPTYPE_WALK: {
        const bool onLadder = ladderAt(fx, fy);
        if ((up || down) && !(left || right) && onLadder) {
            MP_Type = MPTYPE_CLIMB;
            MP_XSpeed = 0;
            break;
        }
        // The crouch does not end the case: without ground or ladder the test below still turns it
        // into a fall.
        if (down && o.roa && o.roa->anim_Exist(CAnim::ANIMID_CROUCH)) {
            MP_XSpeed = 0;
            MP_Type = MPTYPE_CROUCH;
        }
        if (onLadder) break;
        // Free space 10 pixels lower means no ground; a drop smaller than that is treated as a
        // slope and followed, without a fall.
        if (!tst_SpritePosition(o.hoX, int32::saturate(int64_t{o.hoY} + 10), MP_HTFOOT,
                                CRun::CM_TEST_PLATFORM, true)) {
            // Ground within reach below: follow it down, searching up from
            // inside it to where the object stands.
            approach(o.hoX, int32::saturate(int64_t{o.hoY} + int64_t{MP_HTFOOT} - 1), o.hoX, o.hoY, MP_HTFOOT,
                     true);
            MP_NoJump = false;
        } else {
            MP_Type = MPTYPE_FALL;
        }
        break;
    }
    case MPTYPE_CLIMB:
        if (!ladderAt(fx, fy)) {
            if (MP_YSpeed < 0) {
                // Back down onto the top of the ladder.
                for (int i = 0; i < 32; ++i) {
                    // With the soles 5 pixels above the ladder the search succeeds at i = 5 and
                    // lowers the object by 5; beyond 31 pixels it stays where it is.
                    if (ladderAt(fx, int32::saturate(int64_t{fy} + i))) {
                        o.hoY = int32::saturate(int64_t{o.hoY} + i);
                        break;
                    }
                }
            }
            MP_YSpeed = 0;
        }
        if (left || right) {
            MP_Type = MPTYPE_WALK;
            MP_YSpeed = 0;
        }
        break;
    case MPTYPE_CROUCH:
        if (!down) {
            if (o.roa && o.roa->anim_Exist(CAnim::ANIMID_UNCROUCH)) {
                MP_Type = MPTYPE_UNCROUCH;
                rc.rcAnim = CAnim::ANIMID_UNCROUCH;
                o.roa->animate();
                // Played once; the state below waits for raAnimNumberOfFrame to be 0 before
                // walking again.
                o.roa->raAnimRepeat = 1;
            } else {
                MP_Type = MPTYPE_WALK;
            }
        }
        break;
    case MPTYPE_UNCROUCH:
        if (o.roa && o.roa->raAnimNumberOfFrame == 0) MP_Type = MPTYPE_WALK;
        break;
    default:
        break;
    }

    // Off the ground the carrier is forgotten, so a later landing starts from fresh coordinates
    // rather than jumping by the distance it moved meanwhile.
    if (MP_Type == MPTYPE_WALK || MP_Type == MPTYPE_CROUCH || MP_Type == MPTYPE_UNCROUCH)
        carry();
    else
        MP_ObjectUnder.clear();
}

void CMovePlatform::carry() {
    CObject& o = *hoPtr;
    CRun& run = *o.hoAdRunHeader;
    const CRCom& rc = *o.roc;
    const std::vector<std::pair<int, int>>* partners =
        o.hoOiList != nullptr ? o.hoOiList->oilColList.get() : nullptr;
    // One object exactly one pixel lower, and none where the walker stands;
    // the second search only when the first finds one.
    const auto below = run.objectAllCol_IXY(&o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, o.hoX,
                                            int32::saturate(int64_t{o.hoY} + 1), partners);
    if (!below || below->size() != 1 ||
        run.objectAllCol_IXY(&o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, o.hoX, o.hoY, partners)) {
        MP_ObjectUnder.clear();
        return;
    }
    CObject* under = below->front();
    // The same carrier as last loop: if it went from 200 to 203, the walker is shifted by 3. A
    // first contact just records its position.
    if (MP_ObjectUnder.refersTo(under)) {
        o.hoX = int32::saturate(int64_t{o.hoX} + int64_t{under->hoX} - MP_XObjectUnder);
        o.hoY = int32::saturate(int64_t{o.hoY} + int64_t{under->hoY} - MP_YObjectUnder);
        MP_XObjectUnder = under->hoX;
        MP_YObjectUnder = under->hoY;
        run.newHandle_Collisions(&o);
        o.roc->rcChanged = true;
        return;
    }
    if (under->hoOi == o.hoOi) {
        // An object of the walker's own definition carries nothing.
        MP_ObjectUnder.clear();
        return;
    }
    MP_ObjectUnder = ObjectRef::of(under);
    MP_XObjectUnder = under->hoX;
    MP_YObjectUnder = under->hoY;
}

bool CMovePlatform::approach(int bx, int by, int fx, int fy, int foot, bool placeAlways) {
    CObject& o = *hoPtr;
    const CRun& run = *o.hoAdRunHeader;
    CPoint pt;
    // The search runs in window coordinates, so the scroll offset is taken off before and added
    // back after. With placeAlways, pt is used even when the search fails.
    const bool found = mpApproachSprite(int32::saturate(int64_t{bx} - int64_t{run.rhWindowX}),
                                        int32::saturate(int64_t{by} - int64_t{run.rhWindowY}),
                                        int32::saturate(int64_t{fx} - int64_t{run.rhWindowX}),
                                        int32::saturate(int64_t{fy} - int64_t{run.rhWindowY}), foot,
                                        CRun::CM_TEST_PLATFORM, pt);
    if (found || placeAlways) {
        o.hoX = int32::saturate(int64_t{pt.x} + run.rhWindowX);
        o.hoY = int32::saturate(int64_t{pt.y} + run.rhWindowY);
    }
    return found;
}

void CMovePlatform::restoreOrStay() {
    CObject& o = *hoPtr;
    CRCom& rc = *o.roc;
    // The previous image and angle come back first, because the overlap may come from a new frame
    // alone; the old position is restored only if that does not clear it.
    if (rc.rcOldImage >= 0) rc.rcImage = rc.rcOldImage;
    rc.rcAngle = rc.rcOldAngle;
    if (tst_SpritePosition(o.hoX, o.hoY, 0, CRun::CM_TEST_PLATFORM, true)) return;
    o.hoX = rc.rcOldX;
    o.hoY = rc.rcOldY;
    rc.rcChanged = true;
}

void CMovePlatform::stop() {
    CObject& o = *hoPtr;
    CRun& run = *o.hoAdRunHeader;
    CRCom& rc = *o.roc;
    // Called outside the collision of this object's current move, there is nothing to back away
    // from and the speeds are simply cleared.
    if (rmCollisionCount != run.rh3CollisionCount) {
        mpStopIt();
        return;
    }
    o.rom->rmMoveFlag = true;
    const int event = run.rhEvtProg != nullptr ? codes::number(run.rhEvtProg->rhCurCode) : 0;
    switch (event) {
    case codes::EVENT_LEAVEPLAYAREA: {
        // Sides are separate bits, so leaving through a corner corrects both axes.
        const ObjectBox b = o.saturatedBox();
        const int sides = run.quadran_Out(b.left, b.top, b.right, b.bottom);
        if ((sides & CRun::BORDER_LEFT) != 0) {
            o.hoX = o.hoImgXSpot;
            MP_XSpeed = 0;
            MP_NoJump = true;
        }
        if ((sides & CRun::BORDER_RIGHT) != 0) {
            // With a level 640 wide, an image 32 wide and its spot at 16, hoX becomes 624 and the
            // right edge meets 640.
            o.hoX = int32::saturate(int64_t{run.rhLevelSx} + int64_t{o.hoImgXSpot} - o.hoImgWidth);
            MP_XSpeed = 0;
            MP_NoJump = true;
        }
        if ((sides & CRun::BORDER_TOP) != 0) {
            o.hoY = o.hoImgYSpot;
            MP_YSpeed = 0;
            MP_NoJump = false;
        }
        if ((sides & CRun::BORDER_BOTTOM) != 0) {
            o.hoY = int32::saturate(int64_t{run.rhLevelSy} + int64_t{o.hoImgYSpot} - o.hoImgHeight);
            MP_YSpeed = 0;
            MP_NoJump = false;
        }
        // Anything not jumping becomes a walker; if no ground is below, move() turns that into a
        // fall.
        MP_Type = MP_Type == MPTYPE_JUMP ? MPTYPE_FALL : MPTYPE_WALK;
        MP_JumpStopped = 0;
        break;
    }
    case codes::EVENT_COLBACKDROP:
    case codes::EVENT_COLOBJECT:
        MP_NoJump = false;
        switch (MP_Type) {
        case MPTYPE_FALL:
            // Landing.
            approach(o.hoX, o.hoY, rc.rcOldX, rc.rcOldY, MP_HTFOOT, true);
            MP_Type = MPTYPE_WALK;
            rc.rcChanged = true;
            // Still free one pixel lower: the object has not come to rest on ground, so it loses
            // its sideways speed. Otherwise it runs on, -2560 giving an rcSpeed of 10.
            if (tst_SpritePosition(o.hoX, int32::saturate(int64_t{o.hoY} + 1), 0, CRun::CM_TEST_PLATFORM,
                                   true)) {
                rc.rcSpeed = 0;
                MP_XSpeed = 0;
            } else {
                MP_JumpStopped = 0;
                rc.rcSpeed = std::abs(MP_XSpeed) / 256;
                MP_YSpeed = 0;
            }
            break;
        case MPTYPE_WALK:
            // A step no higher than the feet is climbed at speed.
            if (approach(o.hoX, o.hoY, o.hoX, int32::saturate(int64_t{o.hoY} - int64_t{MP_HTFOOT}), 0, false)) {
                rc.rcChanged = true;
            } else if (approach(o.hoX, o.hoY, rc.rcOldX, rc.rcOldY, 0, false)) {
                rc.rcChanged = true;
                // Too high to step on: the object was moved back along its path, and without
                // losing its speed it would push in again next loop.
                mpStopIt();
            } else {
                restoreOrStay();
            }
            break;
        case MPTYPE_JUMP:
            // A ledge within foot height is cleared and the jump goes on; a higher one ends the
            // sideways speed while the vertical speed continues.
            if (approach(o.hoX, o.hoY, o.hoX, int32::saturate(int64_t{o.hoY} - int64_t{MP_HTFOOT}), 0, false)) {
                rc.rcChanged = true;
            } else {
                MP_JumpStopped = 1;
                MP_XSpeed = 0;
                restoreOrStay();
            }
            break;
        case MPTYPE_CLIMB:
            if (approach(o.hoX, o.hoY, rc.rcOldX, rc.rcOldY, 0, false)) {
                rc.rcChanged = true;
                mpStopIt();
            } else {
                restoreOrStay();
            }
            break;
        default:
            restoreOrStay();
            break;
        }
        break;
    default:
        break;
    }
}

void CMovePlatform::bounce() {
    // A bounce is no rebound here but the same collision handling as stop().
    stop();
}

void CMovePlatform::mpHandle_Background() {
    CObject& o = *hoPtr;
    CRun& run = *o.hoAdRunHeader;
    const CRCom& rc = *o.roc;
    calcMBFoot();
    // A walker on a ladder passes through every backdrop.
    if (ladderAt(int32::saturate(int64_t{o.hoX} + MP_XMB), int32::saturate(int64_t{o.hoY} + MP_YMB))) return;
    // Foot height 0 tests the whole image against obstacles; the second test uses just the band
    // MP_HTFOOT against platforms.
    bool hit = run.colMask_TestObject_IXY(&o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, o.hoX, o.hoY, 0,
                                          CRun::CM_TEST_OBSTACLE);
    // Platforms hold only the feet, and not while rising.
    if (!hit && !(MP_Type == MPTYPE_JUMP && MP_YSpeed < 0))
        hit = run.colMask_TestObject_IXY(&o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, o.hoX, o.hoY,
                                         MP_HTFOOT, CRun::CM_TEST_PLATFORM);
    if (hit && run.rhEvtProg != nullptr)
        run.rhEvtProg->handle_Event(
            &o, codes::code(codes::EVENT_COLBACKDROP, o.hoType));
}

void CMovePlatform::setSpeed(int speed) {
    CRCom& rc = *hoPtr->roc;
    speed = std::min(std::clamp(speed, 0, 250), rc.rcMaxSpeed);
    rc.rcSpeed = speed;
    // Replaces the vertical speed too, so a call in mid-air alters a jump or fall.
    MP_XSpeed = speed * Cosinus32[static_cast<size_t>(rc.rcDir & 31)];
    MP_YSpeed = speed * Sinus32[static_cast<size_t>(rc.rcDir & 31)];
    hoPtr->rom->rmMoveFlag = true;
}

void CMovePlatform::setDir(int dir) {
    CRCom& rc = *hoPtr->roc;
    // Stored unmasked; only the table index is reduced to 0 to 31.
    rc.rcDir = dir;
    MP_XSpeed = rc.rcSpeed * Cosinus32[static_cast<size_t>(dir & 31)];
    MP_YSpeed = rc.rcSpeed * Sinus32[static_cast<size_t>(dir & 31)];
}

void CMovePlatform::setMaxSpeed(int speed) {
    CRCom& rc = *hoPtr->roc;
    speed = std::clamp(speed, 0, 250);
    rc.rcMaxSpeed = speed;
    // Only the sideways speed is cut: a maximum of 50 limits it to 12800 either way and leaves a
    // fall alone.
    MP_XSpeed = std::clamp(MP_XSpeed, -speed * 256, speed * 256);
    hoPtr->rom->rmMoveFlag = true;
}

void CMovePlatform::setGravity(int gravity) {
    MP_Gravity = gravity;
}

void CMovePlatform::setXPosition(int x) {
    kinds::setXPosition(*hoPtr, x);
}

void CMovePlatform::setYPosition(int y) {
    kinds::setYPosition(*hoPtr, y);
}
