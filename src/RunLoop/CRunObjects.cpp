// Object creation and destruction of the run header: the frame's start
// objects, the build order of an object, the instance chains, the deferred
// destruction and the kill of every object at frame end.
#include <algorithm>
#include <cstdint>

#include "Animations/CAnim.h"
#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Extensions/CExtLoader.h"
#include "Extensions/CExtension.h"
#include "Frame/CLO.h"
#include "Frame/CLOList.h"
#include "Frame/CLayer.h"
#include "Movements/CMove.h"
#include "Movements/CMoveDef.h"
#include "OI/COI.h"
#include "OI/COIList.h"
#include "OI/CObjectCommon.h"
#include "Objects/CActive.h"
#include "Objects/CCounter.h"
#include "Objects/CCreateObjectInfo.h"
#include "Objects/CLives.h"
#include "Objects/CObject.h"
#include "Objects/CQuestion.h"
#include "Objects/CScore.h"
#include "Objects/CText.h"
#include "Objects/CZUB.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CRunCollisions.h"
#include "RunLoop/CRunBaseParent.h"

namespace {

// An object of the kind, or null for a kind that makes none: an extension
// kind without a class in the application's extension list makes none.
std::unique_ptr<CObject> makeObject(int kind, const CRunApp& app) {
    if (kind >= CExtLoader::JTV_BASE) {
        std::unique_ptr<CRunExtension> ext = app.extLoader ? app.extLoader->loadRunObject(kind) : nullptr;
        if (!ext) return nullptr;
        return std::make_unique<CExtension>(std::move(ext));
    }
    switch (kind) {
    case COI::OBJ_SPR:
        return std::make_unique<CActive>();
    case COI::OBJ_TEXT:
        return std::make_unique<CText>();
    case COI::OBJ_QUEST:
        return std::make_unique<CQuestion>();
    case COI::OBJ_SCORE:
        return std::make_unique<CScore>();
    case COI::OBJ_LIVES:
        return std::make_unique<CLives>();
    case COI::OBJ_COUNTER:
        return std::make_unique<CCounter>();
    case COI::OBJ_ZUB:
        return std::make_unique<CZUB>();
    default:
        return nullptr;
    }
}

// The definition's object-common record; null when it has none loaded.
CObjectCommon* commonOf(const COI* oi) {
    // The cast also gives null when the record is of another class than CObjectCommon, so callers
    // have a single null check for a missing definition, a missing record and a record of the
    // wrong kind.
    return oi != nullptr ? dynamic_cast<CObjectCommon*>(oi->oiOC.get()) : nullptr;
}

} // namespace

// Walks the frame's level objects in list order and passes each one that qualifies to
// f_CreateObject, whose result is ignored: an object that cannot be made is left out and the rest
// still start. The collision grid has to be reset first, because f_CreateObject adds each new
// object to it.
void CRun::createFrameObjects() {
    collisions->grid().reset(rhLevelSx, rhLevelSy, static_cast<int>(rhObjectList.size()), rhApp->imageBank.get());
    const COIList& oiList = *rhApp->OIList;
    if (rhFrame->LOList) {
        for (const auto& lo : rhFrame->LOList->list) {
            // Kinds below OBJ_SPR are backdrops, which drawLevel makes on the layers; they never
            // take an object slot.
            if (lo->loType < COI::OBJ_SPR) continue;
            const COI* oi = oiList.getOIFromHandle(lo->loOiHandle);
            const CObjectCommon* common = commonOf(oi);
            if (common == nullptr) continue;
            // Objects with a parent are made by their parent.
            if (lo->loParentType != CLO::PARENT_NONE) continue;
            int flags = CCreateObjectInfo::COF_CREATEDATSTART;
            if (oi->oiType == COI::OBJ_TEXT) flags |= CCreateObjectInfo::COF_FIRSTTEXT;
            if ((common->ocFlags2 & CObjectCommon::OCFLAGS2_VISIBLEATSTART) == 0) {
                // A question that is not visible at start is not made at all, whereas other kinds
                // are made with the hidden flag.
                if (oi->oiType == COI::OBJ_QUEST) continue;
                flags |= CCreateObjectInfo::COF_HIDDEN;
            }
            if ((common->ocOEFlags & CObjectCommon::OEFLAG_DONTCREATEATSTART) != 0) continue;
            // INTBAD and -1 leave position, direction, layer and slot open: position and layer
            // then come from the level object, and the slot is the lowest free one.
            f_CreateObject(lo->loHandle, lo->loOiHandle, INTBAD, INTBAD, -1, flags, -1, -1);
        }
    }
    rhGameFlags &= ~GAMEFLAGS_INITIALISING;
}

