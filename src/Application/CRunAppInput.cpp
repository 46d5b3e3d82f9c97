// Input (see CRunApp.h): the host's keys, buttons, pointer, wheel and focus,
// kept in the key buffer (CRunAppKeys.cpp) and queued as system events for
// the running frame.
#include "Application/CRunApp.h"

#include "Application/CKeyConvert.h"
#include "Application/CSysEvent.h"
#include "Application/CSysEventKeyDown.h"
#include "Application/CSysEventWheel.h"
#include "Events/CEventProgram.h"
#include "Host/Host.h"
#include "RunLoop/CRun.h"

void CRunApp::onKeyDown(int code) {
    if (code < 0 || code >= MAX_VK) return;
    uint8_t& state = keyBuffer[static_cast<size_t>(code)];
    // A held key's byte is already set: the host's repeat queues nothing.
    if (state == 0 && run && run->rhEvtProg != nullptr) {
        sysEvents.push_back(std::make_unique<CSysEventKeyDown>(code));
        run->sendKey(code, true);
        keyNew = true;
    }
    state = 1;
}

void CRunApp::onKeyUp(int code) {
    if (code < 0 || code >= MAX_VK) return;
    keyBuffer[static_cast<size_t>(code)] = 0;
    if (run && run->rhEvtProg != nullptr) run->sendKey(code, false);
}

void CRunApp::receiveKey(int code, bool down) {
    if (code < 0 || code >= MAX_VK) return;
    if (!down) {
        keyBuffer[static_cast<size_t>(code)] = 0;
        return;
    }
    keyBuffer[static_cast<size_t>(code)] = 1;
    if (run && run->rhEvtProg != nullptr) sysEvents.push_back(std::make_unique<CSysEventKeyDown>(code));
    keyNew = true;
}

void CRunApp::toChildrenUnderPointer(const std::function<void(CRunApp&)>& handler) {
    if (!run) return;
    std::vector<CRunApp*> children;
    run->subApplicationsAt(pointerX_, pointerY_, children);
    for (CRunApp* child : children)
        handler(*child);
}

void CRunApp::onMouseDown() {
    toChildrenUnderPointer([](CRunApp& child) { child.onMouseDown(); });
    bMouseIn = true;
    keyBuffer[KEY_LBUTTON] = 1;
    // A click is where the pointer is when the button goes down, not where
    // the last game loop saw it: a move and a press that arrive in the same
    // tick must hit what lies under the new position.
    if (run) run->playerInput.getMouseCoords();
    const int64_t t = clockMs();
    const int64_t since = t - doubleClickTime;
    if (bClickPending && since >= 0 && since <= DOUBLECLICK_MS) {
        click(2);
        bClickPending = false;
        doubleClickTime = 0;
    } else {
        click(1);
        // Read again: the click's own handling may have taken time.
        doubleClickTime = clockMs();
        bClickPending = true;
    }
}

void CRunApp::click(int n) {
    if (!run) return;
    if (run->rhEvtProg != nullptr) run->rhEvtProg->onMouseButton(0, n);
    run->setFocus();
    if (n == 1)
        run->click();
    else if (n == 2)
        run->doubleClick();
}

void CRunApp::onMouseUp() {
    toChildrenUnderPointer([](CRunApp& child) { child.onMouseUp(); });
    keyBuffer[KEY_LBUTTON] = 0;
}

void CRunApp::onMouseMove(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    toChildrenUnderPointer([x, y](CRunApp& child) { child.onMouseMove(x, y); });
    bMouseIn = true;
    // Positions far outside the display wrap rather than overflow.
    mouseX = static_cast<int32_t>(static_cast<uint32_t>(int64_t{x} - xMouseOffset - xOffset));
    mouseY = static_cast<int32_t>(static_cast<uint32_t>(int64_t{y} - yMouseOffset - yOffset));
}

void CRunApp::onMouseWheel(int delta) {
    toChildrenUnderPointer([delta](CRunApp& child) { child.onMouseWheel(delta); });
    bMouseIn = true;
    deltaWheel = delta;
    sysEvents.push_back(std::make_unique<CSysEventWheel>(delta));
}

void CRunApp::onMouseLeave() {
    bMouseIn = false;
    // No button-up arrives once the pointer is gone.
    keyBuffer[KEY_LBUTTON] = 0;
}

void CRunApp::onActivate() {
    bActivated = true;
}

void CRunApp::onDeactivate() {
    bActivated = false;
}
