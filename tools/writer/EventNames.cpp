/*
 * Resolves the names of conditions, actions and tokens to their codes, object kinds and parameter
 * slots. Each find function scans this file's table first and the bridge's table second, and
 * returns a pointer into whichever holds the name. The tables are built on first use and stay
 * unchanged afterwards, so those pointers and the spans remain valid for the rest of the program.
 * A number alone does not identify an entry, because different kinds reuse the same numbers.
 */
#include "writer/EventNames.h"

#include <string_view>
#include <vector>

#include "Services/ObjectKinds.h"
#include "writer/BridgeNames.h"

namespace writer {

namespace {

using K = codes::ObjectKinds;
// Short names for the kinds that have entries of their own below. An entry with std::nullopt
// instead has no fixed kind in the table.
constexpr int SYS = K::OBJ_SYSTEM;
constexpr int SPEAKER = K::OBJ_SPEAKER;
constexpr int GAME = K::OBJ_GAME;
constexpr int TIMER = K::OBJ_TIMER;
constexpr int CREATE = K::OBJ_CREATE;
constexpr int KEYBOARD = K::OBJ_KEYBOARD;
constexpr int SPR = K::OBJ_SPR;
constexpr int COUNTER = K::OBJ_COUNTER;

// The parameter codes the vocabulary writes where a class reads a 16-bit
// value or an expression.
constexpr int P_VALUENUMBER = 50; // a global or alterable value number
constexpr int P_EXPRESSION = 22;

using PK = ParamKind;

// Makes a slot with a single alternative: one key, the parameter code stored for it and the kind
// of body it takes. Slots with two alternatives are spelled out, as in timeSlot.
ParamSlot slot(const char* key, int code, ParamKind kind) {
    return {{{key, code, kind}}, false};
}
ParamSlot value(const char* key) {
    return slot(key, P_EXPRESSION, PK::Expression);
}
// Stores the number as a plain 16-bit value, where value() above takes an expression. The
// comparison and arithmetic entries pair the two: which value, then what to compare or combine it
// with.
ParamSlot valueNumber(const char* key) {
    return slot(key, P_VALUENUMBER, PK::Short);
}
// A time given as milliseconds, or as an expression.
ParamSlot timeSlot() {
    // The key decides the stored code: "time" goes with code 2 and "timeExpression" with the
    // general expression code 22. The keys must therefore differ within a slot.
    return {{{"time", 2, PK::Time}, {"timeExpression", P_EXPRESSION, PK::Expression}}, false};
}
// Follows the same pattern as timeSlot: a fixed number under code 10, or an expression under code
// 22.
ParamSlot animationSlot() {
    return {{{"animation", 10, PK::Short}, {"animationExpression", P_EXPRESSION, PK::Expression}}, false};
}

const std::vector<NamedEvent>& conditionTable() {
    // The table is filled by a lambda that runs once, because the comparison entries are generated
    // by a loop and the finished table has to be const.
    static const std::vector<NamedEvent> table = [] {
        // Numbers repeat between kinds: -1 is CND_START for GAME, CND_TIMERSUP for TIMER and
        // CND_EXTCMPFRAME with no fixed kind. A new entry needs both its number and its kind
        // right.
        std::vector<NamedEvent> t = {
            {"CND_ONCE", -6, SYS, {}},
            {"CND_NOTALWAYS", -7, SYS, {}},
            {"CND_GROUP", -10, SYS, {slot("group", 38, PK::Group)}},
            {"CND_ENDGROUP", -11, SYS, {}},
            {"CND_NOSAMPLAYING", -3, SPEAKER, {}},
            {"CND_START", -1, GAME, {}},
            {"CND_TIMERSUP", -1, TIMER, {timeSlot()}},
            {"CND_EVERY2", -8, TIMER, {timeSlot(), {{{"countdown", 25, PK::Int}}, true}}},
            {"CND_CHOOSEALLINZONE_OLD", -6, CREATE, {slot("zone", 19, PK::Zone)}},
            {"CND_MONOBJECT", -4, KEYBOARD, {slot("object", 1, PK::Object)}},
            {"CND_MCLICKONOBJECT",
             -7,
             KEYBOARD,
             {slot("click", 32, PK::Short), slot("object", 1, PK::Object)}},
            {"CND_MOUSEWHEELUP", -11, KEYBOARD, {}},
            {"CND_MOUSEWHEELDOWN", -12, KEYBOARD, {}},
            {"CND_CCOUNTER", -81, COUNTER, {value("value")}},
            {"CND_EXTCMPFRAME", -1, std::nullopt, {value("value")}},
            {"CND_EXTANIMENDOF", -2, std::nullopt, {animationSlot()}},
            {"CND_EXTANIMPLAYING", -3, std::nullopt, {animationSlot()}},
            {"CND_EXTHIDDEN", -28, std::nullopt, {}},
            {"CND_EXTSHOWN", -29, std::nullopt, {}},
            {"CND_EXTCMPVARINT", -42, std::nullopt, {valueNumber("alterable"), value("value")}},
            {"CND_EXTCMPVARDBL", -43, std::nullopt, {valueNumber("alterable"), value("value")}},
        };
        // The global-value comparisons, -28 to -33 with an integer and -34
        // to -39 with a real constant.
        const char* comparisons[] = {"EQ", "NE", "LE", "LT", "GE", "GT"};
        // The order of the comparisons array fixes the codes, so reordering it would give names
        // the wrong numbers. For i = 8 the prefix is CND_COMPAREGDBL_, 8 % 6 = 2 picks LE, and the
        // code is -28 - 8 = -36.
        for (int i = 0; i < 12; ++i)
            t.push_back({std::string(i < 6 ? "CND_COMPAREGINT_" : "CND_COMPAREGDBL_") + comparisons[i % 6],
                         -28 - i,
                         SYS,
                         {valueNumber("global"), value("value")}});
        return t;
    }();
    return table;
}

// The integer and real variants of the global-value actions have separate numbers, such as 27 and
// 29 for setting. Those for alterable values share one, such as 31 for both ACT_EXTSETVARINT and
// ACT_EXTSETVARDBL, so a code cannot always be turned back into a single name.
const std::vector<NamedEvent>& actionTable() {
    static const std::vector<NamedEvent> table = {
        {"ACT_SKIP", 0, SYS, {}},
        {"ACT_SETVARGINT", 27, SYS, {valueNumber("global"), value("value")}},
        {"ACT_SETVARGDBL", 29, SYS, {valueNumber("global"), value("value")}},
        {"ACT_ADDVARGINT", 31, SYS, {valueNumber("global"), value("value")}},
        {"ACT_ADDVARGDBL", 33, SYS, {valueNumber("global"), value("value")}},
        {"ACT_SUBVARGINT", 35, SYS, {valueNumber("global"), value("value")}},
        {"ACT_SUBVARGDBL", 37, SYS, {valueNumber("global"), value("value")}},
        {"ACT_PLAYSAMPLE", 0, SPEAKER, {slot("sound", 6, PK::Sample)}},
        {"ACT_PLAYLOOPSAMPLE", 4, SPEAKER, {slot("sound", 6, PK::Sample), value("loops")}},
        {"ACT_STOPSPESAMPLE", 6, SPEAKER, {slot("sound", 6, PK::Sample)}},
        {"ACT_SETSAMPLEVOL", 21, SPEAKER, {slot("sound", 6, PK::Sample), value("volume")}},
        {"ACT_SETSAMPLEMAINPAN", 22, SPEAKER, {value("pan")}},
        {"ACT_GOLEVEL",
         2,
         GAME,
         {{{{"frame", P_EXPRESSION, PK::Expression}, {"frameHandle", 26, PK::Short}}, false}}},
        {"ACT_SETFRAMEEFFECT", 32, GAME, {slot("effect", 41, PK::String)}},
        {"ACT_SETFRAMEALPHACOEF", 35, GAME, {value("alpha")}},
        {"ACT_SETFRAMERGBCOEF", 36, GAME, {value("colour")}},
        {"ACT_EXTSETPOS", 1, std::nullopt, {slot("position", 16, PK::Position)}},
        {"ACT_EXTSTOPANIM", 15, std::nullopt, {}},
        {"ACT_EXTSTARTANIM", 16, std::nullopt, {}},
        {"ACT_EXTFORCEANIM", 17, std::nullopt, {animationSlot()}},
        {"ACT_EXTDESTROY", 24, std::nullopt, {}},
        {"ACT_EXTHIDE", 26, std::nullopt, {}},
        {"ACT_EXTSHOW", 27, std::nullopt, {}},
        {"ACT_EXTSETVARINT", 31, std::nullopt, {valueNumber("alterable"), value("value")}},
        {"ACT_EXTSETVARDBL", 31, std::nullopt, {valueNumber("alterable"), value("value")}},
        {"ACT_EXTADDVARINT", 32, std::nullopt, {valueNumber("alterable"), value("value")}},
        {"ACT_EXTADDVARDBL", 32, std::nullopt, {valueNumber("alterable"), value("value")}},
        {"ACT_EXTSUBVARINT", 33, std::nullopt, {valueNumber("alterable"), value("value")}},
        {"ACT_EXTSUBVARDBL", 33, std::nullopt, {valueNumber("alterable"), value("value")}},
        {"ACT_EXTSETFLAGINT", 35, std::nullopt, {value("flag")}},
        {"ACT_EXTCLRFLAGINT", 36, std::nullopt, {value("flag")}},
        {"ACT_EXTCHGFLAGINT", 37, std::nullopt, {value("flag")}},
        {"ACT_EXTFORCEFRAME", 40, std::nullopt, {value("frame")}},
        {"ACT_EXTSETTEXTCOLOR",
         56,
         std::nullopt,
         {{{{"colour", 24, PK::Colour}, {"colourExpression", P_EXPRESSION, PK::Expression}}, false}}},
        {"ACT_SPRSETSCALE", 85, SPR, {value("scale"), value("smooth")}},
        {"ACT_CSETVALUE", 80, COUNTER, {value("value")}},
        {"ACT_CADDVALUE", 81, COUNTER, {value("value")}},
        {"ACT_CSUBVALUE", 82, COUNTER, {value("value")}},
    };
    return table;
}

// The payload field says which data goes with each token, since the code does not show it. Here
// too the kind matters: 16 is EXP_FRAMEALPHACOEF for GAME, but EXP_EXTVAR where no kind is fixed.
const std::vector<NamedToken>& tokenTable() {
    static const std::vector<NamedToken> table = {
        {"EXP_LONG", 0, SYS, TokenPayload::Long},
        {"EXP_STRING", 3, SYS, TokenPayload::String},
        {"EXP_DOUBLE", 23, SYS, TokenPayload::Double},
        {"EXP_VARGLONAMED", 24, SYS, TokenPayload::Global},
        {"EXP_STRINGGLONAMED", 50, SYS, TokenPayload::Global},
        {"EXP_ZERO", 60, SYS, TokenPayload::None},
        {"EXP_EMPTY", 61, SYS, TokenPayload::None},
        {"EXP_FRAMEALPHACOEF", 16, GAME, TokenPayload::None},
        {"EXP_EVENTAFTER", 5, TIMER, TokenPayload::None},
        {"EXP_EXTVAR", 16, std::nullopt, TokenPayload::ObjectNumber},
        {"EXP_EXTVARSTRING", 19, std::nullopt, TokenPayload::ObjectNumber},
        {"EXP_EXTGETMASS", 42, std::nullopt, TokenPayload::Object},
    };
    return table;
}

// Compares whole names, case included, from the front of the table, so the first of two equal
// names would win. The result points into the vector, which is why the tables must never be
// rebuilt or changed after first use.
template <class T> const T* byName(const std::vector<T>& table, std::string_view name) {
    for (const auto& e : table)
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace

// Gives null when neither table has the name, so callers must test the result. An entry here takes
// precedence over a bridge entry of the same name.
const NamedEvent* findCondition(std::string_view name) {
    const NamedEvent* named = byName(conditionTable(), name);
    return named ? named : byName(bridgeConditions(), name);
}
const NamedEvent* findAction(std::string_view name) {
    const NamedEvent* named = byName(actionTable(), name);
    return named ? named : byName(bridgeActions(), name);
}
const NamedToken* findToken(std::string_view name) {
    const NamedToken* named = byName(tokenTable(), name);
    return named ? named : byName(bridgeTokens(), name);
}
// This span and the two below cover only this file's tables. The bridge's entries can be found by
// name but are not listed here.
std::span<const NamedEvent> namedConditions() {
    return conditionTable();
}
std::span<const NamedEvent> namedActions() {
    return actionTable();
}
std::span<const NamedToken> namedTokens() {
    return tokenTable();
}

} // namespace writer
