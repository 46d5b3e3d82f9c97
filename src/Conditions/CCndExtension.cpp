#include "Conditions/CCndExtension.h"

#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"

int CCndExtension::extensionNumber() const {
    return -codes::number(evtCode) - CEventProgram::EVENTS_EXTBASE - 1;
}

bool CCndExtension::eva1(CRun* rhPtr, CObject* object) {
    if (object == nullptr) return eva2(rhPtr);
    return false;
}

bool CCndExtension::eva2(CRun*) {
    return false;
}
