// Collision dispatch after each movement step and the collision services of
// the movements and conditions: play-area sides, backdrop tests by mask or
// box, point and rectangle tests on layers, the overlap search, ladders and
// the objects under the pointer.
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

bool holds(const Box& b, int x, int y) {
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

bool maskTested(const CObject& o) {
    return o.hoType == COI::OBJ_SPR && o.ros && (o.ros->rsFlags & CRSpr::RSFLAG_COLBOX) == 0;
}

// The full mask of an image for an angle and scales; null without one.
CMask* fullMask(CRun& run, int image, double angle, double sx, double sy) {
    if (!run.rhApp->imageBank) return nullptr;
    CImage* img = run.rhApp->imageBank->getImageFromHandle(image);
    if (img == nullptr) return nullptr;
    return img->getMask(CMask::GCMF_OBSTACLE, static_cast<int>(angle), sx, sy);
}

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
    const Box b = o.saturatedBox();
    if (!holds(b, x, y)) return false;
    if (!maskTested(o)) return true;
    const CMask* mask = currentMask(run, o);
    return mask != nullptr && mask->testPoint(b.left, b.top, x, y);
}

} // namespace

int CRun::quadran_In(int x1, int y1, int x2, int y2) const {
    int sides = BORDER_ALL;
    if (x1 < rhLevelSx) sides &= ~BORDER_RIGHT;
    if (y1 < rhLevelSy) sides &= ~BORDER_BOTTOM;
    if (x2 > 0) sides &= ~BORDER_LEFT;
    if (y2 > 0) sides &= ~BORDER_TOP;
    return Table_InOut[static_cast<size_t>(sides)];
}

int CRun::quadran_Out(int x1, int y1, int x2, int y2) const {
    int sides = 0;
    if (x1 < 0) sides |= BORDER_LEFT;
    if (y1 < 0) sides |= BORDER_TOP;
    if (x2 > rhLevelSx) sides |= BORDER_RIGHT;
    if (y2 > rhLevelSy) sides |= BORDER_BOTTOM;
    return Table_InOut[static_cast<size_t>(sides)];
}

