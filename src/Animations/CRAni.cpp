/*
 * Plays an object's animation: animIn picks the animation, then the direction, the rate and the
 * frame, and leaves the image handle in the common record and its box in the object. Each stage
 * remembers its last choice, so an unchanged one does not restart playback. The force and restore
 * methods only change a setting and call animIn(0) to show it at once. raRoutineAnimation decides
 * whether animate runs normal play, the appear routine or the disappear routine. init must come
 * first, since everything else reaches the object through hoPtr.
 */
#include "Animations/CRAni.h"

#include <algorithm>
#include <cstdint>

#include "Animations/CAnimHeader.h"
#include "Application/CRunApp.h"
#include "Banks/CImageBank.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"
#include "Services/Int32.h"

void CRAni::init(CObject* object) {
    hoPtr = object;
    raRoutineAnimation = 0;
    init_Animation(CAnim::ANIMID_WALK);
    if (anim_Exist(CAnim::ANIMID_APPEAR)) {
        raRoutineAnimation = 1;
        animation_Force(CAnim::ANIMID_APPEAR);
        // Must follow animation_Force, whose animIn call loads the repeat count from the direction
        // record; called earlier, its change would be overwritten and an endless animation would
        // never finish.
        animation_OneLoop();
        animations();
        return;
    }
    // An object with any ordinary animation starts in normal play; only one that has nothing but
    // DISAPPEAR goes straight to routine 2.
    for (const int* id = anim_Defined; *id >= 0; ++id)
        if (anim_Exist(*id)) return;
    if (anim_Exist(CAnim::ANIMID_DISAPPEAR)) {
        raRoutineAnimation = 2;
        animation_Force(CAnim::ANIMID_DISAPPEAR);
        animation_OneLoop();
        animations();
    }
}

void CRAni::init_Animation(int id) {
    hoPtr->roc->rcAnim = id;
    raAnimStopped = false;
    raAnimForced = 0;
    raAnimDirForced = 0;
    raAnimSpeedForced = 0;
    raAnimFrameForced = 0;
    raAnimCounter = 0;
    raAnimFrame = 0;
    // Clearing the pointer makes animIn treat the next animation as new, which also resets
    // raAnimDir and so forces a direction lookup.
    raAnimOffset = nullptr;
    raAnimDirOffset = nullptr;
    raAnimOn = -1;
    raAnimMinSpeed = -1;
    raAnimPreviousDir = -1;
    animations();
}

bool CRAni::animate() {
    hoPtr->hoAdRunHeader->bMoveChanged = false;
    switch (raRoutineAnimation) {
    case 0:
        return animations();
    case 1:
        anim_Appear();
        return false;
    case 2:
        anim_Disappear();
        return false;
    default:
        return false;
    }
}

bool CRAni::animations() {
    CObject& o = *hoPtr;
    CRCom& rc = *o.roc;
    // The box as the collision tests see it.
    const ObjectBox box = o.saturatedBox();
    rc.rcOldX = o.hoX;
    rc.rcOldX1 = box.left;
    rc.rcOldX2 = box.right;
    rc.rcOldY = o.hoY;
    rc.rcOldY1 = box.top;
    rc.rcOldY2 = box.bottom;
    rc.rcOldImage = rc.rcImage;
    rc.rcOldAngle = rc.rcAngle;
    // The box had to be saved first, because this step can overwrite the image size and hot spot.
    return animIn(1);
}

