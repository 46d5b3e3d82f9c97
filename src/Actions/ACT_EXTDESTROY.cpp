#include "Actions/ACT_EXTDESTROY.h"

#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void ACT_EXTDESTROY::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr) return;
    if ((object->hoFlags & CObject::HOF_DESTROYED) != 0) return;
    object->hoFlags |= CObject::HOF_DESTROYED;
    if ((object->hoOEFlags & (CObjectCommon::OEFLAG_ANIMATIONS | CObjectCommon::OEFLAG_SPRITES)) != 0) {
        rhPtr->init_Disappear(object);
        return;
    }
    object->hoCallRoutine = false;
    rhPtr->destroy_Add(object->hoNumber);
}