bool CRun::newHandle_Collisions(CObject* obj) {
    if (obj->rom) obj->rom->rmMoveFlag = false;
    bMoveChanged = false;
    CEventProgram* prog = rhEvtProg;
    if (prog == nullptr) return false;

    if ((obj->hoLimitFlags & CObjInfo::OILIMITFLAGS_QUICKBORDER) != 0 && obj->roc) {
        const CRCom& rc = *obj->roc;
        const int oldIn = quadran_In(rc.rcOldX1, rc.rcOldY1, rc.rcOldX2, rc.rcOldY2);
        if (oldIn != 0) {
            const Box b = obj->saturatedBox();
            if (quadran_In(b.left, b.top, b.right, b.bottom) == 0) {
                prog->rhCurParam0 = oldIn;
                prog->handle_Event(obj, code(EVENT_ENTERPLAYAREA, obj->hoType));
            }
        }

        const Box now = obj->saturatedBox();
        const int w = quadran_In(now.left, now.top, now.right, now.bottom);
        if (obj->rom && (w & obj->rom->rmWrapping) != 0) {
            if ((w & BORDER_LEFT) != 0)
                setXPosition(obj, int32::saturatingAdd(obj->hoX, rhLevelSx));
            else if ((w & BORDER_RIGHT) != 0)
                setXPosition(obj, int32::saturatingSub(obj->hoX, rhLevelSx));
            if ((w & BORDER_TOP) != 0)
                setYPosition(obj, int32::saturatingAdd(obj->hoY, rhLevelSy));
            else if ((w & BORDER_BOTTOM) != 0)
                setYPosition(obj, int32::saturatingSub(obj->hoY, rhLevelSy));
        }

        const int oldOut = quadran_Out(rc.rcOldX1, rc.rcOldY1, rc.rcOldX2, rc.rcOldY2);
        const Box after = obj->saturatedBox();
        const int crossed = quadran_Out(after.left, after.top, after.right, after.bottom) & ~oldOut;
        if (crossed != 0) {
            prog->rhCurParam0 = crossed;
            prog->handle_Event(obj, code(EVENT_LEAVEPLAYAREA, obj->hoType));
        }
    }

    if ((obj->hoLimitFlags & CObjInfo::OILIMITFLAGS_QUICKBACK) != 0 && obj->roc) {
        if (obj->roc->rcMovementType == codes::MovementTypes::MVTYPE_PLATFORM) {
            // The platform movement tests the backdrops itself.
            if (obj->rom && obj->rom->rmMovement) obj->rom->rmMovement->mpHandle_Background();
        } else if (colMask_TestObject_IXY(obj, obj->roc->rcImage, obj->roc->rcAngle, obj->roc->rcScaleX,
                                          obj->roc->rcScaleY, obj->hoX, obj->hoY, 0, CM_TEST_PLATFORM)) {
            prog->handle_Event(obj, code(EVENT_COLBACKDROP, obj->hoType));
        }
    }

    if ((obj->hoLimitFlags & CObjInfo::OILIMITFLAGS_ONCOLLIDE) != 0 && obj->roc && obj->hoOiList) {
        const auto list =
            objectAllCol_IXY(obj, obj->roc->rcImage, obj->roc->rcAngle, obj->roc->rcScaleX,
                             obj->roc->rcScaleY, obj->hoX, obj->hoY, obj->hoOiList->oilColList.get());
        if (list) {
            for (CObject* partner : *list) {
                if ((partner->hoFlags & CObject::HOF_DESTROYED) != 0) continue;
                CObject* first = obj;
                CObject* second = partner;
                if (first->hoType > second->hoType) std::swap(first, second);
                prog->rhCurParam0 = second->hoOi;
                prog->rh1stObjectNumber = second->hoNumber;
                prog->handle_Event(first, code(EVENT_COLOBJECT, first->hoType));
            }
        }
    }
    return bMoveChanged;
}

bool CRun::colMask_TestObject_IXY(CObject* object, int image, double angle, double scaleX, double scaleY,
                                  int x, int y, int footBand, int testType) {
    CLayer* layer = layerAt(object->hoLayer);
    if (layer == nullptr) return false;
    const int kind = object->hoType;
    if (kind == COI::OBJ_SPR && object->ros && (object->ros->rsFlags & CRSpr::RSFLAG_COLBOX) == 0) {
        const CMask* mask = fullMask(*this, image, angle, scaleX, scaleY);
        if (mask == nullptr) return false;
        return layer->testMask(*mask, int32::saturatingSub(x, rhWindowX), int32::saturatingSub(y, rhWindowY),
                               footBand, testType) != nullptr;
    }
    if (kind == COI::OBJ_SPR || kind == COI::OBJ_TEXT || kind == COI::OBJ_SCORE || kind == COI::OBJ_LIVES ||
        kind == COI::OBJ_ZUB) {
        const Box b = object->saturatedBoxAt(x, y);
        return layer->testRect(int32::saturatingSub(b.left, rhWindowX),
                               int32::saturatingSub(b.top, rhWindowY),
                               int32::saturatingSub(b.right, rhWindowX),
                               int32::saturatingSub(b.bottom, rhWindowY), footBand, testType) != nullptr;
    }
    return false;
}

bool CRun::colMask_Test_XY(int x, int y, int nLayer, int testType) {
    const int wx = int32::saturatingSub(x, rhWindowX), wy = int32::saturatingSub(y, rhWindowY);
    if (nLayer != -1) {
        CLayer* layer = layerAt(nLayer);
        return layer != nullptr && layer->testPoint(wx, wy, testType) != nullptr;
    }
    for (const auto& layer : rhFrame->layers)
        if (layer && layer->testPoint(wx, wy, testType) != nullptr) return true;
    return false;
}

