#include "Actions/ACT_EXTSETPOS.h"

#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "Params/CPosition.h"
#include "Params/CPositionInfo.h"
#include "RunLoop/CRun.h"

void ACT_EXTSETPOS::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr) return;
    CPositionInfo info;
    // The unchecked cast relies on specialise having found a CPosition; a failed read leaves
    // before the object moves.
    if (!static_cast<CPosition&>(*evtParams[0]).read_Position(rhPtr, 1, info)) return;
    CRun::setXPosition(object, info.x);
    CRun::setYPosition(object, info.y);
    // A direction of -1 means the position carries none: the object has moved but does not turn.
    if (info.dir == -1) return;
    // Keeps the direction within 0 to 31, so 35 becomes 3.
    const int d = info.dir & 31;
    // An unchanged direction stops here, which spares the movement and animation updates below.
    if (d == rhPtr->getDir(object)) return;
    if (object->roc) {
        object->roc->rcDir = d;
        object->roc->rcChanged = true;
    }
    if (object->rom && object->rom->rmMovement) object->rom->rmMovement->setDir(d);
    if (object->hoType == COI::OBJ_SPR && object->roa) object->roa->animIn(0);
}

bool ACT_EXTSETPOS::specialise() {
    return !evtParams.empty() && dynamic_cast<CPosition*>(evtParams[0].get()) != nullptr;
}
