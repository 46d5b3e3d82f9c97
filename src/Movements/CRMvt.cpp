/*
 * Owns the movement of an object and controls its lifetime. init() and initSimple() first kill the
 * old movement, then create the new one by type and hand it the object; the previous, next and
 * select calls check the entry number and go through switchTo() to init(). move() forwards the
 * step and keeps a movement replaced during it alive until the outermost step ends.
 */
#include "Movements/CRMvt.h"

#include <bit>
#include <cstdint>

#include "Application/CRunApp.h"
#include "Movements/CMoveDefExtension.h"
#include "Movements/CMoveDefList.h"
#include "Movements/CRunMBase.h"
#include "Movements/MovementKinds.h"
#include "OI/CObjectCommon.h"
#include "Objects/CCreateObjectInfo.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"

std::unique_ptr<CMove> CRMvt::createMovement(int type) {
    const MovementKind* kind = findMovementKind(type);
    return kind != nullptr && kind->makeMovement != nullptr ? kind->makeMovement() : nullptr;
}

void CRMvt::replace(std::unique_ptr<CMove> next) {
    if (rmMovement) {
        rmMovement->kill();
        if (moveDepth_ > 0) retired_.push_back(std::move(rmMovement));
    }
    rmMovement = std::move(next);
}

void CRMvt::init(int n, CObject* object, CObjectCommon* common, const CCreateObjectInfo* cob, int type) {
    replace(nullptr);
    CRCom& rc = *object->roc;
    if (cob != nullptr) rc.rcDir = cob->cobDir;
    rmWrapping = object->hoOiList != nullptr ? object->hoOiList->oilWrap : 0;
    // Stays -1 unless a list entry is installed below, which is how the last block knows to fall
    // back.
    rc.rcMovementType = -1;

    CMoveDefList* list = common != nullptr ? common->ocMovements.get() : nullptr;
    if (list != nullptr && n >= 0 && n < list->nMovements && static_cast<size_t>(n) < list->moveList.size()) {
        CMoveDef* def = list->moveList[static_cast<size_t>(n)].get();
        rmMvtNum = n;
        if (type == -1) type = def->mvType;
        rc.rcMovementType = type;
        std::unique_ptr<CMove> made;
        if (type == CMoveDef::MVTYPE_EXT) {
            made = loadMvtExtension(object, dynamic_cast<CMoveDefExtension*>(def));
        } else {
            made = createMovement(type);
        }
        if (!made) {
            made = createMovement(CMoveDef::MVTYPE_STATIC);
            rc.rcMovementType = CMoveDef::MVTYPE_STATIC;
        }
        replace(std::move(made));
        // The direction must be settled before the movement's init(), which may read it: CMoveRace
        // takes its starting heading from rcDir.
        rc.rcDir = dirAtStart(object, def->mvDirAtStart, rc.rcDir);
        rmMovement->init(object, def);
    }
    if (rc.rcMovementType == -1) {
        rc.rcMovementType = CMoveDef::MVTYPE_STATIC;
        replace(createMovement(CMoveDef::MVTYPE_STATIC));
        rmMovement->init(object, nullptr);
        rc.rcDir = 0;
    }
}

int CRMvt::dirAtStart(CObject* object, int mask, int dir) {
    if (dir >= 0 && dir < 32) return dir;
    const uint32_t bits = static_cast<uint32_t>(mask);
    const int count = std::popcount(bits);
    if (count == 0) return 0;
    // The draw picks the r-th set bit, counting from 0. Mask 0x00010101 has bits 0, 8 and 16 set,
    // so count is 3; a draw of 1 passes bit 0 and returns 8.
    int r = object->hoAdRunHeader->random(count);
    for (int d = 0; d < 32; ++d)
        if (((bits >> d) & 1) != 0 && r-- == 0) return d;
    return 0;
}

void CRMvt::initSimple(CObject* object, int type, bool noInit) {
    replace(nullptr);
    object->roc->rcMovementType = type;
    if (type == CMoveDef::MVTYPE_DISAPPEAR) {
        rmMovement = createMovement(type);
        // Tells a move() still running, such as the one in CMoveRace, that its movement was
        // replaced and that it must return.
        object->hoAdRunHeader->bMoveChanged = true;
    } else {
        rmMovement = createMovement(CMoveDef::MVTYPE_BULLET);
    }
    rmMovement->hoPtr = object;
    // With noInit the movement has only its object pointer, set above.
    if (!noInit) rmMovement->init(object, nullptr);
}

void CRMvt::switchTo(CObject* object, int n) {
    // The direction in force is kept: it is within 0 to 31.
    init(n, object, object->hoCommon, nullptr, -1);
    // A physics movement switched to gets its body at once.
    if (CRun* run = object->hoAdRunHeader; run != nullptr && run->rh4PhysicsObject)
        if (CRunMBase* physics = run->GetMBase(object)) physics->CreateBody();
}

void CRMvt::previousMovement(CObject* object) {
    const CMoveDefList* list = object->hoCommon != nullptr ? object->hoCommon->ocMovements.get() : nullptr;
    // There is no wrap-around: at entry 0 nothing happens, and the current movement goes on
    // without a restart.
    if (list != nullptr && rmMvtNum - 1 >= 0 && rmMvtNum - 1 < list->nMovements) switchTo(object, rmMvtNum - 1);
}

void CRMvt::nextMovement(CObject* object) {
    const CMoveDefList* list = object->hoCommon != nullptr ? object->hoCommon->ocMovements.get() : nullptr;
    if (list != nullptr && rmMvtNum + 1 >= 0 && rmMvtNum + 1 < list->nMovements) switchTo(object, rmMvtNum + 1);
}

void CRMvt::selectMovement(CObject* object, int n) {
    const CMoveDefList* list = object->hoCommon != nullptr ? object->hoCommon->ocMovements.get() : nullptr;
    if (list != nullptr && n >= 0 && n < list->nMovements) switchTo(object, n);
}

void CRMvt::move() {
    if (!rmMovement) return;
    // The raw pointer stays valid even if the step replaces rmMovement, because replace() moves
    // the old one to retired_ while moveDepth_ is above 0.
    CMove* current = rmMovement.get();
    ++moveDepth_;
    struct Leave {
        CRMvt& m;
        ~Leave() {
            // Running in a destructor, this covers every way out of move(); a nested move() leaves
            // the count above 0 and frees nothing.
            if (--m.moveDepth_ == 0) m.retired_.clear();
        }
    } leave{*this};
    current->move();
}

void CRMvt::kill(bool /*fast*/) {
    // The movement stays installed, so a later replace() calls its kill() again.
    if (rmMovement) rmMovement->kill();
}

std::u16string CRMvt::lookupName(const std::u16string& moduleName) {
    std::u16string name = moduleName;
    for (char16_t& c : name)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    // Each round replaces the first hyphen left, so "My-Mod-X" ends as "my_mod_x". A hyphen at the
    // very start ends the loop at once, and all hyphens stay.
    for (size_t at = name.find(u'-'); at != std::u16string::npos && at > 0; at = name.find(u'-'))
        name[at] = u'_';
    return name;
}

std::unique_ptr<CMove> CRMvt::loadMvtExtension(CObject* object, CMoveDefExtension* def) {
    // The program carries no plug-in movement module, so no name is found.
    if (def != nullptr) (void)lookupName(def->moduleName);
    if (object != nullptr && object->hoAdRunHeader != nullptr && object->hoAdRunHeader->rhApp != nullptr)
        object->hoAdRunHeader->rhApp->debug("*** Movement not found!");
    // On null, init() installs the static movement instead.
    return nullptr;
}
