/*
 * Replays a click: the event program gets the button first, then the run takes focus and handles a
 * single or double click.
 */
#include "Application/CSysEventClick.h"

#include "Events/CEventProgram.h"
#include "RunLoop/CRun.h"

void CSysEventClick::execute(CRun* run) {
    if (run == nullptr) return;
    if (run->rhEvtProg != nullptr) run->rhEvtProg->onMouseButton(key, clicks);
    run->setFocus();
    if (clicks == 1)
        run->click();
    else if (clicks == 2)
        run->doubleClick();
}
