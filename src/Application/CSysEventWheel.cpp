#include "Application/CSysEventWheel.h"

#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "RunLoop/CRun.h"

void CSysEventWheel::execute(CRun* run) {
    if (run == nullptr) return;
    // The wheel conditions hold while this stamp equals the loop's count.
    run->playerInput.rhWheelCount = run->rh4EventCount;
    if (run->rhEvtProg != nullptr)
        run->rhEvtProg->handle_GlobalEvents(delta < 0 ? codes::EVENT_WHEELDOWN : codes::EVENT_WHEELUP);
}
