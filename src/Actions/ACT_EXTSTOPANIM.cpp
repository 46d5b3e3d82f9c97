/*
 * Sets the stop flag, which stays until something such as ACT_EXTSTARTANIM clears it.
 */
#include "Actions/ACT_EXTSTOPANIM.h"

#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void ACT_EXTSTOPANIM::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object != nullptr && object->roa) object->roa->raAnimStopped = true;
}
