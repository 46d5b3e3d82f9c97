/*
 * Holds the display state of one object and drives its display item through that object. Creation
 * runs init1, which settles flags and ink effect, and then init2, which builds the item from them.
 * After that handle does the per-step work: a running fade takes the whole step, otherwise the
 * object blinks, moves and is tested against the zones that put it to sleep or destroy it.
 * Sleeping removes the item but keeps its index in rsZOrder, so waking can rebuild it in the same
 * place.
 */
#include "Sprites/CRSpr.h"

#include "Frame/CLayer.h"
#include "Host/Host.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Objects/CActive.h"
#include "Objects/CCreateObjectInfo.h"
#include "Objects/CObject.h"
#include "Sprites/InkEffect.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"

namespace {

// The millisecond clock of the nearest application with a host.
int clockMs(const CObject& object) {
    return static_cast<int>(object.hoAdRunHeader->hostClock());
}

// Fades keep their start in the active object.
CActive* faded(CObject* object) {
    // Null for any other kind of object; callers must test it before using startFade or alpha.
    return dynamic_cast<CActive*>(object);
}

} // namespace

void CRSpr::init1(CObject* object, CObjectCommon* /*common*/, CCreateObjectInfo* cob) {
    hoPtr = object;
    rsLayer = cob->cobLayer;
    rsZOrder = cob->cobZOrder;
    rsFlags = RSFLAG_RAMBO;
    // RSFLAG_RAMBO, the flag setColFlag switches, survives only for objects whose limit flags
    // include OILIMITFLAGS_QUICKCOL.
    if ((object->hoLimitFlags & CObjInfo::OILIMITFLAGS_QUICKCOL) == 0) rsFlags &= ~RSFLAG_RAMBO;
    const CObjInfo* info = object->hoOiList;
    if (info != nullptr && (info->oilOCFlags2 & CObjectCommon::OCFLAGS2_COLBOX) != 0)
        rsFlags |= RSFLAG_COLBOX;
    if ((cob->cobFlags & CCreateObjectInfo::COF_HIDDEN) != 0) {
        rsFlags |= RSFLAG_HIDDEN;
        // Hidden text is taken out of collisions twice over: obShow later clears HOF_NOCOLLISION,
        // while RSFLAG_RAMBO is left for setColFlag to restore.
        if (object->hoType == COI::OBJ_TEXT) {
            object->hoFlags |= CObject::HOF_NOCOLLISION;
            rsFlags &= ~RSFLAG_RAMBO;
        }
    } else {
        rsFlags |= RSFLAG_VISIBLE;
    }
    if (info != nullptr) {
        rsEffect = info->oilInkEffect;
        rsEffectParam = info->oilEffectParam;
    }
    if (object->roc && object->roc->rcMovementType == 0) rsFlags |= RSFLAG_INACTIVE;
}

void CRSpr::init2(bool fadeIn) {
    createSprite(fadeIn);
}

bool CRSpr::createSprite(bool fadeIn) {
    CObject& o = *hoPtr;
    const CRun& run = *o.hoAdRunHeader;
    const int x = o.hoX - run.rhWindowX;
    const int y = o.hoY - run.rhWindowY;
    const bool visible = (rsFlags & RSFLAG_HIDDEN) == 0;
    // This choice fixes rsSpriteType, which modifRoutine and displayRoutine follow later. The
    // animated branch reads roc unchecked, so an object with OEFLAG_ANIMATIONS must already have
    // one.
    if ((o.hoOEFlags & CObjectCommon::OEFLAG_ANIMATIONS) != 0) {
        o.addSprite(x, y, o.roc->rcImage, rsLayer, visible);
        rsSpriteType = SPRTYPE_TRUESPRITE;
        const double a = o.setEffect(rsEffect, rsEffectParam);
        // Turns the alpha answered by setEffect into the 0 to 128 scale, where higher is more
        // transparent: 0.75 becomes 32.
        rsTransparency = static_cast<int>((1 - a) * 128);
        CActive* active = faded(&o);
        // A fade-in starts fully transparent and without collisions; performFadeIn lifts both when
        // the length has passed. Waking from sleep passes fadeIn as false, so the fade is not
        // replayed.
        if (fadeIn && active != nullptr && o.hoCommon != nullptr && o.hoCommon->ocFadeInLength != 0) {
            o.hoFlags |= CObject::HOF_FADEIN | CObject::HOF_NOCOLLISION;
            o.setTransparency(0);
            active->startFade = clockMs(o);
        }
    } else {
        o.hoFlags |= CObject::HOF_OWNERDRAW;
        o.addOwnerDrawSprite(x, y, rsLayer, (o.hoOEFlags & CObjectCommon::OEFLAG_QUICKDISPLAY) != 0, visible,
                             -1);
        o.setEffect(rsEffect, rsEffectParam);
        rsSpriteType = SPRTYPE_OWNERDRAW;
    }
    return true;
}