// Returns the slot of the new object, or -1 when nothing was made. All the checks come before the
// object enters the lists, so a refusal leaves no slot taken and no count changed. After that the
// order is fixed: slot and identity, instance chain, creation info, the optional parts, the
// object's own init, and last the collision grid.
int CRun::f_CreateObject(int hfii, int oi, int x, int y, int dir, int flags, int layer, int slot) {
    CLO* lo = hfii != -1 && rhFrame->LOList ? rhFrame->LOList->getLOFromHandle(hfii) : nullptr;
    COI* def = rhApp->OIList->getOIFromHandle(oi);
    CObjectCommon* common = commonOf(def);
    if (common == nullptr) return -1;
    if ((common->ocFlags2 & CObjectCommon::OCFLAGS2_VISIBLEATSTART) == 0)
        flags |= CCreateObjectInfo::COF_HIDDEN;

    // A definition the frame does not list, a position or layer that
    // nothing gives, or a layer the frame lacks: nothing is made.
    bool listed = false;
    for (const auto& info : rhOiList)
        listed = listed || info->oilOi == oi;
    // oi_Insert looks for the same entry of rhOiList later on; without this check an object could
    // be left outside every chain, with no hoOiList.
    if (!listed) return -1;
    // Past this check, lo is non-null whenever x, y or layer was left open, which the reads of
    // loLayer, loX and loY below depend on.
    if (lo == nullptr && (x == INTBAD || y == INTBAD || layer == -1)) return -1;
    if (lo != nullptr && layer == -1) layer = lo->loLayer;
    if (layer < 0 || static_cast<size_t>(layer) >= rhFrame->layers.size()) return -1;

    if (rhNObjects >= rhMaxObjects) return -1;
    // The object is made before a slot is looked for. If no slot is found, the unique_ptr frees it
    // on return.
    std::unique_ptr<CObject> made = makeObject(def->oiType, *rhApp);
    if (!made) return -1;
    if (slot < 0) {
        // The lowest free slot; every slot below the hint is taken, so a
        // frame of n objects starts in O(n), not O(n^2).
        for (int s = std::max(0, rhFreeSlotHint); s < rhMaxObjects; ++s) {
            if (rhObjectList[static_cast<size_t>(s)] == nullptr) {
                slot = s;
                break;
            }
        }
        if (slot < 0) return -1;
        // Keeps the rule that every slot below the hint is taken: the scan began at the old hint
        // and passed only taken slots. f_KillObject lowers the hint again when a slot is freed. A
        // slot chosen by the caller leaves the hint alone, which cannot break the rule.
        rhFreeSlotHint = slot + 1;
    } else if (slot >= rhMaxObjects || rhObjectList[static_cast<size_t>(slot)] != nullptr) {
        return -1;
    }

    CObject* object = made.get();
    // ownedObjects runs parallel to rhObjectList, slot for slot: it holds the ownership, while
    // rhObjectList holds the plain pointer that the rest of the run loop reads.
    if (ownedObjects.size() < rhObjectList.size()) ownedObjects.resize(rhObjectList.size());
    ownedObjects[static_cast<size_t>(slot)] = std::move(made);
    rhObjectList[static_cast<size_t>(slot)] = object;
    ++rhNObjects;

    object->hoIdentifier = common->ocIdentifier;
    object->hoOEFlags = common->ocOEFlags;
    if (slot > rh4ObjectCurCreate) ++rh4ObjectAddCreate;
    object->hoNumber = slot;
    // Counts in unsigned arithmetic so that passing the largest value wraps instead of being a
    // signed overflow. Zero is skipped because f_KillObject reads a creation id of 0 as an object
    // with no live identity.
    rh2CreationCount = static_cast<int32_t>(static_cast<uint32_t>(rh2CreationCount) + 1u);
    if (rh2CreationCount == 0) rh2CreationCount = 1;
    object->hoCreationId = rh2CreationCount;
    object->hoOi = oi;
    object->hoHFII = hfii;
    object->hoType = def->oiType;
    // Reads hoOi, hoNumber and hoHFII, so it must follow their assignment. It must also precede
    // the init calls below, since it fills in the events, the limit flags and hoOiList.
    oi_Insert(object);
    object->hoAdRunHeader = this;
    object->hoCallRoutine = true;
    object->hoCommon = common;

    CCreateObjectInfo cob;
    object->hoX = cob.cobX = x == INTBAD ? lo->loX : x;
    object->hoY = cob.cobY = y == INTBAD ? lo->loY : y;
    object->hoLayer = cob.cobLayer = layer;
    CLayer& plane = *rhFrame->layers[static_cast<size_t>(layer)];
    // The layer's highest order is raised first and then given to the object, so each new object
    // gets a higher order than those the layer has already handed out.
    ++plane.nZOrderMax;
    cob.cobZOrder = plane.nZOrderMax;
    cob.cobFlags = flags;
    cob.cobDir = dir;
    cob.cobLevObj = lo;

    const int oe = object->hoOEFlags;
    // roc is shared by animations, movements and sprites, so one of the three flags is enough to
    // need it. It is built first, so it is already there when the parts below are initialised.
    if ((oe & (CObjectCommon::OEFLAG_ANIMATIONS | CObjectCommon::OEFLAG_MOVEMENTS |
               CObjectCommon::OEFLAG_SPRITES)) != 0) {
        object->roc = std::make_unique<CRCom>(object, &rhDisplayChanged, slot);
        object->roc->init();
    }
    if ((oe & CObjectCommon::OEFLAG_MOVEMENTS) != 0) {
        object->rom = std::make_unique<CRMvt>();
        // With COF_NOMOVEMENT the rom exists but is not initialised here, which is why code that
        // uses rmMovement tests that pointer as well as rom.
        if ((flags & CCreateObjectInfo::COF_NOMOVEMENT) == 0) object->rom->init(0, object, common, &cob, -1);
    }
    if ((oe & CObjectCommon::OEFLAG_ANIMATIONS) != 0) {
        object->roa = std::make_unique<CRAni>();
        object->roa->init(object);
    }
    if ((oe & CObjectCommon::OEFLAG_SPRITES) != 0) {
        object->ros = std::make_unique<CRSpr>();
        object->ros->init1(object, common, &cob);
    }
    if ((oe & CObjectCommon::OEFLAG_VALUES) != 0) {
        object->rov = std::make_unique<CRVal>();
        object->rov->init(object, common, &cob);
    }
    // Runs once all the optional parts exist. The sprite is set up in two steps around it: init1
    // before the object's own init, init2 after it.
    object->init(common, &cob);
    if ((oe & CObjectCommon::OEFLAG_SPRITES) != 0) object->ros->init2(false);
    collisions->grid().add(*object);
    return slot;
}

