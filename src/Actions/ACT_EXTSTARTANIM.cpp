/*
 * Clears the stop flag that ACT_EXTSTOPANIM sets; an object without animations is skipped.
 */
#include "Actions/ACT_EXTSTARTANIM.h"

#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void ACT_EXTSTARTANIM::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object != nullptr && object->roa) object->roa->raAnimStopped = false;
}
