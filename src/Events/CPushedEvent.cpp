/*
 * Copies the event's numbers; a null object leaves slot at -1 and creationId at 0.
 */
#include "Events/CPushedEvent.h"

#include "Objects/CObject.h"

CPushedEvent::CPushedEvent(int routine, int code, int param, const CObject* pHo, int oi)
    : routine(routine), code(code), param(param), oi(oi) {
    if (pHo != nullptr) {
        slot = pHo->hoNumber;
        creationId = pHo->hoCreationId;
    }
}