bool CRAni::animIn(int step) {
    CRun& run = *hoPtr->hoAdRunHeader;
    run.bMoveChanged = false;
    CRCom& rc = *hoPtr->roc;
    const CObjectCommon* common = hoPtr->hoCommon;
    CAnimHeader* header = common != nullptr ? common->ocAnimations.get() : nullptr;
    if (header == nullptr || header->ahAnimMax == 0) return false;

    // The animation.
    const int speed = raAnimSpeedForced != 0 ? raAnimSpeedForced - 1 : rc.rcSpeed;
    int id = rc.rcAnim;
    // Only WALK depends on speed: 0 shows STOP, 75 or more shows RUN, anything else stays WALK. A
    // forced animation overrides the result.
    if (id == CAnim::ANIMID_WALK) {
        if (speed == 0) id = CAnim::ANIMID_STOP;
        if (speed >= 75) id = CAnim::ANIMID_RUN;
    }
    if (raAnimForced != 0) id = int32::wrappingSub(raAnimForced, 1);
    if (id != raAnimOn) {
        raAnimOn = id;
        // An id past the table takes the last entry: with 4 animations, id 6 uses index 3.
        int index = id >= header->ahAnimMax ? header->ahAnimMax - 1 : id;
        if (index < 0) index = 0;
        CAnim* anim = header->ahAnims[static_cast<size_t>(index)];
        // Ids are compared first, then pointers, since two ids can share a substitute; switching
        // between them keeps the current frame and direction.
        if (anim != raAnimOffset) {
            raAnimOffset = anim;
            raAnimDir = -1;
            raAnimFrame = 0;
        }
    }
    CAnim* anim = raAnimOffset;
    if (anim == nullptr) return false;

    // The direction, and a new direction record.
    bool rotated = false;
    // The C++ remainder keeps the sign, so 32 is added back: -3 becomes 29.
    int d = ((rc.rcDir % 32) + 32) % 32;
    if (raAnimDirForced != 0) d = raAnimDirForced - 1;
    if (d != raAnimDir) {
        raAnimDir = d;
        CAnimDir* dir = anim->anDirs[static_cast<size_t>(d)].get();
        if (dir != nullptr) {
            raAnimPreviousDir = d;
        } else {
            // For a missing direction the side marked TRIGO_USE wins, anAntiTrigo first. With
            // neither marked, the turn since the last defined direction decides: from 0 to 2 the
            // difference is 2 and anAntiTrigo is used, from 0 to 30 it is 30 and anTrigo is used.
            // With no previous direction it is anTrigo.
            int other;
            if ((anim->anAntiTrigo[d] & CAnim::TRIGO_USE) != 0)
                other = anim->anAntiTrigo[d];
            else if ((anim->anTrigo[d] & CAnim::TRIGO_USE) != 0)
                other = anim->anTrigo[d];
            else if (raAnimPreviousDir < 0 || ((d - raAnimPreviousDir) & 31) > 15)
                other = anim->anTrigo[d];
            else
                other = anim->anAntiTrigo[d];
            // The mask strips the TRIGO_USE mark: 72 gives direction 8.
            dir = anim->anDirs[static_cast<size_t>(other & 31)].get();
        }
        // Automatic rotation shows direction 0's frames turned instead, so direction 8 gives 90
        // degrees. The rotated flag lets the code below run even though the record is the same one
        // as before.
        if ((common->ocFlags2 & CObjectCommon::OCFLAGS2_AUTOMATICROTATION) != 0 && anim->anDirs[0]) {
            dir = anim->anDirs[0].get();
            rc.rcAngle = raAnimDir * 360.0 / 32;
            rotated = true;
        }
        if (dir != nullptr && (dir != raAnimDirOffset || rotated)) {
            raAnimDirOffset = dir;
            raAnimRepeat = dir->adRepeat;
            raAnimRepeatLoop = dir->adRepeatFrame;
            // The rate is recomputed only when the speeds differ; raAnimSpeed = -1 makes the rate
            // stage below do it.
            if (dir->adMinSpeed != raAnimMinSpeed || dir->adMaxSpeed != raAnimMaxSpeed) {
                raAnimMinSpeed = dir->adMinSpeed;
                raAnimMaxSpeed = dir->adMaxSpeed;
                raAnimDeltaSpeed = raAnimMaxSpeed - raAnimMinSpeed;
                raAnimDelta = raAnimMinSpeed;
                raAnimSpeed = -1;
            }
            raAnimNumberOfFrame = dir->adNumberOfFrame;
            // A forced frame the new direction lacks is dropped, and a current frame past its end
            // restarts at 0.
            if (raAnimFrameForced != 0 && raAnimFrameForced - 1 >= raAnimNumberOfFrame) raAnimFrameForced = 0;
            if (raAnimFrame >= raAnimNumberOfFrame) raAnimFrame = 0;
            if (!raAnimStopped && raAnimFrame < raAnimNumberOfFrame) {
                rc.rcImage = dir->adFrames[static_cast<size_t>(raAnimFrame)];
                refreshImage(rc.rcImage);
                rc.rcChanged = true;
                rc.rcCheckCollides = true;
            }
            if (raAnimNumberOfFrame == 1) {
                // A single frame without speed is a still image: a count of 0 makes later steps
                // return before the frame stage.
                if (raAnimMinSpeed == 0) raAnimNumberOfFrame = 0;
                if (rc.rcImage != 0) refreshImage(rc.rcImage);
                return false;
            }
        }
    }
    CAnimDir* dir = raAnimDirOffset;
    if (dir == nullptr) return false;

    // The rate.
    if (step == 0 && raAnimFrameForced == 0) return false;
    // The count is also 0 once an animation has ended, so nothing moves until another direction
    // record is taken up.
    if (raAnimNumberOfFrame == 0 && !rotated) return false;
    if (speed != raAnimSpeed) {
        raAnimSpeed = speed;
        // With equal minimum and maximum speeds, a forced speed is itself the rate; otherwise the
        // record's speed is.
        if (raAnimDeltaSpeed == 0) {
            raAnimDelta = raAnimSpeedForced != 0 ? raAnimSpeedForced - 1 : raAnimMinSpeed;
        } else {
            const int range = rc.rcMaxSpeed - rc.rcMinSpeed;
            // A zero range would divide by zero, so a forced speed acts as a percentage and an
            // unforced one gets the midpoint: speeds 20 and 60 give 40.
            if (range == 0) {
                if (raAnimSpeedForced != 0)
                    raAnimDelta = std::min(raAnimMinSpeed + raAnimDeltaSpeed * speed / 100, raAnimMaxSpeed);
                else
                    raAnimDelta = raAnimMinSpeed + raAnimDeltaSpeed / 2;
            } else {
                // Speeds 20 and 60 with range 100 and speed 50 give 20 + 40 * 50 / 100 = 40; the
                // minimum caps faster objects at 60.
                raAnimDelta = std::min(raAnimMinSpeed + raAnimDeltaSpeed * speed / range, raAnimMaxSpeed);
            }
        }
    }

    // The frame.
    int frame;
    if (raAnimFrameForced != 0) {
        frame = raAnimFrameForced - 1;
    } else {
        if (raAnimDelta == 0 || raAnimStopped) return false;
        int increment = raAnimDelta;
        if (run.rh4EventCount > 0) increment = movementTimer::timedChange(run, raAnimDelta);
        // Every 100 above 100 is one frame; the counter keeps the rest.
        int64_t counter = int64_t{raAnimCounter} + increment;
        frame = raAnimFrame;
        bool ended = false;
        if (counter > 100) {
            // A counter of 250 advances 2 frames and keeps 50; exactly 100 does not advance yet.
            const int64_t advances = (counter - 1) / 100;
            counter -= advances * 100;
            ended = advanceFrames(frame, advances);
        }
        // A zero count stops further stepping. Clearing raAnimForced is also the signal by which
        // anim_Appear and anim_Disappear learn that their animation is over.
        if (ended) {
            raAnimFrame = raAnimNumberOfFrame;
            raAnimNumberOfFrame = 0;
            if (raAnimForced != 0) {
                raAnimForced = 0;
                raAnimDirForced = 0;
                raAnimSpeedForced = 0;
            }
            if ((run.rhGameFlags & CRun::GAMEFLAGS_INITIALISING) != 0) return false;
            if (rotated) {
                rc.rcChanged = true;
                rc.rcCheckCollides = true;
                refreshImage(rc.rcImage);
            }
            // Set before the event is handled, so the finished animation's id is in place when its
            // handlers run.
            run.rhEvtProg->rhCurParam0 = raAnimOn;
            // A limited animation has played its last repeat.
            return run.rhEvtProg->handle_Event(hoPtr,
                                               codes::code(codes::EVENT_ANIMATIONFINISHED, hoPtr->hoType));
        }
        raAnimCounter = int32::saturate(counter);
    }
    raAnimFrame = frame;
    rc.rcChanged = true;
    rc.rcCheckCollides = true;
    // A loop-back frame the record does not have keeps the image shown.
    const int handle = frame >= 0 && frame < static_cast<int>(dir->adFrames.size())
                           ? dir->adFrames[static_cast<size_t>(frame)]
                           : rc.rcImage;
    // The angle is compared too, because a turned image has a different box even when its handle
    // is the same.
    if (handle != rc.rcImage || raOldAngle != rc.rcAngle) {
        rc.rcImage = handle;
        raOldAngle = rc.rcAngle;
        if (handle >= 0) refreshImage(handle);
    }
    return false;
}

