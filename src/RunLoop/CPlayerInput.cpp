/*
 * Builds each player's input word once per loop from the recording or the configured keys, lets
 * the mouse button replace two of its bits, masks it and compares it with the word of the loop
 * before. The differences are kept in rh2NewPlayer and raise player events through the event
 * program. The order matters: the old words are saved before new ones are built, and the pointer
 * is refreshed before any event lines run.
 */
#include "RunLoop/CPlayerInput.h"

#include <array>
#include <cstdint>

#include "Application/CRunApp.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "OI/COI.h"
#include "RunLoop/CDemoRecord.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace {

// Entry nPlayers * 4 + p masks player p + 1: a frame plays only its first
// nPlayers players.
constexpr std::array<int, 20> plMasks = {0, 0, 0,   0,   255, 0, 0,   0,   255, 255,
                                         0, 0, 255, 255, 255, 0, 255, 255, 255, 255};

// Row nPlayers, column player: with 2 players, entries 8 to 11 are 255, 255, 0, 0, which mutes
// players 3 and 4. A count outside 0 to 4 mutes everyone.
int playerMask(int nPlayers, int player) {
    if (nPlayers < 0 || nPlayers > CPlayerInput::MAX_PLAYERS) return 0;
    return plMasks[static_cast<size_t>(nPlayers * 4 + player)];
}

constexpr int DIRECTION_BITS = 0x0F;
constexpr int BUTTON_BITS = 0xF0;
// Buttons 1 and 2 of a mouse-steered player come from the mouse alone.
constexpr int MOUSE_BUTTON_BITS = 0x30;
constexpr int MOUSE_LEFT = 0x10;

} // namespace

CPlayerInput::CPlayerInput(CRun& owner) : run(owner) {}

void CPlayerInput::f_PlayerInput() {
    for (int p = 0; p < MAX_PLAYERS; ++p)
        rh2OldPlayer[p] = rhPlayer[p];

    // Recorded input replaces the keys and the pointer while it plays.
    const CDemoRecord* demo = run.playingDemo();
    if (demo != nullptr) {
        for (int p = 0; p < MAX_PLAYERS; ++p)
            rhPlayer[p] = demo->getJoystick(p);
    } else {
        joyTest();
    }

    getMouseCoords();
    if (rhMouseUsed != 0) {
        const bool left = demo != nullptr ? demo->getKeyState(CRunApp::KEY_LBUTTON)
                                          : run.rhApp->getKeyState(CRunApp::KEY_LBUTTON);
        // Only the left button is read, so a mouse-steered player's button 1 follows it and button
        // 2 stays up.
        rh2MouseKeys = left ? MOUSE_LEFT : 0;
        // A count beyond the players there are reaches no further.
        for (int p = 0; p < rhNPlayers && p < MAX_PLAYERS; ++p)
            if ((rhMouseUsed & (1 << p)) != 0)
                rhPlayer[p] = (rhPlayer[p] & (0xFF & ~MOUSE_BUTTON_BITS)) | rh2MouseKeys;
    }

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const int v = rhPlayer[p] & playerMask(rhNPlayers, p) & rh2InputMask[p];
        rhPlayer[p] = v;
        // XOR leaves the bits that differ: old 0x11 and new 0x12 give changed 0x03 and pressed
        // 0x02, a direction alone, so the else branch runs.
        const int changed = v ^ rh2OldPlayer[p];
        rh2NewPlayer[p] = changed;
        if (changed == 0 || run.rhEvtProg == nullptr) continue;
        const int pressed = changed & v;
        // With a button newly down, rhCurOi names the player, and a direction that changed in the
        // same loop raises the event a second time.
        if ((pressed & BUTTON_BITS) != 0) {
            run.rhEvtProg->rhCurOi = p;
            if ((changed & BUTTON_BITS) != 0) {
                run.rhEvtProg->rhCurParam0 = changed;
                run.rhEvtProg->handle_GlobalEvents(codes::EVENT_PLAYERINPUT);
            }
            if ((changed & DIRECTION_BITS) != 0) {
                run.rhEvtProg->rhCurParam0 = changed;
                run.rhEvtProg->handle_GlobalEvents(codes::EVENT_PLAYERINPUT);
            }
        } else {
            // Releases and direction changes: the lines, when there are
            // any, run without a player, with only what went down.
            if (const int list = run.rhEvtProg->listOfSystemEvent(COI::OBJ_PLAYER,
                                                                  -codes::number(codes::EVENT_PLAYERINPUT))) {
                run.rhEvtProg->rhCurParam0 = pressed;
                run.rhEvtProg->computeEventList(list, nullptr);
            }
        }
    }
}

// Rebuilds each word from 0, so a released key drops out by itself; a player whose control type
// lies outside the range keeps 0.
void CPlayerInput::joyTest() {
    const auto* types = run.rhApp->getCtrlType();
    const auto* keys = run.rhApp->getCtrlKeys();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        rhPlayer[p] = 0;
        const int type = (*types)[static_cast<size_t>(p)];
        if (type < CRunApp::CTRLTYPE_JOY1 || type > CRunApp::CTRLTYPE_KEYBOARD) continue;
        // Key k sets bit k of the word; player p's keys start at entry p * MAX_KEY.
        for (int k = 0; k < CRunApp::MAX_KEY; ++k)
            if (run.rhApp->getKeyState((*keys)[static_cast<size_t>(p * CRunApp::MAX_KEY + k)]))
                rhPlayer[p] |= 1 << k;
    }
}

void CPlayerInput::getMouseCoords() {
    if (const CDemoRecord* demo = run.playingDemo()) {
        rh2MouseX = demo->getMouseX();
        rh2MouseY = demo->getMouseY();
        return;
    }
    // The application's pointer is relative to the window, so the window's place is added to get
    // level pixels.
    rh2MouseX = int32::wrappingAdd(run.rhApp->mouseX, run.rhWindowX);
    rh2MouseY = int32::wrappingAdd(run.rhApp->mouseY, run.rhWindowY);
}

int CPlayerInput::getXMouse() const {
    return rhMouseUsed != 0 ? 0 : rh2MouseX;
}

int CPlayerInput::getYMouse() const {
    return rhMouseUsed != 0 ? 0 : rh2MouseY;
}
