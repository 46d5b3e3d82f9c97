/*
 * Gets the object from the event program and leaves the hiding to CRun; null does nothing.
 */
#include "Actions/ACT_EXTHIDE.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

void ACT_EXTHIDE::execute(CRun* rhPtr) {
    if (CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this)) CRun::objectHide(object);
}