// Skips any number of frames without looping over them. With 6 frames, loop-back frame 2, current
// frame 4 and 9 advances: 2 reach the wrap, 7 remain, the cycle is 4, so one more pass is used and
// the frame is 2 + 3 = 5.
bool CRAni::advanceFrames(int& frame, int64_t advances) {
    const int64_t count = raAnimNumberOfFrame;
    const int64_t loop = raAnimRepeatLoop;
    // Up to the first pass beyond the last frame (at once from a loop-back
    // frame the record does not have).
    const int64_t toWrap = std::max<int64_t>(count - frame, 1);
    if (advances < toWrap) {
        frame = static_cast<int>(frame + advances);
        return false;
    }
    advances -= toWrap;
    frame = raAnimRepeatLoop;
    // A count of 0 means endless and is never decremented; otherwise this first wrap uses up one
    // repeat.
    if (raAnimRepeat != 0 && --raAnimRepeat == 0) return true;
    // Then a pass every cycle from the loop-back frame.
    const int64_t cycle = std::max<int64_t>(count - loop, 1);
    const int64_t passes = advances / cycle;
    if (raAnimRepeat != 0) {
        // Equality must end the animation too: subtracting down to 0 would turn a limited
        // animation into an endless one.
        if (passes >= raAnimRepeat) {
            raAnimRepeat = 0;
            return true;
        }
        raAnimRepeat -= static_cast<int>(passes);
    }
    frame = static_cast<int>(loop + advances % cycle);
    return false;
}

