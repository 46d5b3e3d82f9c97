/*
 * Hands the queued key to the run's event program, or does nothing if either is null.
 */
#include "Application/CSysEventKeyDown.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

void CSysEventKeyDown::execute(CRun* run) {
    if (run != nullptr && run->rhEvtProg != nullptr) run->rhEvtProg->onKeyDown(key);
}