// Puts the object at the head of its definition's chain. The chain links slot numbers, not
// pointers: oilObject is the newest object, hoNumNext leads to older ones and CHAIN_END closes it.
// An object whose definition has no entry is left unlinked.
void CRun::oi_Insert(CObject* object) {
    for (size_t i = 0; i < rhOiList.size(); ++i) {
        CObjInfo& oil = *rhOiList[i];
        if (oil.oilOi != object->hoOi) continue;
        if (oil.oilObject < 0) {
            oil.oilObject = object->hoNumber;
            // The head has no previous object, so its hoNumPrev holds the index of the chain's
            // entry with the top bit set. Index 2 becomes 0x80000002, which is negative, so a test
            // for >= 0 tells a real slot from the head's mark.
            object->hoNumPrev = static_cast<int>(static_cast<uint32_t>(i) | 0x80000000u);
            object->hoNumNext = CHAIN_END;
        } else {
            // In front of the newest.
            CObject* head = rhObjectList[static_cast<size_t>(oil.oilObject)];
            // The new head takes over the mark from the old one, whose hoNumPrev then becomes an
            // ordinary slot number.
            object->hoNumPrev = head->hoNumPrev;
            head->hoNumPrev = object->hoNumber;
            object->hoNumNext = oil.oilObject;
            oil.oilObject = object->hoNumber;
        }
        object->hoChainOrder = ++rhChainCount;
        object->hoEvents = oil.oilEvents;
        object->hoOiList = &oil;
        object->hoLimitFlags = oil.oilLimitFlags;
        // The handle is shared both ways: an object made without a level object takes the one its
        // definition knows, and a definition that knows none learns it from the object.
        if (object->hoHFII == -1)
            object->hoHFII = oil.oilHFII;
        else if (oil.oilHFII == -1)
            oil.oilHFII = object->hoHFII;
        ++oil.oilNObjects;
        return;
    }
}

