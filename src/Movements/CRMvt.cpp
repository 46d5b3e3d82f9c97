#include "Movements/CRMvt.h"

#include <bit>
#include <cstdint>

#include "Movements/CMoveDefList.h"
#include "Movements/CMoveDisappear.h"
#include "Movements/CMoveStatic.h"
#include "OI/CObjectCommon.h"
#include "Objects/CCreateObjectInfo.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"

void CRMvt::init(int n, CObject* object, CObjectCommon* common, const CCreateObjectInfo* cob, int type) {
    if (rmMovement) rmMovement->kill();
    CRCom& rc = *object->roc;
    if (cob != nullptr) rc.rcDir = cob->cobDir;
    rmWrapping = object->hoOiList != nullptr ? object->hoOiList->oilWrap : 0;
    rc.rcMovementType = -1;

    CMoveDefList* list = common != nullptr ? common->ocMovements.get() : nullptr;
    if (list != nullptr && n >= 0 && n < list->nMovements) {
        CMoveDef* def = list->moveList[static_cast<size_t>(n)].get();
        rmMvtNum = n;
        rc.rcMovementType = type == -1 ? def->mvType : type;
        // The static movement stands in for every kind until the kinds
        // exist.
        rmMovement = std::make_unique<CMoveStatic>();
        rc.rcDir = dirAtStart(object, def->mvDirAtStart, rc.rcDir);
        rmMovement->init(object, def);
    }
    if (rc.rcMovementType == -1) {
        rc.rcMovementType = CMoveDef::MVTYPE_STATIC;
        rmMovement = std::make_unique<CMoveStatic>();
        rmMovement->init(object, nullptr);
        rc.rcDir = 0;
    }
}

int CRMvt::dirAtStart(CObject* object, int mask, int dir) {
    if (dir >= 0 && dir < 32) return dir;
    const uint32_t bits = static_cast<uint32_t>(mask);
    const int count = std::popcount(bits);
    if (count == 0) return 0;
    int r = object->hoAdRunHeader->random(count);
    for (int d = 0; d < 32; ++d)
        if (((bits >> d) & 1) != 0 && r-- == 0) return d;
    return 0;
}

void CRMvt::initSimple(CObject* object, int type, bool noInit) {
    if (rmMovement) rmMovement->kill();
    object->roc->rcMovementType = type;
    if (type != CMoveDef::MVTYPE_DISAPPEAR) {
        // The shot movement comes with the movement kinds.
        rmMovement.reset();
        return;
    }
    rmMovement = std::make_unique<CMoveDisappear>();
    object->hoAdRunHeader->bMoveChanged = true;
    rmMovement->hoPtr = object;
    if (!noInit) rmMovement->init(object, nullptr);
}

void CRMvt::move() {
    if (rmMovement) rmMovement->move();
}

void CRMvt::kill(bool /*fast*/) {
    if (rmMovement) rmMovement->kill();
}