// While either fade flag is set the step ends early: the object neither blinks nor moves, and
// cannot fall asleep or be destroyed by the zones.
void CRSpr::handle() {
    CObject& o = *hoPtr;
    CRun& run = *o.hoAdRunHeader;
    if ((o.hoFlags & CObject::HOF_FADEIN) != 0) {
        performFadeIn();
        return;
    }
    if ((o.hoFlags & CObject::HOF_FADEOUT) != 0) {
        performFadeOut();
        return;
    }

    // Edges count as inside, so a box that only touches the zone still keeps the object awake.
    auto inside = [&o](int left, int top, int right, int bottom) {
        const ObjectBox b = o.saturatedBox();
        return b.right >= left && b.left <= right && b.bottom >= top && b.top <= bottom;
    };

    if ((rsFlags & RSFLAG_SLEEPING) == 0) {
        if (rsBlink != 0) {
            rsBlinkCpt -= run.rhTimerDelta;
            // The interval restarts in full and the overshoot is dropped: with rsBlink 200 and
            // steps of 60 ms, a counter at 200 goes 140, 80, 20, -40 and flips on the fourth step.
            if (rsBlinkCpt < 0) {
                rsBlinkCpt = rsBlink;
                // RSFLAG_VISIBLE holds the blink phase and is flipped before the call, so the
                // phase advances even when obShow declines because of the layer.
                if ((rsFlags & RSFLAG_VISIBLE) == 0) {
                    rsFlags |= RSFLAG_VISIBLE;
                    obShow();
                } else {
                    rsFlags &= ~RSFLAG_VISIBLE;
                    obHide();
                }
            }
        }
        // Moves first, so the zone tests below see the box at its new position.
        if (o.rom) o.rom->move();
        // Objects with a player number or OEFLAG_NEVERSLEEP skip the zones altogether, and so are
        // not destroyed for distance either.
        if ((o.roc && o.roc->rcPlayer != 0) || (o.hoOEFlags & CObjectCommon::OEFLAG_NEVERSLEEP) != 0) return;
        if (inside(run.rh3XMinimum, run.rh3YMinimum, run.rh3XMaximum, run.rh3YMaximum)) return;
        // Outside the inner zone but within the kill zone the object sleeps; beyond both it is
        // queued for destruction. With OEFLAG_NEVERKILL it stays awake out there, still moving and
        // keeping its item.
        if (inside(run.rh3XMinimumKill, run.rh3YMinimumKill, run.rh3XMaximumKill, run.rh3YMaximumKill)) {
            rsFlags |= RSFLAG_SLEEPING;
            rsZOrder = o.delSprite();
        } else if ((o.hoOEFlags & CObjectCommon::OEFLAG_NEVERKILL) == 0) {
            run.destroy_Add(o.hoNumber);
        }
    } else if (inside(run.rh3XMinimum, run.rh3YMinimum, run.rh3XMaximum, run.rh3YMaximum)) {
        // The item must exist again before setChildIndex can put it back at the index saved when
        // it fell asleep.
        rsFlags &= ~RSFLAG_SLEEPING;
        init2(false);
        o.setChildIndex(rsZOrder);
    }
}

void CRSpr::modifRoutine() {
    CObject& o = *hoPtr;
    const CRun& run = *o.hoAdRunHeader;
    const int x = o.hoX - run.rhWindowX;
    const int y = o.hoY - run.rhWindowY;
    if (rsSpriteType == SPRTYPE_TRUESPRITE)
        o.modifSprite(x, y, o.roc->rcImage, o.roc->rcScaleX, o.roc->rcScaleY, o.roc->rcAngle);
    else
        o.modifOwnerDrawSprite(x, y);
}

void CRSpr::displayRoutine() {
    CObject& o = *hoPtr;
    if (rsSpriteType == SPRTYPE_TRUESPRITE)
        o.modifSprite(o.hoX, o.hoY, o.roc->rcImage, o.roc->rcScaleX, o.roc->rcScaleY, o.roc->rcAngle);
    else
        o.modifOwnerDrawSprite(o.hoX, o.hoY);
}

void CRSpr::kill(bool /*fast*/) {
    rsZOrder = hoPtr->delSprite();
}