// Unlinks the object by the four cases of having a previous and a next one. Its neighbours are
// reached through rhObjectList, so they must still be in their slots. The object's own links are
// left as they were.
void CRun::oi_Delete(CObject* object) {
    CObjInfo* oil = object->hoOiList;
    if (oil == nullptr) return;
    --oil->oilNObjects;
    if (object->hoNumPrev >= 0) {
        CObject* prev = rhObjectList[static_cast<size_t>(object->hoNumPrev)];
        if (object->hoNumNext >= 0) {
            prev->hoNumNext = object->hoNumNext;
            rhObjectList[static_cast<size_t>(object->hoNumNext)]->hoNumPrev = object->hoNumPrev;
        } else {
            prev->hoNumNext = CHAIN_END;
        }
    } else if (object->hoNumNext >= 0) {
        // The head goes: the next object inherits the negative mark in hoNumPrev and becomes
        // oilObject.
        rhObjectList[static_cast<size_t>(object->hoNumNext)]->hoNumPrev = object->hoNumPrev;
        oil->oilObject = object->hoNumNext;
    } else {
        oil->oilObject = CHAIN_END;
    }
}

// Takes the object out of every structure that refers to it and then frees it, if this run owns
// it. An empty slot or one out of range is ignored, so killing the same slot twice does nothing
// the second time. The local unique_ptr keeps the object alive until the function returns, after
// the last use of the raw pointer.
void CRun::f_KillObject(int slot, bool fast) {
    if (slot < 0 || static_cast<size_t>(slot) >= rhObjectList.size()) return;
    CObject* object = rhObjectList[static_cast<size_t>(slot)];
    if (object == nullptr) return;
    // Objects put in a slot by other means are not ours to free.
    std::unique_ptr<CObject> owned;
    if (static_cast<size_t>(slot) < ownedObjects.size() &&
        ownedObjects[static_cast<size_t>(slot)].get() == object)
        owned = std::move(ownedObjects[static_cast<size_t>(slot)]);
    rhFreeSlotHint = std::min(rhFreeSlotHint, slot);
    // A fast kill of an object with creation id 0 skips the kill calls, the chain and the grid,
    // and only empties the slot and lowers the count.
    if (fast && object->hoCreationId == 0) {
        rhObjectList[static_cast<size_t>(slot)] = nullptr;
        --rhNObjects;
        return;
    }
    // Bullets are told while the shooter still exists, so that their movements can react to it
    // before it is freed.
    killShootPtr(object);
    // GetBase returns the stored pointer without searching again, so it must be cleared here or it
    // would outlive the extension it points into.
    if (rh4PhysicsBase != nullptr)
        if (const auto* ext = dynamic_cast<const CExtension*>(object); ext && ext->ext.get() == rh4PhysicsBase)
            rh4PhysicsBase = nullptr;
    if (object->rom) object->rom->kill(fast);
    if (object->rov) object->rov->kill(fast);
    if (object->ros) object->ros->kill(fast);
    if (object->roc) object->roc->kill(fast);
    object->kill(fast);
    oi_Delete(object);
    collisions->grid().remove(*object);
    object->hoCreationId = 0;
    rhObjectList[static_cast<size_t>(slot)] = nullptr;
    --rhNObjects;
    object->hoCallRoutine = false;
}

