// The event program's entry points for the host's input.
#include "Events/CEventProgram.h"

#include <cstdint>

#include "OI/COI.h"
#include "RunLoop/CRun.h"

namespace {

constexpr int keyboardEvent(int number) {
    return static_cast<int>((static_cast<uint32_t>(number) << 16) | (COI::OBJ_KEYBOARD & 0xFFFF));
}

constexpr int EVENT_CLICK = keyboardEvent(-5);
constexpr int EVENT_CLICK2 = keyboardEvent(-6);
constexpr int EVENT_ANYKEY = keyboardEvent(-9);

} // namespace

void CEventProgram::onKeyDown(int /*key*/) {
    if (rhPtr == nullptr) return;
    rhPtr->rh4TimeOut = 0;
    handle_GlobalEvents(EVENT_ANYKEY);
}

void CEventProgram::onMouseButton(int button, int clicks) {
    if (rhPtr == nullptr || rhPtr->rh2PauseCompteur != 0 || !bReady) return;
    const int code = button + (clicks == 2 ? PARAMCLICK_DOUBLE : 0);
    rhPtr->rh4TimeOut = 0;
    // A mouse-steered movement takes the button for itself.
    if (rhPtr->rhMouseUsed != 0) return;
    rhCurParam0 = rh2CurrentClick = code;
    handle_GlobalEvents(EVENT_CLICK);
    handle_GlobalEvents(EVENT_CLICK2);
    // The click-on-object event (-7) goes to each object under the pointer
    // once objects carry their position and image box.
}
