// The vocabulary of event codes: object kinds, movement types, and the codes
// the runtime raises or recognises by name. An event code is
// (number << 16) | (kind & 0xFFFF); build one only with codes::code, and add a
// new named code here, next to its kind.
#pragma once

#include <cstdint>

#include "Services/ObjectKinds.h"

namespace codes {

// Types of a movement-list entry (mvType, rcMovementType).
struct MovementTypes {
    static constexpr int MVTYPE_STATIC = 0;
    static constexpr int MVTYPE_MOUSE = 1;
    static constexpr int MVTYPE_RACE = 2;
    static constexpr int MVTYPE_GENERIC = 3;
    static constexpr int MVTYPE_BALL = 4;
    static constexpr int MVTYPE_TAPED = 5;
    static constexpr int MVTYPE_PLATFORM = 9;
    static constexpr int MVTYPE_DISAPPEAR = 11;
    static constexpr int MVTYPE_APPEAR = 12;
    static constexpr int MVTYPE_BULLET = 13;
    static constexpr int MVTYPE_EXT = 14;
};

constexpr int32_t code(int number, int kind) {
    return static_cast<int32_t>((static_cast<uint32_t>(number) << 16) |
                                (static_cast<uint32_t>(kind) & 0xFFFF));
}
// The number half, sign kept.
constexpr int number(int32_t code) {
    return code >> 16;
}
// The kind half, sign kept.
constexpr int kind(int32_t code) {
    return static_cast<int16_t>(code & 0xFFFF);
}

// Extension objects number their own conditions, actions and expressions
// from 0, after the first 80 numbers of every kind.
constexpr int EXTENSION_BASE = 80;
// Own condition n is event number -(n + 81); own action or expression n is
// number n + 80.
constexpr int32_t extensionCondition(int n, int kind) {
    return code(-(n + EXTENSION_BASE + 1), kind);
}

// System kind: groups, loops, OR lines; expression tokens.
constexpr int32_t CODE_GROUP = code(-10, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_ENDGROUP = code(-11, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_ONLOOP = code(-16, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_OR_FILTERED = code(-24, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_OR_LOGICAL = code(-25, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_STARTLOOP = code(14, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_STRING = code(3, ObjectKinds::OBJ_SYSTEM);
// Expression tokens of the constants.
constexpr int32_t CODE_LONG = code(0, ObjectKinds::OBJ_SYSTEM);
constexpr int32_t CODE_DOUBLE = code(23, ObjectKinds::OBJ_SYSTEM);

// Expression tokens of kind 0 are the operators, numbers 1 to 19; code 0
// ends a token list.
constexpr int OBJ_OPERATORS = 0;
constexpr int32_t CODE_OPERATORS_END = code(20, OBJ_OPERATORS);

// Game kind: the ends of the frame, the application and a pause.
constexpr int32_t EVENT_ENDOFFRAME = code(-2, ObjectKinds::OBJ_GAME);
constexpr int32_t EVENT_ENDOFAPPLICATION = code(-4, ObjectKinds::OBJ_GAME);
constexpr int32_t EVENT_ENDOFPAUSE = code(-8, ObjectKinds::OBJ_GAME);

// Keyboard kind: keys, pointer and wheel.
constexpr int32_t CODE_KEYREPEAT = code(-1, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t CODE_MOUSEONOBJECT = code(-4, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t EVENT_CLICK = code(-5, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t EVENT_CLICK2 = code(-6, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t EVENT_CLICKOBJECT = code(-7, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t EVENT_ANYKEY = code(-9, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t EVENT_WHEELUP = code(-11, ObjectKinds::OBJ_KEYBOARD);
constexpr int32_t EVENT_WHEELDOWN = code(-12, ObjectKinds::OBJ_KEYBOARD);

// Player kind.
constexpr int32_t EVENT_PLAYERINPUT = code(-4, ObjectKinds::OBJ_PLAYER);
// Pushed when a player's lives run out.
constexpr int32_t EVENT_NOMORELIVES = code(-5, ObjectKinds::OBJ_PLAYER);

// Numbers of the events an object raises with its own kind:
// code(EVENT_..., object->hoType).
constexpr int EVENT_ANIMATIONFINISHED = -2;
// Tested, never raised: the object overlaps another.
constexpr int EVENT_OVERLAP = -4;
constexpr int EVENT_ENTERPLAYAREA = -11;
constexpr int EVENT_LEAVEPLAYAREA = -12;
constexpr int EVENT_COLBACKDROP = -13;
constexpr int EVENT_COLOBJECT = -14;
// The path movement reaches a node, a named node, the end of its path.
constexpr int EVENT_NODE = -20;
constexpr int EVENT_ENDOFPATH = -21;
constexpr int EVENT_NAMEDNODE = -35;
// A definition's last object is destroyed.
constexpr int EVENT_DESTROYED = -33;
// The question's answers, pushed with the question's own kind: any answer
// (its number in the parameter), then right or wrong.
constexpr int32_t EVENT_QUESTION_ANSWER = code(-83, ObjectKinds::OBJ_QUEST);
constexpr int32_t EVENT_QUESTION_RIGHT = code(-81, ObjectKinds::OBJ_QUEST);
constexpr int32_t EVENT_QUESTION_WRONG = code(-82, ObjectKinds::OBJ_QUEST);
// An object's turn in a for-each list.
constexpr int EVENT_FOREACH = -41;
// Action number of a kind's wrap action.
constexpr int ACT_WRAP = 8;

} // namespace codes