void CRun::killShootPtr(CObject* shooter) {
    // Most frames have no shot at all: no walk over every object per kill.
    if (rhWaitingShots <= 0) return;
    // Counts down the live objects so that the walk stops after the last one instead of visiting
    // the empty slots behind it.
    int remaining = rhNObjects;
    for (size_t slot = 0; slot < rhObjectList.size() && remaining > 0; ++slot) {
        CObject* o = rhObjectList[slot];
        if (o == nullptr) continue;
        --remaining;
        if (!o->rom || !o->roc || o->roc->rcMovementType != CMoveDef::MVTYPE_BULLET) continue;
        if (o->rom->rmMovement) o->rom->rmMovement->shooterKilled(shooter);
    }
}

// Marks a slot for destroy_List, one bit per slot in 32-bit words: slot 37 is bit 5 of word 1.
// rhDestroyPos counts the bits set, so asking twice for the same slot counts once.
void CRun::destroy_Add(int slot) {
    if (slot < 0 || slot >= rhMaxObjects) return;
    int32_t& word = rhDestroyList[static_cast<size_t>(slot / 32)];
    const uint32_t bit = 1u << (slot & 31);
    if ((static_cast<uint32_t>(word) & bit) == 0) ++rhDestroyPos;
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | bit);
}

void CRun::destroy_List() {
    if (rhDestroyPos == 0) return;
    for (size_t w = 0; w < rhDestroyList.size() && static_cast<int64_t>(w) * 32 < rhMaxObjects; ++w) {
        // The bits taken here are served; a request that the destroyed
        // events make for another slot of this word stays set for the next
        // pass instead of being lost with the word.
        uint32_t bits = static_cast<uint32_t>(rhDestroyList[w]);
        for (int b = 0; bits != 0; ++b, bits >>= 1) {
            if ((bits & 1) == 0) continue;
            const int slot = static_cast<int>(w) * 32 + b;
            CObject* object = rhObjectList[static_cast<size_t>(slot)];
            // The destroyed event is raised only for the last instance of a definition, and before
            // the kill, while the object and its chain can still be read.
            if (object != nullptr && object->hoOiList != nullptr && object->hoOiList->oilNObjects == 1) {
                rhEvtProg->handle_Event(object, codes::code(codes::EVENT_DESTROYED, object->hoType));
            }
            f_KillObject(slot, false);
            // Cleared after the kill, so a request for this same slot made during the event finds
            // the bit still set and is not counted again. The count therefore drops by exactly one
            // for each slot served.
            rhDestroyList[w] = static_cast<int32_t>(static_cast<uint32_t>(rhDestroyList[w]) & ~(1u << b));
            --rhDestroyPos;
        }
        if (rhDestroyPos == 0) break;
    }
}