void CRAni::anim_Appear() {
    animIn(1);
    // Still forced means still playing. Afterwards the object enters normal play if it has STOP,
    // WALK or RUN, and otherwise begins to disappear.
    if (raAnimForced == CAnim::ANIMID_APPEAR + 1) return;
    if (anim_Exist(CAnim::ANIMID_STOP) || anim_Exist(CAnim::ANIMID_WALK) || anim_Exist(CAnim::ANIMID_RUN)) {
        raRoutineAnimation = 0;
        animation_Restore();
    } else {
        raRoutineAnimation = 2;
        hoPtr->hoAdRunHeader->init_Disappear(hoPtr);
    }
}

void CRAni::anim_Disappear() {
    // A fading object is left alone here: neither stepped nor queued for destruction.
    if ((hoPtr->hoFlags & CObject::HOF_FADEOUT) != 0) return;
    animIn(1);
    // The object is queued for destruction as soon as DISAPPEAR is no longer the forced animation.
    if (raAnimForced != CAnim::ANIMID_DISAPPEAR + 1) hoPtr->hoAdRunHeader->destroy_Add(hoPtr->hoNumber);
}

bool CRAni::anim_Exist(int id) const {
    const CObjectCommon* common = hoPtr->hoCommon;
    const CAnimHeader* header = common != nullptr ? common->ocAnimations.get() : nullptr;
    if (header == nullptr || id < 0 || id >= header->ahAnimMax) return false;
    // Tests the defined flag rather than the pointer, since a substituted id has a pointer too.
    return header->ahAnimExists[static_cast<size_t>(id)] != 0;
}

void CRAni::animation_Force(int id) {
    // Stored plus one; any int round trips.
    raAnimForced = int32::wrappingAdd(id, 1);
    animIn(0);
}

void CRAni::animation_Restore() {
    // Drops the partial frame time gathered by the forced animation.
    raAnimCounter = 0;
    raAnimForced = 0;
    animIn(0);
}

void CRAni::animation_OneLoop() {
    // Turns endless play into a single pass; a limited count is kept.
    if (raAnimRepeat == 0) raAnimRepeat = 1;
}

void CRAni::animFrame_Force(int n) {
    // With 8 frames, 12 becomes 7. The outer maximum gives 0 when the count is 0, as after an
    // animation has ended.
    n = std::max(std::min(n, raAnimNumberOfFrame - 1), 0);
    raAnimFrameForced = n + 1;
    animIn(0);
}

void CRAni::animFrame_Restore() {
    // Playback goes on from the frame that was forced, because animIn stored it in raAnimFrame.
    raAnimFrameForced = 0;
    animIn(0);
}

void CRAni::animDir_Force(int d) {
    // -1 becomes 31 and is stored as 32.
    raAnimDirForced = (d & 31) + 1;
    animIn(0);
}

void CRAni::animDir_Restore() {
    raAnimDirForced = 0;
    animIn(0);
}

void CRAni::animSpeed_Force(int s) {
    // Forced speed 0 is stored as 1, so it stays distinct from no forcing; the forced value also
    // chooses between STOP, WALK and RUN.
    raAnimSpeedForced = std::clamp(s, 0, 100) + 1;
    animIn(0);
}

void CRAni::animSpeed_Restore() {
    raAnimSpeedForced = 0;
    animIn(0);
}

void CRAni::anim_Restart() {
    raAnimOn = -1;
    animIn(0);
}

void CRAni::check_Animate() {
    animIn(0);
}

bool CRAni::extAnimations(int id) {
    // The id stays set after this step, but a forced animation or a running appear or disappear
    // routine still takes precedence.
    hoPtr->roc->rcAnim = id;
    return animate();
}

void CRAni::refreshImage(int handle) {
    CObject& o = *hoPtr;
    const CRCom& rc = *o.roc;
    auto info =
        o.hoAdRunHeader->rhApp->imageBank->getImageInfoEx(handle, rc.rcAngle, rc.rcScaleX, rc.rcScaleY);
    // Without image information the object keeps its previous box. The angle and scales are read
    // from the common record, so they must be set before the call, as animIn does when rotating.
    if (!info) return;
    o.hoImgWidth = info->width;
    o.hoImgHeight = info->height;
    o.hoImgXSpot = info->xSpot;
    o.hoImgYSpot = info->ySpot;
    o.hoImgXAP = info->xAP;
    o.hoImgYAP = info->yAP;
}
