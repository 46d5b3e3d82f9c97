#include "Actions/CActExtension.h"

#include <cstdint>

#include "Events/CEventProgram.h"

int CActExtension::extensionNumber() const {
    // The number half read unsigned.
    return static_cast<int>(static_cast<uint32_t>(evtCode) >> 16) - CEventProgram::EVENTS_EXTBASE;
}

void CActExtension::execute(CRun*) {}