// Kills with the fast flag in two passes, the first leaving out the object that carries the
// physics base and the second taking what is left. Both stop as soon as no object remains.
void CRun::killFrameObjects() {
    // The physics base, when a frame has one, goes after every other object.
    const CObject* base = nullptr;
    if (rh4PhysicsBase != nullptr)
        for (const CObject* object : rhObjectList)
            if (const auto* ext = dynamic_cast<const CExtension*>(object); ext && ext->ext.get() == rh4PhysicsBase)
                base = object;
    // Without a physics base, base is null and this test merely skips the empty slots.
    for (size_t slot = 0; slot < rhObjectList.size() && rhNObjects > 0; ++slot)
        if (rhObjectList[slot] != base) f_KillObject(static_cast<int>(slot), true);
    for (size_t slot = 0; slot < rhObjectList.size() && rhNObjects > 0; ++slot)
        f_KillObject(static_cast<int>(slot), true);
    rh4PhysicsBase = nullptr;
    ownedObjects.clear();
}

// Starts the end of an object in one of three ways: a fade-out if the sprite begins one, one loop
// of the disappear animation if it exists, otherwise a request to destroy_List. The object is not
// freed here in any of the cases.
void CRun::init_Disappear(CObject* object) {
    bool disappear = false;
    if ((object->hoOEFlags & CObjectCommon::OEFLAG_ANIMATIONS) != 0) {
        if (object->ros && object->ros->initFadeOut()) return;
        disappear = object->roa && object->roa->anim_Exist(CAnim::ANIMID_DISAPPEAR);
    }
    if (!disappear) {
        object->hoCallRoutine = false;
        destroy_Add(object->hoNumber);
        return;
    }
    // While the disappear animation plays the object still exists, so its collisions are turned
    // off both in the sprite and in the object's flags.
    if (object->ros) {
        object->ros->setColFlag(false);
        object->hoFlags |= CObject::HOF_NOCOLLISION;
    }
    if (object->rom) {
        // The current movement is replaced and the speed zeroed, so the old movement no longer
        // drives the object. f_CreateObject makes a roc for every object it gives a rom, so roc is
        // not tested here.
        object->rom->initSimple(object, CMoveDef::MVTYPE_DISAPPEAR, false);
        object->roc->rcSpeed = 0;
    }
    object->roa->animation_Force(CAnim::ANIMID_DISAPPEAR);
    object->roa->animation_OneLoop();
}

// Gives the object in the lowest slot when several share the handle, or null when none has it.
CObject* CRun::find_HeaderObject(int hlo) const {
    int remaining = rhNObjects;
    for (size_t slot = 0; slot < rhObjectList.size() && remaining > 0; ++slot) {
        CObject* object = rhObjectList[slot];
        if (object == nullptr) continue;
        --remaining;
        if (object->hoHFII == hlo) return object;
    }
    return nullptr;
}

void CRun::objectShow(CObject* object) {
    if (!object->ros) return;
    object->ros->obShow();
    object->ros->rsFlags |= CRSpr::RSFLAG_VISIBLE;
    object->ros->rsBlink = 0;
}

void CRun::objectHide(CObject* object) {
    if (!object->ros) return;
    object->ros->obHide();
    object->ros->rsFlags &= ~CRSpr::RSFLAG_VISIBLE;
    object->ros->rsBlink = 0;
}

// A movement, when there is one, takes over the change. Otherwise the new place is stored and roc
// is flagged as changed and due for a collision check; setting the place it already has flags
// nothing.
void CRun::setXPosition(CObject* object, int x) {
    if (object->rom && object->rom->rmMovement) {
        object->rom->rmMovement->setXPosition(x);
    } else if (object->hoX != x) {
        object->hoX = x;
        if (object->roc) object->roc->rcChanged = object->roc->rcCheckCollides = true;
    }
}

void CRun::setYPosition(CObject* object, int y) {
    if (object->rom && object->rom->rmMovement) {
        object->rom->rmMovement->setYPosition(y);
    } else if (object->hoY != y) {
        object->hoY = y;
        if (object->roc) object->roc->rcChanged = object->roc->rcCheckCollides = true;
    }
}
