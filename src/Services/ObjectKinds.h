// The kinds of object definitions (oiType), also the low half of an event
// code; the codes themselves are in Events/EventCodes.h.
#pragma once

namespace codes {

// Object kinds, the low half of a code. System kinds are below 0.
struct ObjectKinds {
    static constexpr int OBJ_PLAYER = -7;
    static constexpr int OBJ_KEYBOARD = -6;
    static constexpr int OBJ_CREATE = -5;
    static constexpr int OBJ_TIMER = -4;
    static constexpr int OBJ_GAME = -3;
    static constexpr int OBJ_SPEAKER = -2;
    static constexpr int OBJ_SYSTEM = -1;
    static constexpr int OBJ_BOX = 0;
    static constexpr int OBJ_BKD = 1;
    static constexpr int OBJ_SPR = 2;
    static constexpr int OBJ_TEXT = 3;
    static constexpr int OBJ_QUEST = 4;
    static constexpr int OBJ_SCORE = 5;
    static constexpr int OBJ_LIVES = 6;
    static constexpr int OBJ_COUNTER = 7;
    static constexpr int OBJ_RTF = 8;
    static constexpr int OBJ_ZUB = 9;
    static constexpr int OBJ_LAST = 10;
    static constexpr int OBJ_PASTED = 11;
    static constexpr int NUMBEROF_SYSTEMTYPES = 7;
};

} // namespace codes