void CRSpr::obHide() {
    if ((rsFlags & RSFLAG_HIDDEN) != 0) return;
    rsFlags |= RSFLAG_HIDDEN;
    // Marks the change only on a real transition; a repeated call has already returned above.
    if (hoPtr->roc) hoPtr->roc->rcChanged = true;
    hoPtr->hideSprite();
}

void CRSpr::obShow() {
    if ((rsFlags & RSFLAG_HIDDEN) == 0) return;
    const CLayer* layer = hoPtr->hoAdRunHeader->layerAt(hoPtr->hoLayer);
    // All refusals come before the flags change, so the object stays marked hidden and a later
    // call can still show it.
    if (layer == nullptr) return;
    const int options = layer->dwOptions;
    if ((options & CLayer::FLOPT_VISIBLE) == 0 || (options & CLayer::FLOPT_TOHIDE) != 0) return;
    rsFlags &= ~RSFLAG_HIDDEN;
    hoPtr->hoFlags &= ~CObject::HOF_NOCOLLISION;
    if (hoPtr->roc) hoPtr->roc->rcChanged = true;
    hoPtr->showSprite();
}

// May be called before init1 has supplied an object, but init1 assigns rsFlags afresh, so a value
// set that early does not last.
void CRSpr::setColFlag(bool on) {
    if (on)
        rsFlags |= RSFLAG_RAMBO;
    else
        rsFlags &= ~RSFLAG_RAMBO;
    // The collision grid holds only the objects others can collide with.
    if (hoPtr != nullptr) hoPtr->boxChanged();
}

// False means nothing was changed and no fade will run. On true, handle carries the fade on each
// step until performFadeOut queues the object for destruction.
bool CRSpr::initFadeOut() {
    CObject& o = *hoPtr;
    CActive* active = faded(&o);
    if (active == nullptr || o.hoCommon == nullptr || o.hoCommon->ocFadeOutLength == 0) return false;
    o.hoFlags |= CObject::HOF_FADEOUT | CObject::HOF_NOCOLLISION;
    o.setTransparency(InkEffect::opacityOf(rsTransparency));
    active->startFade = clockMs(o);
    return true;
}

void CRSpr::performFadeIn() {
    CObject& o = *hoPtr;
    CActive* active = faded(&o);
    const int length = o.hoCommon != nullptr ? o.hoCommon->ocFadeInLength : 0;
    // Without an active object there is no start time, so elapsed equals length and the fade
    // completes at once instead of reaching the division.
    const int elapsed = active != nullptr ? clockMs(o) - active->startFade : length;
    if (elapsed >= length) {
        o.setTransparency(1);
        o.hoFlags &= ~(CObject::HOF_FADEIN | CObject::HOF_NOCOLLISION);
    } else {
        o.setTransparency(static_cast<double>(elapsed) / length);
    }
}

void CRSpr::performFadeOut() {
    CObject& o = *hoPtr;
    CActive* active = faded(&o);
    const int length = o.hoCommon != nullptr ? o.hoCommon->ocFadeOutLength : 0;
    const int elapsed = active != nullptr ? clockMs(o) - active->startFade : length;
    const double start = InkEffect::opacityOf(rsTransparency);
    if (elapsed >= length) {
        o.setTransparency(0);
        o.hoCallRoutine = false;
        o.hoAdRunHeader->destroy_Add(o.hoNumber);
    } else {
        // Falls in a straight line from the object's own opacity rather than from 1: with start
        // 0.5 and 250 of 1000 ms gone, it shows 0.375.
        o.setTransparency(start - static_cast<double>(elapsed) / length * start);
    }
}

void CRSpr::setSemiTransparency(int transparency) {
    if (transparency < 0 || transparency > 128) return;
    rsTransparency = transparency;
    // Shown multiplied by the ink's own alpha; from then on the
    // semi-transparency alone stands for it (fades start from it).
    hoPtr->setTransparency(InkEffect::opacityOf(transparency));
    if (CActive* active = faded(hoPtr)) active->alpha = 1;
}

void CRSpr::modifSpriteEffect(int effect, int effectParam) {
    // Replaces only the operation in the low 12 bits and keeps the stored higher bits: 0x1001 with
    // effect 9 becomes 0x1009. Higher bits in the argument are ignored, while the parameter is
    // replaced whole.
    rsEffect = (rsEffect & ~BOP_MASK) | (effect & BOP_MASK);
    rsEffectParam = effectParam;
    if (hoPtr->roc) hoPtr->roc->rcChanged = true;
    hoPtr->setEffect(rsEffect, rsEffectParam);
}
