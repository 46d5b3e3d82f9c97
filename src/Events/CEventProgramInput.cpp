// The event program's entry points for the host's input.
#include <cstdint>
#include <vector>

#include "Application/CRunApp.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Sprites/CMask.h"
#include "Sprites/CRSpr.h"

namespace {

using codes::EVENT_ANYKEY;
using codes::EVENT_CLICK;
using codes::EVENT_CLICK2;
using codes::EVENT_CLICKOBJECT;

// The pointer of the last game loop is over the object: in its box, and for
// an active object without the box flag on a solid pixel of its mask.
bool underPointer(const CRun& run, CObject& object) {
    const int64_t x = run.playerInput.rh2MouseX;
    const int64_t y = run.playerInput.rh2MouseY;
    const ObjectBox box = object.saturatedBox();
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    if (object.hoType != COI::OBJ_SPR || !object.roc ||
        (object.ros && (object.ros->rsFlags & CRSpr::RSFLAG_COLBOX) != 0))
        return true;
    // Without its picture there is nothing to click on.
    CImage* image =
        run.rhApp->imageBank ? run.rhApp->imageBank->getImageFromHandle(object.roc->rcImage) : nullptr;
    if (image == nullptr) return false;
    const CMask* mask = image->getMask(CMask::GCMF_OBSTACLE, static_cast<int>(object.roc->rcAngle),
                                       object.roc->rcScaleX, object.roc->rcScaleY);
    return mask != nullptr && mask->testPoint(box.left, box.top, static_cast<int>(x), static_cast<int>(y));
}

} // namespace

void CEventProgram::onKeyDown(int /*key*/) {
    if (rhPtr == nullptr) return;
    rhPtr->rh4TimeOut = 0;
    handle_GlobalEvents(EVENT_ANYKEY);
}

void CEventProgram::onMouseButton(int button, int clicks) {
    if (rhPtr == nullptr || rhPtr->rh2PauseCompteur != 0 || !bReady) return;
    CRun& run = *rhPtr;
    const int code = button + (clicks == 2 ? PARAMCLICK_DOUBLE : 0);
    run.rh4TimeOut = 0;
    // A mouse-steered movement takes the button for itself.
    if (run.playerInput.rhMouseUsed != 0) return;
    rhCurParam0 = rh2CurrentClick = code;
    handle_GlobalEvents(EVENT_CLICK);
    handle_GlobalEvents(EVENT_CLICK2);

    // Gathered before any click-on-object line runs, so lines that move or
    // destroy objects do not change which objects get the event.
    std::vector<CObject*> clicked;
    int remaining = run.rhNObjects;
    for (size_t slot = 0; slot < run.rhObjectList.size() && remaining > 0; ++slot) {
        CObject* object = run.rhObjectList[slot];
        if (object == nullptr) continue;
        --remaining;
        if ((object->hoFlags & CObject::HOF_DESTROYED) == 0 && underPointer(run, *object))
            clicked.push_back(object);
    }
    for (CObject* object : clicked) {
        rhCurParam1 = object->hoOi;
        rh4_2ndObject = ObjectRef::of(object);
        handle_GlobalEvents(EVENT_CLICKOBJECT);
    }
}
