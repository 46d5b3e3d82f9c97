/*
 * Holds the parts of an object that concern its box and identity. setScale stores the factors and
 * takes the size, hot spot and action point of the scaled image, while boxChanged passes a change
 * on to the grid that holds the object, if there is one.
 */
#include "Objects/CObject.h"

#include "Application/CRunApp.h"
#include "Banks/CImageBank.h"
#include "Objects/IBoxWatcher.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

CObject::CObject() = default;
CObject::~CObject() = default;

void CObject::setScale(double scaleX, double scaleY) {
    if (!roc) return;
    CRCom& rc = *roc;
    if (scaleX == rc.rcScaleX && scaleY == rc.rcScaleY) return;
    if (scaleX >= 0) rc.rcScaleX = scaleX;
    if (scaleY >= 0) rc.rcScaleY = scaleY;
    rc.rcChanged = true;
    auto info = hoAdRunHeader->rhApp->imageBank->getImageInfoEx(rc.rcImage, CValue::realToInt(rc.rcAngle),
                                                                rc.rcScaleX, rc.rcScaleY);
    // Without image information the new scale stays stored and the old box remains.
    if (!info) return;
    hoImgWidth = info->width;
    hoImgHeight = info->height;
    hoImgXSpot = info->xSpot;
    hoImgYSpot = info->ySpot;
    hoImgXAP = info->xAP;
    hoImgYAP = info->yAP;
}

void CObject::boxChanged() {
    if (hoGridPlace.grid != nullptr) hoGridPlace.grid->changed(*this);
}

void boxFieldChanged(CObject& owner) {
    owner.boxChanged();
}

ObjectBox CObject::saturatedBoxAt(int x, int y) const {
    const int left = int32::saturatingSub(x, hoImgXSpot);
    const int top = int32::saturatingSub(y, hoImgYSpot);
    return {left, top, int32::saturatingAdd(left, hoImgWidth), int32::saturatingAdd(top, hoImgHeight)};
}

int CObject::fixedValue() const {
    // Creation id 3 and number 5 give 3 * 65536 + 5 = 196613. The mask keeps the number out of the
    // upper half, and only the low 16 bits of the creation id survive.
    return static_cast<int32_t>((static_cast<uint32_t>(hoCreationId) << 16) |
                                (static_cast<uint32_t>(hoNumber) & 0xFFFF));
}
