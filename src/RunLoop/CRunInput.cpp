// Player input, pointer and focus: the run header's side of the input road.
// The key buffer, the event queue and the click timing are the
// application's.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Application/CRunApp.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Extensions/CExtLoader.h"
#include "Extensions/CExtStorage.h"
#include "Extensions/CExtension.h"
#include "RunLoop/ForEachExtension.h"
#include "OI/COI.h"
#include "RunLoop/CDemoRecord.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace {

// Entry nPlayers * 4 + p masks player p + 1: a frame plays only its first
// nPlayers players.
constexpr std::array<int, 20> plMasks = {0, 0, 0,   0,   255, 0, 0,   0,   255, 255,
                                         0, 0, 255, 255, 255, 0, 255, 255, 255, 255};

int playerMask(int nPlayers, int player) {
    if (nPlayers < 0 || nPlayers > CRun::MAX_PLAYERS) return 0;
    return plMasks[static_cast<size_t>(nPlayers * 4 + player)];
}

constexpr int DIRECTION_BITS = 0x0F;
constexpr int BUTTON_BITS = 0xF0;
// Buttons 1 and 2 of a mouse-steered player come from the mouse alone.
constexpr int MOUSE_BUTTON_BITS = 0x30;
constexpr int MOUSE_LEFT = 0x10;

} // namespace

void CRun::f_PlayerInput() {
    for (int p = 0; p < MAX_PLAYERS; ++p)
        rh2OldPlayer[p] = rhPlayer[p];

    // Recorded input replaces the keys and the pointer while it plays.
    const CDemoRecord* demo = playingDemo();
    if (demo != nullptr) {
        for (int p = 0; p < MAX_PLAYERS; ++p)
            rhPlayer[p] = demo->getJoystick(p);
    } else {
        joyTest();
    }

    getMouseCoords();
    if (rhMouseUsed != 0) {
        const bool left = demo != nullptr ? demo->getKeyState(CRunApp::KEY_LBUTTON)
                                          : rhApp->getKeyState(CRunApp::KEY_LBUTTON);
        rh2MouseKeys = left ? MOUSE_LEFT : 0;
        // A count beyond the players there are reaches no further.
        for (int p = 0; p < rhNPlayers && p < MAX_PLAYERS; ++p)
            if ((rhMouseUsed & (1 << p)) != 0)
                rhPlayer[p] = (rhPlayer[p] & (0xFF & ~MOUSE_BUTTON_BITS)) | rh2MouseKeys;
    }

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const int v = rhPlayer[p] & playerMask(rhNPlayers, p) & rh2InputMask[p];
        rhPlayer[p] = v;
        const int changed = v ^ rh2OldPlayer[p];
        rh2NewPlayer[p] = changed;
        if (changed == 0 || rhEvtProg == nullptr) continue;
        const int pressed = changed & v;
        if ((pressed & BUTTON_BITS) != 0) {
            rhEvtProg->rhCurOi = p;
            if ((changed & BUTTON_BITS) != 0) {
                rhEvtProg->rhCurParam0 = changed;
                rhEvtProg->handle_GlobalEvents(codes::EVENT_PLAYERINPUT);
            }
            if ((changed & DIRECTION_BITS) != 0) {
                rhEvtProg->rhCurParam0 = changed;
                rhEvtProg->handle_GlobalEvents(codes::EVENT_PLAYERINPUT);
            }
        } else {
            // Releases and direction changes: the lines, when there are
            // any, run without a player, with only what went down.
            if (const int list =
                    rhEvtProg->listOfSystemEvent(COI::OBJ_PLAYER, -codes::number(codes::EVENT_PLAYERINPUT))) {
                rhEvtProg->rhCurParam0 = pressed;
                rhEvtProg->computeEventList(list, nullptr);
            }
        }
    }
}

void CRun::joyTest() {
    const auto* types = rhApp->getCtrlType();
    const auto* keys = rhApp->getCtrlKeys();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        rhPlayer[p] = 0;
        const int type = (*types)[static_cast<size_t>(p)];
        if (type < CRunApp::CTRLTYPE_JOY1 || type > CRunApp::CTRLTYPE_KEYBOARD) continue;
        for (int k = 0; k < CRunApp::MAX_KEY; ++k)
            if (rhApp->getKeyState((*keys)[static_cast<size_t>(p * CRunApp::MAX_KEY + k)]))
                rhPlayer[p] |= 1 << k;
    }
}

void CRun::getMouseCoords() {
    if (const CDemoRecord* demo = playingDemo()) {
        rh2MouseX = demo->getMouseX();
        rh2MouseY = demo->getMouseY();
        return;
    }
    rh2MouseX = int32::wrappingAdd(rhApp->mouseX, rhWindowX);
    rh2MouseY = int32::wrappingAdd(rhApp->mouseY, rhWindowY);
}

void CRun::showMouse() {
    setCursorCount(1);
}

void CRun::hideMouse() {
    setCursorCount(-1);
}

bool CRun::isMouseOn() const {
    return rhApp->cursorCount > 0;
}

int CRun::getXMouse() const {
    return rhMouseUsed != 0 ? 0 : rh2MouseX;
}

int CRun::getYMouse() const {
    return rhMouseUsed != 0 ? 0 : rh2MouseY;
}

void CRun::sendKey(int /*key*/, bool /*down*/) {
    // Each sub-application object hands the key to its child application's
    // receiveKey once that object kind exists.
}

void CRun::click() {
    forEachExtension(*this, [](CExtension& e) { e.click(); });
}

void CRun::doubleClick() {
    forEachExtension(*this, [](CExtension& e) { e.doubleClick(); });
}

void CRun::setFocus() {
    const int64_t x = rh2MouseX, y = rh2MouseY;
    forEachExtension(*this, [x, y](CExtension& e) {
        e.setFocus(x >= e.hoX && x < int64_t{e.hoX} + e.hoImgWidth && y >= e.hoY &&
                   y < int64_t{e.hoY} + e.hoImgHeight);
    });
}

void CRun::addStorage(std::unique_ptr<CExtStorage> record, int id) {
    if (!record || getStorage(id) != nullptr) return;
    auto& list = rhApp->extensionStorage;
    if (!list) list = std::make_unique<std::vector<std::unique_ptr<CExtStorage>>>();
    record->id = id;
    list->push_back(std::move(record));
}

CExtStorage* CRun::getStorage(int id) {
    if (!rhApp->extensionStorage) return nullptr;
    for (const auto& record : *rhApp->extensionStorage)
        if (record->id == id) return record.get();
    return nullptr;
}

void CRun::delStorage(int id) {
    if (!rhApp->extensionStorage) return;
    std::erase_if(*rhApp->extensionStorage, [id](const auto& record) { return record->id == id; });
}

void CRun::actPla_FinishLives(int player, int lives) {
    if (player < 0 || player >= MAX_PLAYERS) return;
    auto* table = rhApp->getLives();
    if (table == nullptr) return;
    int32_t& current = (*table)[static_cast<size_t>(player)];
    if (lives == current) return;
    if (lives == 0 && current != 0 && rhEvtProg != nullptr)
        rhEvtProg->push_Event(0, codes::EVENT_NOMORELIVES, 0, nullptr, player);
    current = lives;
    update_PlayerObjects(player, COI::OBJ_LIVES, lives);
}