bool CRun::colMask_Test_Rect(int x, int y, int w, int h, int nLayer, int testType) {
    const int x1 = int32::saturatingSub(x, rhWindowX), y1 = int32::saturatingSub(y, rhWindowY);
    const int x2 = int32::saturate(int64_t{x} + w - rhWindowX),
              y2 = int32::saturate(int64_t{y} + h - rhWindowY);
    if (nLayer != -1) {
        CLayer* layer = layerAt(nLayer);
        return layer != nullptr && layer->testRect(x1, y1, x2, y2, 0, testType) != nullptr;
    }
    for (const auto& layer : rhFrame->layers)
        if (layer && layer->testRect(x1, y1, x2, y2, 0, testType) != nullptr) return true;
    return false;
}

std::unique_ptr<std::vector<CObject*>> CRun::objectAllCol_IXY(CObject* object, int image, double angle,
                                                              double scaleX, double scaleY, int x, int y,
                                                              const std::vector<std::pair<int, int>>* pairs) {
    const Box tested = object->saturatedBoxAt(x, y);
    if ((object->hoFlags & (CObject::HOF_NOCOLLISION | CObject::HOF_DESTROYED)) != 0) return nullptr;
    const bool fine = maskTested(*object);
    const bool filtered = object->hoType == COI::OBJ_SPR && object->ros;
    const int layerFilter = filtered ? object->ros->rsLayer : 0;

    std::unique_ptr<std::vector<CObject*>> hits;
    bool maskFetched = false;
    CMask* testedMask = nullptr;

    auto considerAt = [&](CObject* c, const Box& cb) {
        if ((c->hoFlags & CObject::HOF_NOCOLLISION) != 0) return;
        if (!CollisionGrid::overlaps(tested, cb)) return;
        bool hit = true;
        if (c->hoType == COI::OBJ_SPR) {
            if (!c->ros) return;
            if (filtered && c->ros->rsLayer != layerFilter) return;
            if ((c->ros->rsFlags & CRSpr::RSFLAG_RAMBO) == 0) return;
            if (fine && (c->ros->rsFlags & CRSpr::RSFLAG_COLBOX) == 0) {
                if (!maskFetched) {
                    testedMask = fullMask(*this, image, angle, scaleX, scaleY);
                    maskFetched = true;
                }
                const CMask* other = currentMask(*this, *c);
                hit = testedMask != nullptr && other != nullptr &&
                      testedMask->testMask(tested.left, tested.top, 0, *other, cb.left, cb.top, 0);
            }
        }
        if (!hit) return;
        if (!hits) hits = std::make_unique<std::vector<CObject*>>();
        hits->push_back(c);
    };
    auto consider = [&](CObject* c) { considerAt(c, c->saturatedBox()); };
    // The grid has judged box, layer, kind and flags from its records.
    auto considerNear = [&](const CollisionGrid::Near& n) {
        CObject* c = n.object;
        if (c == object) return;
        if (fine && !n.boxed) {
            if (!maskFetched) {
                testedMask = fullMask(*this, image, angle, scaleX, scaleY);
                maskFetched = true;
            }
            const CMask* other = testedMask != nullptr ? currentMask(*this, n.com) : nullptr;
            if (other == nullptr ||
                !testedMask->testMask(tested.left, tested.top, 0, *other, n.box.left, n.box.top, 0))
                return;
        }
        if (!hits) hits = std::make_unique<std::vector<CObject*>>();
        hits->push_back(c);
    };

    // The grid answers when it holds every object, in slot order; the hits
    // take the order of the walks below, which the events see: by slot, or
    // partner by partner, newest first in each chain.
    auto partnerInfo = [this](const std::pair<int, int>& pair) -> const CObjInfo* {
        if (pair.second < 0 || static_cast<size_t>(pair.second) >= rhOiList.size()) return nullptr;
        return rhOiList[static_cast<size_t>(pair.second)].get();
    };
    std::vector<CollisionGrid::Near>& near = rhColNear;
    if (rhColGrid.size() == rhNObjects && rhColGrid.near(tested, filtered, layerFilter, near)) {
        auto partnerOf = [&](const CObject* c) {
            for (const auto& pair : *pairs)
                if (const CObjInfo* info = partnerInfo(pair); info != nullptr && info == c->hoOiList) return true;
            return false;
        };
        for (const CollisionGrid::Near& n : near)
            if (pairs == nullptr || partnerOf(n.object)) considerNear(n);
        if (hits && pairs != nullptr) {
            std::vector<CObject*> found = std::move(*hits);
            std::sort(found.begin(), found.end(),
                      [](const CObject* a, const CObject* b) { return a->hoChainOrder > b->hoChainOrder; });
            hits->clear();
            for (const auto& pair : *pairs) {
                const CObjInfo* chain = partnerInfo(pair);
                if (chain == nullptr) continue;
                for (CObject* c : found)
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
            for (int n = chain->oilObject; n >= 0 && steps < rhObjectList.size(); ++steps) {
                if (static_cast<size_t>(n) >= rhObjectList.size() || rhObjectList[n] == nullptr) break;
                CObject* c = rhObjectList[n];
                n = c->hoNumNext;
                consider(c);
            }
        }
    } else {
        forEachObject(*this, consider);
    }

    object->hoFlags = savedFlags;
    return hits;
}

const CRect* CRun::y_GetLadderAt(int nLayer, int x, int y) {
    const int wx = int32::saturatingSub(x, rhWindowX), wy = int32::saturatingSub(y, rhWindowY);
    if (nLayer != -1) {
        CLayer* layer = layerAt(nLayer);
        return layer != nullptr ? layer->getLadderAt(wx, wy) : nullptr;
    }
    for (const auto& layer : rhFrame->layers)
        if (layer)
            if (const CRect* r = layer->getLadderAt(wx, wy)) return r;
    return nullptr;
}

bool CRun::getMouseOnObjectsEDX(int oiList, bool negate) {
    if (rhEvtProg == nullptr) return negate;
    CEventProgram& prog = *rhEvtProg;
    CObject* first = prog.evt_FirstObject(oiList);
    if (first == nullptr) return negate;
    int n = prog.evtNSelectedObjects;

    // One walk stamps the objects under the pointer; each selected object
    // then reads its stamp.
    std::vector<uint32_t>& stamps = rhMouseOverStamps;
    if (stamps.size() < rhObjectList.size()) stamps.resize(rhObjectList.size(), 0);
    if (++rhMouseOverStamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        rhMouseOverStamp = 1;
    }
    const uint32_t stamp = rhMouseOverStamp;
    bool any = false;
    forEachObject(*this, [&](CObject* o) {
        if ((o->hoFlags & CObject::HOF_DESTROYED) == 0 &&
            underPoint(*this, *o, playerInput.rh2MouseX, playerInput.rh2MouseY)) {
            any = true;
            if (o->hoNumber >= 0 && static_cast<size_t>(o->hoNumber) < stamps.size())
                stamps[static_cast<size_t>(o->hoNumber)] = stamp;
        }
    });
    if (!any) return negate;
    auto isUnder = [&](const CObject* o) {
        const size_t slot = static_cast<size_t>(o->hoNumber);
        return o->hoNumber >= 0 && slot < rhObjectList.size() && stamps[slot] == stamp && rhObjectList[slot] == o;
    };

    if (!negate) {
        for (CObject* o = first; o != nullptr; o = prog.evt_NextObject()) {
            if (!isUnder(o)) {
                prog.evt_DeleteCurrentObject();
                --n;
            }
        }
        return n != 0;
    }
    for (CObject* o = first; o != nullptr; o = prog.evt_NextObject())
        if (isUnder(o)) return false;
    return true;
}

CObject* CRun::getObjectAtXY(int x, int y) {
    CObject* found = nullptr;
    int best = -1;
    forEachObject(*this, [&](CObject* o) {
        if (o->hoType != COI::OBJ_SPR || (o->hoFlags & CObject::HOF_DESTROYED) != 0) return;
        if (!underPoint(*this, *o, x, y)) return;
        const int index = o->getChildIndex();
        if (index > best) {
            best = index;
            found = o;
        }
    });
    return found;
}
