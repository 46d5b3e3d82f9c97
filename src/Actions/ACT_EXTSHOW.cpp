/*
 * Gets the object from the event program and leaves the showing to CRun; null does nothing.
 */
#include "Actions/ACT_EXTSHOW.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

void ACT_EXTSHOW::execute(CRun* rhPtr) {
    if (CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this)) CRun::objectShow(object);
}
