// The key buffer and the players' controls (see CRunApp.h) as the run reads
// them: plain state, filled by the input handlers of CRunAppInput.cpp.
#include "Application/CRunApp.h"

bool CRunApp::getKeyState(int code) const {
    return code >= 0 && code < MAX_VK && keyBuffer[static_cast<size_t>(code)] != 0;
}

void CRunApp::flushKeyboard() {
    keyBuffer.fill(0);
    keyNew = false;
}

std::array<int, CRunApp::MAX_PLAYER>* CRunApp::getCtrlType() {
    CRunApp* app = this;
    while (app->parentApp != nullptr && (app->parentOptions & ZUBF_SHARE_PLAYERCTRLS) != 0)
        app = app->parentApp;
    return &app->pcCtrlType;
}

std::array<int, CRunApp::MAX_PLAYER * CRunApp::MAX_KEY>* CRunApp::getCtrlKeys() {
    CRunApp* app = this;
    while (app->parentApp != nullptr && (app->parentOptions & ZUBF_SHARE_PLAYERCTRLS) != 0)
        app = app->parentApp;
    return &app->pcCtrlKeys;
}
