/*
 * Turns an object's new position into play-area, backdrop and object events, and answers point,
 * box and mask queries for the rest of the run. newHandle_Collisions drives the pass: it compares
 * the old and new boxes against the level's sides, then calls colMask_TestObject_IXY for the
 * backdrops and objectAllCol_IXY for the partners. That last search uses the collision grid when
 * it holds the run's full count of objects, and otherwise walks the object list. Callers give
 * level coordinates, and the window's origin is subtracted before a layer is asked. Event
 * parameters are stored in the event program just before handle_Event, which reads shared state.
 */
#include "RunLoop/CRunCollisions.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Frame/CLayer.h"
#include "Movements/CMove.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "RunLoop/ForEachObject.h"
#include "Services/CRect.h"
#include "Services/Int32.h"
#include "Sprites/CMask.h"

namespace {

using codes::code;
using codes::EVENT_COLBACKDROP;
using codes::EVENT_COLOBJECT;
using codes::EVENT_ENTERPLAYAREA;
using codes::EVENT_LEAVEPLAYAREA;

using Box = CollisionGrid::Box;

// The right and bottom edges are outside, so a box from 10 to 20 holds 10 through 19. Two boxes
// that share an edge never both hold the same point, and an empty box holds none.
bool holds(const Box& b, int x, int y) {
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// The full mask of an image for an angle and scales; null without one.
CMask* fullMask(CRun& run, int image, double angle, double sx, double sy) {
    // Without a bank or an image there is no mask, and the callers in this file take a null mask
    // as no contact.
    if (!run.rhApp->imageBank) return nullptr;
    CImage* img = run.rhApp->imageBank->getImageFromHandle(image);
    if (img == nullptr) return nullptr;
    // The cast drops the fraction of the angle, so 45.9 asks for the mask of 45.
    return img->getMask(CMask::GCMF_OBSTACLE, static_cast<int>(angle), sx, sy);
}

// Null is accepted here because an object need not have a roc.
CMask* currentMask(CRun& run, const CRCom* com) {
    if (com == nullptr) return nullptr;
    return fullMask(run, com->rcImage, com->rcAngle, com->rcScaleX, com->rcScaleY);
}

CMask* currentMask(CRun& run, const CObject& o) {
    return currentMask(run, o.roc.get());
}

// An object under the point: by box, and for mask-tested actives by the
// solid pixel there.
bool underPoint(CRun& run, const CObject& o, int x, int y) {
    // The box is tested first because it is cheap and rules out most far objects before a mask has
    // to be looked up. Its left and top also place the mask in the level.
    const Box b = o.saturatedBox();
    if (!holds(b, x, y)) return false;
    if (!CollisionGrid::maskTested(o)) return true;
    const CMask* mask = currentMask(run, o);
    // A mask-tested object whose mask can't be had counts as not under the point, even though its
    // box holds it.
    return mask != nullptr && mask->testPoint(b.left, b.top, x, y);
}

} // namespace

// Runs the collision pass for one object. bMoveChanged is cleared at the start and read back at
// the end, so the result tells whether anything the pass set off, such as an event or the platform
// movement, has raised it. Without an event program the flags are still cleared and the answer is
// false.
bool CRunCollisions::newHandle_Collisions(CObject* obj) {
    if (obj->rom) obj->rom->rmMoveFlag = false;
    run_.bMoveChanged = false;
    CEventProgram* prog = run_.rhEvtProg;
    if (prog == nullptr) return false;

    if ((obj->hoLimitFlags & CObjInfo::OILIMITFLAGS_QUICKBORDER) != 0 && obj->roc) {
        const CRCom& rc = *obj->roc;
        const int oldIn = run_.quadran_In(rc.rcOldX1, rc.rcOldY1, rc.rcOldX2, rc.rcOldY2);
        // A nonzero result for the old box and zero for the current one make an entry. The event
        // gets the old sides, which tell where the object came from.
        if (oldIn != 0) {
            const Box b = obj->saturatedBox();
            if (run_.quadran_In(b.left, b.top, b.right, b.bottom) == 0) {
                prog->rhCurParam0 = oldIn;
                prog->handle_Event(obj, code(EVENT_ENTERPLAYAREA, obj->hoType));
            }
        }

        // The box is read afresh, since the event above may have moved the object.
        const Box now = obj->saturatedBox();
        const int w = run_.quadran_In(now.left, now.top, now.right, now.bottom);
        // Wrapping shifts the object by a whole level: with a level 640 wide, an object that left
        // on the left at -20 goes to 620. It comes after the entry test and before the exit test,
        // so the exit test sees the wrapped position.
        if (obj->rom && (w & obj->rom->rmWrapping) != 0) {
            if ((w & CRun::BORDER_LEFT) != 0)
                CRun::setXPosition(obj, int32::saturatingAdd(obj->hoX, run_.rhLevelSx));
            else if ((w & CRun::BORDER_RIGHT) != 0)
                CRun::setXPosition(obj, int32::saturatingSub(obj->hoX, run_.rhLevelSx));
            if ((w & CRun::BORDER_TOP) != 0)
                CRun::setYPosition(obj, int32::saturatingAdd(obj->hoY, run_.rhLevelSy));
            else if ((w & CRun::BORDER_BOTTOM) != 0)
                CRun::setYPosition(obj, int32::saturatingSub(obj->hoY, run_.rhLevelSy));
        }

        // The old sides are masked out so that an object hanging over an edge raises the event
        // once, not at each pass. If the old box crossed the left and the new one crosses left and
        // top, crossed holds the top alone.
        const int oldOut = run_.quadran_Out(rc.rcOldX1, rc.rcOldY1, rc.rcOldX2, rc.rcOldY2);
        const Box after = obj->saturatedBox();
        const int crossed = run_.quadran_Out(after.left, after.top, after.right, after.bottom) & ~oldOut;
        if (crossed != 0) {
            prog->rhCurParam0 = crossed;
            prog->handle_Event(obj, code(EVENT_LEAVEPLAYAREA, obj->hoType));
        }
    }

    // Objects with a platform movement raise no backdrop event here; their movement is called
    // instead. The others are tested where they stand, with no foot band.
    if ((obj->hoLimitFlags & CObjInfo::OILIMITFLAGS_QUICKBACK) != 0 && obj->roc) {
        if (obj->roc->rcMovementType == codes::MovementTypes::MVTYPE_PLATFORM) {
            // The platform movement tests the backdrops itself.
            if (obj->rom && obj->rom->rmMovement) obj->rom->rmMovement->mpHandle_Background();
        } else if (colMask_TestObject_IXY(obj, obj->roc->rcImage, obj->roc->rcAngle, obj->roc->rcScaleX,
                                          obj->roc->rcScaleY, obj->hoX, obj->hoY, 0,
                                          CRun::CM_TEST_PLATFORM)) {
            prog->handle_Event(obj, code(EVENT_COLBACKDROP, obj->hoType));
        }
    }

    if ((obj->hoLimitFlags & CObjInfo::OILIMITFLAGS_ONCOLLIDE) != 0 && obj->roc && obj->hoOiList) {
        // A null oilColList lifts the limit to listed partners, and the search then considers the
        // whole object list. The hits are gathered before the first event is raised.
        const auto list =
            objectAllCol_IXY(obj, obj->roc->rcImage, obj->roc->rcAngle, obj->roc->rcScaleX,
                             obj->roc->rcScaleY, obj->hoX, obj->hoY, obj->hoOiList->oilColList.get());
        if (list) {
            for (CObject* partner : *list) {
                // An event raised for an earlier partner may have destroyed this one.
                if ((partner->hoFlags & CObject::HOF_DESTROYED) != 0) continue;
                CObject* first = obj;
                CObject* second = partner;
                // The event belongs to the object of the lower type, whichever of the two moved:
                // types 2 and 5 give an event on the object of type 2. With equal types the moved
                // object stays first.
                if (first->hoType > second->hoType) std::swap(first, second);
                // The second object is passed by its definition and its number, and both must be
                // set before the event is handled.
                prog->rhCurParam0 = second->hoOi;
                prog->rh1stObjectNumber = second->hoNumber;
                prog->handle_Event(first, code(EVENT_COLOBJECT, first->hoType));
            }
        }
    }
    return run_.bMoveChanged;
}

// Tests the object against the backdrops of its own layer as if it stood at x, y with the given
// image, angle and scales. Nothing is moved, so a movement can try a position before taking it. A
// missing layer or mask means no obstacle.
bool CRunCollisions::colMask_TestObject_IXY(CObject* object, int image, double angle, double scaleX,
                                            double scaleY, int x, int y, int footBand, int testType) {
    // The grid's copy of what was fixed when the object was made spares a
    // read of its header and its sprite, and holds its pictures' own masks.
    const CollisionGrid::Held fixed = grid_.fixedOf(*object);
    CLayer* layer = run_.layerAt(fixed.layer);
    if (layer == nullptr) return false;
    const int kind = object->hoType;
    if (fixed.fine) {
        // The angle is truncated as in fullMask, so 0.7 still counts as unrotated and leads to the
        // same picture. The kept mask serves only an object the grid holds; the others go through
        // the image bank.
        const bool own = static_cast<int>(angle) == 0 && scaleX == 1 && scaleY == 1;
        const CMask* mask = own && grid_.held(*object) != nullptr ? grid_.keptMask(image)->mask
                                                                   : fullMask(run_, image, angle, scaleX, scaleY);
        if (mask == nullptr) return false;
        // Layers are asked in window coordinates: x 700 with the window at 640 becomes 60. The
        // subtraction saturates, so an extreme position stays at the limit and does not wrap to
        // the far side.
        return layer->testMask(*mask, int32::saturatingSub(x, run_.rhWindowX),
                               int32::saturatingSub(y, run_.rhWindowY), footBand, testType) != nullptr;
    }
    if (kind == COI::OBJ_SPR || kind == COI::OBJ_TEXT || kind == COI::OBJ_SCORE || kind == COI::OBJ_LIVES ||
        kind == COI::OBJ_ZUB) {
        // These kinds are tested by their box at x, y when no fine test applies. Other kinds fall
        // through and never meet a backdrop here.
        const Box b = object->saturatedBoxAt(x, y);
        return layer->testRect(int32::saturatingSub(b.left, run_.rhWindowX),
                               int32::saturatingSub(b.top, run_.rhWindowY),
                               int32::saturatingSub(b.right, run_.rhWindowX),
                               int32::saturatingSub(b.bottom, run_.rhWindowY), footBand, testType) != nullptr;
    }
    return false;
}

bool CRunCollisions::colMask_Test_XY(int x, int y, int nLayer, int testType) {
    const int wx = int32::saturatingSub(x, run_.rhWindowX), wy = int32::saturatingSub(y, run_.rhWindowY);
    // A layer number of -1 asks the frame's layers in turn and stops at the first obstacle. A
    // number without a layer answers false.
    if (nLayer != -1) {
        CLayer* layer = run_.layerAt(nLayer);
        return layer != nullptr && layer->testPoint(wx, wy, testType) != nullptr;
    }
    for (const auto& layer : run_.rhFrame->layers)
        if (layer && layer->testPoint(wx, wy, testType) != nullptr) return true;
    return false;
}

bool CRunCollisions::colMask_Test_Rect(int x, int y, int w, int h, int nLayer, int testType) {
    const int x1 = int32::saturatingSub(x, run_.rhWindowX), y1 = int32::saturatingSub(y, run_.rhWindowY);
    // The sum is made in 64 bits before it is brought into range. With x and w both 2000000000, an
    // int sum would overflow.
    const int x2 = int32::saturate(int64_t{x} + w - run_.rhWindowX),
              y2 = int32::saturate(int64_t{y} + h - run_.rhWindowY);
    if (nLayer != -1) {
        CLayer* layer = run_.layerAt(nLayer);
        return layer != nullptr && layer->testRect(x1, y1, x2, y2, 0, testType) != nullptr;
    }
    for (const auto& layer : run_.rhFrame->layers)
        if (layer && layer->testRect(x1, y1, x2, y2, 0, testType) != nullptr) return true;
    return false;
}

// Finds the objects that overlap the given one as if it stood at x, y with the given picture. The
// pairs limit the search to the chains named by their second number, while null pairs admit the
// whole list. No hit gives null, never an empty list. A pair listed twice yields its objects
// twice, by the grid and by the walk alike.
std::unique_ptr<std::vector<CObject*>>
CRunCollisions::objectAllCol_IXY(CObject* object, int image, double angle, double scaleX, double scaleY,
                                 int x, int y, const std::vector<std::pair<int, int>>* pairs) {
    const Box tested = object->saturatedBoxAt(x, y);
    if ((object->hoFlags & (CObject::HOF_NOCOLLISION | CObject::HOF_DESTROYED)) != 0) return nullptr;
    // The grid answers when it holds every object; the walk below reads
    // the object itself, so the grid's copy is held to it.
    const bool gridHoldsAll = grid_.size() == run_.rhNObjects;
    const CollisionGrid::Held fixed = gridHoldsAll ? grid_.fixedOf(*object) : CollisionGrid::Held::of(*object);
    const bool fine = fixed.fine;
    const bool filtered = fixed.sprite;
    const int layerFilter = fixed.spriteLayer;

    std::unique_ptr<std::vector<CObject*>> hits;
    // A separate flag marks the lookup as done, so a mask that turned out null is not looked up
    // again for the next candidate.
    bool maskFetched = false;
    const CMask* testedMask = nullptr;

    auto considerAt = [&](CObject* c, const Box& cb) {
        if ((c->hoFlags & CObject::HOF_NOCOLLISION) != 0) return;
        if (!CollisionGrid::overlaps(tested, cb)) return;
        bool hit = true;
        if (c->hoType == COI::OBJ_SPR) {
            // An OBJ_SPR candidate must pass further tests: the same layer when the tested object
            // is filtered, the RSFLAG_RAMBO flag, and the masks unless either side works by box.
            // For other kinds the overlap of the boxes is enough.
            if (!c->ros) return;
            if (filtered && c->ros->rsLayer != layerFilter) return;
            if ((c->ros->rsFlags & CRSpr::RSFLAG_RAMBO) == 0) return;
            if (fine && (c->ros->rsFlags & CRSpr::RSFLAG_COLBOX) == 0) {
                if (!maskFetched) {
                    testedMask = fullMask(run_, image, angle, scaleX, scaleY);
                    maskFetched = true;
                }
                const CMask* other = currentMask(run_, *c);
                hit = testedMask != nullptr && other != nullptr &&
                      testedMask->testMask(tested.left, tested.top, 0, *other, cb.left, cb.top, 0);
            }
        }
        if (!hit) return;
        if (!hits) hits = std::make_unique<std::vector<CObject*>>();
        hits->push_back(c);
    };
    auto consider = [&](CObject* c) { considerAt(c, c->saturatedBox()); };
    // The grid has judged box, layer, kind and flags from its records, and
    // the masks it keeps when the tested one is kept too.
    auto considerNear = [&](const CollisionGrid::Near& n, size_t found) {
        CObject* c = n.object;
        // The grid can return the tested object too. Its flag is not raised on this path, so it is
        // left out by comparison.
        if (c == object) return;
        // A mask test remains only where both sides are fine and the grid has not settled the pair
        // itself.
        if (fine && !n.boxed && !n.judged) {
            if (!maskFetched) {
                testedMask = fullMask(run_, image, angle, scaleX, scaleY);
                maskFetched = true;
            }
            const CMask* other = testedMask == nullptr ? nullptr
                                 : n.maskKept          ? n.mask
                                                       : currentMask(run_, n.com);
            if (other == nullptr ||
                !testedMask->testMask(tested.left, tested.top, 0, *other, n.box.left, n.box.top, 0))
                return;
        }
        if (!hits) {
            // Sized once for the candidates that are left.
            hits = std::make_unique<std::vector<CObject*>>();
            hits->reserve(found);
        }
        hits->push_back(c);
    };

    // The grid answers when it holds every object, in slot order; the hits
    // take the order of the walks below, which the events see: by slot, or
    // partner by partner, newest first in each chain.
    auto partnerInfo = [this](const std::pair<int, int>& pair) -> const CObjInfo* {
        // An index outside rhOiList gives null, and the callers then skip that pair.
        if (pair.second < 0 || static_cast<size_t>(pair.second) >= run_.rhOiList.size()) return nullptr;
        return run_.rhOiList[static_cast<size_t>(pair.second)].get();
    };
    const CollisionGrid::KeptMask* searching = nullptr;
    if (gridHoldsAll && fine && static_cast<int>(angle) == 0 && scaleX == 1 && scaleY == 1) {
        // Its picture's own mask, which the grid keeps.
        searching = grid_.keptMask(image);
        // A null kept mask is final too: with maskFetched set, fullMask is not tried for it.
        testedMask = searching->mask;
        maskFetched = true;
    }
    // When near answers false the search falls through to the walks. found and find read the
    // outcome of this call, so no other grid search may come between them.
    if (gridHoldsAll && grid_.near(tested, filtered, layerFilter, searching)) {
        auto partnerOf = [&](const CObject* c) {
            for (const auto& pair : *pairs)
                if (const CObjInfo* info = partnerInfo(pair); info != nullptr && info == c->hoOiList)
                    return true;
            return false;
        };
        const size_t found = grid_.found();
        for (size_t i = 0; i < found; ++i) {
            const CollisionGrid::Near n = grid_.find(i);
            // Partners are picked before considerNear, which spares the mask test for objects that
            // no pair names.
            if (pairs == nullptr || partnerOf(n.object)) considerNear(n, found);
        }
        if (hits && pairs != nullptr) {
            // Slot order is turned into chain order here. With orders 3 and 7 in chain A, 5 in
            // chain B, and pairs A then B, the result runs 7, 3, 5. The moved-from vector is
            // cleared before it is filled again.
            std::vector<CObject*> byAge = std::move(*hits);
            std::sort(byAge.begin(), byAge.end(),
                      [](const CObject* a, const CObject* b) { return a->hoChainOrder > b->hoChainOrder; });
            hits->clear();
            for (const auto& pair : *pairs) {
                const CObjInfo* chain = partnerInfo(pair);
                if (chain == nullptr) continue;
                for (CObject* c : byAge)
                    if (c->hoOiList == chain) hits->push_back(c);
            }
        }
        return hits;
    }
    // The walks meet the object itself, which its flag keeps out meanwhile.
    const int savedFlags = object->hoFlags;
    object->hoFlags |= CObject::HOF_NOCOLLISION;
    if (pairs != nullptr) {
        for (const auto& pair : *pairs) {
            const CObjInfo* chain = partnerInfo(pair);
            if (chain == nullptr) continue;
            // Guards against a damaged chain looping.
            size_t steps = 0;
            for (int n = chain->oilObject; n >= 0 && steps < run_.rhObjectList.size(); ++steps) {
                // A slot out of range or empty ends this chain; the hits found so far are kept.
                if (static_cast<size_t>(n) >= run_.rhObjectList.size() || run_.rhObjectList[n] == nullptr)
                    break;
                CObject* c = run_.rhObjectList[n];
                n = c->hoNumNext;
                consider(c);
            }
        }
    } else {
        forEachObject(run_, consider);
    }

    object->hoFlags = savedFlags;
    return hits;
}

// The first layer with a ladder at the point wins when the layer number is -1. The rectangle is
// not the caller's to free, and null means no ladder.
const CRect* CRunCollisions::y_GetLadderAt(int nLayer, int x, int y) {
    const int wx = int32::saturatingSub(x, run_.rhWindowX), wy = int32::saturatingSub(y, run_.rhWindowY);
    if (nLayer != -1) {
        CLayer* layer = run_.layerAt(nLayer);
        return layer != nullptr ? layer->getLadderAt(wx, wy) : nullptr;
    }
    for (const auto& layer : run_.rhFrame->layers)
        if (layer)
            if (const CRect* r = layer->getLadderAt(wx, wy)) return r;
    return nullptr;
}

// Tests the pointer against the selected objects of oiList. Negated, it is true when none of them
// is under the pointer, and it removes nothing from the selection. Otherwise it keeps the ones
// under the pointer. With nothing selected the answer is negate itself.
bool CRunCollisions::getMouseOnObjectsEDX(int oiList, bool negate) {
    if (run_.rhEvtProg == nullptr) return negate;
    CEventProgram& prog = *run_.rhEvtProg;
    CObject* first = prog.evt_FirstObject(oiList);
    if (first == nullptr) return negate;

    // Each selected object is tested where it stands now, so actions earlier
    // in the loop are seen; no walk over the other objects unless none of
    // the selected is under the pointer.
    const int x = run_.playerInput.rh2MouseX, y = run_.playerInput.rh2MouseY;
    auto isUnder = [&](const CObject& o) {
        return (o.hoFlags & CObject::HOF_DESTROYED) == 0 && underPoint(run_, o, x, y);
    };
    if (negate) {
        for (CObject* o = first; o != nullptr; o = prog.evt_NextObject())
            if (isUnder(*o)) return false;
        return true;
    }
    bool selectedUnder = false;
    for (CObject* o = first; o != nullptr && !selectedUnder; o = prog.evt_NextObject())
        selectedUnder = isUnder(*o);
    if (!selectedUnder) {
        // The selection empties only when some other object is under the
        // pointer; over nothing at all it is left as it was.
        if (!anyObject(run_, [&](const CObject* o) { return isUnder(*o); })) return false;
    }
    // The loop above may have stopped midway, so the selection is walked again from its start. The
    // count is read after that and lowered for each object removed: three selected with one under
    // the pointer leaves 1, which is true.
    first = prog.evt_FirstObject(oiList);
    int n = prog.evtNSelectedObjects;
    for (CObject* o = first; o != nullptr; o = prog.evt_NextObject()) {
        if (!isUnder(*o)) {
            prog.evt_DeleteCurrentObject();
            --n;
        }
    }
    return n != 0;
}

// Returns the OBJ_SPR object under the point with the highest child index, or null. An equal index
// keeps the one met first, and a negative index is never chosen, since best starts at -1.
CObject* CRunCollisions::getObjectAtXY(int x, int y) {
    CObject* found = nullptr;
    int best = -1;
    forEachObject(run_, [&](CObject* o) {
        if (o->hoType != COI::OBJ_SPR || (o->hoFlags & CObject::HOF_DESTROYED) != 0) return;
        if (!underPoint(run_, *o, x, y)) return;
        const int index = o->getChildIndex();
        if (index > best) {
            best = index;
            found = o;
        }
    });
    return found;
}
